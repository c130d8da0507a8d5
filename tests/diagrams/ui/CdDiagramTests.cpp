/*
 * Drives the family diagram widget through model changes, notifications, defaults and mouse
 * presses, then checks its boxes, the undo name and the database. Most tests start from the
 * fixture's prepared diagram, with the family saved and the undo stack empty. Two kinds of update
 * are told apart: a redraw in place, read from lastRedrawRect(), and a rebuild of the boxes, which
 * refreshArray() marks as pending and rebuildCount() counts. A pending rebuild is carried out by
 * prepare() or by processing events, so the order of those calls matters in each test. The last
 * two tests open a whole document window on a copy of a sample database instead.
 */
#include "CdDiagramViewFixture.h"
#include "../../shell/ui/ApplicationFixture.h"

#include "PopupMenuPress.h"
#include "Screenshot.h"

#include "diagrams/CdPerson.h"
#include "diagrams/TextMeasurer.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/DiagramPopupMenu.h"
#include "diagrams/ui/FamilyDiagramSetup.h"

#include "shell/ui/DOvurDocument.h"

#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <functional>

#include <QApplication>
#include <QFile>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QScreen>

TEST_F(CdDiagramView, SelectingTheSelectedPersonChangesNothing)
{
    // Compared with a count taken beforehand, so the check holds however many notifications are
    // already waiting.
    const int queued = NotificationCenter::defaultCenter().queuedCount();
    diagram->setSelectedPerson(me);
    EXPECT_EQ(undoName(), "");
    EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), queued); // no save queued
    EXPECT_FALSE(moc->hasChanges());

    // Selecting a child redraws the children's area in place and names the step.
    diagram->setSelectedPerson(son);
    EXPECT_EQ(undoName(), "Select Son (1955 - )");
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), son);
    // The daughter is neither the old nor the new selection, so finding her box in the redrawn
    // area shows that the whole row of children was drawn, not just the son.
    EXPECT_TRUE(diagram->lastRedrawRect().contains(diagram->cdLayout().findPerson(daughter)->rclBox()));
    EXPECT_FALSE(diagram->refreshArray());
}

TEST_F(CdDiagramView, AnEarlierUndoNameWinsOverFocusOn)
{
    // Stands for a deletion that has named its step before the diagram moves its focus within the
    // same undo group.
    moc->undoManager()->setActionName("Delete Wife");
    diagram->setFocalPerson(son);
    EXPECT_EQ(undoName(), "Delete Wife");
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), son);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), son);
    // Ends the group that carries "Delete Wife". Without this the next change of focus would still
    // belong to it and keep the old name.
    moc->undoManager()->closeOpenGroups();
    diagram->setFocalPerson(me);
    EXPECT_EQ(undoName(), "Focus on Me (1930 - )");
    // The model's focal person changes at once, but the layout's focal box is checked only after
    // the pending rebuild has had its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(diagram->cdLayout().focalBox()->person(), me);
}

// The two changes work in opposite ways: an ancestor's name only redraws while his gender
// rebuilds, and a child's gender only redraws while his name rebuilds.
TEST_F(CdDiagramView, NameAndGenderChangesRedrawOrRebuildByKindOfBox)
{
    const int rebuilds = diagram->rebuildCount();
    grandad->setName("Great Grandad");
    EXPECT_FALSE(diagram->refreshArray());
    // Read before the next notifications, each of which may set another redraw area.
    const QRectF redrawn = diagram->lastRedrawRect();
    EXPECT_TRUE(redrawn.contains(diagram->cdLayout().findPerson(grandad)->rclBox()));
    EXPECT_FALSE(redrawn.intersects(diagram->cdLayout().findPerson(dad)->rclBox()));

    // Only the notification is posted and no gender is changed, so this tests the diagram's
    // response to the message alone.
    NotificationCenter::defaultCenter().post("GenderChanged", son, moc.get());
    EXPECT_FALSE(diagram->refreshArray());
    NotificationCenter::defaultCenter().post("GenderChanged", dad, moc.get());
    EXPECT_TRUE(diagram->refreshArray());
    // Runs the rebuild that Dad's notification asked for. The count has to grow by exactly one, so
    // the son's notification must not have added a rebuild of its own.
    QCoreApplication::processEvents();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 1);

    son->setName("Eldest Son");
    EXPECT_TRUE(diagram->refreshArray());
    QCoreApplication::processEvents();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 2);
    EXPECT_FALSE(diagram->refreshArray());

    // Another database's changes are not ours.
    NotificationCenter::defaultCenter().post("GenderChanged", dad, nullptr);
    EXPECT_FALSE(diagram->refreshArray());
}

