/*
 * Turns keys, mouse presses, menu items and control changes into changes of the HierarchyLayout
 * and the stored options, and tells the host what to redraw, scroll or open. Whatever alters the
 * tree only marks it; the building happens later in prepare(), which also reports the title and
 * the selection to the host. Across a rebuild the selection travels as a person, not as a box.
 * Selecting and nudging work on the present boxes and need no rebuild.
 */
#include "diagrams/HierarchyDiagramCommands.h"

#include "diagrams/HdPainter.h"

#include "diagrams/DiagramHooks.h"
#include "diagrams/HdOptions.h"
#include "diagrams/HierarchyLayout.h"

#include "model/BidiText.h"
#include "shell/AlertHooks.h"
#include "shell/ExceptionReport.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/Hierarchy.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QSet>

#include <algorithm>
#include <vector>

#include <tuple>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

UserDefaults& defaults()
{
    return UserDefaults::standard();
}

// How far one nudge moves a box, in the diagram's units.
constexpr double kNudge = 5.0;
}

HierarchyDiagramCommands::HierarchyDiagramCommands(Host& host, HierarchyLayout& layout)
    : m_host(host)
    , m_layout(layout)
{
}

// ---- The tree ---------------------------------------------------------------------------------------------------

FTPerson* HierarchyDiagramCommands::rootPerson() const
{
    return m_layout.rootPerson();
}

// Null without a root person, which personalDataChanged() relies on to ignore notices while
// nothing is shown.
FTMoc* HierarchyDiagramCommands::moc() const
{
    return rootPerson() ? rootPerson()->moc() : nullptr;
}

bool HierarchyDiagramCommands::bAncestors() const
{
    return m_layout.bAncestors();
}

void HierarchyDiagramCommands::setRootPerson(FTPerson* person, bool ancestors)
{
    // The title is made from the layout's root and direction, so both are set before it is
    // announced. The selection and the person waiting to be selected belong to the former tree;
    // left in place, prepare() would try to carry them into the new one.
    m_layout.setRootPerson(person);
    m_layout.setBAncestors(ancestors);
    m_layout.setSelectedHierarchy(nullptr);
    m_selectAfterRebuild = nullptr;
    setDialogTitle();
    markForRebuild();
}

void HierarchyDiagramCommands::setBAncestors(bool ancestors)
{
    // Neither the title nor the mark for a rebuild follows from here; refreshDisplay() takes care
    // of both after a switch.
    if (ancestors != m_layout.bAncestors())
        m_layout.setBAncestors(ancestors);
}

QString HierarchyDiagramCommands::dialogTitle() const
{
    FTPerson* root = rootPerson();
    if (!root)
        return {};
    // The title is the window's and is drawn above the chart: the root's name keeps to itself in both.
    return QStringLiteral("%1 of %2")
        .arg(L(bAncestors() ? "Ancestors" : "Descendants"),
            BidiText::shownName(HdOptions::nameWithYearsNow(root), root->name().size()));
}

void HierarchyDiagramCommands::setDialogTitle()
{
    m_host.dialogTitleChanged(dialogTitle());
}

// Sets the layout's flag, which needsRebuild() reads, and tells the host. No redraw is asked for,
// so a caller that wants the change painted calls redraw() as well.
void HierarchyDiagramCommands::markForRebuild()
{
    m_layout.setRefreshArray(true);
    m_host.setNeedsRebuild();
}

bool HierarchyDiagramCommands::needsRebuild() const
{
    // A root person without a tree counts too, so the first prepare() builds even if nothing was
    // marked.
    return m_layout.refreshArray() || (!m_layout.rootHierarchy() && rootPerson());
}

