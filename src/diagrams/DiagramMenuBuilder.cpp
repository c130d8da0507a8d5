/*
 * Turns the box or tree node under the pointer, plus a small state struct, into a list of menu
 * items; choosing and running a command happens later, elsewhere. familyMenu picks one of four
 * builders by the kind of box. The two builders for a shown person share addCommonBlock, and
 * together with hierarchyMenu they share addRelativesSections. Apart from separators, items come
 * from item(), which pairs a title with an action and the object that action will act on. The type
 * of that object matters, since the command reads it back by type. No state is kept between calls.
 */
#include "diagrams/DiagramMenuBuilder.h"

#include "diagrams/CdPerson.h"
#include "diagrams/HdOptions.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/Hierarchy.h"
#include "model/LinkKinds.h"

#include "model/BidiText.h"
#include "model/ShownDates.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"

namespace {
using Action = DiagramMenuItem::Action;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Fields without a parameter (icon, font, colour, submenu) keep their defaults; callers set them
// afterwards, on a local item or through menu.back().
DiagramMenuItem item(const QString& title, Action action, DiagramMenuItem::Object object = {},
                     const QKeySequence& key = {})
{
    DiagramMenuItem i;
    i.title = title;
    i.action = action;
    // The variant takes the alternative of the pointer's declared type. Passing an FTPerson* makes
    // person() find it and box() return null, so the caller's choice of object decides which
    // accessor works.
    i.representedObject = object;
    i.keyEquivalent = key;
    return i;
}

using NameOf = DiagramMenuBuilder::NameOf;

// One person's entry in a relatives submenu.
DiagramMenuItem jumpTo(FTPerson* person, Action jump, const NameOf& nameOf, const QString& suffix = {})
{
    // An empty std::function throws when called, so it is tested first. The suffix follows the
    // name whichever way the name was made.
    return item((nameOf ? nameOf(person) : BidiText::shownNameWithYears(person)) + suffix, jump, person);
}

// A section's heading "Key (n)"; its submenu lists the people (none without people).
DiagramMenuItem heading(const char* key, qsizetype count)
{
    // With no action, a heading is enabled only by its submenu: "Cousins (0)" shows disabled,
    // while "Cousins (3)" opens its list.
    return item(QStringLiteral("%1 (%2)").arg(L(key)).arg(count), Action::None);
}

DiagramMenuItem section(const char* key, const QList<FTPerson*>& people, Action jump, const NameOf& nameOf)
{
    // The number is the length of the list the entries are made from, so heading and submenu
    // agree.
    DiagramMenuItem h = heading(key, people.size());
    for (FTPerson* p : people)
        h.submenu.push_back(jumpTo(p, jump, nameOf));
    return h;
}

QString linkTypeSuffix(int pcRelType)
{
    // A link of unknown kind or not related must not read as a natural parent, nor may any other kind.
    const QString mark = LinkKinds::mark(pcRelType);
    // The blank comes only with a mark; an unmarked link leaves the name without a trailing space.
    return mark.isEmpty() ? mark : QLatin1Char(' ') + mark;
}

// A section of the parents (or children) at the other end of a person's links, the kind of each link after the
// name: the one thing the list of people alone would not show.
DiagramMenuItem linkedSection(
    const char* key, const QList<FTPcRel*>& links, bool parents, Action jump, const NameOf& nameOf)
{
    // The entries are collected before the heading is made because links with nobody at the other
    // end are skipped. Three child links, one of them without a child, give "Children (2)" and two
    // entries.
    DiagramMenu people;
    for (const FTPcRel* link : links)
        if (FTPerson* relative = parents ? link->parent() : link->child())
            people.push_back(jumpTo(relative, jump, nameOf, linkTypeSuffix(link->intPcRelType())));
    // The size has to be read before the move below takes the entries away.
    DiagramMenuItem h = heading(key, qsizetype(people.size()));
    h.submenu = std::move(people);
    return h;
}

// The person a database's diagram is about: its selected person, else its focal person (plain reads: a menu
// writes nothing).
FTPerson* selectedPersonOf(FTMoc* moc)
{
    // The result is null when the database has neither person, so callers must test it. The
    // database itself must not be null.
    FTModelDefaults* defaults = moc->modelDefaults();
    return defaults->selectedPerson() ? defaults->selectedPerson() : defaults->focalPerson();
}

// Shared by the sibling items and the siblings submenu, so that both show the same keys for the
// same jump.
const QKeySequence kUp(Qt::CTRL | Qt::Key_Up);
const QKeySequence kDown(Qt::CTRL | Qt::Key_Down);
const QKeySequence kDelete(Qt::Key_Delete);
}