// A box's years say whether its person died, which the death's place, its notes, its name or the person's cause of
// death say as well as a date: giving one draws the box anew, as a date does. (Before, an ancestor's box kept "b.1870"
// until the person was made focal again: only a name or a date was told to the diagram.)
TEST_F(CdDiagramView, ADeathKnownByItsPlaceNotesNameOrCauseRedrawsTheBox)
{
    // Each form records a death without giving a date: three write to the death event and one to
    // the person. The name is the text reported when a form fails.
    const std::pair<const char*, std::function<void(FTPerson*)>> forms[] = {
        { "its place", [](FTPerson* p) { p->setValueForKeyPath("death.place", "York"); } },
        { "its notes", [](FTPerson* p) { p->setValueForKeyPath("death.notes", "Lost at sea"); } },
        { "the person's cause", [](FTPerson* p) { p->setCauseOfDeath("Fever"); } },
        { "its own name", [](FTPerson* p) { p->death()->setName("Killed in action"); } },
    };
    for (const auto& [form, give] : forms) {
        SCOPED_TRACE(form);
        // Each round starts from fresh boxes and an empty queue, so nothing left over from
        // clearing the previous form can cause the redraw being tested.
        diagram->setRefreshArray(true);
        diagram->prepare();
        NotificationCenter::defaultCenter().flushQueue();
        // Looked up again in every round because the boxes have just been rebuilt.
        const CdPerson* box = diagram->cdLayout().findPerson(grandad);
        ASSERT_TRUE(box);
        ASSERT_GT(box->ancLevel(), 0);
        // The text must be missing beforehand, or the final check would pass without the box
        // having changed.
        ASSERT_FALSE(box->boxText().contains(LocalizedString("DateUnknown")));
        // Dad's box drawn last: Grandad's is drawn again only when told.
        NotificationCenter::defaultCenter().post("PersonNameOrDateChanged", dad, moc.get());
        // Confirms that the last redraw lies elsewhere, so that a later area containing Grandad's
        // box can only come from the change made next.
        ASSERT_FALSE(diagram->lastRedrawRect().intersects(box->rclBox()));
        give(grandad);
        EXPECT_TRUE(diagram->lastRedrawRect().contains(box->rclBox()));
        EXPECT_TRUE(box->boxText().contains(LocalizedString("DateUnknown"))) << box->boxText().toStdString();
        // Taken back for the next form.
        grandad->setCauseOfDeath({});
        // The cause is cleared on the person and the other three on the event, which may be null
        // when no death has been recorded.
        if (FTEvent* death = grandad->death()) {
            death->setPlace({});
            death->setNotes({});
            death->setName({});
        }
    }
}

TEST_F(CdDiagramView, APersonShownTwiceLosesBothBoxesWhenDeleted)
{
    // The association gives the wife a second box besides her place as spouse, which the count of
    // two below confirms before the test goes on.
    FTAssociation* a = FTAssociation::initInMoc(moc.get());
    a->setFromPerson(me);
    a->setToPerson(wife);
    diagram->setRefreshArray(true);
    diagram->prepare();
    int boxes = 0;
    for (const auto& b : diagram->cdLayout().cdPersonsArray())
        boxes += b->person() == wife;
    ASSERT_EQ(boxes, 2);
    // Announces the deletion without deleting the wife, so she stays a valid object to search for.
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", wife, moc.get());
    // Checked before any events run: both boxes must go at once, since findPerson() would still
    // return the second if only one were removed. The rebuild itself is merely pending.
    EXPECT_FALSE(diagram->findPerson(wife));
    EXPECT_TRUE(diagram->refreshArray());
}