QSizeF HierarchyDiagramCommands::prepare(const QSizeF& visibleSize, const QSizeF& paperSize)
{
    if (needsRebuild()) {
        Hierarchy* selected = m_layout.selectedHierarchy();
        // The person is read from the old selection before createHierarchy() runs. One set aside
        // by move() goes first, because it stands for a box in a generation that was not shown
        // yet.
        FTPerson* keep = m_selectAfterRebuild ? m_selectAfterRebuild : selected ? selected->person() : nullptr;
        m_layout.createHierarchy(visibleSize.width(), paperSize);
        // The title, printed atop every page, follows the options too; a chart narrower than its title widens.
        setDialogTitle();
        m_layout.keepWidthAtLeast(HdPainter::titleBlockWidth(dialogTitle(), HdPainter::byline(m_layout.options())));
        // The stepper asked for more generations than the tree has, for example up to level 6 when
        // the deepest box found is at level 4. The beep hook may be unset.
        if (m_bGenStepperUsed && m_layout.maxLevelFound() < m_layout.maxLevel() && AlertHooks::shared().beep)
            AlertHooks::shared().beep();
        m_layout.resetFrameSize(keep, visibleSize);
        m_selectAfterRebuild = nullptr;
        m_layout.createRootPath();
        // Read again after the build, since the selection may now be another box or none; the host
        // hears of it in either case.
        Hierarchy* now = m_layout.selectedHierarchy();
        m_host.selectedPersonChanged(now ? now->person() : nullptr, selectedPersonsInfo());
    }
    // Cleared even when nothing was rebuilt, so that an earlier press of the stepper cannot make a
    // later, unrelated build beep.
    m_bGenStepperUsed = false;
    // The view never gets smaller than the window: a chart of 1200 x 400 in a visible area of 800
    // x 600 gives 1200 x 600.
    return QSizeF(std::max(visibleSize.width(), m_layout.xExtent()), std::max(visibleSize.height(), m_layout.yExtent()));
}

// ---- Selection --------------------------------------------------------------------------------------------------

Hierarchy* HierarchyDiagramCommands::selectedHierarchy() const
{
    return m_layout.selectedHierarchy();
}

// Null clears the selection: the host then gets a null person with an empty text, and nothing is
// scrolled. The root path is made anew before the redraw, because the lines along it are drawn in
// their own colour.
void HierarchyDiagramCommands::setSelectedHierarchy(Hierarchy* node)
{
    m_layout.setSelectedHierarchy(node);
    m_layout.createRootPath();
    m_host.selectedPersonChanged(node ? node->person() : nullptr, selectedPersonsInfo());
    scrollSelectedPersonVisible();
    m_host.redraw();
}

void HierarchyDiagramCommands::scrollSelectedPersonVisible()
{
    if (const Hierarchy* node = m_layout.selectedHierarchy()) {
        const QRectF box = node->rclBox();
        m_host.scrollRectToVisible(QRectF(box.x() - 10.0, box.y(), box.width(), box.height() + 30.0));
    }
}

QString HierarchyDiagramCommands::selectedPersonsInfo() const
{
    const Hierarchy* selected = m_layout.selectedHierarchy();
    if (!selected || !selected->person())
        return {};
    // The names in it keep to themselves, and the birth goes where the chart leaves it out.
    const FTPerson* person = selected->person();
    // The sections are bit flags. The birth is left out of the base set and joined only when the
    // options do not withhold it for this person, so the text under the chart gives away no more
    // than the chart.
    int sections
        = FTPerson::SummaryNumber | FTPerson::SummaryTitle | FTPerson::SummaryDeath | FTPerson::SummaryMarriages;
    if (!m_layout.options().livingBirths().withholdsBirthOf(person))
        sections |= FTPerson::SummaryBirth;
    QString info = BidiText::shownDescriptionOf(person, sections);
    info.replace(QLatin1Char('\n'), QStringLiteral(", "));
    // One pass is not enough for longer runs: four spaces become two, and only the next pass makes
    // them one.
    while (info.contains(QStringLiteral("  ")))
        info.replace(QStringLiteral("  "), QStringLiteral(" "));
    return info;
}

Hierarchy* HierarchyDiagramCommands::nodeAt(const QPointF& point) const
{
    // Searches from the root with a stack of its own, so a deep tree costs no call depth. Where
    // boxes overlap, the first one reached wins, an owner before the boxes of its next generation.
    const int maxLevel = m_layout.maxLevel();
    std::vector<Hierarchy*> pending;
    if (m_layout.rootHierarchy())
        pending.push_back(m_layout.rootHierarchy());
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        if (h->rclBox().contains(point))
            return h;
        // Boxes past the last shown generation are not on screen, so they must not be hit, and
        // their owners are not asked for them.
        if (h->level() >= maxLevel)
            continue;
        const QList<Hierarchy*> next = h->nextGenArray();
        // Pushed from last to first, so that the first child is popped first and the search
        // follows the order of the array.
        for (qsizetype i = next.size(); i-- > 0;)
            pending.push_back(next[i]);
    }
    return nullptr;
}