// ---- Family diagram --------------------------------------------------------------------------------------------

DiagramMenu DiagramMenuBuilder::familyMenu(CdPerson* box, const FamilyState& state)
{
    // This test has to come first: the builders for boxes read state.moc without checking it.
    if (!state.moc)
        return {};
    if (!box)
        return backgroundMenu();
    // An empty slot is sorted out before the level is looked at, since the two person menus use
    // box->person() without a null check.
    if (box->isGhost())
        return emptySlotMenu(box, state);
    if (box->ancLevel() == CdPerson::kFocal)
        return focalPersonMenu(box, state);
    return otherPersonMenu(box, state);
}

DiagramMenu DiagramMenuBuilder::backgroundMenu()
{
    // These items carry no object: their commands work on the diagram as a whole and need no
    // person.
    DiagramMenu menu;
    menu.push_back(item(L("CdPopupMenuSaveDiag"), Action::SaveCdDiagram));
    menu.back().iconName = QStringLiteral("document-save");
    menu.push_back(item(L("CdPopupMenuScratch"), Action::DisplayScratchPad, {}, QKeySequence(Qt::Key_S)));
    menu.push_back(item(L("CdPopupMenuIndex"), Action::PeopleIndexWindow, {}, QKeySequence(Qt::Key_I)));
    menu.push_back(item(L("CdPopupMenuPrefs"), Action::SetUserPreferences));
    menu.back().iconName = QStringLiteral("preferences-system");
    return menu;
}

DiagramMenu DiagramMenuBuilder::focalPersonMenu(CdPerson* box, const FamilyState& state)
{
    // Must not be null: isUnconnected() is called on it below.
    FTPerson* p = box->person();
    DiagramMenu menu;
    // The four ways of attaching someone already in the database share one submenu: flat, they made the focal
    // person's menu taller than a small screen.
    DiagramMenuItem attach = item(L("CdPopupMenuAttachExistingGroup"), Action::None);
    attach.submenu.push_back(item(L("CdPopupMenuAttachExistingChild"), Action::AttachExistingPersonAsChild, p));
    attach.submenu.push_back(item(L("CdPopupMenuAttachExistingParent"), Action::AttachExistingPersonAsParent, p));
    attach.submenu.push_back(item(L("CdPopupMenuAttachExistingSpouse"), Action::AttachExistingPersonAsSpouse, p));
    attach.submenu.push_back(
        item(L("CdPopupMenuAttachExistingAssoc"), Action::AttachExistingPersonAsAssociatedPerson, p));
    // The item is copied into the menu, so its submenu has to be complete by now. The same holds
    // for sameSex below.
    menu.push_back(attach);
    menu.push_back(item(L("CdPopupMenuAddAssoc"), Action::AddAssociatedPerson, p));
    DiagramMenuItem sameSex = item(L("CdPopupMenuAddSame"), Action::None);
    sameSex.submenu.push_back(item(L("CdPopupMenuAddNew"), Action::AddSameSexSpouse, p));
    sameSex.submenu.push_back(item(L("CdPopupMenuAttachExisting"), Action::AttachExistingPersonAsSameSexSpouse, p));
    menu.push_back(sameSex);
    menu.push_back(item(L("CdPopupMenuDisconnect"), Action::DisconnectPerson, p));
    menu.push_back(item(L("CdPopupMenuChangeGender"), Action::HelpForChangeGender, p));
    // Deleting the focal person hands the focus to someone else, which only makes sense for a person on their own.
    if (p->isUnconnected()) {
        // The object is the box, not the person, because deletePerson takes a box and reads both
        // its person and its owner.
        menu.push_back(item(L("CdPopupMenuDelete"), Action::DeletePerson, box, kDelete));
        menu.back().iconName = QStringLiteral("edit-delete");
    }
    menu.push_back(DiagramMenuItem::separator());
    addCommonBlock(menu, p, state);
    menu.push_back(DiagramMenuItem::separator());
    addPreviousAndNextSiblings(menu, p);
    menu.push_back(DiagramMenuItem::separator());
    // The person is passed as the focal person too, so the neighbours in the siblings submenu get
    // the same keys as the two sibling items above.
    addRelativesSections(menu, p, Action::PromoteToFocalPerson, p);
    return menu;
}

