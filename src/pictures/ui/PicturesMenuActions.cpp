/*
 * Connects the picture windows and PictureIntake to the File menu and to the hooks through which
 * the model, GEDCOM, editor, sources and diagram code reach them. install fills the hooks and
 * uninstall empties the same ones, so a hook added to one belongs in the other as well. The menu
 * commands look up the current document themselves, while the hooks are given a document, window,
 * record or database by their caller. Both ways to an import end in beginImportSheet and both ways
 * to an export in beginExportSheet, so a sheet starts alike from either.
 */
#include "pictures/ui/PicturesMenuActions.h"

#include "pictures/ui/DefaultImage.h"
#include "pictures/ui/ExportPictureFiles.h"
#include "pictures/ui/ImportPictureFiles.h"
#include "pictures/ui/MoveThumbnails.h"
#include "pictures/ui/PictureController.h"
#include "pictures/ui/SelectPictureTitle.h"
#include "pictures/ui/SourcePictureArea.h"
#include "pictures/ui/TranscriptionController.h"

#include "pictures/PictureIntake.h"

#include "editor/ui/EditorHooks.h"
#include "gedcom/ui/GedcomMenuActions.h"
#include "sources/ui/SourcesAddModDel.h"

#include "diagrams/DiagramHooks.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"

#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "platform/NotificationCenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>

namespace {
void beginImportSheet(DOvurDocument& doc)
{
    // Editing ends before the save so that whatever it commits is part of what is saved.
    doc.endEditing();
    // A failed save is reported by the context itself.
    doc.moc()->saveMoc();
    auto* sheet = new ImportPictureFiles(doc.moc());
    // The document may be gone by the time the sheet finishes; the QPointer is then null and the
    // second save is skipped.
    QPointer<DOvurDocument> document(&doc);
    // QDialog emits finished for acceptance and rejection alike, so the database is saved however
    // the sheet ends. With the sheet as context, the connection goes when the sheet does.
    QObject::connect(sheet, &QDialog::finished, sheet, [document] {
        if (document && document->moc())
            document->moc()->saveMoc();
    });
    doc.beginSheet(sheet);
}

// Ends editing as the import does, but does not save the database. An empty list is handed on as
// it is, and the sheet reads it as every picture file.
void beginExportSheet(DOvurDocument& doc, const QList<FTPicture*>& pictures)
{
    doc.endEditing();
    doc.beginSheet(new ExportPictureFiles(doc.moc(), pictures));
}

// The family diagram takes pasted and dropped pictures in through the intake.
void installDiagramIntake(DiagramHooks& hooks)
{
    // A clipboard without data counts as zero images.
    hooks.imagesOnClipboard = [](FTMoc* moc) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime ? PictureIntake::numImageFilesInPasteboard(*mime, moc) : 0;
    };
    // The empty optional tells the diagram that the clipboard had no data at all, which differs
    // from a list with no pictures in it.
    hooks.addPicturesFromClipboard = [](FTPerson* person) -> std::optional<QList<FTPicture*>> {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime)
            return std::nullopt;
        return PictureIntake::addPicturesFromPasteboard(*mime, person);
    };
    hooks.imagesInDrag = [](const QMimeData& mime, FTMoc* moc) {
        return PictureIntake::numImageFilesInPasteboard(mime, moc);
    };
    hooks.addPicturesFromDrag = [](const QMimeData& mime, FTPerson* person) {
        // The drag hook returns a plain list, so an empty optional from the intake becomes an
        // empty list and the two cases look the same to the diagram.
        return PictureIntake::addPicturesFromPasteboard(mime, person).value_or(QList<FTPicture*>());
    };
}

DOvurDocument* documentWithWindow()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    // Document, main window and database must all be present, so the commands below can use the
    // result after a single null test.
    return doc && doc->dovurWindow() && doc->moc() ? doc : nullptr;
}

// The main window of the database a record belongs to.
QWidget* windowFor(const FTManagedObject* record)
{
    // Searches by database and not by the current document, so with several databases open the
    // sheet lands on the window that owns the record. A null record or one of no open document
    // gives null, and the dialog then has no parent.
    for (DOvurDocument* doc : DocumentController::shared().documents())
        if (record && doc->moc() == record->moc())
            return doc->dovurWindow();
    return nullptr;
}
}

void PicturesMenuActions::registerMenuItems(AppController& app)
{
    const QString file = QStringLiteral("File");
    app.addMenuItem(file, QStringLiteral("Import Pictures..."), [] { importPictures(); });
    // Called without a list, so the default empty one reaches the sheet.
    app.addMenuItem(file, QStringLiteral("Export Pictures..."), [] { exportPictures(); });
}

