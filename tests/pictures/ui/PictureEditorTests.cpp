// The picture editor's windows on a real database and real files: the editor with its crop view (drags, pastes,
// drops, the context menu), its save and close rules, other references, citations and the metadata window; the
// title sheet and the default-picture view; and the hooks that open them from the person editor and the diagram.

#include "../PicturesFixture.h"
#include "../TaggedJpeg.h"
#include "FullDisk.h"
#include "Screenshot.h"

#include "pictures/ui/DefaultImage.h"
#include "pictures/ui/PicEdit.h"
#include "pictures/ui/PictureController.h"
#include "pictures/ui/PictureMetadata.h"
#include "pictures/ui/PicturesMenuActions.h"
#include "pictures/ui/SelectPictureTitle.h"

#include "sources/ui/PictureSourceReferences.h"

#include "diagrams/DiagramHooks.h"
#include "editor/ui/EditorHooks.h"

#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>

using ::testing::HasSubstr;

namespace {

// Drives the picture editor and the windows around it with synthetic mouse, drag and clipboard
// events, then compares what the widgets show with what the picture records hold. savedPicture()
// stores a record with its thumbnail and an empty undo history, openEditor() shows an editor on
// it, and mouse(), drag() and dropOn() feed events to its view. Prompts are recorded instead of
// shown, so an answer has to be queued before the action that asks. Editors opened here have no
// parent; those still alive are deleted in TearDown() before the database that holds their
// pictures.
class PictureEditorWindows : public PicturesFixture {
protected:
    void SetUp() override
    {
        TestSupport::useFreshDefaults();
        PicturesFixture::SetUp();
        // The mode is stored as its localized text and written after the fresh defaults are in
        // place. A test that wants another mode sets it before opening its editor.
        UserDefaults::standard().setString("croppingMode", LocalizedString("AsCropped"));
        // The remembered rectangle is static: closing one editor sets the size of the next, even
        // across tests, so each test starts without one.
        PictureController::setRememberedContentRect({});
        moc = newDatabase();
        ann = person(*moc, "Ann Lee");
        bob = person(*moc, "Bob Lee");
        // Keeps the creation of the two people out of the undo group of whatever a test does next.
        moc->undoManager()->closeOpenGroups();
    }
    void TearDown() override
    {
        // An editor takes its metadata window with it.
        QList<QPointer<QWidget>> windows;
        // The windows are collected before any is deleted, because deleting one changes the list
        // of top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PictureController*>(w) || qobject_cast<PictureMetadata*>(w))
                windows << w;
        // If deleting an editor has already destroyed its metadata window, the QPointer is null
        // and the delete does nothing; a plain pointer would be deleted twice.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // The clipboard belongs to the whole application, so its contents would reach the next
        // test.
        QGuiApplication::clipboard()->clear();
        // Delivers queued notifications while the records they may concern still exist;
        // moc.reset() must come after this.
        NotificationCenter::defaultCenter().flushQueue();
        moc.reset();
        PicturesFixture::TearDown();
    }

    // A saved picture of `owner` made from a 400 × 300 image of four colours.
    FTPicture* savedPicture(const QString& name, FTManagedObject* owner, const QString& title)
    {
        // The quarters are red at the top left, green at the top right, blue at the bottom left
        // and yellow at the bottom right. The adjustment test samples the blue one.
        QImage img(400, 300, QImage::Format_RGB32);
        QPainter painter(&img);
        painter.fillRect(0, 0, 200, 150, QColor(180, 60, 50));
        painter.fillRect(200, 0, 200, 150, QColor(60, 140, 70));
        painter.fillRect(0, 150, 200, 150, QColor(50, 80, 170));
        painter.fillRect(200, 150, 200, 150, QColor(220, 200, 80));
        painter.end();
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(img.save(path));
        FTPicture* p = FTPicture::initInMoc(moc.get(), path, owner);
        p->setName(title);
        // Called for its effect, with the result dropped: the thumbnail exists before the save, so
        // tests can compare its bytes from the start.
        p->thumbnailImage();
        EXPECT_TRUE(moc->saveMoc());
        moc->undoManager()->closeOpenGroups();
        // With the history empty, an undo name read later belongs to a step of the test itself.
        moc->undoManager()->removeAllActions();
        return p;
    }
    PictureController* openEditor(FTManagedObject* owner, FTPicture* picture)
    {
        auto* editor = new PictureController(owner, picture);
        // A fixed size keeps the view's scale the same from run to run, and it is the size the
        // tests of the remembered rectangle expect.
        editor->resize(980, 640);
        editor->show();
        QApplication::processEvents();
        // Editors that are already open receive their queued notifications here too, which is how
        // a second editor refreshes the first one's list of references.
        NotificationCenter::defaultCenter().flushQueue();
        return editor;
    }
    static void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Follows Qt's convention: a release reports no button as held, and a move reports the
        // held button in buttons() but none as its cause.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
            modifiers);
        QApplication::sendEvent(w, &e);
    }
    // The halfway move gives the view more than one step to track. With equal end points the moves
    // cover no distance, which makes it a plain click.
    static void drag(QWidget* w, QPointF from, QPointF to)
    {
        mouse(w, QEvent::MouseButtonPress, from);
        mouse(w, QEvent::MouseMove, (from + to) / 2);
        mouse(w, QEvent::MouseMove, to);
        mouse(w, QEvent::MouseButtonRelease, to);
    }
    // Stops at the first refusal and sends no leave event, so a caller that needs the drag to end
    // must send one itself.
    static bool dropOn(QWidget* w, QMimeData& mime)
    {
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
        return drop.isAccepted();
    }
    // The caller owns the result: it either wraps it in a unique_ptr or hands it to the clipboard,
    // which takes ownership.
    QMimeData* filesMime(const QStringList& paths)
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime->setUrls(urls);
        return mime;
    }
    // Gives null when no child has both this name and this type.
    template <class T> static T* child(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }

    std::unique_ptr<FTMoc> moc;
    FTPerson* ann = nullptr;
    FTPerson* bob = nullptr;
};