// ---- Keys and mouse ---------------------------------------------------------------------------------------------

bool HierarchyDiagramCommands::keyDown(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Returning true means the key is used up, even where nothing happened. The order of the tests
    // below matters, as each one takes keys away from those after it.
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool horizontal = m_layout.bHorizontal();
    const bool alt = modifiers & Qt::AltModifier;
    // This comes before the test for Shift, so Alt and Shift with an arrow warns as well instead
    // of folding.
    if (horizontal && alt && arrow) {
        DisplayAlert(AlertStyle::Warning, L("IncorrectHorizontalUse"));
        return true;
    }
    // Shift folds and unfolds; with any other key it does nothing. "+" is typed with Shift on many keyboards,
    // so it is let through.
    if ((modifiers & Qt::ShiftModifier) && text != QStringLiteral("+")) {
        if (key == Qt::Key_Left)
            contractHierarchy(nullptr);
        else if (key == Qt::Key_Right)
            expandHierarchy(nullptr);
        // Every key with Shift but "+" ends here, so the capital "M" further down is reached with
        // Caps Lock, not with Shift.
        return true;
    }
    // In a top-down diagram Alt takes every key that gets here, so Alt with Return opens no
    // details. In a horizontal one, Alt with a key other than an arrow goes on to the tests below.
    if (!horizontal && alt) {
        if (key == Qt::Key_Left)
            nudgeLeft(nullptr);
        else if (key == Qt::Key_Right)
            nudgeRight(nullptr);
        return true;
    }
    if (arrow) {
        // Horizontal: generations run left to right. Top-down ancestors: older generations above; descendants:
        // younger ones below.
        Move m = Move::Owner;
        if (horizontal) {
            m = key == Qt::Key_Left ? Move::Owner
                : key == Qt::Key_Right ? Move::NextGeneration
                : key == Qt::Key_Up ? Move::Previous
                                    : Move::Next;
        } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
            m = key == Qt::Key_Left ? Move::Previous : Move::Next;
        } else {
            // With ancestors the root is at the bottom, so Down leads to the owner. With
            // descendants it is at the top: Down makes the two sides differ and leads to the next
            // generation, and Up makes them equal and leads to the owner.
            const bool towardsRoot = (key == Qt::Key_Down) == bAncestors();
            m = towardsRoot ? Move::Owner : Move::NextGeneration;
        }
        move(m);
        return true;
    }
    // Delete is swallowed without any effect, so it does not reach whoever handles the keys
    // refused here.
    if (key == Qt::Key_Delete)
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        invokeMiniPersonalDetails();
        return true;
    }
    if (text == QStringLiteral("+")) {
        invokeFamilyDialog(nullptr);
        return true;
    }
    if (text == QStringLiteral("m") || text == QStringLiteral("M")) {
        // There is no mouse position for a key, so the menu opens at the middle of the box.
        // Without a selection the key is still used up.
        if (Hierarchy* selected = selectedHierarchy())
            m_host.showPopupMenu(selected, selected->rclBox().center());
        return true;
    }
    return false;
}

void HierarchyDiagramCommands::move(Move how)
{
    Hierarchy* selected = selectedHierarchy();
    if (!selected)
        return;
    Hierarchy* to = nullptr;
    switch (how) {
    case Move::Owner:
        // The root has no owner and the ends of a row have no neighbour; `to` is then null and the
        // selection stays where it is.
        to = selected->owner();
        break;
    case Move::Previous:
        to = selected->previousAtLevel();
        break;
    case Move::Next:
        to = selected->nextAtLevel();
        break;
    case Move::NextGeneration: {
        const QList<Hierarchy*> next = selected->nextGenArray();
        if (next.isEmpty())
            return;
        // The next generation exists but is not shown. With level 3 as the last one shown and a
        // box on it selected, the first choice stores 4; any other answer leaves everything as it
        // is.
        if (selected->level() >= m_layout.maxLevel()) {
            const int answer = Prompts::current().choose(L("AddGeneration"), {}, { L("Add"), L("DontAdd") });
            if (answer != 0)
                return;
            defaults().setInteger(QStringLiteral("hdGenerations"), m_layout.maxLevel() + 1);
            // The box cannot be selected yet, as it only becomes visible with the rebuild. Its
            // person is kept instead, and prepare() hands it on once the tree is built.
            m_selectAfterRebuild = next.first()->person();
            markForRebuild();
            m_host.redraw();
            return;
        }
        to = next.first();
        break;
    }
    }
    if (to)
        setSelectedHierarchy(to);
}

