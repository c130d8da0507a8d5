/*
 * Offers one sheet for the ancestors, descendants and individual reports, told apart by the report
 * type given at construction. The type selects the title, the starting options and whether the
 * generations are shown. Each check box writes directly into the options held by the report, so
 * writing the report needs no step that collects the choices.
 */
#include "reports/ui/AncestorsReport.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"

#include <QCheckBox>

namespace {
QString titleFor(int reportType)
{
    switch (reportType) {
    case NarrativeReportOptions::Ancestors:
        return LocalizedString(QStringLiteral("AncestorsReport"));
    case NarrativeReportOptions::Descendants:
        return LocalizedString(QStringLiteral("DescendantsReport"));
    // Any other type, Individual included, gets the individual's title.
    default:
        return LocalizedString(QStringLiteral("IndividualsReport"));
    }
}
}

AncestorsReport::AncestorsReport(FTMoc* moc, int reportType, QWidget* parent)
    : ReportSheet(titleFor(reportType), moc, parent)
    , m_report(moc, moc ? moc->selectedPerson() : nullptr, NarrativeReportOptions::forType(reportType))
{
    setObjectName(QStringLiteral("AncestorsReport"));
    NarrativeReportOptions& o = m_report.options();
    // The handler holds a reference to the field itself, not a copy, so the options object must
    // stay in place inside m_report while the boxes can be used. The name serves as both the box's
    // key and the way to find it again.
    auto option = [this](const char* name, bool& value) {
        const QString key = QString::fromLatin1(name);
        addOption(key, value, [&value](bool on) { value = on; });
    };
    option("printRelsOfSelectedPerson", o.printRelsOfSelectedPerson);
    option("bPrintComments", o.bPrintComments);
    option("includeSourceRefs", o.includeSourceRefs);
    option("includeAhnentafelNumbers", o.includeAhnentafelNumbers);
    option("bIncludeLivingBirthDates", o.bIncludeLivingBirthDates);
    option("showStepRels", o.showStepRels);
    option("showEventNotesAsEndnotes", o.showEventNotesAsEndnotes);
    option("includeDefaultPicture", o.includeDefaultPicture);
    option("includeChildrensPictures", o.includeChildrensPictures);
    option("excludeGoogleMaps", o.excludeGoogleMaps);
    option("cropImagesTo4x3Portrait", o.cropImagesTo4x3Portrait);
    option("showAdoptedChildrenAsNaturalChildren", o.showAdoptedChildrenAsNaturalChildren);
    option("oneLinePerPerson", o.oneLinePerPerson);
    setGenerations(o.numGenerations, [this](int value) { m_report.options().numGenerations = value; });
    // Set after the control has its value and handler; an individual report has no generations to
    // choose.
    setGenerationsShown(reportType != NarrativeReportOptions::Individual);
}

void AncestorsReport::setOneLinePerPerson(bool on)
{
    if (QCheckBox* box = option(QStringLiteral("oneLinePerPerson")))
        box->setChecked(on);
    // Set directly as well, so the option holds even if no such box is found.
    m_report.options().oneLinePerPerson = on;
}

bool AncestorsReport::includesPictures() const
{
    return m_report.options().includeDefaultPicture || m_report.options().includeChildrensPictures;
}

bool AncestorsReport::writeReport(RtfWriter& writer, ModelProgress* progress)
{
    return m_report.generate(writer, progress);
}

void AncestorsReport::sheetClosing()
{
    // This setting lives outside the sheet, behind a reference the function returns, so the choice
    // is copied there as the sheet closes.
    NarrativeReportOptions::appendEventNotes() = m_report.options().showEventNotesAsEndnotes;
}