TEST_F(PictureEditorWindows, ACropDrawnWithTheMouseAndOtherReferencesInYellow)
{
    FTPicture* annsPicture = savedPicture("family.png", ann, "Family");
    // Made from the same file as Ann's picture, so the two records count as references to one
    // file.
    FTPicture* bobsPicture = FTPicture::initInMoc(moc.get(), annsPicture->filename(), bob);
    bobsPicture->setName("Bob at the wedding");
    // The crop is in pixels of the 400 × 300 picture: x from 220 to 340 and y from 40 to 130.
    bobsPicture->setRclCut("{{220, 40}, {120, 90}}");
    moc->saveMoc();
    moc->undoManager()->removeAllActions();

    PictureController* editor = openEditor(ann, annsPicture);
    auto* table = child<QTableWidget>(editor, "otherReferences");
    // The list includes the edited picture's own reference, so Bob's is the second row.
    ASSERT_EQ(table->rowCount(), 2);
    PicEdit* view = editor->picEdit();
    // Above half scale the picture covers more than 200 by 150 units of the view, enough room for
    // every box drawn below.
    ASSERT_GT(view->scale(), 0.5);
    const double scale = view->scale();

    // A box dragged from (20, 20) to (120, 90) in the view.
    const QByteArray thumbnailBefore = annsPicture->originalPicture()->data();
    mouse(view, QEvent::MouseButtonPress, { 20, 20 });
    mouse(view, QEvent::MouseMove, { 120, 90 });
    // Tracking is a static flag of the class, not of one view; it is set while the button is down
    // and must be cleared on release.
    EXPECT_TRUE(PicEdit::isTracking());
    EXPECT_EQ(annsPicture->originalPicture()->data(), thumbnailBefore); // shown while dragging, not stored
    mouse(view, QEvent::MouseButtonRelease, { 120, 90 });
    EXPECT_FALSE(PicEdit::isTracking());
    const QRectF crop = editor->editing().rclCrop();
    // The view works in its own units and the crop in picture pixels, hence the division. At a
    // scale of 0.8, for example, the left edge 20 becomes 25 and the width 100 becomes 125.
    EXPECT_NEAR(crop.x(), 20 / scale, 1e-6);
    EXPECT_NEAR(crop.width(), 100 / scale, 1e-6);
    EXPECT_NE(annsPicture->originalPicture()->data(), thumbnailBefore);
    // The drag box stays in view units: from (20, 20) to (120, 90) is 100 wide and 70 high.
    EXPECT_EQ(view->rclDragBox(), QRectF(20, 20, 100, 70));

    // Moving it by its inside, held in the picture.
    drag(view, { 60, 50 }, { -200, 50 });
    // The pointer moved 260 to the left, which would put the box at -240. It stops at the
    // picture's edge and keeps its width instead of being cut off.
    EXPECT_NEAR(view->rclDragBox().x(), 0, 1e-6);
    EXPECT_NEAR(view->rclDragBox().width(), 100, 1e-6);
    // Resizing it by its handle.
    drag(view, { 100, 90 }, { 150, 130 });
    // After the move the box spans x 0 to 100 and y 20 to 90, so (100, 90) is its bottom right
    // corner. Pulling that by 50 and 40 turns 100 × 70 into 150 × 110.
    EXPECT_NEAR(view->rclDragBox().width(), 150, 1e-6);
    EXPECT_NEAR(view->rclDragBox().height(), 110, 1e-6);

    // Row 1 is Bob's reference; the yellow frame checked below is drawn around its crop.
    table->selectRow(1);
    const QImage shot = saveScreenshot(editor, "picture-editor-crop");
    // The frame lies just outside the other reference's crop.
    const QPoint yellowEdge = view->mapTo(editor, QPoint(int(220 * scale) - 2, int(80 * scale)));
    // The probe sits two units left of the crop's left edge, at picture height 80, which is
    // between its top 40 and bottom 130. The device pixel ratio turns widget coordinates into
    // pixels of the screenshot.
    EXPECT_EQ(shot.pixelColor(yellowEdge * shot.devicePixelRatio()), QColor(Qt::yellow));

    editor->closeEditor();
    // The result is 1 when the session changed the picture; the malformed-file test below gets 0
    // for an untouched one.
    EXPECT_EQ(editor->result(), 1);
    EXPECT_EQ(annsPicture->rclCut(), UtilsPics::stringFromRect(editor->editing().rclCrop()));
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Edit Picture - Family");
}