void HierarchyDiagramCommands::mouseDown(const QPointF& point, bool doubleClick, Qt::KeyboardModifiers modifiers)
{
    Hierarchy* h = nodeAt(point);
    if (!h)
        return;
    // A press on the box already selected changes nothing, so the view does not scroll between the
    // two presses of a double click.
    if (h != selectedHierarchy())
        setSelectedHierarchy(h);
    if (doubleClick || (modifiers & Qt::ControlModifier))
        m_host.showMiniPersonalDetails(h->person());
}

QList<ClickTargets::Target> HierarchyDiagramCommands::clickTargets() const
{
    QList<ClickTargets::Target> out;
    std::vector<Hierarchy*> pending;
    if (m_layout.rootHierarchy())
        pending.push_back(m_layout.rootHierarchy());
    const int maxLevel = m_layout.maxLevel();
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        const QPointF middle = h->rclBox().center();
        // A box whose middle is covered by one that nodeAt() finds earlier is left out, since a
        // press there would reach the other box.
        if (h->person() && nodeAt(middle) == h) {
            ClickTargets::Target t;
            t.way = ClickTargets::Way::DoubleClick;
            t.at = middle;
            t.opens = QStringLiteral("the person's details");
            out << t;
        }
        if (h->level() >= maxLevel)
            continue;
        const QList<Hierarchy*> next = h->nextGenArray();
        // The same order and the same limit of generations as in nodeAt(), so a box that cannot be
        // hit is not offered.
        for (qsizetype i = next.size(); i-- > 0;)
            pending.push_back(next[i]);
    }
    // The keys act on the selected box: the first box, chosen by a press on it.
    const Hierarchy* first = m_layout.rootHierarchy();
    if (!first || !first->person())
        return out;
    // keyDown() knows Return by its key code, so its text may be empty, but it knows "+" by the
    // text alone, so that one must carry it.
    for (const auto& [key, text, opens] : {std::tuple {int(Qt::Key_Return), "", "the person's details"},
             std::tuple {int(Qt::Key_Plus), "+", "the family window"}}) {
        ClickTargets::Target t;
        t.way = ClickTargets::Way::Key;
        t.at = first->rclBox().center();
        t.key = key;
        t.keyText = QString::fromLatin1(text);
        t.opens = QString::fromLatin1(opens);
        out << t;
    }
    return out;
}

void HierarchyDiagramCommands::rightMouseDown(const QPointF& point)
{
    Hierarchy* h = nodeAt(point);
    if (!h)
        return;
    // Selected before the menu opens, because popupMenu() passes the selected box on to the menu's
    // builder.
    if (h != selectedHierarchy())
        setSelectedHierarchy(h);
    m_host.showPopupMenu(h, point);
}

// Moves the box in place, without a rebuild, and returns the area it asked the host to redraw. The
// result is empty when nothing moved and also when the whole view is redrawn.
QRectF HierarchyDiagramCommands::moveSelectedBoxSideways(double dx)
{
    Hierarchy* selected = selectedHierarchy();
    if (!selected || dx == 0)
        return {};
    const QRectF before = selected->rclBox();
    const QRectF after = before.translated(dx, 0);
    selected->setRclBox(after);
    if (m_layout.bHorizontal()) {
        // The box's line runs up or down to its owner's row, which may be anywhere.
        m_host.redraw();
        return {};
    }
    // The lines that change lie within a band spacing above and below: to the owner and to the children.
    const double grow = std::abs(dx) + 2.0;
    const double band = 1.1 * m_layout.verticalSpacing() + 2.0;
    // With a box from x 100 to 180, dx 5 and a spacing of 40, `grow` is 7 and `band` 46: the area
    // runs from x 93 to 192 and reaches 46 above and below the box.
    const QRectF area = before.united(after).adjusted(-grow, -band, grow, band);
    m_host.redrawRect(area);
    return area;
}

// ---- Commands ---------------------------------------------------------------------------------------------------

Hierarchy* HierarchyDiagramCommands::nodeOrSelected(Hierarchy* node) const
{
    // Menu items bring their own box, while the keys pass null and mean the selected one. The
    // result is null when there is neither, so callers test it.
    return node ? node : selectedHierarchy();
}

