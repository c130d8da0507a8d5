// The family dialog as a window: a couple and their children, a partner typed into the empty name field, the
// other marriage events, and closing only with good dates.
#include "EditorFixture.h"

#include "diagrams/ui/HdView.h"
#include "diagrams/ui/HierarchyDiagram.h"
#include "diagrams/ui/PersonalDetails.h"
#include "editor/FamilyCouple.h"
#include "editor/ui/AddChildController.h"
#include "editor/ui/AddSameSexPartner.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/FamilyChildrenModel.h"
#include "editor/ui/FamilyDialogController.h"
#include "editor/ui/FamilyDialogTableView.h"
#include "editor/ui/InfoArea_Family2.h"
#include "editor/ui/PcRelTypesTable.h"
#include "editor/ui/PersonFieldSet.h"

#include "TableTabs.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/Hierarchy.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/TableKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Tag = FamilyCouple::Tag;

namespace {

class FamilyDialog : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        doc = open("Family.RezUdu", 1);
        ASSERT_NE(doc, nullptr);
        moc = doc->moc();
        john = FTPerson::initInMoc(moc, "John Smith", "M");
        john->setValueForKeyPath("birth.date", "5 Jan 1900");
        NotificationCenter::defaultCenter().addObserver(
            "CdArrayNeedsRefresh", nullptr, [this](const Notification&) { ++cdRefreshes; }, this);
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserversOf(this);
        EditorFixture::TearDown();
    }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    FTPerson* john = nullptr;
    int cdRefreshes = 0;
};

TEST_F(FamilyDialog, AManAloneGetsAWifeAndTheCoupleFromTheNameTyped)
{
    UserDefaults::standard().setInteger("familyLabelStyle", 0);
    FamilyDialogController dialog(john, nullptr, moc);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Add a wife for John Smith");
    EXPECT_TRUE(dialog.isMissingPartner());
    // Only the wife's name and Close can be used.
    EXPECT_TRUE(dialog.field(Tag::WifeName)->isEnabled());
    EXPECT_FALSE(dialog.field(Tag::HusbandBirthDate)->isEnabled());
    EXPECT_FALSE(dialog.tvChildren()->isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("closeButton")->isEnabled());
    saveScreenshot(&dialog, "editor-family-dialog-missing-partner");

    dialog.field(Tag::WifeName)->setFocus();
    type(dialog.field(Tag::WifeName), "Mary Brown");
    ASSERT_TRUE(dialog.field(Tag::WifeName)->endEditing());

    FTPerson* mary = dialog.wife();
    ASSERT_NE(mary, nullptr);
    EXPECT_EQ(mary->name(), "Mary Brown");
    EXPECT_TRUE(mary->isFemale());
    ASSERT_NE(dialog.spouseRel(), nullptr);
    EXPECT_EQ(john->spouses(), QList<FTPerson*> {mary});
    EXPECT_FALSE(dialog.isMissingPartner());
    EXPECT_TRUE(dialog.field(Tag::HusbandBirthDate)->isEnabled());
    EXPECT_TRUE(dialog.tvChildren()->isEnabled());
    EXPECT_EQ(dialog.childrenModel()->rowCount(), 1);
}

// "Add Partner..." beside a person of unknown sex: the column of the partner to add is headed by the sex the partner
// will be stored with, which the user says in the window before the name (unknown until then); once made, the
// partner is headed by the sex stored, and the choice is gone.
TEST_F(FamilyDialog, APartnerOfAPersonOfUnknownSexIsOfTheSexTheUserSays)
{
    UserDefaults::standard().setInteger("familyLabelStyle", 0);
    const struct {
        const char* choice;
        QString stored;
        const char* heading;
    } cases[] = { { "Unknown", "", "Partner" }, { "Male", "M", "Husband" }, { "Female", "F", "Wife" } };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        FTPerson* lee = newPerson(moc, QStringLiteral("Lee Nosex%1").arg(++n), "");
        FamilyDialogController dialog(lee, nullptr, moc);
        dialog.show();
        ASSERT_EQ(dialog.wife(), lee) << "a person of unknown sex stands on the wife's side";
        auto* heading = dialog.findChild<QLabel*>("husbandHeading");
        auto* choice = dialog.findChild<QComboBox*>("husbandSexChoice");
        ASSERT_TRUE(heading && choice);
        EXPECT_EQ(heading->text(), L("Partner")) << "not a husband before anyone says so";
        EXPECT_EQ(dialog.findChild<QLabel*>("wifeHeading")->text(), L("Partner"));
        EXPECT_TRUE(choice->isEnabled() && choice->isVisibleTo(&dialog));
        if (n == 1)
            saveScreenshot(&dialog, "editor-family-dialog-partner-of-unknown-sex");

        choice->setCurrentIndex(choice->findText(L(c.choice)));
        EXPECT_EQ(heading->text(), L(c.heading));
        dialog.field(Tag::HusbandName)->setFocus();
        type(dialog.field(Tag::HusbandName), QStringLiteral("Kim Partner%1").arg(n));
        ASSERT_TRUE(dialog.field(Tag::HusbandName)->endEditing());
        FTPerson* partner = dialog.husband();
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->gender(), c.stored);
        EXPECT_EQ(lee->spouses(), QList<FTPerson*> {partner});
        EXPECT_EQ(heading->text(), L(c.heading)) << "headed by what is stored";
        EXPECT_FALSE(choice->isVisibleTo(&dialog));
    }
    // Beside a man or a woman the side says the sex: there is nothing to choose.
    FamilyDialogController beside(john, nullptr, moc);
    EXPECT_FALSE(beside.findChild<QComboBox*>("wifeSexChoice"));
    EXPECT_EQ(beside.findChild<QLabel*>("wifeHeading")->text(), L("Wife"));
}

