/*
 * Connects the menus, the toolbar, the person editor and the family diagram to the report windows.
 * Most commands get their document from AppController::documentForCommand(), whose argument says
 * whether to save first, make a sheet for that document's database and pass it to beginSheet();
 * without a document they do nothing. The people index, the timeline, On This Day and the family
 * group sheet open as windows of their own instead. registerMenuItems() only adds menu items,
 * while install() fills hooks shared by the whole application, which uninstall() empties again.
 */
#include "reports/ui/ReportsMenuActions.h"

#include "reports/ui/AncestorsByGenerationReport.h"
#include "reports/ui/AncestorsReport.h"
#include "reports/ui/DataValidationReport.h"
#include "reports/ui/DatabaseChangesReport.h"
#include "reports/ui/EventsReport.h"
#include "reports/ui/EventsWithNoSourceReferences.h"
#include "reports/ui/FamilyGroupSheetDialog.h"
#include "reports/ui/OnThisDay.h"
#include "reports/ui/PersonalTimeline.h"
#include "reports/ui/FilteredPeopleReport.h"
#include "reports/ui/IndexOfPeople.h"
#include "reports/ui/PeopleWithoutAncestors.h"
#include "reports/ui/PicturesReport.h"
#include "reports/ui/RelativesReport.h"
#include "reports/ui/SourcesReport.h"
#include "reports/ui/StatisticsReport.h"

#include "diagrams/DiagramHooks.h"
#include "editor/ui/EditorHooks.h"

#include "model/FTMoc.h"

#include "shell/DataFolders.h"
#include "shell/FileOpener.h"
#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/ToolbarController.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>

