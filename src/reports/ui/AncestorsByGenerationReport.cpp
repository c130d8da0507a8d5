/*
 * Connects the check boxes of the ancestors-by-generation sheet with stored user defaults and with
 * the report's options. Ticking a box stores its default and then rebuilds the options from the
 * defaults, so the stored values are the one source for these choices. The number of generations
 * goes straight into the options and has to be carried across each rebuild.
 */
#include "reports/ui/AncestorsByGenerationReport.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

namespace {
// The choice each "ar" key holds, with the name of its check box (the narrative report's option of that name).
struct Choice {
    const char* key;
    const char* option;
};
const Choice kChoices[] = {
    { "arPrintRelsOfSelectedPerson", "printRelsOfSelectedPerson" },
    { "arPrintComments", "bPrintComments" },
    { "arIncludeSourceRefs", "includeSourceRefs" },
    { "arIncludeRelatedEvents", "includeRelatedEvents" },
    { "arIncludeLivingBirthDates", "bIncludeLivingBirthDates" },
    { "arShowEventNotesAsEndnotes", "showEventNotesAsEndnotes" },
    { "arIncludeDefaultPicture", "includeDefaultPicture" },
    { "arIncludeChildrensPictures", "includeChildrensPictures" },
    { "arExcludeGoogleMaps", "excludeGoogleMaps" },
    { "arCropImagesTo4x3Portrait", "cropImagesTo4x3Portrait" },
    { "arShowAdoptedChildrenAsNaturalChildren", "showAdoptedChildrenAsNaturalChildren" },
    { "arOneLinePerPerson", "oneLinePerPerson" },
};
}

AncestorsByGenerationReport::AncestorsByGenerationReport(FTMoc* moc, QWidget* parent)
    : ReportSheet(LocalizedString(QStringLiteral("AncestorsByGenReportTitle")), moc, parent)
    , m_report(moc, moc ? moc->selectedPerson() : nullptr, NarrativeReportOptions::fromAncestorsReportDefaults())
{
    setObjectName(QStringLiteral("AncestorsByGenerationReport"));
    for (const Choice& c : kChoices) {
        // The handler below keeps its own copy, because it runs after this loop has ended.
        const QString key = QString::fromLatin1(c.key);
        const QString name = QString::fromLatin1(c.option);
        addOption(name, UserDefaults::standard().boolForKey(key), [this, key](bool on) {
            // Stored first, since the rebuild reads the defaults back.
            UserDefaults::standard().setBool(key, on);
            // Saved and put back around the rebuild, which would otherwise reset it: with 5
            // generations chosen, ticking a box leaves 5 and not the starting 16.
            const int generations = m_report.options().numGenerations;
            m_report.options() = NarrativeReportOptions::fromAncestorsReportDefaults();
            m_report.options().numGenerations = generations;
        });
    }
    setGenerations(m_report.options().numGenerations, [this](int value) { m_report.options().numGenerations = value; });
}

bool AncestorsByGenerationReport::includesPictures() const
{
    // Read from the current options, so it follows the boxes as they change; either kind of
    // picture is enough.
    return m_report.options().includeDefaultPicture || m_report.options().includeChildrensPictures;
}

bool AncestorsByGenerationReport::writeReport(RtfWriter& writer, ModelProgress* progress)
{
    return m_report.generate(writer, progress);
}