TEST_F(CdDiagramView, TheFontSizeIsKeptBetweenSixAndSixteen)
{
    UserDefaults& d = UserDefaults::standard();
    // Each pair is the size asked for and the size kept: 20 comes down to 16, 4 goes up to 6 and
    // 12 stays. The corrected size has to be written back to the defaults as well as used in the
    // layout.
    for (const auto& [asked, kept] : {std::pair {20.0, 16.0}, std::pair {4.0, 6.0}, std::pair {12.0, 12.0}}) {
        d.setDouble("fontSize", asked);
        diagram->prepare();
        EXPECT_EQ(d.doubleForKey("fontSize"), kept);
        EXPECT_EQ(d.fontForKey("cdFont").pointSizeF(), kept);
        EXPECT_EQ(diagram->cdLayout().options().font.pointSizeF(), kept);
    }
    // Setting a font directly obeys the same upper limit, so 30 is stored as 16 without a call to
    // prepare().
    diagram->setCdFont(QFont("Liberation Serif", 30));
    EXPECT_EQ(d.doubleForKey("fontSize"), 16);
}

TEST_F(CdDiagramView, AChildLinkWithoutAChildIsDeletedAndSaved)
{
    FTPcRel* empty = link(me, nullptr);
    // Saved with the empty link in place, so that the later check for unsaved changes concerns
    // only what prepare() does about it.
    moc->saveMoc();
    diagram->setRefreshArray(true);
    diagram->prepare();
    EXPECT_TRUE(empty->isDeleted() || !me->children().contains(empty));
    // The removal must be saved by prepare() itself, since the test does not save again.
    EXPECT_FALSE(moc->hasChanges());
    // The undo list is offered by the derived manager, hence the cast. Taking value(0) of an empty
    // list gives a default value, so a missing step fails the comparison instead of reading out of
    // range.
    EXPECT_EQ(static_cast<FTMocUndoManager*>(moc->undoManager())->undoActionsArray().value(0),
              "Delete Parent-Child Link");
    // The file opens (through a copy: the database has one context at a time).
    const QString copy = moc->path() + "-copy.RezUdu";
    ASSERT_TRUE(QFile::copy(moc->path(), copy));
    auto reopened = reopen(copy);
    ASSERT_TRUE(reopened);
}

TEST_F(CdDiagramView, ASecondNaturalFatherIsReportedOnceAfterThePass)
{
    // Dad is already the father of Me, so this link gives a second male parent.
    link(person("Other Dad", M()), me);
    diagram->setRefreshArray(true);
    diagram->prepare();
    EXPECT_TRUE(prompts.records.isEmpty()); // not from inside the pass
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.contains("more than one natural father"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    // Laying out and painting again are not a rebuild, so the warning must not come back.
    diagram->layoutBoxes();
    diagram->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.records.size(), 1);
    // A new rebuild does report again. Both the rebuild and its warning are put off to the event
    // loop, so it is given two turns.
    diagram->setRefreshArray(true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.records.size(), 2);
}

TEST_F(CdDiagramView, ClicksReachTwoPointsAboveABox)
{
    // Here y grows downwards: for a box whose top is at 100, a press at 99 finds the person and
    // one at 97 finds nothing.
    const QRectF r = diagram->cdLayout().findPerson(dad)->rclBox();
    EXPECT_EQ(diagram->getClickedPerson(QPointF(r.center().x(), r.top() - 1))->person(), dad);
    EXPECT_EQ(diagram->getClickedPerson(QPointF(r.center().x(), r.top() - 3)), nullptr);
}