DiagramMenu DiagramMenuBuilder::otherPersonMenu(CdPerson* box, const FamilyState& state)
{
    FTPerson* p = box->person();
    DiagramMenu menu;
    // Two shortcuts are shown: Ctrl+click within the title, and Ctrl+Up as the key equivalent.
    menu.push_back(item(QStringLiteral("%1 (Ctrl+%2)").arg(L("CdPopupMenuPromoteToFocal"), L("Click")),
                        Action::PromoteToFocalPerson, p, kUp));
    menu.push_back(item(L("CdPopupMenuDelete"), Action::DeletePerson, box, kDelete));
    menu.back().iconName = QStringLiteral("edit-delete");
    menu.push_back(item(L("CdPopupMenuDisconnect"), Action::DisconnectPerson, p));
    // Only an associated person's box gets this item. It carries the box because the dialog needs
    // the person and also the box's owner, the other end of the association.
    if (box->ancLevel() == CdPerson::kAssociated)
        menu.push_back(item(L("CdPopupMenuEditAssoc"), Action::InvokeAssociatedPersonDialogFor, box));
    menu.push_back(item(L("CdPopupMenuChangeGender"), Action::HelpForChangeGender, p));
    menu.push_back(DiagramMenuItem::separator());
    addCommonBlock(menu, p, state);
    menu.push_back(DiagramMenuItem::separator());
    FTModelDefaults* defaults = state.moc->modelDefaults();
    // Here the keys in the siblings submenu are counted from the database's focal person, not from
    // the person clicked. When the focal person is not among these siblings, no entry gets a key.
    addRelativesSections(menu, p, Action::PromoteToFocalPerson, defaults->focalPerson());
    return menu;
}

