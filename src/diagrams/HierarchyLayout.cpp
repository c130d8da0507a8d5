/*
 * Turns a root person into a tree of boxes with rows, sizes and extents, and afterwards searches
 * that tree and traces paths in it. Changing the root or the direction only marks the tree stale;
 * createHierarchy() does the work, first growing the nodes depth first, then choosing column width
 * and point size from the rows and levels found, then placing the boxes and measuring the extents.
 * The selection, the root path and the finds hold plain pointers into the current tree, so a
 * rebuild invalidates them. Walks use explicit stacks instead of recursion, so the depth of a
 * family does not burden the call stack.
 */
#include "diagrams/HierarchyLayout.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"
#include "model/Hierarchy.h"
#include "model/NaturalLinks.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QRunnable>
#include <QSemaphore>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <atomic>

HierarchyLayout::HierarchyLayout(const TextMeasurer& measurer)
    : m_measurer(measurer)
{
}

HierarchyLayout::~HierarchyLayout() = default;

void HierarchyLayout::setRootPerson(FTPerson* person)
{
    m_rootPerson = person;
    m_refreshArray = true;
}

void HierarchyLayout::setBAncestors(bool ancestors)
{
    m_bAncestors = ancestors;
    m_refreshArray = true;
}

// Looks a word up once and keeps it until createHierarchy() clears the cache, so a rebuild fetches
// the words afresh. The answer refers into m_words and must not be kept across a build.
const QString& HierarchyLayout::word(const char* key) const
{
    auto it = m_words.constFind(key);
    if (it == m_words.constEnd())
        it = m_words.insert(key, LocalizedString(QString::fromLatin1(key)));
    return *it;
}

// ---- Walks ----

QList<Hierarchy*> HierarchyLayout::shownChildren(Hierarchy* node) const
{
    // A repeated or folded node answers no next generation.
    return node->level() < m_maxLevel ? node->nextGenArray() : QList<Hierarchy*> {};
}

// Depth-first walk: `pre` runs on a node before its children, `post` once its whole branch is
// done, and either may be empty. A node's children are fetched after its `pre` call, so what `pre`
// changes on the node can still affect which children are visited.
void HierarchyLayout::walk(Hierarchy* from, const std::function<void(Hierarchy*)>& pre,
    const std::function<void(Hierarchy*)>& post) const
{
    if (!from)
        return;
    struct Frame {
        Hierarchy* node;
        QList<Hierarchy*> children;
        qsizetype next;
    };
    std::vector<Frame> stack;
    if (pre)
        pre(from);
    stack.push_back({ from, shownChildren(from), 0 });
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            // The index advances before the push below, because push_back may move the frames and
            // leave `top` dangling.
            Hierarchy* child = top.children[top.next++];
            if (pre)
                pre(child);
            stack.push_back({ child, shownChildren(child), 0 });
        } else {
            Hierarchy* done = top.node;
            stack.pop_back();
            if (post)
                post(done);
        }
    }
}

// ---- Building ----

void HierarchyLayout::createHierarchy(double visibleWidth, const QSizeF& paperSize)
{
    createHierarchy(HdOptions::fromUserDefaults(), visibleWidth, paperSize);
}