namespace {
QStringList fileDialog(const QString& folder)
{
    QFileDialog dialog(QApplication::activeWindow(),
        QStringLiteral("%1: %2").arg(LocalizedString(QStringLiteral("PreviousReportsTitle")),
            LocalizedString(QStringLiteral("SelectMultipleFiles"))),
        folder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling gives an empty list, so previousReports() has nothing to loop over.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// The sheet on a window that is not a document's (the person editor hands over its own window).
void beginSheetOn(QWidget* window, QDialog* sheet)
{
    // The overload with flags is needed: setParent() with a parent alone clears the window flags,
    // and the dialog would be embedded in the window as a plain child widget.
    if (window)
        sheet->setParent(window, sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // open() returns at once, so no caller is left to delete the sheet; it deletes itself when it
    // closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// A listing's sheet on the current document's main window, named for its database; `save` saves first.
template <class Sheet> void beginListingSheet(bool save)
{
    // Sheet must be constructible from the database alone and have setModelName(). The name is set
    // before beginSheet(), so the sheet already has it when it appears.
    if (DOvurDocument* doc = AppController::documentForCommand(save)) {
        auto* sheet = new Sheet(doc->moc());
        sheet->setModelName(doc->modelName());
        doc->beginSheet(sheet);
    }
}
}

ReportsMenuActions::OpenPanel& ReportsMenuActions::openPanel()
{
    // Made on the first call and returned by reference, so a panel assigned through it stays in
    // use for the later calls until another is assigned.
    static OpenPanel panel = fileDialog;
    return panel;
}

void ReportsMenuActions::registerMenuItems(AppController& app)
{
    const QString reports = QStringLiteral("Reports");
    // The actions capture nothing: each looks up its document when it is chosen, so an item stays
    // valid as documents open and close.
    app.addMenuItem(reports, QStringLiteral("Ancestors Report..."), [] { generateNarrativeReport(0); });
    app.addMenuItem(reports, QStringLiteral("Descendants Report..."), [] { generateNarrativeReport(1); });
    app.addMenuItem(reports, QStringLiteral("Individual's Report..."), [] { generateNarrativeReport(2); });
    app.addMenuItem(
        reports, QStringLiteral("Ancestors by Generation Report..."), [] { ancestorsByGenerationReport(); });
    app.addMenuItem(reports, QStringLiteral("Family Group Sheet..."), [] { generateFamilyGroupSheet(); });
    app.addMenuItem(reports, QStringLiteral("Filtered People Report..."), [] { generateFilteredPeopleReport(); });
    app.addMenuItem(
        reports, QStringLiteral("People Without Ancestors..."), [] { generatePeopleWithoutAncestorsReport(); });
    app.addMenuItem(reports, QStringLiteral("Sources Report..."), [] { sourcesReport(); });
    app.addMenuItem(reports, QStringLiteral("Pictures Report..."), [] { generatePicturesReport(); });
    app.addMenuItem(reports, QStringLiteral("Statistics..."), [] { statisticsReport(); });
    app.addMenuItem(reports, QStringLiteral("Data Validation Report..."), [] { generateDataValidationReport(); });
    app.addMenuItem(reports, QStringLiteral("Database Changes Report..."), [] { databaseChangesReport(); });
    app.addMenuItem(reports, QStringLiteral("Events Report..."), [] { generateTableOfEvents(); });
    app.addMenuItem(QStringLiteral("Events"), QStringLiteral("Events without Source References..."),
        [] { eventsWithNoSourceReferences(); });
    app.addMenuItem(reports, QStringLiteral("Previous Reports..."), [] { previousReports(); });
    app.addMenuItem(QStringLiteral("Events"), QStringLiteral("On This Day..."), [] { onThisDay(); });
    const QString people = QStringLiteral("People");
    app.addMenuItem(people, QStringLiteral("People Index"), [] { peopleIndex(); });
    app.addMenuItem(people, QStringLiteral("Relationship to Focal Person..."), [] { relationshipToFocalPerson(); });
}

void ReportsMenuActions::install()
{
    // The editor supplies the window and the database itself, so this does not go through
    // documentForCommand() and saves nothing here. The option is set before the sheet is shown.
    EditorHooks::shared().narrativeReportSheet = [](QWidget* window, FTMoc* moc, int reportType) {
        auto* sheet = new AncestorsReport(moc, reportType);
        sheet->setOneLinePerPerson(true);
        beginSheetOn(window, sheet);
    };
    EditorHooks::shared().personalTimeline = [](QWidget* window, FTPerson* person) {
        if (!person)
            return;
        // exec() returns only when the timeline is closed, so the window can live on the stack.
        PersonalTimeline timeline(person, window);
        timeline.exec();
    };
    ToolbarController::setItemHandler(
        ToolbarController::kPeopleIndex, [](DOvurDocument& document) { IndexOfPeople::peopleIndexWindow(&document); });
    DiagramHooks::shared().peopleIndex = [](FTMoc* moc) {
        // The diagram knows only its database, so the document is found by comparing database
        // pointers. The loop does not stop at the first match, and with no match nothing opens.
        for (DOvurDocument* document : DocumentController::shared().documents())
            if (document->moc() == moc)
                IndexOfPeople::peopleIndexWindow(document);
    };
}

void ReportsMenuActions::uninstall()
{
    // Undoes install() entry by entry; a hook added there needs its line here, or it would go on
    // being called after uninstall().
    EditorHooks::shared().narrativeReportSheet = nullptr;
    EditorHooks::shared().personalTimeline = nullptr;
    ToolbarController::setItemHandler(ToolbarController::kPeopleIndex, nullptr);
    DiagramHooks::shared().peopleIndex = nullptr;
}

void ReportsMenuActions::peopleIndex()
{
    // The index only shows the database: nothing to save first.
    if (DOvurDocument* doc = AppController::documentForCommand(false))
        IndexOfPeople::peopleIndexWindow(doc);
}

void ReportsMenuActions::relationshipToFocalPerson()
{
    DOvurDocument* doc = AppController::documentForCommand(true);
    if (!doc)
        return;
    FTMoc* moc = doc->moc();
    // The order matters: the focal person is the source and the selected person the target.
    // Swapped, the chain would run the other way and the sentence would name the reverse
    // relationship.
    doc->beginSheet(new RelativesReport(moc, moc->focalPerson(), moc->selectedPerson()));
}

void ReportsMenuActions::generateNarrativeReport(int reportType)
{
    if (DOvurDocument* doc = AppController::documentForCommand(true))
        doc->beginSheet(new AncestorsReport(doc->moc(), reportType));
}

void ReportsMenuActions::ancestorsByGenerationReport()
{
    if (DOvurDocument* doc = AppController::documentForCommand(true))
        doc->beginSheet(new AncestorsByGenerationReport(doc->moc()));
}

void ReportsMenuActions::generateFilteredPeopleReport()
{
    // False means that, unlike sourcesReport() and the listings after it, this one opens without
    // saving first.
    beginListingSheet<FilteredPeopleReport>(false);
}

void ReportsMenuActions::generatePeopleWithoutAncestorsReport()
{
    // Opens without saving, like the filtered people report.
    beginListingSheet<PeopleWithoutAncestors>(false);
}

void ReportsMenuActions::sourcesReport()
{
    beginListingSheet<SourcesReport>(true);
}

void ReportsMenuActions::generatePicturesReport()
{
    beginListingSheet<PicturesReport>(true);
}

void ReportsMenuActions::statisticsReport()
{
    beginListingSheet<StatisticsReport>(true);
}

void ReportsMenuActions::generateDataValidationReport()
{
    beginListingSheet<DataValidationReport>(true);
}

void ReportsMenuActions::databaseChangesReport()
{
    beginListingSheet<DatabaseChangesReport>(true);
}

void ReportsMenuActions::generateTableOfEvents()
{
    beginListingSheet<EventsReport>(true);
}

void ReportsMenuActions::eventsWithNoSourceReferences()
{
    // The function passed along runs with the sheet's result, which it ignores, so the views are
    // refreshed whatever that result is.
    if (DOvurDocument* doc = AppController::documentForCommand(true))
        doc->beginSheet(new EventsWithNoSourceReferences(doc->moc()),
            [](int) { NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews")); });
}

void ReportsMenuActions::previousReports()
{
    // The panel can be replaced, even by an empty function; calling an empty std::function throws,
    // so that case counts as nothing chosen.
    const QStringList files = openPanel() ? openPanel()(DataFolders::reportsDirectory()) : QStringList();
    for (const QString& path : files)
        FileOpener::displayFile(path, QString());
}

void ReportsMenuActions::onThisDay()
{
    // Only reads the database: no editing is ended and nothing is saved.
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    // The document comes straight from DocumentController here, so both it and its database are
    // checked before use.
    if (!doc || !doc->moc())
        return;
    // Modal and on the stack: the command returns, and the window is destroyed, once the user
    // closes it.
    OnThisDay window(doc->moc(), doc->dovurWindow());
    window.exec();
}

FamilyGroupSheetDialog* ReportsMenuActions::generateFamilyGroupSheet()
{
    // Opens beside the main window and leaves the database as it is: nothing is saved.
    DOvurDocument* doc = AppController::documentForCommand(false);
    // No document, no database and no selected person all end as the same null, so one test below
    // covers the three.
    FTPerson* person = doc && doc->moc() ? doc->moc()->selectedPerson() : nullptr;
    if (!person)
        return nullptr;
    // show() does not wait as exec() does, so the window is made on the heap to outlive this call.
    // Each call makes a new one; two calls for the same person give two windows.
    auto* window = new FamilyGroupSheetDialog(person, doc->dovurWindow());
    window->show();
    // raise() brings the window to the top of the stack and activateWindow() asks for the keyboard
    // focus; neither does the work of the other.
    window->raise();
    window->activateWindow();
    return window;
}