void DiagramMenuBuilder::addCommonBlock(DiagramMenu& menu, FTPerson* p, const FamilyState& state)
{
    // The person, the active event or nothing at all is attached as the object, depending on what
    // the command reads. The callers put the separators before and after this block.
    FTMoc* moc = state.moc;
    FTSource* source = moc->activeSource();
    // The type brings its own leading blank and brackets. With source number 12 and type "Book"
    // the title ends in "12 (Book)"; with an empty type it ends in "12", with no stray space.
    const QString type = source && !source->type().isEmpty() ? QStringLiteral(" (%1)").arg(source->type()) : QString();
    // Without an active source the item names no number: choosing it offers the sources to pick one from.
    menu.push_back(item(source ? QStringLiteral("%1 %2%3").arg(L("CdPopupMenuAddSourceRef"),
                                                                QString::number(source->numericId()), type)
                               : L("CiteNoActiveSource"),
                        Action::AttachPersonToActiveSource, p, QKeySequence(Qt::Key_R)));

    // Without a current project view there is nothing to add the person to: the item shows disabled.
    FTProjectView* view = moc->projectView();
    // Without a view this is false, and the item takes the "add" title.
    const bool member = view && view->persons().contains(p);
    // Both titles carry the same action. The title only announces which way the toggle should go;
    // addPersonToProjectView looks at the view again when it runs.
    menu.push_back(item(member ? L("CdPopupMenuDelFromProjView") : L("CdPopupMenuAddToProjView"),
                        view ? Action::AddPersonToProjectView : Action::None, p));

    // Left out altogether without an active event. The object is the event, since the command
    // copies it to the selected person rather than to the one clicked. The four texts are filled
    // in by one arg call, so a "%1" inside an event's name is not taken for a place to fill.
    if (FTEvent* event = moc->activeEvent())
        menu.push_back(item(QStringLiteral("%1 \"%2 %3 %4\"")
                                .arg(L("CdPopupMenuCloneEvent"), event->name(), L("ConjunctiveOn"), ShownDates::of(event)),
                            Action::ActiveEventClone, event));
    menu.push_back(item(L("CdPopupMenuToDo"), Action::TodoAdd, {}, QKeySequence(Qt::Key_T)));
    menu.push_back(DiagramMenuItem::separator());
    menu.push_back(item(L("CdPopupMenuHdView"), Action::InvokeHierarchyDiagram, p));
    menu.push_back(item(L("CdPopupMenuMergeProperties"), Action::MergeSelectedPersonFromAnotherDatabase, p));
    menu.push_back(DiagramMenuItem::separator());
    // Any count below 1 leads to the disabled item, which is also what the default of 0 gives.
    const int n = state.imagesOnClipboard;
    if (n > 0)
        menu.push_back(item(QStringLiteral("%1 %2 %3")
                                .arg(L("Paste"), Counted::text(n, "CountImages"), L("CdPopupMenuPasteImages2")),
                            Action::Paste, p));
    else
        menu.push_back(item(L("CdPopupMenuPasteImages"), Action::None, p));
    // Each branch above adds exactly one item, so back() is the paste item either way.
    menu.back().iconName = QStringLiteral("edit-paste");
}

void DiagramMenuBuilder::addPreviousAndNextSiblings(DiagramMenu& menu, FTPerson* p)
{
    // Previous and next follow the order of this list, which contains the person as well.
    const QList<FTPerson*> siblings = p->siblingsArrayWithSelf();
    // This is -1 if the person is missing from the list; both neighbours then stay null.
    const qsizetype at = siblings.indexOf(p);
    FTPerson* previous = at > 0 ? siblings[at - 1] : nullptr;
    // The test for at >= 0 is needed: with -1, at + 1 is 0, which passes the size test and would
    // offer the first sibling as the next one. In a list of three, position 0 has only a next
    // sibling and position 2 only a previous one.
    FTPerson* next = at >= 0 && at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
    // Adds an item in either case, so the menu keeps its two rows. Without a sibling the row is
    // disabled and names nobody, but still shows its key.
    auto add = [&](const char* key, FTPerson* sibling, const QKeySequence& shortcut) {
        if (sibling)
            menu.push_back(item(QStringLiteral("%1 (%2)").arg(L(key), sibling->firstName()),
                                Action::PromoteToFocalPerson, sibling, shortcut));
        else
            menu.push_back(item(L(key), Action::None, {}, shortcut));
    };
    add("CdPopupMenuPrevSibling", previous, kUp);
    add("CdPopupMenuNextSibling", next, kDown);
}