void HierarchyLayout::createHierarchy(const HdOptions& options, double visibleWidth, const QSizeF& paperSize)
{
    m_options = options;
    m_births = m_options.livingBirths();
    // Levels count from 0 at the root, so 0 generations shows the root alone and the highest level
    // allowed is kMaxLevels - 1.
    m_options.generations = std::clamp(m_options.generations, 0, HdOptions::kMaxLevels - 1);
    m_maxLevel = m_options.generations;
    m_colWidthFactor = m_options.colWidthFactor > 0 ? m_options.colWidthFactor : 1.0;
    m_bCascaded = m_options.cascaded;
    m_bScrunch = m_options.scrunched;
    m_bHorizontal = m_options.horizontal;
    m_topMargin = 60.0;
    m_tags = HdTags();
    m_words.clear();
    m_thumbnails.clear();
    m_pictures.clear();
    m_numPeopleInDiagram = 0;

    makeConsanguinitySet();
    // The lists and the selection that point at nodes are emptied before the old tree is released
    // further down, so they never refer to deleted boxes.
    m_rowHeights.clear();
    m_timeline.clear();
    m_personSet.clear();
    m_firstNodes.clear();
    m_pathToRoot.clear();
    m_selectedHierarchy = nullptr;
    m_xExtent = m_yExtent = 0;
    m_mag = 1.0;
    m_rootHierarchy.reset();
    // Without a root person the result is an empty tree with zero extents, and it still counts as
    // up to date.
    if (!m_rootPerson) {
        m_refreshArray = false;
        return;
    }

    // Ancestors: natural parents only. Descendants: natural and, unless switched off, adopted children; step
    // children when asked for; foster children never.
    int mask = FTPcRel::kNatural | FTPcRel::kAdopted;
    if (!m_options.includeAdoptedChildren)
        mask = FTPcRel::kNatural;
    if (m_options.includeStepChildren)
        mask |= FTPcRel::kStep;
    // Comes last so that it overrides both options above: an ancestors tree ignores the adopted
    // and step settings.
    if (m_bAncestors)
        mask = FTPcRel::kNatural;
    m_rootHierarchy = std::make_unique<Hierarchy>(m_rootPerson, nullptr, m_bAncestors, mask);

    m_previousInColArray.clear();
    m_maxLevelFound = 0;
    m_maxRow = 0;
    recurseCreateHierarchy(m_rootHierarchy.get());
    // One entry per level including level 0, so a tree reaching level 3 gets four. The size is
    // known only after the nodes exist.
    m_rowHeights.assign(size_t(m_maxLevelFound) + 1, QRectF());
    m_timeline.assign(size_t(m_maxLevelFound) + 1, 0);

    // Needs the finished tree, since the width is divided by the levels or rows actually found,
    // and must precede the placing passes, which depend on the column width.
    setColumnWidthAndPointSize(visibleWidth);
    if (m_bHorizontal) {
        recurseHierarchy_H();
        if (!m_bCascaded)
            centrePersonRect_H(m_rootHierarchy.get());
        recurseTimeline();
    } else {
        recurseHierarchy_V1();
        adjustRowHeightsForPageBreaks_V(paperSize.height());
        recurseHierarchy_V2();
        if (!m_bCascaded)
            centrePersonRect_V(m_rootHierarchy.get());
        keepRightOfMargin_V();
    }

    // recurseSetExtents() only ever raises these values, so they start from zero and are taken
    // from the boxes as finally placed.
    m_yExtent = m_maxRow = m_xExtent = 0;
    recurseSetExtents();

    m_mag = 1.0;
    if (!m_bHorizontal && m_options.sizeToWidth && m_xExtent > 0) {
        // Stretches a narrow tree but never shrinks a wide one. With 900 visible and an extent of
        // 600 the factor is 1.5 and the extent becomes 900; with 500 visible the factor would be
        // 0.83, so it goes back to 1 and the boxes stay as they are.
        m_mag = visibleWidth / m_xExtent;
        if (m_mag > 1.0) {
            recurseReset();
            m_xExtent *= m_mag;
        } else {
            m_mag = 1.0;
        }
    }
    m_refreshArray = false;
}

// Collects the ancestors of the project view's ancestral root, who need not be this diagram's
// root. When the option is off or no such person exists, the set stays null.
void HierarchyLayout::makeConsanguinitySet()
{
    m_consanguinitySet.reset();
    m_consanguinityOpenSet = nullptr;
    m_consanguinityOpenOwn.clear();
    m_consanguinityRoot = nullptr;
    if (!m_options.showConsanguinity || !m_rootPerson || !m_rootPerson->moc())
        return;
    FTProjectView* view = m_rootPerson->moc()->projectView();
    FTPerson* root = view ? view->rootPersonInAncestralView() : nullptr;
    if (!root)
        return;
    m_consanguinityRoot = root;
    m_consanguinitySet = std::make_unique<QSet<FTPerson*>>();
    FTPerson::recurseAncestorsSet(*m_consanguinitySet, { root });
    // Keeps a pointer to a set returned by reference, not a copy. Both sets passed in are members,
    // so they last until the next build, which resets the pointer along with them.
    m_consanguinityOpenSet
        = &NaturalLinks::ancestorsAcrossUnknownKinds(root, *m_consanguinitySet, m_consanguinityOpenOwn);
}