TEST_F(CdDiagramView, ChildrenOnTheLeftWithMugShots)
{
    UserDefaults& d = UserDefaults::standard();
    d.setBool("childrenOnLeft", true);
    d.setBool("cdShowMugShots", true);
    const QList<std::pair<FTPerson*, QColor>> faces {{wife, QColor(200, 120, 90)}, {son, QColor(90, 120, 200)},
                                                     {dad, QColor(120, 160, 90)}, {me, QColor(160, 100, 160)}};
    // Every face gets its own background colour so that the people can be told apart in the
    // screenshot.
    for (const auto& [p, colour] : faces) {
        QImage face(70, 100, QImage::Format_RGB32);
        face.fill(colour);
        QPainter painter(&face);
        painter.setBrush(QColor(240, 210, 180));
        painter.drawEllipse(QRectF(15, 20, 40, 50));
        // The painter has to let go of the image before the picture takes it.
        painter.end();
        FTPicture* picture = FTPicture::initInMoc(moc.get(), QString(), p);
        picture->setThumbnailImage(face);
        p->setDefaultPicture(picture);
    }
    diagram->setRefreshArray(true);
    diagram->prepare();
    const CdPerson* sonsBox = diagram->cdLayout().findPerson(son);
    EXPECT_LT(sonsBox->rclBox().x(), diagram->cdLayout().rclFocalPerson().x());
    saveScreenshot(diagram.get(), "family-diagram-children-on-left-mug-shots");
    // The mug shot straddles the box's left edge and can be hit; the focal person's picture stands above the box.
    EXPECT_FALSE(sonsBox->rclMugShot().isNull());
    EXPECT_EQ(diagram->getClickedMugShot(sonsBox->rclMugShot().center()), sonsBox);
    // The focal person's picture has a rectangle of its own in the layout, apart from the boxes'
    // mug shots, yet a hit on it must still lead to the focal box.
    const QRectF picture = diagram->cdLayout().pictureState().defaultImageRect;
    EXPECT_FALSE(picture.isNull());
    EXPECT_LT(picture.bottom(), diagram->cdLayout().rclFocalPerson().top());
    EXPECT_EQ(diagram->getClickedMugShot(picture.center()), diagram->cdLayout().focalBox());
}

TEST_F(CdDiagramView, SecondaryPressesShowTheMenuOfTheBoxUnderThePointer)
{
    // Two more children of Dad give Me an aunt's and an uncle's box to appear as siblings, which
    // is where the 2 in the submenu's title comes from.
    link(dad, person("Aunt", F(), 1928));
    link(dad, person("Uncle", M(), 1934));
    diagram->setRefreshArray(true);
    diagram->prepare();
    diagram->show();
    const CdLayout& layout = diagram->cdLayout();
    QStringList firstItems;
    // Builds a handler for one press that notes the menu's first entry and saves its picture. The
    // screenshot's name is copied into the handler, so it does not depend on how long the argument
    // lives.
    auto firstItem = [&](const QString& screenshot) {
        return [&, screenshot](DiagramPopupMenu* menu) {
            firstItems << menu->actions().value(0)->text();
            // The desktop's menu font, like every other menu.
            EXPECT_EQ(menu->font(), QApplication::font("QMenu"));
            saveScreenshot(menu, screenshot);
        };
    };

    ASSERT_TRUE(pressSecondary(diagram.get(), layout.findPerson(me)->rclBox().center(), [&](DiagramPopupMenu* menu) {
        firstItem("family-diagram-menu-focal-person")(menu);
        // The longest of the menus stays one column, whole on the screen (the suite runs it at 1024x700 too).
        const QRect screen = menu->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(menu->geometry())) << menu->geometry().height() << " on " << screen.height();
        // A menu too tall for the screen may wrap into further columns. Equal left edges for all
        // entries show that this one has not.
        for (QAction* action : menu->actions())
            EXPECT_EQ(menu->actionGeometry(action).left(), menu->actionGeometry(menu->actions()[0]).left());
        // The siblings' submenu, with the person's own entry in red.
        QMenu* siblings = actionTitled(menu, "Siblings (2)")->menu();
        ASSERT_TRUE(siblings);
        siblings->adjustSize();
        saveScreenshot(siblings, "family-diagram-menu-siblings");
        // The title counts the two siblings, while the submenu also lists the person, which makes
        // three.
        EXPECT_EQ(siblings->actions().size(), 3);
    }));
    EXPECT_EQ(diagram->focusWidget(), diagram.get()); // the keyboard follows the press

    ASSERT_TRUE(pressSecondary(diagram.get(), layout.findPerson(dad)->rclBox().center(),
                               firstItem("family-diagram-menu-other-person")));
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), dad); // selected before the menu showed

    // The empty slot has no person to search by, so it is found as a ghost box at the child level.
    const CdPerson* childSlot = nullptr;
    for (const auto& b : layout.cdPersonsArray())
        if (b->isGhost() && b->ancLevel() == CdPerson::kChild)
            childSlot = b.get();
    ASSERT_TRUE(childSlot);
    ASSERT_TRUE(pressSecondary(diagram.get(), childSlot->rclBox().center(), firstItem("family-diagram-menu-empty-slot")));
    // An empty slot has nobody to select, so Dad stays selected from the press before.
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), dad);

    // A point near the corner, clear of the boxes, brings up the menu of the diagram itself.
    ASSERT_TRUE(pressSecondary(diagram.get(), QPointF(3, 3), firstItem("family-diagram-menu-background")));

    // One entry for each press, in order: the focal person, Dad, the empty child slot and the
    // background.
    EXPECT_EQ(firstItems, (QStringList {"Attach an Existing Person", "Make Focal Person (Ctrl+Click)",
                                        "Attach an Existing Person as a child...", "Save Diagram..."}));
}

