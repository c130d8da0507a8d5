/*
 * Checks the menus built for the family diagram and the hierarchy chart: their titles, order,
 * keys, disabled entries and the object an entry carries for its command. Tests change the
 * database, the layout or the state struct and then build a menu, which comes back by value and
 * reflects that moment. Helpers turn a menu into text lines for whole comparison or find one entry
 * by the start of its title. Boxes come from the last build() of the layout, so a test that adds
 * people or moves the focus builds again before asking for the menu of such a box.
 */
#include "DiagramFixture.h"

#include "diagrams/DiagramMenuBuilder.h"
#include "diagrams/HdOptions.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/Hierarchy.h"

#include <algorithm>

namespace {
using Action = DiagramMenuItem::Action;

// One line per item: "title [key]", "title >" with a submenu, "(disabled)" when it shows disabled, "---".
QStringList lines(const DiagramMenu& menu)
{
    QStringList out;
    for (const DiagramMenuItem& i : menu) {
        if (i.isSeparator) {
            out << "---";
            continue;
        }
        QString line = i.title;
        if (!i.keyEquivalent.isEmpty())
            line += " [" + i.keyEquivalent.toString(QKeySequence::PortableText) + "]";
        if (!i.submenu.empty())
            line += " >";
        if (!i.isEnabled())
            line += " (disabled)";
        out << line;
    }
    return out;
}

// First entry whose title starts with titleStart, or null. A prefix is enough because many titles
// end in a count or a name, as in "Siblings (2)". The pointer goes into the given menu, so a menu
// returned by value must be kept in a local, or the pointer used within the same expression.
const DiagramMenuItem* find(const DiagramMenu& menu, const QString& titleStart)
{
    for (const DiagramMenuItem& i : menu)
        if (!i.isSeparator && i.title.startsWith(titleStart))
            return &i;
    return nullptr;
}
}

// The menus over the fixture's small family (makeFamily), with the empty slots shown.
class DiagramMenuBuilderTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // The base class switches the ghost outlines off, so they are switched on after its SetUp,
        // and before build(), which hands the options to the layout.
        options.showGhostOutlines = true;
        makeFamily();
        state.moc = moc.get();
        state.openDatabases = {moc.get()};
        build();
    }
    // Looks the person up among the boxes of the last build(), so someone added since then has to
    // be built in first.
    DiagramMenu menuFor(FTPerson* p) { return DiagramMenuBuilder::familyMenu(layout.findPerson(p), state); }
    // First ghost box on the level, whoever owns it, or null when there is none. It serves tests
    // that care about the kind of slot and not about whose it is.
    CdPerson* emptySlot(long level)
    {
        for (const auto& b : layout.cdPersonsArray())
            if (b->isGhost() && b->ancLevel() == level)
                return b.get();
        return nullptr;
    }
    QStringList relatives(FTPerson* p, FTPerson* focal = nullptr)
    {
        DiagramMenu menu;
        DiagramMenuBuilder::addRelativesSections(menu, p, Action::PromoteToFocalPerson, focal);
        return lines(menu);
    }

    DiagramMenuBuilder::FamilyState state;
};