// Registers one node during the build and answers the children to go on with; an empty list ends
// the branch. It must be called in depth-first order, because repeats and same-level neighbours
// are judged by what was visited before.
QList<Hierarchy*> HierarchyLayout::visitWhileBuilding(Hierarchy* h, double row)
{
    const int level = h->level();
    // A level is first reached from the one above it, so it is at most one past the end and
    // push_back lands exactly at index `level`.
    if (size_t(level) < m_previousInColArray.size())
        m_previousInColArray[size_t(level)] = h;
    else
        m_previousInColArray.push_back(h);
    m_maxRow = std::max(m_maxRow, row);
    m_maxLevelFound = std::max(m_maxLevelFound, level);
    h->setRow(float(row));

    FTPerson* person = h->person();
    // The node itself knows a person repeated on its own path (a loop of links); the set knows the rest.
    h->setRepeatFlag(h->repeatFlag() || m_personSet.contains(person));
    h->setLines(linesForHierarchy(h));
    if (h->repeatFlag()) {
        // The walk is depth first, so the first node met is the one a search from the root would find.
        if (Hierarchy* first = m_firstNodes.value(person))
            first->setRepeatedElsewhere(true);
        return {};
    }
    // A folded person is not added to m_personSet, so another box of the same person is treated as
    // folded too, not as a repeat.
    if (isContracted(person)) {
        h->setContracted(true);
        return {};
    }
    h->setContracted(false);
    m_personSet.insert(person);
    m_firstNodes.insert(person, h);
    // Tested after the person is recorded, so somebody first met in the last generation still
    // makes later boxes of the same person repeats.
    if (level >= m_maxLevel)
        return {};
    return h->nextGenArray();
}

// For a root with children A, B and C, where A has children A1 and A2, the rows are: root, A and
// A1 on 0, A2 on 1, B on 2 and C on 3.
void HierarchyLayout::recurseCreateHierarchy(Hierarchy* root)
{
    // Each node takes the row it is reached with: a node's row is its first child's, and every further child
    // starts a new row. The same-level links chain each generation in depth-first order, across owners.
    double row = 0.0;
    struct Frame {
        QList<Hierarchy*> children;
        qsizetype next;
    };
    std::vector<Frame> stack;
    stack.push_back({ visitWhileBuilding(root, row), 0 });
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.children.size()) {
            stack.pop_back();
            continue;
        }
        const qsizetype i = top.next++;
        Hierarchy* child = top.children[i];
        const size_t level = size_t(child->level());
        // The link must be made before visitWhileBuilding() puts the child in this slot;
        // afterwards the child would be linked to itself.
        if (level < m_previousInColArray.size()) {
            Hierarchy* before = m_previousInColArray[level];
            child->setPreviousAtLevel(before);
            before->setNextAtLevel(child);
        }
        if (i > 0)
            row += 1.0;
        QList<Hierarchy*> below = visitWhileBuilding(child, row);
        stack.push_back({ std::move(below), 0 });
    }
}