TEST_F(CdDiagramView, DeleteInTheMenuOfAChildDeletesIt)
{
    diagram->show();
    // Kept as a point rather than a box, since the box goes away with the daughter.
    const QPointF daughtersBox = diagram->cdLayout().findPerson(daughter)->rclBox().center();
    ASSERT_TRUE(pressSecondary(diagram.get(), daughtersBox,
                               [](DiagramPopupMenu* menu) { choose(menu, actionTitled(menu, "Delete")); }));
    EXPECT_TRUE(daughter->isDeleted());
    // The press selects the daughter before the menu shows, so the deletion has to move the
    // selection back to Me.
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), me);
    EXPECT_EQ(undoName(), "Delete Daughter (1957 - )");
    EXPECT_FALSE(moc->hasChanges());
    // The boxes are looked up only after the pending rebuild has had its turn.
    QCoreApplication::processEvents();
    EXPECT_FALSE(diagram->findPerson(daughter));
    EXPECT_TRUE(diagram->findPerson(son));

    // The People menu's command deletes the selected person's box.
    diagram->setSelectedPerson(son);
    diagram->deletePerson();
    EXPECT_TRUE(son->isDeleted());
}

TEST_F(CdDiagramView, ChoosingTheAncestralLabelsRebuildsTheBoxes)
{
    const int rebuilds = diagram->rebuildCount();
    UserDefaults::standard().setInteger("cdNameOption", 11);
    diagram->prepare();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 1);
    // With the option unchanged a second call must leave the boxes alone, or every prepare() would
    // build them anew.
    diagram->prepare();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 1);
}

// The program as it starts on the sample database.
class CdDiagramWindow : public ApplicationFixture {};

TEST_F(CdDiagramWindow, TheSampleDatabaseOpensOnItsFocalPersonsFamily)
{
    // Installed before the document opens, so that the document's diagram pane is a CdDiagram. The
    // cast below gives null if it is not.
    installFamilyDiagram();
    const QString sample = QCoreApplication::applicationDirPath() + "/../share/kinloom/Royal92.RezUdu";
    ASSERT_TRUE(QFileInfo::exists(sample)) << sample.toStdString();
    // Works on a copy in the test's own data folder, which leaves the installed sample unchanged.
    const QString path = data + "/Royal92.RezUdu";
    ASSERT_TRUE(QFile::copy(sample, path));
    start();
    DOvurDocument* doc = DocumentController::shared().openDocumentWithContentsOfURL(path, true);
    ASSERT_TRUE(doc);
    auto* diagram = qobject_cast<CdDiagram*>(doc->pcd());
    ASSERT_TRUE(diagram);
    doc->dovurWindow()->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    FTPerson* focal = doc->moc()->focalPerson();
    ASSERT_TRUE(focal);
    const CdPerson* focalBox = diagram->cdLayout().focalBox();
    ASSERT_TRUE(focalBox);
    EXPECT_EQ(focalBox->person(), focal);
    EXPECT_GT(diagram->cdLayout().cdPersonsArray().size(), 3u);
    // Asks only that each box is at least partly visible. The test of three and five generations
    // asks for boxes wholly inside.
    for (const auto& box : diagram->cdLayout().cdPersonsArray())
        EXPECT_TRUE(QRectF(diagram->rect()).intersects(box->rclBox())) << box->text().toStdString();
    saveScreenshot(doc->dovurWindow(), "main-window-sample-database");
    // The factory is static and would otherwise carry over into tests that follow.
    DOvurDocument::setDiagramFactory({});
}