TEST_F(PictureEditorWindows, AFixedRatioHoldsTheDraggedBox)
{
    UserDefaults::standard().setString("croppingMode", LocalizedString("Square"));
    FTPicture* p = savedPicture("square.png", ann, "Square");
    PictureController* editor = openEditor(ann, p);
    PicEdit* view = editor->picEdit();
    mouse(view, QEvent::MouseButtonPress, { 20, 20 });
    mouse(view, QEvent::MouseMove, { 60, 30 });
    // The pointer went 40 across but only 10 down; the longer distance sets both sides of the
    // square.
    EXPECT_EQ(view->rclDragBox(), QRectF(20, 20, 40, 40));
    saveScreenshot(editor, "picture-editor-square-drag");
    mouse(view, QEvent::MouseButtonRelease, { 60, 30 });
    // A click without a drag gives the whole picture back.
    drag(view, { 200, 200 }, { 200, 200 });
    // A null rectangle means no crop, that is, the whole picture.
    EXPECT_EQ(editor->editing().rclCrop(), QRectF());
}

TEST_F(PictureEditorWindows, AdjustmentSlidersChangeThePictureAndItsPreview)
{
    FTPicture* p = savedPicture("adjusted.png", ann, "Adjusted");
    PictureController* editor = openEditor(ann, p);
    auto* sepia = child<QSlider>(editor, "AdjustSepia");
    auto* exposure = child<QSlider>(editor, "AdjustExposure");
    ASSERT_NE(sepia, nullptr);
    // Sharpness rests at 40 in an unadjusted picture, so zero is not the neutral position of every
    // slider.
    EXPECT_EQ(child<QSlider>(editor, "AdjustSharpness")->value(), 40);
    const QByteArray before = p->originalPicture()->data();
    sepia->setValue(100);
    exposure->setValue(-100);
    // A slider's 100 is stored as 1.0 and its -100 as -1.0, and the record changes at once,
    // without closing the editor.
    EXPECT_FLOAT_EQ(p->tnSepia(), 1.0f);
    EXPECT_FLOAT_EQ(p->tnExposure(), -1.0f);
    // The stored thumbnail is decoded again, so the check covers the saved bytes and not just what
    // is on screen.
    const QImage preview = QImage::fromData(p->originalPicture()->data());
    ASSERT_NE(p->originalPicture()->data(), before);
    // Darker and browner than the blue quarter was.
    const QColor blueQuarter = preview.pixelColor(10, preview.height() - 10);
    // The quarter was painted (50, 80, 170), with far more blue than red; sepia has to reverse
    // that.
    EXPECT_GT(blueQuarter.red(), blueQuarter.blue());
    saveScreenshot(editor, "picture-editor-adjusted");
    child<QPushButton>(editor, "defaultsButton")->click();
    // The button must reset both sides, so one check reads a slider and the other a stored value.
    EXPECT_EQ(sepia->value(), 0);
    EXPECT_FLOAT_EQ(p->tnExposure(), 0.0f);
}

