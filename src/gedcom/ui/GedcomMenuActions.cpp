/*
 * Registers the GEDCOM commands and the dynasties report in the menus and carries them out. The
 * exports and the report share one path: find the current document, stop if there is none, collect
 * the people or the focal person, and put a sheet on the document. Those sheets outlive the
 * command that opened them, so what follows an export hangs on the sheet's finished signal. The
 * import instead runs its window modally and opens the new database afterwards.
 */
#include "gedcom/ui/GedcomMenuActions.h"

#include "gedcom/ExportPersonPlusAllRels.h"
#include "gedcom/ExportToGedcom.h"
#include "gedcom/ui/ExportPersonPlusAllRelsController.h"
#include "gedcom/ui/ExportPersonPlusAncestorsController.h"
#include "gedcom/ui/ExportPersonPlusDescendantsController.h"
#include "gedcom/ui/ExportToGedcomController.h"
#include "gedcom/ui/ImportGedcom.h"

#include "diagrams/DiagramPeople.h"
#include "diagrams/ui/CdDiagram.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "shell/DisplayMsg.h"
#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {
// The export sheet; once it has ended, the files of the pictures the GEDCOM file names may be exported beside it.
void beginExportSheet(DOvurDocument* doc, std::unique_ptr<ExportToGedcom> exporter)
{
    auto* sheet = new ExportToGedcomController(std::move(exporter));
    QPointer<DOvurDocument> document(doc);
    // The exporter belongs to the sheet, so the list of pictures is copied out here, while the
    // sheet still exists. With the sheet as context, the connection ends with it.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, document] {
        const QList<FTPicture*> pictures = sheet->exporter().exportedPicturesArray();
        if (pictures.isEmpty() || !GedcomMenuActions::pictureSteps().exportPictures)
            return;
        // The zero timer lets the export sheet finish closing before the next step starts on the
        // same document. That document may be gone by then: the QPointer is null in that case and
        // the picture pointers are not used.
        QTimer::singleShot(0, [document, pictures] {
            if (document && document->dovurWindow())
                GedcomMenuActions::pictureSteps().exportPictures(*document, pictures);
        });
    });
    doc->beginSheet(sheet);
}

// Tells the user itself when no focal person is set, so callers only have to skip their sheet on
// null.
FTPerson* focalPersonOf(DOvurDocument* doc)
{
    FTPerson* focal = doc->moc()->focalPerson();
    if (!focal)
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("NoFocalPerson")));
    return focal;
}
}

GedcomMenuActions::PictureSteps& GedcomMenuActions::pictureSteps()
{
    // Made on first use, so the steps can be installed at any point of start-up. Both functions
    // start empty, and calling an empty std::function throws, so the callers test before they
    // call.
    static PictureSteps steps;
    return steps;
}

void GedcomMenuActions::registerMenuItems(AppController& app)
{
    const QString file = QStringLiteral("File");
    // The lambdas capture nothing: each command looks up its document when it is chosen, not when
    // the menu is built.
    app.addMenuItem(file, QStringLiteral("Import Gedcom..."), [] { loadGedcomFile(); });
    app.addMenuItem(file, QStringLiteral("Export to Gedcom File..."), [] { exportToGedcomFile(); });
    app.addMenuItem(file, QStringLiteral("Export Diagram's People to Gedcom File..."),
        [] { exportSelectionToGedcomFile(false); });
    app.addMenuItem(file,
        QStringLiteral("Export Diagram's People plus %1 to Gedcom File...")
            .arg(LocalizedString(QStringLiteral("AllSpouses"))),
        [] { exportSelectionToGedcomFile(true); });
    app.addMenuItem(file, QStringLiteral("Export Focal Person plus Ancestors to Gedcom File..."),
        [] { exportFocalPersonPlusAncestorsToGedcomFile(); });
    app.addMenuItem(file, QStringLiteral("Export Focal Person plus Descendants to Gedcom File..."),
        [] { exportFocalPersonPlusDescendantsToGedcomFile(); });
    app.addMenuItem(file, QStringLiteral("Export Focal Person plus All Relatives to Gedcom File..."),
        [] { exportFocalPersonPlusAllRelsToGedcomFile(); });
    app.addMenuItem(
        QStringLiteral("Reports"), QStringLiteral("Dynasties Report..."), [] { generateDynastiesReport(); });
}