// The sample's queen with three and five generations of ancestors in the window's own size: every box shows its
// text at the smallest size or larger, clear of its number and indicators, and the empty child slot lies below the
// last child's shadow and inside the diagram.
TEST_F(CdDiagramWindow, ThreeAndFiveGenerationsStayReadable)
{
    installFamilyDiagram();
    const QString path = copySampleDatabase(data);
    start();
    DOvurDocument* doc = DocumentController::shared().openDocumentWithContentsOfURL(path, true);
    ASSERT_TRUE(doc);
    auto* diagram = qobject_cast<CdDiagram*>(doc->pcd());
    ASSERT_TRUE(diagram);
    doc->dovurWindow()->show();
    for (const int generations : {3, 5}) {
        SCOPED_TRACE(generations);
        UserDefaults::standard().setInteger("maxAncestorLevel", generations);
        // Marks the boxes for rebuilding, so that the new number of generations is in the layout
        // before it is measured.
        diagram->setRefreshArray(true);
        diagram->repaint();
        QCoreApplication::processEvents();
        const QImage shot = saveScreenshot(doc->dovurWindow(), QString("family-diagram-%1-generations").arg(generations));
        const QRectF pane(QPointF(0, 0), QSizeF(diagram->size()));
        const CdPerson* lastChild = nullptr;
        const CdPerson* childSlot = nullptr;
        int deepest = 0;
        for (const auto& box : diagram->cdLayout().cdPersonsArray()) {
            const QString name = box->fullText();
            EXPECT_TRUE(pane.contains(box->rclBox())) << name.toStdString();
            // Sorts the boxes at the child level: one with a person goes to lastChild, one without
            // to childSlot. Later boxes overwrite earlier ones, so the last child in the array
            // remains.
            if (box->ancLevel() == CdPerson::kChild)
                (box->person() ? lastChild : childSlot) = box.get();
            // An empty slot has no person's text, so the checks of font and text below are skipped
            // for it.
            if (!box->person())
                continue;
            deepest = std::max<int>(deepest, box->ancLevel());
            EXPECT_GE(box->fontSize(), CdPerson::minimumFontSize()) << name.toStdString();
            EXPECT_GT(box->drawnText().size(), 4) << name.toStdString();
            EXPECT_TRUE(box->rclBox().contains(box->textFrame())) << name.toStdString();
            const QRectF frame = box->textFrame();
            // The line rectangles are relative to the text's own corner, so they are moved to the
            // frame's left edge and centred in its height. A text 40 high in a frame 60 high at y
            // 100 starts at 100 + 20 / 2 = 110.
            const QPointF at(frame.x(), frame.y() + (frame.height() - box->textHeight()) / 2);
            // Compares single lines rather than the whole frame, because a mark may lie inside the
            // frame beside a short line without touching any text.
            for (const QRectF& line : DocumentTextMeasurer::shared().centredLineRects(
                     box->drawnText(), box->textFont(box->fontSize()), frame.width()))
                for (const QRectF& mark : box->indicatorRects().nonEmpty())
                    EXPECT_FALSE(mark.intersects(line.translated(at))) << name.toStdString();
        }
        // Confirms that the setting took effect, as the checks above would also pass on a diagram
        // with fewer generations.
        EXPECT_EQ(deepest, generations);
        ASSERT_TRUE(lastChild && childSlot);
        EXPECT_GE(childSlot->rclBox().top(), lastChild->rclBox().bottom() + diagram->cdLayout().options().shadowSize);
        EXPECT_FALSE(shot.isNull());
    }
    DOvurDocument::setDiagramFactory({});
}