TEST_F(DiagramMenuBuilderTest, TheFourFamilyMenusInOrder)
{
    EXPECT_EQ(lines(DiagramMenuBuilder::familyMenu(nullptr, state)),
              (QStringList {"Save Diagram...", "Scratch Pad [S]", "People Index [I]", "Preferences..."}));

    // The block shared by the focal person and others. Two entries are disabled here because no
    // project view is current and no images are counted on the clipboard.
    const QStringList common {"Cite a Source... [R]", "Add to the Project View (disabled)", "To-Do Note... [T]",
                              "---", "Ancestors Chart...", "Merge a Person from Another Database...", "---",
                              "Paste Pictures (disabled)"};
    // The counts follow makeFamily(): Dad is the one parent, Grandad the one grandparent, Wife the
    // one spouse, Son and Daughter the two children. Groups with nobody in them stay in place but
    // disabled, and Delete is left out because Me is focal and has relatives.
    const QStringList focalMenu = QStringList {"Attach an Existing Person >", "Add a New Associated Person...",
                           "Same-Sex Partner >", "Disconnect...", "Change Gender...", "---"}
                  + common
                  + QStringList {"---", "Previous Sibling [Ctrl+Up] (disabled)", "Next Sibling [Ctrl+Down] (disabled)",
                                 "---", "Parents (1) >", "Grandparents (1) >", "Siblings (0) (disabled)",
                                 "Spouses (1) >", "Children (2) >", "Grandchildren (0) (disabled)",
                                 "Nephews and Nieces (0) (disabled)", "Aunts and Uncles (0) (disabled)",
                                 "Cousins (0) (disabled)"};
    EXPECT_EQ(lines(menuFor(me)), focalMenu);
    const DiagramMenu attach = menuFor(me)[0].submenu;
    EXPECT_EQ(lines(attach), (QStringList {"Attach an Existing Person as a Child...",
                                           "Attach an Existing Person as a Parent...",
                                           "Attach an Existing Person as a Spouse...",
                                           "Attach an Existing Person as an Associated Person..."}));
    EXPECT_EQ(attach[3].action, Action::AttachExistingPersonAsAssociatedPerson);
    EXPECT_EQ(attach[3].person(), me);

    // Son has one parent, because only Me and not Wife was linked to the children. Ctrl+Up belongs
    // to Make Focal Person here, and the Previous and Next Sibling entries are absent.
    const QStringList otherMenu = QStringList {"Make Focal Person (Ctrl+Click) [Ctrl+Up]", "Delete [Del]", "Disconnect...",
                           "Change Gender...", "---"}
                  + common
                  + QStringList {"---", "Parents (1) >", "Grandparents (1) >", "Siblings (1) >",
                                 "Spouses (0) (disabled)", "Children (0) (disabled)", "Grandchildren (0) (disabled)",
                                 "Nephews and Nieces (0) (disabled)", "Aunts and Uncles (0) (disabled)",
                                 "Cousins (0) (disabled)"};
    EXPECT_EQ(lines(menuFor(son)), otherMenu);

    const QList<std::pair<long, QStringList>> slots {
        {CdPerson::kSpouse,
         {"Attach an Existing Person as a spouse...", "Same-Sex Partner >", "Copy a Person from Another Database..."}},
        {CdPerson::kChild, {"Attach an Existing Person as a child...", "Copy a Person from Another Database..."}},
        {1, {"Attach an Existing Person as a parent...", "Copy a Person from Another Database..."}},
        {2, {"Attach an Existing Person as a parent...", "Copy a Person from Another Database..."}},
    };
    for (const auto& [level, expected] : slots) {
        SCOPED_TRACE(level);
        CdPerson* slot = emptySlot(level);
        ASSERT_TRUE(slot);
        const DiagramMenu menu = DiagramMenuBuilder::familyMenu(slot, state);
        EXPECT_EQ(lines(menu), expected);
        EXPECT_EQ(menu[0].box(), slot);
    }

    // Without a database nothing shows.
    EXPECT_TRUE(DiagramMenuBuilder::familyMenu(nullptr, DiagramMenuBuilder::FamilyState {}).empty());
}

TEST_F(DiagramMenuBuilderTest, ParentsAndChildrenShowTheirLinkType)
{
    // Link type and the mark expected after the name. A natural link gets no mark, whereas 0 is
    // marked as unknown, so a missing kind does not pass for a natural one.
    const QList<std::pair<int, QString>> cases {
        {FTPcRel::kAdopted, " (adopted)"},
        {FTPcRel::kStep, " (step)"},
        {FTPcRel::kFoster, " (foster)"},
        {FTPcRel::kNatural, ""},
        {0, " (kind unknown)"},
        {FTPcRel::kNotRelated, " (not related)"},
    };
    for (const auto& [type, mark] : cases) {
        SCOPED_TRACE(mark.toStdString());
        // Each pass makes a new child with Wife as the only parent, so the Parents group holds one
        // entry. Wife keeps the children of earlier passes, all with the same name, and that is
        // why her entry for the child is found by pointer further down.
        FTPerson* child = person("Foundling", F(), 1960);
        link(wife, child, type);
        DiagramMenu menu;
        // The sections are made from the person and not from a box, so the new child needs no
        // build().
        DiagramMenuBuilder::addRelativesSections(menu, child, Action::PromoteToFocalPerson, nullptr);
        ASSERT_EQ(menu[0].title, "Parents (1)");
        ASSERT_EQ(menu[0].submenu.size(), 1u);
        EXPECT_EQ(menu[0].submenu[0].title, "Wife (1932 - )" + mark);
        EXPECT_EQ(menu[0].submenu[0].person(), wife);
        EXPECT_EQ(menu[0].submenu[0].action, Action::PromoteToFocalPerson);
        // The parent's menu names the child by the same link.
        DiagramMenu parents;
        DiagramMenuBuilder::addRelativesSections(parents, wife, Action::PromoteToFocalPerson, nullptr);
        const DiagramMenuItem* children = find(parents, "Children");
        ASSERT_TRUE(children);
        const auto entry = std::find_if(children->submenu.cbegin(), children->submenu.cend(),
            [child](const DiagramMenuItem& e) { return e.person() == child; });
        ASSERT_NE(entry, children->submenu.cend());
        EXPECT_EQ(entry->title, "Foundling (1960 - )" + mark);
    }
}