// After the new wife's name, Tab names her and goes on into her column (her notes beside the name, then her birth
// date), as it does once she is there, not past her fields to Close.
TEST_F(FamilyDialog, TabAfterTheNewPartnersNameGoesOnIntoTheirFields)
{
    FamilyDialogController dialog(john, nullptr, moc);
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    EditorLineEdit* name = dialog.field(Tag::WifeName);
    name->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), name);
    type(name, "Mary Brown");
    pressKeyAt(name, Qt::Key_Tab);
    ASSERT_NE(dialog.wife(), nullptr);
    EXPECT_EQ(dialog.wife()->name(), "Mary Brown");
    QStringList reached;
    for (int i = 0; i < 2 && QApplication::focusWidget(); ++i) {
        reached << QApplication::focusWidget()->objectName();
        pressKeyAt(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, QStringList({"wifeNotesButton", "wifebirthDate"}));
}

TEST_F(FamilyDialog, ACoupleWithChildrenAndOtherEventsClosesOnlyWithGoodDates)
{
    FTPerson* mary = FTPerson::initInMoc(moc, "Mary Brown", "F");
    FTPerson* ann = FTPerson::initInMoc(moc, "Ann Smith", "F");
    ann->setValueForKeyPath("birth.date", "2 Mar 1926");
    ann->setValueForKeyPath("death.notes", "Buried at Armley.");
    FTPerson* his = FTPerson::initInMoc(moc, "Hal Smith", "M");
    john->attachChild(ann, FTPcRel::kNatural, false, nullptr);
    mary->attachChild(ann, FTPcRel::kNatural, false, nullptr);
    john->attachChild(his, FTPcRel::kNatural, false, nullptr);
    cdRefreshes = 0;
    // Opened for the wife first: the husband is still the man. Without a couple one is made at once.
    FamilyDialogController dialog(mary, john, moc);
    EXPECT_EQ(dialog.husband(), john);
    EXPECT_EQ(dialog.wife(), mary);
    ASSERT_NE(dialog.spouseRel(), nullptr);
    EXPECT_EQ(cdRefreshes, 1);
    EXPECT_EQ(dialog.windowTitle(), LocalizedString("FamilyDialogTitle"));
    FTEvent* banns = FTEvent::initInMoc(moc, FTEvent::OtherMarriageEvent, dialog.spouseRel(), "MARB");
    banns->setName("Marriage Banns");
    banns->setDate("1 May 1924");
    dialog.loadData();
    // Only the common child; the new-child row last.
    ASSERT_EQ(dialog.childrenModel()->rowCount(), 2);
    EXPECT_EQ(dialog.childrenModel()->child(0), ann);
    ASSERT_EQ(dialog.events().size(), 1);
    EXPECT_EQ(dialog.tvEvents()->model()->index(0, 0).data().toString(), "Marr. Banns");
    EXPECT_TRUE(dialog.eventTypes().contains("Div. Filed"));
    dialog.resize(980, 660);
    dialog.show();
    dialog.tvEvents()->selectRow(0);
    saveScreenshot(&dialog, "editor-family-dialog");
    // The child's birth date is shown whole, and the columns fill the table.
    FamilyDialogTableView* children = dialog.tvChildren();
    const int born = children->columnOf(QStringLiteral("birthDate"));
    const QString bornText = dialog.childrenModel()->index(0, born).data().toString();
    ASSERT_EQ(bornText, "02 Mar 1926");
    EXPECT_GE(children->columnWidth(born),
        children->fontMetrics().horizontalAdvance(bornText) + 2 * FamilyChildrenLayout::kCellMargin);
    int total = 0;
    for (int c = 0; c < children->model()->columnCount(); ++c)
        total += children->columnWidth(c);
    EXPECT_GE(total, children->viewport()->width() - children->model()->columnCount());

    // A child typed into the last row belongs to both.
    ASSERT_TRUE(dialog.tvChildren()->editColumn(QStringLiteral("name"), 1));
    type(dialog.tvChildren()->currentEditor(), "Tom Smith");
    key(dialog.tvChildren()->currentEditor(), Qt::Key_Return);
    ASSERT_EQ(dialog.childrenModel()->rowCount(), 3);
    FTPerson* tom = dialog.childrenModel()->child(1);
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(tom->naturalMother(), mary);
    EXPECT_EQ(tom->naturalFather(), john);

    // A bad date keeps the dialog open; corrected, it closes.
    EditorLineEdit* date = dialog.field(Tag::MarriageDate);
    date->setFocus();
    type(date, "31 Feb 19x4");
    dialog.done(QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    date->setText("");
    type(date, "12 Jun 1924");
    int refreshes = 0;
    NotificationCenter::defaultCenter().addObserver(
        "RefreshAllViews", nullptr, [&](const Notification&) { ++refreshes; }, this);
    dialog.done(QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(refreshes, 1);
    ASSERT_NE(dialog.spouseRel()->marriage(), nullptr);
    EXPECT_EQ(dialog.spouseRel()->marriage()->date(), "12 Jun 1924");
}

TEST_F(FamilyDialog, TheFamilyPageOpensItThroughTheModel)
{
    FTPerson* mary = FTPerson::initInMoc(moc, "Mary Brown", "F");
    john->addSpouseRel(mary);
    installRelationshipDialogs();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FamilyDialogController*>(QApplication::activeModalWidget());
        opened = dialog && dialog->husband() == john && dialog->wife() == mary;
        if (dialog)
            dialog->done(QDialog::Accepted);
    });
    john->invokeFamilyDialogForSpouse(mary);
    EXPECT_TRUE(opened);
    uninstallRelationshipDialogs();
}