// Either the point size sets the column width or, when sizing to width without page breaks, the
// visible width does. At 11 points and factor 1 a column is 11 * 20 = 220 wide.
void HierarchyLayout::setColumnWidthAndPointSize(double visibleWidth)
{
    m_pointSize = m_options.pointSize > 0 ? m_options.pointSize : 11.0;
    if (m_options.sizeToWidth && !m_showPageBreaks) {
        const double w = std::max(0.0, visibleWidth);
        if (m_bHorizontal) {
            // Here the text follows the width: 880 over levels 0 to 3 gives four columns of 220,
            // and 220 / 20 gives 11 points. The size never drops below 1.
            const int columns = m_maxLevel >= m_maxLevelFound ? m_maxLevelFound + 1 : m_maxLevelFound;
            m_columnWidth = w / std::max(1, columns);
            m_pointSize = std::max(m_columnWidth / (m_colWidthFactor * 20.0), 1.0);
        } else {
            // Rows count from 0, so this allows for one box more than the widest row number needs,
            // each with a gap of a tenth. With m_maxRow 4 and a width of 660, that is 660 / 6.6 =
            // 100 per box and 10 per gap. The point size is left as chosen.
            m_columnWidth = w / ((m_maxRow + 2.0) * 1.1);
        }
    } else {
        m_columnWidth = m_pointSize * m_colWidthFactor * 20.0;
    }
    if (m_bHorizontal) {
        m_horizontalSpacing = m_verticalSpacing = 0;
    } else {
        m_horizontalSpacing = m_columnWidth * 0.1;
        m_verticalSpacing = m_pointSize * 2;
    }
}

// Gives each node a box at the origin with the common width and its own measured height; the
// placing passes move it later. The texts are gathered on the calling thread first, so the helpers
// work on `texts` and not on the nodes.
void HierarchyLayout::setBoxHeights(const std::vector<Hierarchy*>& nodes)
{
    const double width = m_bHorizontal ? m_columnWidth - m_pointSize : m_columnWidth - 1.0;
    // Padding below the text: at 11 points 5.5, or 16.5 in a horizontal diagram that is not
    // scrunched.
    const double extra = m_pointSize * 0.5 + (m_bHorizontal && !m_bScrunch ? m_pointSize : 0.0);
    std::vector<BoxText> texts;
    texts.reserve(nodes.size());
    for (Hierarchy* h : nodes)
        texts.push_back(boxTextFor(h, true));
    std::vector<double> heights(nodes.size(), 0.0);

    // Laying out text is most of a build's time, and each box is measured on its own: the documents are made
    // and measured on the shared pool's threads as well as this one, each taking the next box until none is
    // left. A helper the pool has not started by then is taken back.
    std::atomic<size_t> next { 0 };
    auto measure = [&] { measureBoxes(texts, [&next] { return next++; }, heights, width, extra); };
    class Helper : public QRunnable {
    public:
        Helper(const std::function<void()>& work, QSemaphore& done)
            : m_work(work)
            , m_done(done)
        {
            // The helpers belong to the unique_ptrs below; left to its default, the pool would
            // delete them as well.
            setAutoDelete(false);
        }
        void run() override
        {
            m_work();
            m_done.release();
        }

    private:
        const std::function<void()>& m_work;
        QSemaphore& m_done;
    };
    constexpr size_t kBoxesPerThread = 64;
    QThreadPool* pool = QThreadPool::globalInstance();
    // One helper for each full 64 boxes, up to the pool's limit: 200 boxes ask for 3, and fewer
    // than 64 are measured on this thread alone.
    const size_t wanted = std::min<size_t>(size_t(std::max(1, pool->maxThreadCount())), texts.size() / kBoxesPerThread);
    // Helper keeps a reference to a std::function, so it needs this named object; passing the
    // lambda directly would leave it referring to a dead temporary.
    const std::function<void()> work = measure;
    QSemaphore done;
    std::vector<std::unique_ptr<Helper>> helpers;
    for (size_t t = 0; t < wanted; ++t) {
        helpers.push_back(std::make_unique<Helper>(work, done));
        pool->start(helpers.back().get());
    }
    measure();
    int started = 0;
    // A helper that cannot be taken back has started or already finished, and will release the
    // semaphore once. Only those are waited for, and the wait must end before the heights are read
    // and the locals they refer to go away.
    for (const auto& helper : helpers)
        if (!pool->tryTake(helper.get()))
            ++started;
    done.acquire(started);

    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->setRclBox(QRectF(0, 0, width, heights[i]));
}