TEST_F(DiagramMenuBuilderTest, SiblingsAroundTheFocalPerson)
{
    // Third child by birth year and by order of linking, which puts Daughter in the middle with a
    // sibling on each side.
    FTPerson* youngest = person("Youngest", M(), 1960);
    link(me, youngest);
    focusOn(daughter);
    build();
    const DiagramMenu menu = menuFor(daughter);
    const DiagramMenuItem* previous = find(menu, "Previous Sibling");
    const DiagramMenuItem* next = find(menu, "Next Sibling");
    ASSERT_TRUE(previous && next);
    EXPECT_EQ(previous->title, "Previous Sibling (Son)");
    EXPECT_EQ(previous->person(), son);
    EXPECT_EQ(next->title, "Next Sibling (Youngest)");
    EXPECT_EQ(next->keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Down));

    const DiagramMenuItem* siblings = find(menu, "Siblings");
    ASSERT_TRUE(siblings);
    EXPECT_EQ(siblings->title, "Siblings (2)");
    // The title counts the other siblings, Son and Youngest, while the submenu also lists Daughter
    // in her place among them: two in the title, three entries.
    ASSERT_EQ(siblings->submenu.size(), 3u);
    const DiagramMenuItem& own = siblings->submenu[1];
    EXPECT_EQ(own.person(), daughter);
    EXPECT_EQ(own.colour, QColor(Qt::red));
    ASSERT_TRUE(own.font);
    EXPECT_EQ(own.font->family(), "Arial");
    EXPECT_EQ(own.font->pointSizeF(), 11);
    EXPECT_EQ(siblings->submenu[0].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(siblings->submenu[2].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Down));
    EXPECT_FALSE(siblings->submenu[0].colour.isValid());

    // On the hierarchy (no focal person) the siblings carry no keys.
    DiagramMenu plain;
    DiagramMenuBuilder::addRelativesSections(plain, daughter, Action::PromoteToRootPerson, nullptr);
    for (const DiagramMenuItem& entry : find(plain, "Siblings")->submenu) {
        EXPECT_TRUE(entry.keyEquivalent.isEmpty());
        EXPECT_EQ(entry.action, Action::PromoteToRootPerson);
    }
}

// The chart's menu names its people as its boxes do: where the chart leaves out the birth dates of living people,
// their entries show no birth year either.
TEST_F(DiagramMenuBuilderTest, TheHierarchyMenuLeavesOutTheBirthYearsTheChartLeavesOut)
{
    Hierarchy root(me, nullptr, false, 1);
    HdOptions chart;
    DiagramMenuBuilder::HierarchyState hs;
    // The state holds a pointer to the options, so the change made in each pass reaches the next
    // menu without setting it again.
    hs.options = &chart;
    for (const bool withheld : {false, true}) {
        chart.excludeBirthDatesOfLiving = withheld;
        const DiagramMenu menu = DiagramMenuBuilder::hierarchyMenu(&root, hs);
        const DiagramMenuItem* children = find(menu, "Children");
        ASSERT_TRUE(children);
        QStringList names;
        for (const DiagramMenuItem& entry : children->submenu)
            names << entry.title;
        // Son and Daughter have no death date and count as living. When the dates are withheld the
        // whole bracket goes, not just the year inside it.
        EXPECT_EQ(names, withheld ? QStringList({"Son", "Daughter"}) : QStringList({"Son (1955 - )", "Daughter (1957 - )"}))
            << "withheld " << withheld;
        // The dead keep their years.
        const DiagramMenuItem* parents = find(menu, "Parents");
        ASSERT_TRUE(parents);
        ASSERT_FALSE(parents->submenu.empty());
        // Dad, born in 1900, has no death date in the fixture either, yet his year shows in both
        // passes, so the lack of a death date alone does not make someone living here.
        EXPECT_TRUE(parents->submenu[0].title.startsWith("Dad (1900")) << parents->submenu[0].title.toStdString();
    }
}