TEST_F(FamilyDialog, AHierarchyWindowWhoseRootIsDeletedInTheDialogClosesOnlyAfterIt)
{
    // The ancestors of Ann; the family dialog of her father, opened from his box or from his details window, deletes
    // her: the window may not go while the dialog (its own child) still runs, nor under the code that opened it.
    FTPerson* mary = FTPerson::initInMoc(moc, "Mary Brown", "F");
    john->addSpouseRel(mary);
    installRelationshipDialogs();
    for (const bool fromDetails : {false, true}) {
        SCOPED_TRACE(fromDetails ? "details window's Family button" : "+ on the father's box");
        FTPerson* ann = FTPerson::initInMoc(moc, "Ann Smith", "F");
        john->attachChild(ann, FTPcRel::kNatural, false, nullptr);
        mary->attachChild(ann, FTPcRel::kNatural, false, nullptr);
        QPointer<HierarchyDiagram> window = HierarchyDiagram::invokeHierarchyDiagramFor(*doc, ann, true);
        ASSERT_TRUE(window);
        QApplication::processEvents();
        HdView* view = window->hdView();
        view->prepare();
        view->commands().setSelectedHierarchy(view->layout().findFirstPerson(john, view->layout().rootHierarchy()));
        QWidget* front = window;
        if (fromDetails) {
            window->invokeMiniPersonalDetailsFor(john);
            front = window->personalDetails();
        }
        QApplication::setActiveWindow(front);
        bool openedOverFront = false;
        bool keptHiddenWhileOpen = false;
        whenModal([&](QDialog* d) {
            auto* family = qobject_cast<FamilyDialogController*>(d);
            ASSERT_NE(family, nullptr);
            openedOverFront = family->parentWidget() == front;
            const int row = family->childrenModel()->child(0) == ann ? 0 : 1;
            ASSERT_EQ(family->childrenModel()->child(row), ann);
            family->tvChildren()->selectRow(row);
            prompts.answer(0);
            family->deleteChild();
            QApplication::processEvents();
            keptHiddenWhileOpen = window && !window->isVisible() && d->isVisible();
            d->done(QDialog::Accepted);
        });
        if (fromDetails)
            front->findChild<QPushButton*>("HdDetailsFamily")->click();
        else
            key(view, Qt::Key_Plus, "+");
        EXPECT_TRUE(ann->isDeleted());
        EXPECT_TRUE(openedOverFront);
        EXPECT_TRUE(keptHiddenWhileOpen);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return window.isNull(); }, "the hierarchy window to close"));
    }
    uninstallRelationshipDialogs();
}