void GedcomMenuActions::loadGedcomFile()
{
    DisplayMsg(LocalizedString(QStringLiteral("ExportGedInfo")));
    QString databaseFilename;
    {
        // The inner block destroys the import window before the database opens. The name stays
        // empty after a cancelled or failed import, and then nothing is opened.
        ImportGedcom dialog;
        dialog.exec();
        if (dialog.importSucceeded())
            databaseFilename = dialog.databaseFilename();
    }
    if (databaseFilename.isEmpty())
        return;
    DOvurDocument* doc = nullptr;
    if (AppController* app = AppController::shared())
        doc = app->openDocumentWithContentsOfURL(databaseFilename);
    else
        doc = DocumentController::shared().openDocumentWithContentsOfURL(databaseFilename, true);
    // The files of the pictures the GEDCOM file named are matched next, on the new database's window.
    if (doc && doc->dovurWindow() && pictureSteps().importPictures)
        pictureSteps().importPictures(*doc);
}

void GedcomMenuActions::exportToGedcomFile()
{
    DOvurDocument* doc = AppController::documentForCommand(true);
    if (!doc)
        return;
    beginExportSheet(doc, ExportToGedcomController::wholeDatabase(doc->moc()));
}

void GedcomMenuActions::exportSelectionToGedcomFile(bool allSpouses)
{
    DOvurDocument* doc = AppController::documentForCommand(true);
    if (!doc)
        return;
    // Null when the document's pcd() is not a CdDiagram; the exporter is then given an empty set
    // of people.
    auto* diagram = qobject_cast<CdDiagram*>(doc->pcd());
    // The boxes as they are about to be drawn, not as they were before the last change.
    if (diagram)
        diagram->prepare();
    // Unlike wholeDatabase, this marks the export as selective. The people are read from the
    // diagram's layout, so the set has to be taken after prepare and before the exporter is handed
    // to the sheet.
    auto exporter = std::make_unique<ExportToGedcom>(doc->moc());
    exporter->setSelectiveExport(true);
    exporter->setSetOfPeopleToExport(
        diagram ? DiagramPeople::peopleToExport(diagram->cdLayout(), allSpouses) : QSet<FTPerson*>());
    beginExportSheet(doc, std::move(exporter));
}

void GedcomMenuActions::exportFocalPersonPlusAncestorsToGedcomFile()
{
    DOvurDocument* doc = AppController::documentForCommand(false);
    if (!doc)
        return;
    // The focal person is looked up only once a document is certain, as focalPersonOf uses it
    // without a test of its own.
    if (FTPerson* focal = focalPersonOf(doc))
        doc->beginSheet(new ExportPersonPlusAncestorsController(focal));
}

void GedcomMenuActions::exportFocalPersonPlusDescendantsToGedcomFile()
{
    DOvurDocument* doc = AppController::documentForCommand(false);
    if (!doc)
        return;
    if (FTPerson* focal = focalPersonOf(doc))
        doc->beginSheet(new ExportPersonPlusDescendantsController(focal));
}

void GedcomMenuActions::exportFocalPersonPlusAllRelsToGedcomFile()
{
    DOvurDocument* doc = AppController::documentForCommand(false);
    if (!doc)
        return;
    if (FTPerson* focal = focalPersonOf(doc))
        doc->beginSheet(new ExportPersonPlusAllRelsController(
            doc->moc(), focal, ExportPersonPlusAllRels::kExportPersonPlusAllRels));
}

void GedcomMenuActions::generateDynastiesReport()
{
    DOvurDocument* doc = AppController::documentForCommand(false);
    if (!doc)
        return;
    // Same window class as the export of all relatives; the constant passed last selects the
    // report instead.
    if (FTPerson* focal = focalPersonOf(doc))
        doc->beginSheet(
            new ExportPersonPlusAllRelsController(doc->moc(), focal, ExportPersonPlusAllRels::kDynastiesReport));
}