TEST_F(PictureEditorWindows, TheFirstCloseClosesOnlyTheMetadataWindow)
{
    FTPicture* p = FTPicture::initInMoc(moc.get(), writeTaggedJpeg(dir.path() + "/tagged.jpg"), ann);
    // The blanks in front and the line break behind are there to be trimmed when the properties
    // are appended.
    p->setNotes("  Found in the attic\n");
    moc->saveMoc();
    PictureController* editor = openEditor(ann, p);
    editor->displayMetadata();
    PictureMetadata* metadata = editor->metadataWindow();
    ASSERT_NE(metadata, nullptr);
    editor->displayMetadata(); // at most one
    EXPECT_EQ(editor->findChildren<PictureMetadata*>().size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(metadata->appendIPTCButton()->isVisible());
    EXPECT_GT(metadata->tree()->topLevelItemCount(), 3);
    EXPECT_THAT(metadata->fileTypeText().toStdString(), HasSubstr("image/jpeg"));
    saveScreenshot(metadata, "picture-metadata");

    // The answer is queued first because the click asks about the spacing before it writes
    // anything.
    prompts.answer(0); // double spacing
    metadata->appendIPTCButton()->click();
    // The old notes are trimmed and followed by a blank line; with double spacing each property is
    // followed by a blank line as well.
    EXPECT_EQ(p->notes(), "Found in the attic\n\nCaption: Church door\n\nKeywords: Family, Wedding, 1920\n\n");
    EXPECT_EQ(child<QPlainTextEdit>(editor, "notes")->toPlainText(), p->notes());

    editor->closeEditor();
    QApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    // Deferred deletions posted outside a running event loop are not carried out by
    // processEvents(), so they are sent by hand before the window is expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->metadataWindow(), nullptr);
    editor->closeEditor();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), 1);
    // The size is remembered when the editor itself closes.
    EXPECT_EQ(PictureController::rememberedContentRect().size(), QSize(980, 640));

    // A missing file has no metadata to show.
    FTPicture* gone = missingPicture(*moc, ann, dir.path() + "/gone.jpg");
    // A new editor takes the remembered size as soon as it is constructed, without being shown.
    PictureController second(ann, gone);
    EXPECT_EQ(second.size(), QSize(980, 640));
    prompts.clear();
    second.displayMetadata();
    // The warning takes the place of the metadata window.
    EXPECT_EQ(messages(), QStringList { LocalizedString("FileNotExist") });
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
}

TEST_F(PictureEditorWindows, AppendingIptcKeepsTypedNotesAndTheWindowFollowsThePicture)
{
    FTPicture* tagged = FTPicture::initInMoc(moc.get(), writeTaggedJpeg(dir.path() + "/tagged.jpg"), ann);
    moc->saveMoc();
    // Gives nextPicture() another picture to move to.
    savedPicture("second.png", ann, "Second");
    PictureController* editor = openEditor(ann, tagged);
    editor->displayMetadata();
    PictureMetadata* metadata = editor->metadataWindow();
    ASSERT_NE(metadata, nullptr);

    // Notes typed while the window is open are written before the properties are appended to them.
    child<QPlainTextEdit>(editor, "notes")->setPlainText("Typed afterwards");
    prompts.answer(1); // single spacing
    metadata->appendIPTCButton()->click();
    // Single spacing only affects the lines between the properties; the blank line after the typed
    // notes stays.
    EXPECT_EQ(tagged->notes(), "Typed afterwards\n\nCaption: Church door\nKeywords: Family, Wedding, 1920\n");
    EXPECT_EQ(child<QPlainTextEdit>(editor, "notes")->toPlainText(), tagged->notes());

    // Another picture, or another file for this one, closes the window rather than leave it on the old file.
    editor->nextPicture();
    ASSERT_NE(editor->picture(), tagged);
    EXPECT_EQ(editor->metadataWindow(), nullptr);
    // Reads through the old pointer, so the window has to be hidden at once but destroyed later.
    // Processing events before this line could leave the pointer dangling.
    EXPECT_FALSE(metadata->isVisible());
    editor->previousPicture();
    editor->displayMetadata();
    // Fetched again because the editor has made a new window; the earlier pointer must not be used
    // any more.
    metadata = editor->metadataWindow();
    ASSERT_NE(metadata, nullptr);
    ASSERT_TRUE(editor->setFilename(writeTaggedJpeg(dir.path() + "/other.jpg")));
    EXPECT_EQ(editor->metadataWindow(), nullptr);
    EXPECT_FALSE(metadata->isVisible());
}