// ---- Timeline, extents, size to width ----

void HierarchyLayout::recurseTimeline()
{
    // The average birth year of each generation, over the years known. One pass over the tree: a generation
    // without any year is not walked again for each of its nodes.
    std::vector<qint64> sums(m_timeline.size(), 0);
    std::vector<qint64> counts(m_timeline.size(), 0);
    walk(m_rootHierarchy.get(), [&](Hierarchy* h) {
        const size_t level = size_t(h->level());
        if (level >= sums.size())
            return;
        // A living person's withheld year stays out: a column of only her would print it above her.
        const int year = m_births.shownBirthYear(h->person());
        // Year 0 stands for unknown and is left out of both sum and count. The average drops its
        // fraction: 1850 and 1853 give 1851.
        if (year != 0) {
            sums[level] += year;
            ++counts[level];
        }
    });
    for (size_t level = 0; level < m_timeline.size(); ++level)
        m_timeline[level] = counts[level] > 0 ? int(sums[level] / counts[level]) : 0;
}

void HierarchyLayout::recurseSetExtents()
{
    walk(m_rootHierarchy.get(), [this](Hierarchy* h) {
        const QRectF box = h->rclBox();
        m_xExtent = std::max(m_xExtent, m_bHorizontal ? box.right() : box.right() + m_horizontalSpacing);
        m_yExtent = std::max(m_yExtent, box.bottom() + 30.0);
        m_maxRow = std::max(m_maxRow, double(h->row()));
    });
}

bool HierarchyLayout::isContracted(const FTPerson* person) const
{
    // Folding is remembered by the person's URI and not by node, so it survives a rebuild that
    // replaces the nodes.
    return !m_contractedPeople.isEmpty() && m_contractedPeople.contains(person->objectURI());
}

// Widens the extent and centres a top-down tree in the added space, by whole points: from 701 to
// 1000 the boxes move 149. A horizontal tree keeps its place at the left. Repeating the call with
// the same width changes nothing.
void HierarchyLayout::keepWidthAtLeast(double width)
{
    if (width <= m_xExtent)
        return;
    if (!m_bHorizontal && m_rootHierarchy) {
        const double shift = std::trunc((width - m_xExtent) / 2);
        walk(m_rootHierarchy.get(), [shift](Hierarchy* h) { h->setRclBox(h->rclBox().translated(shift, 0)); });
    }
    m_xExtent = width;
}

// Scales positions and widths but not heights, which come from the measured text. It multiplies
// the current boxes, so a second call would stretch them again.
void HierarchyLayout::recurseReset()
{
    walk(m_rootHierarchy.get(), [this](Hierarchy* h) {
        const QRectF box = h->rclBox();
        h->setRclBox(QRectF(box.x() * m_mag, box.y(), box.width() * m_mag, box.height()));
    });
}

// ---- After a build ----

QSizeF HierarchyLayout::resetFrameSize(FTPerson* person, const QSizeF& visibleSize)
{
    Hierarchy* select = person ? findFirstPerson(person, m_rootHierarchy.get()) : nullptr;
    // A person who has no box in the new tree gives way to the root; with no tree at all the
    // selection is null.
    m_selectedHierarchy = select ? select : m_rootHierarchy.get();
    return QSizeF(std::max(visibleSize.width(), m_xExtent), std::max(visibleSize.height(), m_yExtent));
}

// Starts with the node itself and ends with the root; a null node gives an empty path.
QList<Hierarchy*> HierarchyLayout::pathFromNodeToRoot(Hierarchy* node)
{
    QList<Hierarchy*> path;
    for (Hierarchy* h = node; h; h = h->owner())
        path << h;
    return path;
}