// Tab order as a user meets it: the window's focus chain, and where each stop stands on the screen.
class FamilyWindowTabOrder : public FamilyDialog {
protected:
    // The widgets Tab stops at within `area`, in the window's focus chain, as Qt's own Tab takes them: a widget
    // that hands its focus to another (a place field to its typing field) is a stop for that one where it stands,
    // a part of a widget that takes the focus for it is none. Shown fields count, enabled or not. Widgets in a
    // table's cells are left to the table, which takes Tab from cell to cell.
    static QList<QWidget*> tabStops(QWidget* area)
    {
        const auto inTable = [](QWidget* w) {
            for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
                if (qobject_cast<QAbstractItemView*>(up))
                    return true;
            return false;
        };
        QList<QWidget*> stops;
        QWidget* window = area->window();
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            QWidget* stop = w;
            while (stop->focusProxy())
                stop = stop->focusProxy();
            if ((stop != w && stop->isAncestorOf(w)) || !(stop->focusPolicy() & Qt::TabFocus)
                || !stop->isVisibleTo(window) || !area->isAncestorOf(stop) || inTable(stop))
                continue;
            if (stops.isEmpty() || stops.last() != stop)
                stops << stop;
        }
        return stops;
    }
    // Whether `a` stands before `b` as the window reads: their two boxes that sit side by side within the
    // nearest box holding both are read left to right, boxes one above the other top to bottom.
    static bool standsBefore(QWidget* a, QWidget* b)
    {
        QWidget* ancestorA = a;
        QWidget* ancestorB = b;
        for (QWidget* w = a; w; w = w->parentWidget()) {
            if (w->parentWidget() && w->parentWidget()->isAncestorOf(b)) {
                ancestorA = w;
                for (ancestorB = b; ancestorB->parentWidget() != w->parentWidget();)
                    ancestorB = ancestorB->parentWidget();
                break;
            }
        }
        const QRect ra = ancestorA->geometry();
        const QRect rb = ancestorB->geometry();
        if (ra.bottom() < rb.top())
            return true;
        if (rb.bottom() < ra.top())
            return false;
        return ra.left() < rb.left();
    }
    static QString where(QWidget* w)
    {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        return QStringLiteral("%1 at (%2, %3)").arg(name).arg(at.x()).arg(at.y());
    }
    static void expectTabFollowsTheLayout(QWidget* area, const QStringList& mustHold)
    {
        area->window()->resize(1000, 660);
        area->window()->show();
        QApplication::processEvents();
        const QList<QWidget*> stops = tabStops(area);
        QStringList names;
        for (QWidget* w : stops)
            names << w->objectName();
        for (const QString& name : mustHold)
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is not in the Tab order: "
                                              << names.join(", ").toStdString();
        for (QWidget* w : stops)
            EXPECT_EQ(stops.count(w), 1) << where(w).toStdString() << " is more than one stop";
        for (qsizetype i = 0; i + 1 < stops.size(); ++i)
            EXPECT_TRUE(standsBefore(stops[i], stops[i + 1]))
                << "Tab goes from " << where(stops[i]).toStdString() << " to " << where(stops[i + 1]).toStdString();
    }
};

TEST_F(FamilyWindowTabOrder, TabGoesThroughEveryFieldInTheOrderTheyStand)
{
    FTPerson* mary = newPerson(moc, "Mary Brown", "F");
    john->addSpouseRel(mary);
    FTPerson* ann = newPerson(moc, "Ann Smith", "F", "2 Mar 1926");
    john->attachChild(ann, FTPcRel::kNatural, false, nullptr);
    mary->attachChild(ann, FTPcRel::kNatural, false, nullptr);
    {
        SCOPED_TRACE("the family dialog");
        FamilyDialogController dialog(john, mary, moc);
        expectTabFollowsTheLayout(&dialog,
            {"husbandName", "husbandbirthDate", "husbandbirthPlace", "wifedeathPlace", "marriageDate", "marriagePlace",
                "marriageNotes", "tvChildren", "tvEvents"});
    }
    {
        SCOPED_TRACE("the same-sex partner dialog");
        AddSameSexPartner dialog(moc, mary, nullptr);
        expectTabFollowsTheLayout(&dialog, {"name", "partnershipDate", "partnershipPlace"});
    }
    {
        SCOPED_TRACE("the child's parents dialog");
        AddChildController dialog;
        dialog.setPPerson(ann);
        expectTabFollowsTheLayout(&dialog, {});
    }
    {
        SCOPED_TRACE("the family page");
        InfoAreaController* editor = editorOf(doc);
        ASSERT_TRUE(editor->choosePage("pFamily2"));
        select(john);
        auto* page = qobject_cast<InfoArea_Family2*>(editor->page("pFamily2"));
        ASSERT_NE(page, nullptr);
        expectTabFollowsTheLayout(page, {"marriageDate", "marriagePlace", "marriageNotes"});
    }
}

} // namespace