TEST_F(PictureEditorWindows, AnInvalidDateBlocksNextAndClose)
{
    savedPicture("one.png", ann, "One");
    FTPicture* second = savedPicture("two.png", ann, "Two");
    savedPicture("three.png", ann, "Three");
    PictureController* editor = openEditor(ann, second);
    // The position counts from one, and the editor was opened on the second of three pictures.
    EXPECT_EQ(child<QLabel>(editor, "pictureNo")->text(), "2 of 3");
    auto* date = child<QLineEdit>(editor, "date");
    date->setText("31 Fbx 1911");
    // setText() clears the modified flag and does not emit editingFinished, so both are supplied
    // by hand to imitate typing.
    date->setModified(true);
    Q_EMIT date->editingFinished();
    ASSERT_EQ(prompts.records.size(), 1); // the date's format help
    // Clears the format help, so that only the two refusals below are counted.
    prompts.clear();
    child<QPushButton>(editor, "nextButton")->click();
    child<QPushButton>(editor, "closeButton")->click();
    // Next and Close each refuse with a message of their own, in the order of the clicks.
    EXPECT_EQ(messages(),
        QStringList({ LocalizedString("PleaseCorrectDate"), LocalizedString("PleaseCorrectDateBeforeClosing") }));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Warning);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->picture(), second);
    // The refused text never reaches the record, which still has its empty date.
    EXPECT_EQ(second->date(), "");

    date->setText("2 Apr 1931");
    date->setModified(true);
    // No editingFinished is emitted this time: Next has to store the pending date itself before it
    // moves on.
    child<QPushButton>(editor, "nextButton")->click();
    // The date is stored in a uniform form, with a two-digit day.
    EXPECT_EQ(second->date(), "02 Apr 1931");
    EXPECT_EQ(child<QLabel>(editor, "pictureNo")->text(), "3 of 3");
    EXPECT_EQ(child<QLineEdit>(editor, "title")->text(), "Three");
}

// Another file replaces the refused date by the picture's own, kept or discarded: it no longer holds the editor.
TEST_F(PictureEditorWindows, AnotherFileClearsARefusedDate)
{
    for (const int answer : { 0, 1 }) {
        SCOPED_TRACE(answer ? "discarded" : "kept");
        FTPicture* p = savedPicture(QStringLiteral("dated%1.png").arg(answer), ann, "Dated");
        p->setDate("01 Jan 1900");
        moc->saveMoc();
        PictureController* editor = openEditor(ann, p);
        auto* date = child<QLineEdit>(editor, "date");
        date->setText("31 Fbx 1911");
        date->setModified(true);
        prompts.clear();
        // Queued after the clear, for the question setFilename() asks: 0 keeps the picture's texts
        // and 1 discards them.
        prompts.answer(answer);
        ASSERT_TRUE(editor->setFilename(image(QStringLiteral("new%1.png").arg(answer))));
        // Either way the refused text is gone: the field shows the record's own date, or nothing
        // once the texts are discarded.
        EXPECT_EQ(date->text(), answer ? "" : "01 Jan 1900");
        prompts.clear(); // the date's format help
        child<QPushButton>(editor, "closeButton")->click();
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_FALSE(editor->isVisible());
        // Each pass works with an editor of its own, so the closed one is not left over for the
        // next.
        delete editor;
    }
}

TEST_F(PictureEditorWindows, OtherReferencesAreListedAnewInEveryOpenEditor)
{
    FTPicture* annsPicture = savedPicture("shared.png", ann, "Shared");
    PictureController* first = openEditor(ann, annsPicture);
    auto* firstTable = child<QTableWidget>(first, "otherReferences");
    // The only row is the picture's own reference.
    EXPECT_EQ(firstTable->rowCount(), 1);
    FTPicture* bobsPicture = FTPicture::initInMoc(moc.get(), annsPicture->filename(), bob);
    PictureController* second = openEditor(bob, bobsPicture);
    // Nobody touched the first editor; it listed the new reference when the second one was opened
    // and the queued notifications were delivered.
    EXPECT_EQ(firstTable->rowCount(), 2);
    EXPECT_EQ(child<QTableWidget>(second, "otherReferences")->rowCount(), 2);
    EXPECT_EQ(firstTable->item(1, 0)->text(), bob->nameWithBirthAndDeathYears());
}