DiagramMenu DiagramMenuBuilder::emptySlotMenu(CdPerson* box, const FamilyState& state)
{
    FTMoc* moc = state.moc;
    DiagramMenu menu;
    // Any level other than spouse or child counts as a parent, the same division that
    // attachExistingPerson makes when the command runs. The word is also a key for the localized
    // text.
    const char* kind = box->ancLevel() == CdPerson::kSpouse ? "spouse"
        : box->ancLevel() == CdPerson::kChild              ? "child"
                                                            : "parent";
    menu.push_back(item(QStringLiteral("%1 %2...").arg(L("CdPopupMenuAttachExistingAsA"), L(kind)),
                        Action::AttachExistingPerson, box));
    FTPerson* focal = moc->modelDefaults()->focalPerson();
    // Both entries act on the focal person, not on the slot, so the submenu is left out when there
    // is none.
    if (box->ancLevel() == CdPerson::kSpouse && focal) {
        DiagramMenuItem sameSex = item(L("CdPopupMenuAddSameSubmenu"), Action::None);
        sameSex.submenu.push_back(item(L("CdPopupMenuAddNew"), Action::AddSameSexSpouse, focal));
        sameSex.submenu.push_back(
            item(L("CdPopupMenuAttachExisting"), Action::AttachExistingPersonAsSameSexSpouse, focal));
        menu.push_back(sameSex);
    }

    // With exactly one other database open the item names the person it would copy from there.
    FTMoc* other = nullptr;
    // The list includes this database, so of two entries the one that differs from moc is the
    // other. With one database, or three and more, other stays null and nobody is named.
    if (state.openDatabases.size() == 2)
        other = state.openDatabases[0] != moc ? state.openDatabases[0] : state.openDatabases[1];
    // The comparison with moc covers a list that holds this database twice, where the choice above
    // would give moc itself.
    FTPerson* source = other && other != moc ? selectedPersonOf(other) : nullptr;
    // The request's fields go in the order person there, slot here, database there, database here.
    // Without a person to copy the item keeps its action but carries no request, and
    // copyPersonFromOtherModel then explains how to make a copy.
    if (source)
        menu.push_back(item(QStringLiteral("%1 \"%2\" %3 %4")
                                .arg(L("Copy"), BidiText::shownName(source->name()), L("ConjunctiveFrom"),
                                    other->modelName()),
                            Action::CopyPersonFromOtherModel, CdCopyRequest {source, box, other, moc}));
    else
        menu.push_back(item(L("CdPopupMenuCopyFromDb"), Action::CopyPersonFromOtherModel));
    return menu;
}

// ---- Relatives sections ----------------------------------------------------------------------------------------

void DiagramMenuBuilder::addRelativesSections(DiagramMenu& menu, FTPerson* p, Action jump, FTPerson* focal,
                                               const NameOf& nameOf)
{
    // A null person adds nothing, not even empty headings.
    if (!p)
        return;

    // Parents and children are listed from their links instead of from people, because the link
    // holds the kind shown after the name. The flag says which end to read: true for the parent,
    // false for the child.
    menu.push_back(linkedSection("Parents", p->parentRels(), true, jump, nameOf));

    menu.push_back(section("Grandparents", p->naturalGrandParents(), jump, nameOf));

    const QList<FTPerson*> siblings = p->siblingsArrayWithSelf();
    const qsizetype self = siblings.indexOf(p);
    // The person is in the list but is not their own sibling: a list of four gives "Siblings (3)"
    // although the submenu shows four entries. If the person is not in the list, nothing is taken
    // off.
    const qsizetype others = siblings.size() - (self >= 0 ? 1 : 0);
    DiagramMenuItem siblingsItem = heading("Siblings", others);
    // An only child gets a disabled heading, not a submenu holding just themselves.
    if (others > 0) {
        // The value -1 means no focal person, or one who is not among these siblings. The tests
        // for focalAt >= 0 below depend on it: without them, -1 + 1 would give the first entry
        // Ctrl+Down. With the focal person at 1, entry 0 gets Ctrl+Up and entry 2 Ctrl+Down.
        const qsizetype focalAt = focal ? siblings.indexOf(focal) : -1;
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            // Each sibling but the person says how they are one, as the parents say their link's kind.
            const QString kind = i == self ? QString() : LinkKinds::siblingMark(p, siblings[i]);
            DiagramMenuItem entry
                = jumpTo(siblings[i], jump, nameOf, kind.isEmpty() ? kind : QStringLiteral(" (%1)").arg(kind));
            if (i == self) {
                // The font is optional and has to be given a value before its size can be set
                // through the arrow.
                entry.font = QFont(QStringLiteral("Arial"));
                entry.font->setPointSizeF(11);
                entry.colour = QColor(Qt::red);
            }
            if (focalAt >= 0 && i == focalAt - 1)
                entry.keyEquivalent = kUp;
            else if (focalAt >= 0 && i == focalAt + 1)
                entry.keyEquivalent = kDown;
            // The entry is copied here, so font, colour and key must be set before this point.
            siblingsItem.submenu.push_back(entry);
        }
    }
    menu.push_back(siblingsItem);

    menu.push_back(section("Spouses", p->spouses(), jump, nameOf));
    menu.push_back(linkedSection("Children", p->childRels(), false, jump, nameOf));
    menu.push_back(section("Grandchildren", p->grandChildren(), jump, nameOf));
    menu.push_back(section("NephewsAndNieces", p->nephewsAndNieces(), jump, nameOf));
    menu.push_back(section("AuntsAndUncles", p->auntsAndUncles(), jump, nameOf));
    menu.push_back(section("Cousins", p->cousins(), jump, nameOf));
}