FTPerson* HierarchyDiagramCommands::personOrSelected(FTPerson* person) const
{
    // A person given by the caller always goes before the selection. The result can still be null.
    if (!person && selectedHierarchy())
        person = selectedHierarchy()->person();
    return person;
}

void HierarchyDiagramCommands::contractHierarchy(Hierarchy* node)
{
    node = nodeOrSelected(node);
    if (!node || !node->person() || !node->hasNextGen())
        return;
    // The fold is recorded under the person's URI in the layout, not on the box, so that it can be
    // found again in the tree built next. A box without a next generation is never recorded.
    m_layout.contractedPeople().insert(node->person()->objectURI());
    refreshDisplay(Control::Other);
}

void HierarchyDiagramCommands::expandHierarchy(Hierarchy* node)
{
    node = nodeOrSelected(node);
    if (!node || !node->person())
        return;
    // Removing a person who is not folded does no harm, but the diagram is still marked and
    // redrawn.
    m_layout.contractedPeople().remove(node->person()->objectURI());
    refreshDisplay(Control::Other);
}

void HierarchyDiagramCommands::expandAll()
{
    m_layout.contractedPeople().clear();
    refreshDisplay(Control::Other);
}

void HierarchyDiagramCommands::contractToBloodLine()
{
    Hierarchy* root = m_layout.rootHierarchy();
    if (!root)
        return;
    Hierarchy* selected = selectedHierarchy() ? selectedHierarchy() : root;
    // The path is worked out here, whether or not the window shows it.
    m_layout.contractedPeople().clear();
    // The earlier folds are cleared by now, so the result depends on the path alone and not on
    // what was folded before.
    recurseContractToBloodLine(root, HierarchyLayout::pathFromNodeToRoot(selected));
    refreshDisplay(Control::Other);
}

void HierarchyDiagramCommands::recurseContractToBloodLine(Hierarchy* root, const QList<Hierarchy*>& path)
{
    // Every box off the path that has a next generation is folded; below the selected box nothing is. The walk
    // stays within the generations shown: a fold deeper down could not be seen, and the whole tree of a large
    // database is never built for it.
    const QSet<Hierarchy*> onPath(path.begin(), path.end());
    // The path runs from the selected box up to the root, so its first entry is the selected one.
    Hierarchy* selected = path.isEmpty() ? nullptr : path.first();
    const int maxLevel = m_layout.maxLevel();
    root->setContracted(false);
    std::vector<Hierarchy*> pending { root };
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        const QList<Hierarchy*> next = h->nextGenArray();
        // Folds go by person: one who appears in several boxes is entered once, and that entry
        // stands for all of them.
        if (!next.isEmpty() && !onPath.contains(h))
            m_layout.contractedPeople().insert(h->person()->objectURI());
        // Tested after the fold, so a box in the last shown generation is folded as well if it has
        // a next one, but its children are not visited.
        if (h->level() >= maxLevel)
            continue;
        for (Hierarchy* child : next) {
            child->setContracted(false);
            // The walk does not go down into a selected child, so nothing below it is folded from
            // here.
            if (child != selected)
                pending.push_back(child);
        }
    }
}

bool HierarchyDiagramCommands::sizedToWidth() const
{
    return m_layout.options().sizeToWidth;
}

void HierarchyDiagramCommands::nudgeLeft(Hierarchy* node)
{
    nudge(node, -kNudge);
}

void HierarchyDiagramCommands::nudgeRight(Hierarchy* node)
{
    nudge(node, kNudge);
}

void HierarchyDiagramCommands::nudge(Hierarchy* node, double dx)
{
    node = nodeOrSelected(node);
    // A box moves within its row: there are no rows across a horizontal diagram, and a diagram fitted to the
    // window's width is laid out afresh whenever the window changes.
    if (!node || m_layout.bHorizontal() || sizedToWidth())
        return;
    const QRectF box = node->rclBox();
    // A box may not be pushed past the left margin, but one that already lies beyond it is not
    // pulled back. With the margin at 10 and a step of -5, a box at 12 stops at 10, and one at 4
    // stays at 4, which ends the command without a redraw.
    const double x = std::max(box.x() + dx, std::min(box.x(), m_layout.leftMargin()));
    if (x == box.x())
        return;
    node->setRclBox(QRectF(x, box.y(), box.width(), box.height()));
    // The area reaches well beyond the box, because the lines to its owner and its children move
    // with it.
    m_host.redrawRect(box.adjusted(-1000.0, -50.0, 1000.0, 50.0));
}