// Each slot is assigned, not added to, so a second call leaves one handler in each.
void PicturesMenuActions::install()
{
    installDiagramIntake(DiagramHooks::shared());
    ModelHooks::shared().moveThumbnails = [](FTMoc& moc, const QList<FTPicture*>& pictures) {
        MoveThumbnails::run(moc, pictures);
    };
    // After a GEDCOM import the window matches the files of the pictures the file named; a file that named none
    // leaves nothing to match.
    GedcomMenuActions::pictureSteps().importPictures = [](DOvurDocument& doc) {
        if (doc.moc() && doc.moc()->fetchFirst<FTPicture>())
            beginImportSheet(doc);
    };
    GedcomMenuActions::pictureSteps().exportPictures = beginExportSheet;
    // The person editor's pictures page takes pasted and dropped pictures in through the intake.
    EditorHooks::shared().imagesInPasteboard = PictureIntake::numImageFilesInPasteboard;
    // The intake function fits the hook as it stands; the diagram's clipboard hooks need lambdas
    // because they fetch the clipboard data themselves.
    EditorHooks::shared().addPicturesFromPasteboard = PictureIntake::addPicturesFromPasteboard;
    // The picture editor and the default picture of the person editor's pages.
    EditorHooks::shared().pictureEditor = [](QWidget* window, FTManagedObject* owner, FTPicture* picture,
                                              std::function<void(FTPicture*, bool)> didEnd) {
        PictureController::beginSheet(window, owner, picture, std::move(didEnd));
    };
    EditorHooks::shared().defaultPictureView = [](QWidget* parent) { return new DefaultImage(parent); };
    // The transcription window of the pictures page, and the sources editor's picture well.
    EditorHooks::shared().transcription
        = [](QWidget* window, FTPicture* picture, FTManagedObject* owner, std::function<void()> didEnd) {
              TranscriptionController::beginSheet(window, picture, owner, std::move(didEnd));
          };
    // The factory makes a new picture area for the editor it is called with.
    SourcesAddModDel::setPictureWellFactory([](SourcesAddModDel& editor) { return new SourcePictureArea(editor); });
    // The family diagram's picture editor and the title of a picture pasted onto a person.
    DiagramHooks::shared().pictureEditor = [](FTManagedObject* owner, FTPicture* picture) {
        // This hook is given no window, so one is found from the owner.
        PictureController::beginSheet(windowFor(owner), owner, picture, [owner](FTPicture*, bool changed) {
            // Views are refreshed only after a real change, and the notification is tied to the
            // owner's database; an owner without one posts nothing.
            if (changed && owner && owner->moc())
                NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), owner, owner->moc());
        });
    };
    DiagramHooks::shared().pictureTitle = [](FTPicture* dragged, FTPicture* added, FTPerson* person) {
        SelectPictureTitle::run(dragged, added, person, windowFor(person));
    };
}

// Covers the four slots set by installDiagramIntake as well as those set in install itself. One
// left out would go on opening picture windows after the rest were withdrawn.
void PicturesMenuActions::uninstall()
{
    DiagramHooks& hooks = DiagramHooks::shared();
    hooks.imagesOnClipboard = nullptr;
    hooks.addPicturesFromClipboard = nullptr;
    hooks.imagesInDrag = nullptr;
    hooks.addPicturesFromDrag = nullptr;
    ModelHooks::shared().moveThumbnails = nullptr;
    // Assigning an empty value clears the import and export steps together.
    GedcomMenuActions::pictureSteps() = {};
    EditorHooks::shared().imagesInPasteboard = nullptr;
    EditorHooks::shared().addPicturesFromPasteboard = nullptr;
    EditorHooks::shared().pictureEditor = nullptr;
    EditorHooks::shared().defaultPictureView = nullptr;
    EditorHooks::shared().transcription = nullptr;
    SourcesAddModDel::setPictureWellFactory(nullptr);
    DiagramHooks::shared().pictureEditor = nullptr;
    DiagramHooks::shared().pictureTitle = nullptr;
}

void PicturesMenuActions::importPictures()
{
    if (DOvurDocument* doc = documentWithWindow())
        beginImportSheet(*doc);
}

// The list matters only once a document is found; without one it is dropped and no sheet appears.
void PicturesMenuActions::exportPictures(const QList<FTPicture*>& pictures)
{
    if (DOvurDocument* doc = documentWithWindow())
        beginExportSheet(*doc, pictures);
}