TEST_F(DiagramMenuBuilderTest, TheCommonBlockFollowsSourceViewEventAndClipboard)
{
    // Builds Son's menu afresh on each call, so it shows the state of that moment. The text is
    // copied out before the local menu goes, with key and disabled mark, and a null string comes
    // back when no title matches.
    auto title = [&](const QString& start) {
        const DiagramMenu menu = menuFor(son);
        const DiagramMenuItem* i = find(menu, start);
        return i ? lines({*i}).first() : QString();
    };
    FTSource* source = FTSource::initInMoc(moc.get());
    source->setNumericId(4);
    moc->setActiveSource(source);
    EXPECT_EQ(title("Cite"), "Cite the Active Source: 4 [R]");
    source->setType("Book");
    EXPECT_EQ(title("Cite"), "Cite the Active Source: 4 (Book) [R]");

    FTProjectView* view = FTProjectView::initInMoc(moc.get());
    moc->modelDefaults()->setCurrentView(view);
    EXPECT_EQ(title("Add to"), "Add to the Project View");
    view->addPersonsObject(son);
    EXPECT_EQ(title("Remove"), "Remove from the Project View");

    // With no active event the entry is absent, not disabled.
    EXPECT_EQ(find(menuFor(son), "Clone"), nullptr);
    // The event belongs to Me while the menu is Son's: the entry depends on the active event and
    // not on whose it is.
    FTEvent* baptism = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, me, "BAPM");
    baptism->setName("Baptism");
    baptism->setDate("12 Mar 1930");
    moc->setActiveEventURI(baptism->objectURI());
    const DiagramMenu withEvent = menuFor(son);
    const DiagramMenuItem* clone = find(withEvent, "Clone");
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->title, "Clone the Active Event \"Baptism on " + baptism->date() + "\"");
    EXPECT_EQ(clone->event(), baptism);

    const QList<std::pair<int, QString>> clipboard {
        {0, "Paste Pictures (disabled)"},
        {1, "Paste 1 Image from the Clipboard"},
        {3, "Paste 3 Images from the Clipboard"},
    };
    for (const auto& [n, expected] : clipboard) {
        state.imagesOnClipboard = n;
        EXPECT_EQ(title("Paste"), expected);
    }
    EXPECT_EQ(find(menuFor(son), "Paste")->person(), son);
}

TEST_F(DiagramMenuBuilderTest, DeleteIsOfferedForAnUnconnectedFocalPersonAndAnyoneElse)
{
    // Being focal and having relatives together rule out Delete: Dad has relatives but is not
    // focal, and Loner below is focal but has none.
    EXPECT_EQ(find(menuFor(me), "Delete"), nullptr);
    EXPECT_EQ(find(menuFor(dad), "Delete")->box(), layout.findPerson(dad));
    FTPerson* loner = person("Loner", F());
    focusOn(loner);
    build();
    const DiagramMenu lonersMenu = menuFor(loner);
    const DiagramMenuItem* del = find(lonersMenu, "Delete");
    ASSERT_TRUE(del);
    EXPECT_EQ(del->box(), layout.focalBox());
    EXPECT_EQ(del->keyEquivalent, QKeySequence(Qt::Key_Delete));
}

TEST_F(DiagramMenuBuilderTest, AnAssociatedPersonsBoxOffersTheAssociation)
{
    FTPerson* friendOfMe = person("Friend", M());
    associate(me, friendOfMe);
    build();
    const CdPerson* box = nullptr;
    for (const auto& b : layout.cdPersonsArray())
        if (b->ancLevel() == CdPerson::kAssociated)
            box = b.get();
    ASSERT_TRUE(box);
    const DiagramMenu menu = DiagramMenuBuilder::familyMenu(const_cast<CdPerson*>(box), state);
    EXPECT_EQ(lines(menu).mid(0, 5), (QStringList {"Make Focal Person (Ctrl+Click) [Ctrl+Up]", "Delete [Del]",
                                                   "Disconnect...", "Edit the Association...", "Change Gender..."}));
    EXPECT_EQ(menu[3].box(), box);
    EXPECT_EQ(find(menu, "Edit"), &menu[3]);
    EXPECT_EQ(find(menuFor(son), "Edit"), nullptr);
}