void HierarchyDiagramCommands::promoteToRootPerson(FTPerson* person)
{
    // Unlike most commands here, this one does not fall back on the selected person when given
    // null.
    if (!person)
        return;
    // The direction stays as it is. The new root starts without a selection, so the view goes back
    // to its origin instead of to a box.
    setRootPerson(person, bAncestors());
    m_host.scrollToOrigin();
    m_host.redraw();
}

void HierarchyDiagramCommands::invokeFamilyDialog(FTPerson* person)
{
    person = personOrSelected(person);
    if (!person)
        return;
    const QList<FTPerson*> spouses = person->spouses();
    FTPerson* spouse = nullptr;
    // Without a spouse the dialog gets null, and a single spouse is taken without asking. Only
    // several call for a choice, and giving no answer there ends the command before any dialog
    // opens.
    if (spouses.size() > 1) {
        const auto& selectSpouse = DiagramHooks::shared().selectSpouse;
        if (!DiagramHooks::isAvailable(selectSpouse, L("SelectSpouseWindow")))
            return;
        spouse = selectSpouse(person);
        if (!spouse)
            return;
    } else if (spouses.size() == 1) {
        spouse = spouses.first();
    }
    person->invokeFamilyDialogForSpouse(spouse);
    // Marked whatever came of the dialog, since it may have changed the family that the tree is
    // built from.
    markForRebuild();
    m_host.redraw();
}

void HierarchyDiagramCommands::invokePersonalDetailsDialog(FTPerson* person)
{
    person = personOrSelected(person);
    if (!person)
        return;
    // What opens is the person's dialog for adding a child. The tree is not marked here, only
    // redrawn.
    person->invokeAddChildDialog();
    m_host.redraw();
}

void HierarchyDiagramCommands::invokeMiniPersonalDetails()
{
    if (FTPerson* person = personOrSelected(nullptr))
        m_host.showMiniPersonalDetails(person);
}

// ---- The context menu --------------------------------------------------------------------------------------------

DiagramMenu HierarchyDiagramCommands::popupMenu(Hierarchy* node) const
{
    DiagramMenuBuilder::HierarchyState state;
    state.horizontal = m_layout.bHorizontal();
    state.sizeToWidth = sizedToWidth();
    state.selected = selectedHierarchy();
    // A pointer into the layout, not a copy, so it is good only as long as the layout's options
    // stay in place.
    state.options = &m_layout.options();
    return DiagramMenuBuilder::hierarchyMenu(node, state);
}

void HierarchyDiagramCommands::perform(const DiagramMenuItem& item)
{
    using Action = DiagramMenuItem::Action;
    // An item without a box or person makes most of these commands act on the selection; promoting
    // to root and the short details then do nothing.
    switch (item.action) {
    case Action::PromoteToRootPerson:
        return promoteToRootPerson(item.person());
    case Action::InvokeMiniPersonalDetails:
        if (FTPerson* person = item.person())
            m_host.showMiniPersonalDetails(person);
        return;
    case Action::InvokePersonalDetailsDialog:
        return invokePersonalDetailsDialog(item.person());
    case Action::InvokeFamilyDialog:
        return invokeFamilyDialog(item.person());
    case Action::ContractHierarchy:
        return contractHierarchy(item.node());
    case Action::ExpandHierarchy:
        return expandHierarchy(item.node());
    case Action::ContractToBloodLine:
        return contractToBloodLine();
    case Action::NudgeLeft:
        return nudgeLeft(item.node());
    case Action::NudgeRight:
        return nudgeRight(item.node());
    // Actions that this diagram has no command for are passed over silently.
    default:
        return;
    }
}

// ---- Controls ---------------------------------------------------------------------------------------------------