// ---- Hierarchy diagram -----------------------------------------------------------------------------------------

DiagramMenu DiagramMenuBuilder::hierarchyMenu(Hierarchy* node, const HierarchyState& state)
{
    DiagramMenu menu;
    // A missing node and a node without a person take the same path.
    FTPerson* p = node ? node->person() : nullptr;
    if (!p) {
        // No view carries out saving from here: the item shows disabled.
        menu.push_back(item(L("SaveDiagram"), Action::None));
        return menu;
    }
    menu.push_back(item(L("PromoteToRoot"), Action::PromoteToRootPerson, p));
    menu.push_back(DiagramMenuItem::separator());
    menu.push_back(item(L("MiniDetails"), Action::InvokeMiniPersonalDetails, p));
    menu.push_back(item(L("PersonalDetails"), Action::InvokePersonalDetailsDialog, p));
    menu.push_back(item(L("FamilyDetails"), Action::InvokeFamilyDialog, p));
    menu.push_back(DiagramMenuItem::separator());
    // Contracting and expanding act on the tree node, while the items above act on its person.
    menu.push_back(item(L("Contract"), Action::ContractHierarchy, node, QKeySequence(Qt::SHIFT | Qt::Key_Left)));
    menu.push_back(item(L("Expand"), Action::ExpandHierarchy, node, QKeySequence(Qt::SHIFT | Qt::Key_Right)));
    // This item and the nudges act on the view's selected node, not on the one clicked. If nothing
    // is selected, node() returns null for the item even though it is enabled.
    menu.push_back(item(L("ContractBloodline"), Action::ContractToBloodLine, state.selected));
    // Nudging moves a box sideways within its row: meaningless when rows run across or the tree is fitted.
    if (!state.horizontal && !state.sizeToWidth) {
        menu.push_back(DiagramMenuItem::separator());
        menu.push_back(
            item(L("NudgeLeft"), Action::NudgeLeft, state.selected, QKeySequence(Qt::ALT | Qt::Key_Left)));
        menu.push_back(
            item(L("NudgeRight"), Action::NudgeRight, state.selected, QKeySequence(Qt::ALT | Qt::Key_Right)));
    }
    menu.push_back(DiagramMenuItem::separator());
    // The chart's own rule for names with years: a living person's birth year is left out where it leaves out
    // their birth dates.
    NameOf nameOf;
    // Without options nameOf stays empty, and jumpTo falls back to its own names with years. The
    // lambda keeps a bare pointer to the options, which is enough because the titles are made at
    // once, inside addRelativesSections.
    if (const HdOptions* options = state.options)
        nameOf = [options](const FTPerson* person) {
            // The length is that of the bare name, without the years that nameWithYears may have
            // added to the text.
            return BidiText::shownName(options->nameWithYears(person), person->name().size());
        };
    // With no focal person passed, no sibling entry shows Ctrl+Up or Ctrl+Down here.
    addRelativesSections(menu, p, Action::PromoteToRootPerson, nullptr, nameOf);
    return menu;
}
