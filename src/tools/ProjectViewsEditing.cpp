/*
 * Carries out the commands of the project views editor. m_list holds the views and the chosen row;
 * the methods take the chosen view from it, change the database, and fill the list again where
 * views were added. Rows can shift when the list is filled, so a view is found again by its
 * pointer, not by its old row. The listing is built as one RTF string and written in a single
 * call.
 */
#include "tools/ProjectViewsEditing.h"

#include "tools/RtfText.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/FileOpener.h"
#include "shell/RtfWriter.h"

#include "model/FTMoc.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/UndoStep.h"

namespace {
QString userText(const QString& text) { return RtfWriter::rtfText(text, true); }

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

ProjectViewsEditing::ProjectViewsEditing(FTMoc* moc)
    : m_list(moc)
{
    m_list.findView({});
}

void ProjectViewsEditing::reload()
{
    // Taken before the list is filled again, while the row still points at it. If the view is
    // gone, indexOf gives -1, which chooses none.
    FTProjectView* chosen = selectedView();
    m_list.findView({});
    m_list.setSelectedRow(chosen ? int(views().indexOf(chosen)) : -1);
}

QList<FTPerson*> ProjectViewsEditing::members() const
{
    FTProjectView* view = selectedView();
    if (!view)
        return {};
    QList<FTPerson*> people = view->persons();
    // Works on the method's own copy of the list, so the view keeps its members and their order.
    people.removeIf([](const FTPerson* p) { return p->isDeleted(); });
    sortByNameWithYears(people);
    return people;
}

FTProjectView* ProjectViewsEditing::addView()
{
    if (!moc())
        return nullptr;
    FTProjectView* view = nullptr;
    {
        // The inner braces end the undo step once the view has its name; filling the list and
        // choosing the row stay outside it.
        const UndoStep step(moc(), L("AddProjectView"));
        view = FTProjectView::initInMoc(moc());
        view->setName(L("NewProjectViewName"));
    }
    m_list.findView({});
    // The list is sorted by name, so the new view can land on any row.
    m_list.setSelectedRow(int(views().indexOf(view)));
    return view;
}

void ProjectViewsEditing::removeView()
{
    m_list.deleteView();
}

QString ProjectViewsEditing::ancestralViewName(const FTPerson& person)
{
    // The apostrophe belongs to the pattern and the localized ending follows it. Only the word for
    // ancestors is put in lower case; the person's name keeps its capitals.
    return QStringLiteral("%1'%2 %3").arg(person.name(), L("Pluralizaion"), L("Ancestors").toLower());
}

FTProjectView* ProjectViewsEditing::createAncestralViewForFocalPerson()
{
    FTProjectView* view = m_list.createAncestralViewForFocalPerson(
        [](const FTPerson& person) { return ancestralViewName(person); });
    if (view)
        moc()->saveMoc();
    return view;
}

void ProjectViewsEditing::selectAsCurrentActiveView()
{
    FTProjectView* view = selectedView();
    if (!view || !moc()) {
        DisplayAlert(AlertStyle::Warning, L("SelectViewTryAgain"));
        return;
    }
    view->clearAncestorsSet();
    moc()->modelDefaults()->setCurrentView(view);
    // Called before the question below, so whoever listens learns of the new current view without
    // waiting for the answer.
    if (m_list.changed)
        m_list.changed();
    // Null for a view without a root person, and then nothing is asked. Answering no leaves the
    // view current and the focal person as before.
    FTPerson* root = view->rootPersonInAncestralView();
    if (root
        && Alerts::displayYesNoQuery(
            QStringLiteral("%1 %2 %3").arg(L("Promote"), BidiText::shownNameOf(root), L("toBeFocal")), L("Yes"),
            L("No")))
        moc()->setFocalPerson(root);
}

void ProjectViewsEditing::deactivateActiveView()
{
    if (!moc())
        return;
    moc()->modelDefaults()->setCurrentView(nullptr);
    if (m_list.changed)
        m_list.changed();
}

QString ProjectViewsEditing::print()
{
    const bool longEntries = Alerts::displayYesNoQuery(L("IncludeBDM"), L("IncludeBMDYes"), L("IncludeBMDNo"));
    FTProjectView* view = selectedView();
    // The report's file is named after the view, so a name of nothing but spaces is refused like a
    // missing view.
    if (!view || view->name().trimmed().isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("ProjViewTryAgain"));
        return {};
    }
    const QString path = writeReport(view, longEntries);
    if (!path.isEmpty())
        FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}

QString ProjectViewsEditing::writeReport(FTProjectView* view, bool longEntries)
{
    if (!view)
        return {};
    RtfWriter writer(moc());
    writer.setFileType(QStringLiteral("rtf"));
    writer.setColourTable(RtfWriter::standardColourTable(8));
    writer.setStyles({});
    writer.setFooter(false);
    // A default QDateTime is not valid, so the writer keeps its own moment unless one was set.
    if (m_moment.isValid())
        writer.setDateTime(m_moment);
    // The view's name, as typed, is only a base name: the writer makes it a file name in the reports folder and
    // takes the first free one, so no name leads elsewhere and no earlier listing is replaced.
    if (!writer.createOutputFileName(view->name()) || !writer.openOutputFile() || !writer.printRTFHeader("A4"))
        return {};
    QString out = userText(QStringLiteral("%1 %2").arg(L("ProjectReportCreated"), writer.titleDateText()))
        + QStringLiteral(" \\par \\par \n");
    // Each value is converted by itself and the \par words are put around it, so they stay control
    // words. The values go in with one arg call, so a "%2" in a view's name stays text.
    out += QStringLiteral("%1: %2 \\par \n").arg(userText(L("ProjectViewName")), userText(view->name()));
    if (!view->notes().isEmpty())
        out += QStringLiteral("%1: %2 \\par \n").arg(userText(L("Notes")), userText(view->notes()));
    if (!view->comments().isEmpty())
        out += QStringLiteral("%1: %2 \\par \n").arg(userText(L("Comments")), userText(view->comments()));
    out += QStringLiteral(" \\par ");
    QList<FTPerson*> people = view->persons();
    people.removeIf([](const FTPerson* p) { return p->isDeleted(); });
    sortByNameWithYears(people);
    // The short entries pass false to rtfText where userText passes true, so userText cannot stand
    // in for that call.
    for (const FTPerson* p : people) {
        if (longEntries)
            out += RtfWriter::rtfText(p->nameWithBirthMarriageAndDeathInfo(), true) + QStringLiteral(" \\par \\par\n");
        else
            out += QStringLiteral("   %1 \\par \n").arg(RtfWriter::rtfText(p->nameWithBirthAndDeathYears(), false));
    }
    // Closes the RTF group that the header opened; without it the document's braces would not
    // balance.
    out += QLatin1Char('}');
    // A failed close counts as a failed write, so print() opens a file only after it was written
    // and closed.
    if (!writer.write(out) || !writer.closeOutputFile())
        return {};
    return writer.outputPath();
}