TEST_F(PictureEditorWindows, CitationsOpenTheirSheetAndRetitleTheButton)
{
    FTPicture* p = savedPicture("cited.png", ann, "Cited");
    PictureController* editor = openEditor(ann, p);
    auto* button = child<QPushButton>(editor, "sourceRefsButton");
    EXPECT_EQ(button->text(), LocalizedString("SourceReferences") + " (0)");
    editor->displaySourceReferences();
    auto* sheet = editor->findChild<PictureSourceReferences*>();
    ASSERT_NE(sheet, nullptr);
    FTSource* source = FTSource::initInMoc(moc.get());
    // Adds the citation straight to the database while the sheet is open, as if it had been made
    // there.
    FTSourceRel::initInMoc(moc.get(), source, p, QString());
    sheet->close();
    QApplication::processEvents();
    // The count is checked only after the sheet has closed and pending events have run.
    EXPECT_EQ(button->text(), LocalizedString("SourceReferences") + " (1)");
}

TEST_F(PictureEditorWindows, PastingAndDroppingOnePicture)
{
    // Without a picture the editor starts empty, and its first paste or drop creates the record.
    PictureController* editor = openEditor(ann, nullptr);
    EXPECT_FALSE(child<QPushButton>(editor, "nextButton")->isVisible());
    saveScreenshot(editor, "picture-editor-empty");
    PicEdit* view = editor->picEdit();

    // Two files: a paste says one at a time, a drop shows it in the view and is refused.
    const QString one = image("in/my_file.png", 60, 40), two = image("in/other.png", 60, 40);
    std::unique_ptr<QMimeData> both(filesMime({ one, two }));
    EXPECT_FALSE(view->pastePictureFromPasteboard(*both, false));
    // Pasting two files ends in a warning and creates nothing.
    EXPECT_EQ(messages(), QStringList { LocalizedString("PicsPasteOneAtATime") });
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
    EXPECT_FALSE(dropOn(view, *both));
    saveScreenshot(editor, "picture-editor-two-dropped");
    // dropOn() sends no leave after a refusal, so the refused drag is ended here.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(editor->picture(), nullptr);

    // The context menu offers the clipboard's one picture only.
    QGuiApplication::clipboard()->setMimeData(filesMime({ one, two }));
    std::unique_ptr<QMenu> menu(view->makePopupMenu());
    // The first entry doubles as an explanation: when nothing can be pasted it is disabled and its
    // text says why.
    EXPECT_EQ(menu->actions()[0]->text(), LocalizedString("ClipHasMultiPics"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    QGuiApplication::clipboard()->clear();
    // The menu is built again because its entries describe the clipboard at the moment it was
    // made.
    menu.reset(view->makePopupMenu());
    EXPECT_EQ(menu->actions()[0]->text(), LocalizedString("NoPicInClip"));

    // One file dropped makes the picture.
    std::unique_ptr<QMimeData> single(filesMime({ one }));
    EXPECT_TRUE(dropOn(view, *single));
    ASSERT_NE(editor->picture(), nullptr);
    // The title comes from the file name my_file.png, with the extension dropped and the
    // underscore turned into a space.
    EXPECT_EQ(editor->picture()->name(), "my file");
    EXPECT_TRUE(child<QPushButton>(editor, "nextButton")->isVisible());
    EXPECT_EQ(child<QLabel>(editor, "pictureSize")->text(), "60 x 40 pixels");

    // Pasted image data is named after the person, made safe as a file name.
    ann->setName("..Ann Lee");
    // Confirms that the record keeps the leading dots, so their absence below is due to the making
    // of the file name.
    ASSERT_EQ(ann->name(), "..Ann Lee");
    auto* data = new QMimeData;
    QImage pasted(30, 30, QImage::Format_RGB32);
    pasted.fill(Qt::magenta);
    data->setImageData(pasted);
    QGuiApplication::clipboard()->setMimeData(data);
    // Answer 1 is the discard button, as the check of the recorded buttons confirms.
    prompts.answer(1); // the texts of the dropped file are not kept
    view->paste();
    EXPECT_EQ(prompts.records.last().buttons[1], LocalizedString("PictureEditorDiscard"));
    // The leading dots of "..Ann Lee" are dropped, and the image data is stored as a TIFF file.
    EXPECT_EQ(QFileInfo(editor->picture()->filename()).fileName(), "Ann Lee.tiff");
    EXPECT_EQ(editor->picture()->name(), "Ann Lee");
}

// The editor of a new picture (the pages' Add Picture) takes a pasted picture in as the pages do: one the disk has no
// room for, or whose copy into the pictures folder fails, is told once with why, and no picture is made.
TEST_F(PictureEditorWindows, APastedPictureThatCannotBeKeptIsToldOnceAndMakesNoPicture)
{
    PictureController* editor = openEditor(ann, nullptr);
    PicEdit* view = editor->picEdit();
    // Larger than the disks below.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    // Clears the prompts first, so that toldOnce() counts only this paste. The clipboard owns the
    // data, so each call makes a new object.
    const auto paste = [&] {
        prompts.clear();
        auto* pasted = new QMimeData;
        pasted->setImageData(image);
        QGuiApplication::clipboard()->setMimeData(pasted);
        view->paste();
    };
    const auto toldOnce = [&](const QString& why) {
        // Inside a lambda a failed ASSERT only leaves the lambda; the rest of the test goes on.
        ASSERT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
        EXPECT_THAT(messages()[0].toStdString(), HasSubstr(why.toStdString()));
        EXPECT_EQ(editor->picture(), nullptr);
        // Checks the database as well as the editor, so a record left behind by a failed paste
        // would be noticed.
        EXPECT_EQ(moc->count<FTPicture>(), 0);
    };
    // The two folders fail at different points. A full pictures folder is reported with the space
    // left on its disk, while a full temporary folder fails during the write and gives the
    // system's reason.
    for (const QString& full : { picturesFolder(), UtilsPics::tempPicsDirectory() }) {
        SCOPED_TRACE(full.toStdString());
        // The 300 × 200 image takes 240,000 bytes uncompressed, at four bytes a pixel, against
        // 65,536 on this disk. The disk lasts for one pass, so the next folder and the removal
        // below find the ordinary one.
        const FullDisk disk(full, "size=64k");
        ASSERT_TRUE(disk.made()) << disk.error().toStdString();
        disk.fill();
        paste();
        toldOnce(full == picturesFolder() ? "and the disk of the pictures folder " + picturesFolder() + " has only"
                                          : LocalizedString("FailedFileWrite") + " " + full + "/Ann Lee.tiff\n\n"
                    + LocalizedString("SystemReason").arg(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    }
    // The folder has to go before a plain file can take its name; copying into it then fails
    // although there is room on the disk.
    ASSERT_TRUE(QDir(picturesFolder()).removeRecursively());
    file("data/Pictures", "a file where the pictures folder should be");
    paste();
    toldOnce(LocalizedString("UnableToCopy"));
}

TEST_F(PictureEditorWindows, FindFileStartsInThePicturesFolderAndRemembersTheChosenOne)
{
    FTPicture* p = savedPicture("first.png", ann, "");
    PictureController* editor = openEditor(ann, p);
    // Without a stored folder the panel has to fall back to the pictures folder, which it then
    // writes to the defaults.
    UserDefaults::standard().removeObject("picturesDirectory");
    editor->findPicture();
    auto* panel = editor->findChild<QFileDialog*>("findPicturePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isModal());
    EXPECT_EQ(panel->directory().absolutePath(), QDir(picturesFolder()).absolutePath());
    EXPECT_EQ(UserDefaults::standard().stringForKey("picturesDirectory"), UtilsPics::picturesDirectory());
    const QString chosen = image("elsewhere/second_scan.png");
    // Emitted by hand in place of a user choosing the file.
    Q_EMIT panel->fileSelected(chosen);
    EXPECT_EQ(p->name(), "second scan");
    // The folder of the chosen file is remembered, not the file itself.
    EXPECT_EQ(UserDefaults::standard().stringForKey("picturesDirectory"), dir.path() + "/elsewhere");
    panel->close();
}

TEST_F(PictureEditorWindows, AMalformedFileShowsWhyAndLeavesTheRecordUnchanged)
{
    FTPicture* p = savedPicture("broken.png", ann, "Broken");
    p->setRclCut("{{10, 10}, {50, 40}}");
    moc->saveMoc();
    // Crop and thumbnail are stored while the file is still readable; only then is it overwritten
    // with text, so there is something to lose.
    const QByteArray thumbnail = p->originalPicture()->data();
    TestSupport::writtenFile(p->filename(), "this is no picture");
    PictureController* editor = openEditor(ann, p);
    EXPECT_FALSE(editor->editing().loadError().isEmpty());
    EXPECT_FALSE(child<QPushButton>(editor, "rotatePlus")->isEnabled());
    saveScreenshot(editor, "picture-editor-bad-file");
    // Nearly the same drag stores a crop in the first test; here it must have no effect.
    drag(editor->picEdit(), { 20, 20 }, { 120, 90 });
    editor->closeEditor();
    EXPECT_EQ(editor->result(), 0);
    EXPECT_EQ(p->rclCut(), "{{10, 10}, {50, 40}}");
    EXPECT_EQ(p->originalPicture()->data(), thumbnail);
    EXPECT_FALSE(p->hasChanges());
}

TEST_F(PictureEditorWindows, TheTitleSheetOffersTheDraggedTitleAndTheFileName)
{
    FTPicture* dragged = savedPicture("wedding_day.png", ann, "The wedding");
    dragged->setDate("12 JUN 1920");
    dragged->setNotes("At the church door");
    // Bob's record uses the file of the dragged picture, like the one a drop from Ann to Bob would
    // leave.
    FTPicture* added = FTPicture::initInMoc(moc.get(), dragged->filename(), bob);
    added->setName("The wedding");
    moc->undoManager()->closeOpenGroups();
    moc->saveMoc();

    SelectPictureTitle sheet(dragged, added, bob);
    // The choices are the title and the file name, wedding_day.png read as "wedding day".
    EXPECT_EQ(sheet.choices(), QStringList({ "The wedding", "wedding day" }));
    // Date and notes are copied when the sheet is constructed, before any title is chosen.
    EXPECT_EQ(added->date(), "12 JUN 1920");
    EXPECT_EQ(added->notes(), "At the church door");
    sheet.show();
    saveScreenshot(&sheet, "picture-title-sheet");
    // Saves the copied date and notes, so that hasChanges() below shows only what accept() does.
    moc->saveMoc();
    // The first choice, the title it has: nothing changes.
    sheet.accept();
    EXPECT_FALSE(added->hasChanges());

    SelectPictureTitle again(dragged, added, bob);
    again.show();
    // Clicking a choice is enough: the new title is stored although the sheet is then closed
    // without being accepted.
    again.buttonMatrix()->button(1)->click();
    again.close();
    EXPECT_EQ(added->name(), "wedding day");
}

TEST_F(PictureEditorWindows, TheDefaultPictureViewOpensTheEditorOnALeftClick)
{
    QWidget window;
    auto* view = new DefaultImage(&window);
    window.resize(200, 200);
    window.show();
    // Bob has no picture, so there is nothing to show and the click opens no editor.
    view->setPerson(bob);
    EXPECT_FALSE(view->showsImage());
    mouse(view, QEvent::MouseButtonPress, { 10, 10 });
    EXPECT_TRUE(window.findChildren<PictureController*>().isEmpty());

    FTPicture* p = savedPicture("portrait.png", ann, "Portrait");
    // Set again after Ann's picture exists, so that the view looks it up.
    view->setPerson(ann);
    EXPECT_TRUE(view->showsImage());
    mouse(view, QEvent::MouseButtonPress, { 10, 10 }, Qt::RightButton);
    EXPECT_TRUE(window.findChildren<PictureController*>().isEmpty());
    mouse(view, QEvent::MouseButtonPress, { 10, 10 });
    // The editors are found below the window, so they are destroyed with it when the test ends,
    // before TearDown() looks for leftovers.
    const QList<PictureController*> editors = window.findChildren<PictureController*>();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->picture(), p);
    EXPECT_TRUE(editors[0]->isModal());
    editors[0]->closeEditor();
}

TEST_F(PictureEditorWindows, TheHooksOpenTheEditorAndTheTitleSheet)
{
    // The hooks are shared by the whole program, so copies are taken before install() changes them
    // and put back at the end.
    const EditorHooks savedEditorHooks = EditorHooks::shared();
    const DiagramHooks savedDiagramHooks = DiagramHooks::shared();
    PicturesMenuActions::install();
    FTPicture* p = savedPicture("hooked.png", ann, "Hooked");
    QWidget window;
    window.show();
    FTPicture* ended = nullptr;
    // Starts as the opposite of the expected value, so that false can only come from the callback.
    bool changed = true;
    EditorHooks::shared().pictureEditor(&window, ann, p, [&](FTPicture* picture, bool c) {
        ended = picture;
        changed = c;
    });
    auto* editor = window.findChild<PictureController*>();
    ASSERT_NE(editor, nullptr);
    editor->closeEditor();
    // The callback has to run before closeEditor() returns, as no events are processed in between;
    // it writes to locals of this test.
    EXPECT_EQ(ended, p);
    EXPECT_FALSE(changed);
    // Made without a parent, so the unique_ptr owns the view.
    std::unique_ptr<DefaultPictureView> view(EditorHooks::makeDefaultPictureView(nullptr));
    EXPECT_NE(dynamic_cast<DefaultImage*>(view.get()), nullptr);
    EXPECT_TRUE(DiagramHooks::shared().pictureEditor);
    EXPECT_TRUE(DiagramHooks::shared().pictureTitle);
    // Uninstalls before the saved hooks are put back, so that it cannot undo the restored state.
    PicturesMenuActions::uninstall();
    EditorHooks::shared() = savedEditorHooks;
    DiagramHooks::shared() = savedDiagramHooks;
}

}