void HierarchyDiagramCommands::refreshDisplay(Control control)
{
    // The values come from the stored defaults, not from the controls, so the new value must be
    // stored before this is called. Each case makes its own adjustments or refuses with a return;
    // the others meet at the end, where the title, the mark and the redraw follow.
    UserDefaults& d = defaults();
    const bool horizontal = d.boolForKey(QStringLiteral("hdHorizontal"));
    const bool sizeToWidth = d.boolForKey(QStringLiteral("hdSizeToWidth"));
    switch (control) {
    case Control::AncestorsSwitch:
    case Control::HorizontalSwitch:
        // Descendants read best cascaded when they run across.
        d.setBool(QStringLiteral("hdCascaded"), horizontal && !bAncestors());
        // With both cleared, prepare() finds no person to carry over into the changed diagram.
        m_layout.setSelectedHierarchy(nullptr);
        m_selectAfterRebuild = nullptr;
        break;
    case Control::GenerationsStepper: {
        // The stored number can be anything, so it is brought into 0 to kMaxLevels - 1 before it
        // is compared.
        const int wanted = int(std::clamp<qlonglong>(d.integerForKey(QStringLiteral("hdGenerations")), 0,
            HdOptions::kMaxLevels - 1));
        if (wanted > m_layout.maxLevel()) {
            // Only noted here, because whether the tree reaches that far is known after the build;
            // prepare() then decides about the beep.
            m_bGenStepperUsed = true;
        } else if (Hierarchy* selected = selectedHierarchy(); selected && wanted < m_layout.maxLevel()) {
            // A selected box that will no longer be shown hands the selection to its nearest shown owner.
            while (selected->owner() && selected->level() > wanted)
                selected = selected->owner();
            // Set on the layout directly: with a box at level 4 and 2 wanted, the loop has climbed
            // to the owner at level 2. The host is told by prepare(), so setSelectedHierarchy()
            // with its scrolling is not needed.
            m_layout.setSelectedHierarchy(selected);
        }
        break;
    }
    case Control::PointSizeStepper:
        // While the diagram is sized to width, a horizontal one refuses the point size, a top-down
        // one the column width, and both refuse the truncate switch. The return comes before the
        // mark, so a refused change causes no rebuild.
        if (horizontal && sizeToWidth) {
            DisplayAlert(AlertStyle::Warning, L("HorizontalHelp"));
            return;
        }
        break;
    case Control::ColumnWidthStepper:
        if (!horizontal && sizeToWidth) {
            DisplayAlert(AlertStyle::Warning, L("VerticalHelp"));
            return;
        }
        break;
    case Control::TruncateSwitch:
        if (sizeToWidth) {
            DisplayAlert(AlertStyle::Warning, L("SizeToWidthHelp"));
            return;
        }
        break;
    case Control::Other:
        break;
    }
    setDialogTitle();
    markForRebuild();
    m_host.redraw();
}

void HierarchyDiagramCommands::setFactoryDefaults()
{
    HdOptions factory;
    // Cascading depends on the direction shown, so it is set before the options are written: on
    // for descendants, off for ancestors.
    factory.cascaded = !bAncestors();
    factory.writeToUserDefaults();
    // Stored after the options, so this colour is the one that remains.
    defaults().setColor(QStringLiteral("hdFrameColour"), QColor(202, 220, 202));
    markForRebuild();
    m_host.redraw();
}

void HierarchyDiagramCommands::setUserDefaults()
{
    // The title is not announced here, since prepare() does that after every build.
    HdOptions::restoreUserDefaults();
    markForRebuild();
    m_host.redraw();
}

// ---- Changes made elsewhere ----------------------------------------------------------------------------------------

void HierarchyDiagramCommands::personalDataChanged(const Notification& n)
{
    FTMoc* moc = this->moc();
    // Notices from another database, or without an object, do not concern this diagram. During an
    // import they are ignored as well, so that the tree is not marked again for one record after
    // another.
    if (!moc || n.context != moc || !n.object || moc->importThreadIsActive())
        return;
    try {
        // The notice carries an untyped pointer, which must have been made from a ManagedObject
        // pointer for this cast to hold. Only then can the dynamic_cast tell whether it is a
        // person.
        auto* object = static_cast<ManagedObject*>(const_cast<void*>(n.object));
        auto* person = dynamic_cast<FTPerson*>(object);
        // A person who is not part of the present tree causes no rebuild.
        if (person && m_layout.personSet().contains(person)) {
            markForRebuild();
            m_host.redraw();
        }
    } catch (...) {
        // The exception ends here with a report, so it does not travel on to the code that posted
        // the notice.
        ExceptionReport::reportCurrentException("HdView", __LINE__, QStringLiteral("personNameOrDateChanged"));
    }
}