void HierarchyLayout::createRootPath()
{
    m_pathToRoot.clear();
    if (!m_options.showRootPath || !m_selectedHierarchy)
        return;
    QSet<Hierarchy*> seen;
    auto addWithOwners = [&](Hierarchy* node) {
        // Stops at the first node already listed, since its owners were added with it. A second
        // path therefore contributes only the part up to where it joins the first.
        for (Hierarchy* h = node; h && !seen.contains(h); h = h->owner()) {
            seen.insert(h);
            m_pathToRoot << h;
        }
    };
    addWithOwners(m_selectedHierarchy);
    // The flags set during the build tell whether the person has another box, which saves
    // searching the tree for people who appear once.
    if (m_selectedHierarchy->repeatFlag() || m_selectedHierarchy->repeatedElsewhere()) {
        QList<Hierarchy*> others;
        recurseFindPerson(m_selectedHierarchy->person(), m_rootHierarchy.get(), others);
        for (Hierarchy* other : others)
            if (other != m_selectedHierarchy)
                addWithOwners(other);
    }
}

// ---- Finds ----

Hierarchy* HierarchyLayout::findFirstPerson(const FTPerson* person, Hierarchy* from) const
{
    if (!from)
        return nullptr;
    std::vector<Hierarchy*> pending { from };
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        if (h->person() == person)
            return h;
        const QList<Hierarchy*> children = shownChildren(h);
        // Pushed last to first so that the first child is popped next; this keeps the depth-first
        // order in which the build met the nodes.
        for (qsizetype i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
    return nullptr;
}

QList<FTPerson*> HierarchyLayout::loadPeopleArray() const
{
    // A person met again ends that branch: below a repeated person stand people already listed.
    QSet<FTPerson*> seen;
    QList<FTPerson*> people;
    std::vector<Hierarchy*> pending;
    if (m_rootHierarchy)
        pending.push_back(m_rootHierarchy.get());
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        FTPerson* person = h->person();
        if (!person || seen.contains(person))
            continue;
        seen.insert(person);
        people << person;
        const QList<Hierarchy*> children = shownChildren(h);
        for (qsizetype i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
    const auto birthYear = [](const FTPerson* p) { return p->birth() ? p->birth()->year() : 0; };
    // Orders by numeric id, then family name, given names and birth year. An unknown birth counts
    // as year 0 and sorts before later years; full ties keep their order in the tree.
    std::stable_sort(people.begin(), people.end(), [&](const FTPerson* a, const FTPerson* b) {
        if (a->numericId() != b->numericId())
            return a->numericId() < b->numericId();
        if (const QString fa = a->familyName(), fb = b->familyName(); fa != fb)
            return TextMatch::nameBefore(fa, fb);
        if (const QString ga = a->givenNames(), gb = b->givenNames(); ga != gb)
            return TextMatch::nameBefore(ga, gb);
        return birthYear(a) < birthYear(b);
    });
    return people;
}

void HierarchyLayout::recurseFindPerson(const FTPerson* person, Hierarchy* from, QList<Hierarchy*>& found) const
{
    if (!from)
        return;
    std::vector<Hierarchy*> pending { from };
    while (!pending.empty()) {
        Hierarchy* h = pending.back();
        pending.pop_back();
        if (h->person() == person) {
            found << h;
            // Does not look below a match, so a box of the same person inside that branch is not
            // reported.
            continue;
        }
        const QList<Hierarchy*> children = shownChildren(h);
        for (qsizetype i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
}

// Finds the first box below `h` that shares a's level and has a greater row. The build hands out
// rows in rising depth-first order, so the first hit is also the nearest one. Null when `a` is the
// last of its level there.
Hierarchy* HierarchyLayout::nextInSameColumn(const Hierarchy* a, Hierarchy* h) const
{
    if (!a || !h)
        return nullptr;
    std::vector<Hierarchy*> pending { h };
    while (!pending.empty()) {
        Hierarchy* n = pending.back();
        pending.pop_back();
        if (n->level() == a->level() && n->row() > a->row())
            return n;
        if (n->level() >= a->level())
            continue; // nothing below holds a's level
        const QList<Hierarchy*> children = shownChildren(n);
        for (qsizetype i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
    return nullptr;
}