// Tab takes each table of the family window as one stop and goes on from it, to the other events' table, Add Event,
// Add Child and Close; Shift+Tab goes back out; Ctrl+Tab moves from cell to cell inside. So do the tables of the
// child's parents window. Both as the program installs its keys.
class FamilyWindowTabLeavesTables : public FamilyDialog {
protected:
    void SetUp() override
    {
        FamilyDialog::SetUp();
        TableKeys::install();
        mary = newPerson(moc, "Mary Brown", "F");
        john->addSpouseRel(mary);
        for (const char* name : {"Ann Smith", "Tom Smith"}) {
            FTPerson* child = newPerson(moc, name, "F", "2 Mar 1926");
            john->attachChild(child, FTPcRel::kNatural, false, nullptr);
            mary->attachChild(child, FTPcRel::kNatural, false, nullptr);
            children << child;
        }
    }
    static void showActive(QWidget* window)
    {
        window->resize(1000, 660);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    FTPerson* mary = nullptr;
    QList<FTPerson*> children;
};

TEST_F(FamilyWindowTabLeavesTables, TabGoesOnFromTheChildrenAndTheEventsToTheButtons)
{
    FamilyDialogController dialog(john, mary, moc);
    showActive(&dialog);
    int tried = 0;
    EXPECT_THAT(tablesKeepingTab(&dialog, &tried), ::testing::IsEmpty());
    EXPECT_EQ(tried, 2);

    QStringList reached;
    dialog.tvChildren()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
        pressKeyAt(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget())
            reached << QApplication::focusWidget()->objectName();
    }
    for (const char* name : {"tvEvents", "eventAddButton", "addChildButton", "closeButton"})
        EXPECT_TRUE(reached.contains(name)) << name << " is not reached: " << reached.join(", ").toStdString();

    FamilyDialogTableView* table = dialog.tvChildren();
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(table->model()->index(0, table->columnOf(QStringLiteral("name"))));
    const QModelIndex first = table->currentIndex();
    pressKeyAt(table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_NE(table->currentIndex(), first);
    pressKeyAt(table, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(table->currentIndex(), first);
}

TEST_F(FamilyWindowTabLeavesTables, TabFromTheLastCellEditedGoesOnOutOfTheTable)
{
    FTEvent::initInMoc(moc, FTEvent::OtherMarriageEvent, john->spouseRelsArray().first(), "EVEN");
    FamilyDialogController dialog(john, mary, moc);
    showActive(&dialog);
    FamilyDialogTableView* events = dialog.tvEvents();
    ASSERT_EQ(events->model()->rowCount(), 1);
    const QModelIndex last = events->model()->index(0, events->model()->columnCount() - 1);
    ASSERT_TRUE(events->editCell(last));
    pressKeyAt(events->currentEditor(), Qt::Key_Tab);
    EXPECT_EQ(events->currentEditor(), nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus != events && !events->isAncestorOf(focus)) << focus->objectName().toStdString();
}

TEST_F(FamilyWindowTabLeavesTables, TheChildsParentsWindowGivesTabBackFromItsEventsTable)
{
    FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, children[0], "RESI");
    AddChildController dialog;
    dialog.setPPerson(children[0]);
    showActive(&dialog);
    int tried = 0;
    EXPECT_THAT(tablesKeepingTab(&dialog, &tried), ::testing::IsEmpty());
    // The events table; the parents' table takes no focus itself, its type boxes do, each a field of the window.
    EXPECT_EQ(tried, 1);
    EXPECT_EQ(dialog.tv_parents()->focusPolicy(), Qt::NoFocus);
    saveScreenshot(&dialog, "TabLeavesTables-parents-window");
    dialog.close();
}