TEST_F(DiagramMenuBuilderTest, TheCopyItemNamesThePersonOfTheOnlyOtherDatabase)
{
    auto second = newDatabase("Second.RezUdu");
    FTPerson* there = FTPerson::initInMoc(second.get(), "Cousin Jack", M());
    // Focal and selected person are the same here, so the test does not settle which of them
    // supplies the copied person.
    second->setFocalPerson(there);
    second->setSelectedPerson(there);
    auto third = newDatabase("Third.RezUdu");
    CdPerson* slot = emptySlot(CdPerson::kChild);

    // The other database comes first in the list, so the builder has to tell it from state.moc and
    // cannot go by position.
    state.openDatabases = {second.get(), moc.get()};
    const DiagramMenuItem two = DiagramMenuBuilder::familyMenu(slot, state).back();
    EXPECT_EQ(two.title, "Copy \"" + BidiText::shownName("Cousin Jack") + "\" from Second");
    EXPECT_EQ(two.action, Action::CopyPersonFromOtherModel);
    ASSERT_TRUE(two.copyRequest());
    EXPECT_EQ(two.copyRequest()->sourcePerson, there);
    EXPECT_EQ(two.copyRequest()->targetCdPerson, slot);
    EXPECT_EQ(two.copyRequest()->sourceDocument, second.get());
    EXPECT_EQ(two.copyRequest()->targetDocument, moc.get());

    // With two other databases the source is not clear, so the title is general and nothing is
    // attached. The action stays the same and has to cope with the missing request.
    state.openDatabases = {moc.get(), second.get(), third.get()};
    const DiagramMenuItem three = DiagramMenuBuilder::familyMenu(slot, state).back();
    EXPECT_EQ(three.title, "Copy a Person from Another Database...");
    EXPECT_EQ(three.action, Action::CopyPersonFromOtherModel);
    EXPECT_FALSE(three.copyRequest());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(three.representedObject));
}

TEST_F(DiagramMenuBuilderTest, TheHierarchyMenuNudgesOnlyInAnUnfittedTopDownTree)
{
    // With true the tree runs up to the parents, so the next generation after Me is Dad.
    Hierarchy root(me, nullptr, true, 1);
    Hierarchy* father = root.nextGenArray().value(0);
    ASSERT_TRUE(father);
    DiagramMenuBuilder::HierarchyState hs;
    hs.selected = father;
    const DiagramMenu menu = DiagramMenuBuilder::hierarchyMenu(father, hs);
    // The relatives are counted from Dad's family and not from the tree: Son and Daughter appear
    // as his two grandchildren although this tree runs upwards from Me.
    EXPECT_EQ(lines(menu),
              (QStringList {"Make Root Person", "---", "Details...", "Personal Details...", "Family Details...", "---",
                            "Contract [Shift+Left]", "Expand [Shift+Right]", "Contract to the Bloodline", "---",
                            "Nudge Left [Alt+Left]", "Nudge Right [Alt+Right]", "---", "Parents (1) >",
                            "Grandparents (0) (disabled)", "Siblings (0) (disabled)", "Spouses (0) (disabled)",
                            "Children (1) >", "Grandchildren (2) >", "Nephews and Nieces (0) (disabled)",
                            "Aunts and Uncles (0) (disabled)", "Cousins (0) (disabled)"}));
    EXPECT_EQ(menu[0].person(), dad);
    EXPECT_EQ(menu[6].node(), father);
    EXPECT_EQ(find(menu, "Children")->submenu[0].action, Action::PromoteToRootPerson);

    // Each condition is tried alone, so either one is enough to remove the nudge entries.
    for (const auto& [horizontal, sizeToWidth] : {std::pair {true, false}, std::pair {false, true}}) {
        hs.horizontal = horizontal;
        hs.sizeToWidth = sizeToWidth;
        EXPECT_EQ(find(DiagramMenuBuilder::hierarchyMenu(father, hs), "Nudge"), nullptr);
    }

    EXPECT_EQ(lines(DiagramMenuBuilder::hierarchyMenu(nullptr, hs)), QStringList {"Save Diagram... (disabled)"});
}
