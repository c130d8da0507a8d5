/*
 * Fills a family diagram's list of boxes around one focal person and loads the pictures those
 * boxes show. refreshPersonArray() empties the list and refills it in a fixed order: focal box,
 * spouses, children, ancestors, associated people, then the labels of the chosen name option. The
 * builders look the focal box up again through focalBox(), so it has to exist before they run. The
 * list owns the boxes, while the owner links between boxes are plain pointers into it. Pictures
 * are loaded in a separate step, which needs the finished list.
 */
#include "diagrams/CdLayout.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ParentPlaces.h"

#include "model/FTAssociation.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/FTSpouseRel.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QSet>

#include <algorithm>

// What isInProjectView() needs to know about the current project view, read once per refresh. The
// set of ancestors' URIs is filled only for an ancestral view; for another view each person's own
// list of views is asked.
struct CdLayout::ProjectViewMembers {
    FTProjectView* view = nullptr;
    bool ancestral = false;
    QSet<QString> ancestors;
};

namespace {
QString maleShort()
{
    return LocalizedString(QStringLiteral("MaleShort"));
}
QString femaleShort()
{
    return LocalizedString(QStringLiteral("FemaleShort"));
}
}

CdLayout::CdLayout(FTMoc* moc)
    : m_moc(moc)
{
}

CdLayout::~CdLayout() = default;

void CdLayout::setMoc(FTMoc* moc)
{
    // Setting the same model again keeps the boxes, the selection and the focal picture.
    if (moc == m_moc)
        return;
    // The boxes and links point at people of the old model, so they go before the new one is taken
    // over.
    m_boxes.clear();
    m_linksWithoutChild.clear();
    m_viewMembers.reset();
    m_selectedPerson = nullptr;
    m_focalPicture = QImage();
    m_focalPictureCount = 0;
    m_moc = moc;
}

void CdLayout::setOptions(const CdOptions& options)
{
    m_options = options;
    m_options.maxAncLevel = CdOptions::clampedAncestorLevel(options.maxAncLevel);
}

// The level is checked as well as the missing owner, because removeBoxesOf() can leave other boxes
// without an owner.
CdPerson* CdLayout::focalBox() const
{
    for (const auto& box : m_boxes)
        if (!box->owner() && box->ancLevel() == CdPerson::kFocal)
            return box.get();
    return nullptr;
}

bool CdLayout::isInProjectView(FTPerson* person) const
{
    // False as well before the first refresh and when the model has no project view.
    if (!person || !m_viewMembers || !m_viewMembers->view)
        return false;
    if (m_viewMembers->ancestral)
        return m_viewMembers->ancestors.contains(person->objectURI());
    return person->projectViews().contains(m_viewMembers->view);
}

// Gives 100 when highlighting is off or there is no link, which keeps the line above the default
// red line threshold of 50.
int CdLayout::certaintyOf(const FTPcRel* link) const
{
    return m_options.highlightBadPcRels && link ? link->certainty() : 100;
}

// The returned pointer stays valid while the list grows or shifts, since only the owning pointers
// move, not the boxes. It ends when the box is erased or the list cleared.
CdPerson* CdLayout::addBox(std::unique_ptr<CdPerson> box)
{
    m_boxes.push_back(std::move(box));
    return m_boxes.back().get();
}

// A box without a person gets no gender here; the callers set one on their ghost boxes.
CdPerson* CdLayout::makeBox(FTPerson* person, CdPerson* owner, bool spouse, FTEvent* marriage, long level)
{
    auto box = std::make_unique<CdPerson>(person, owner, spouse, marriage, level, this);
    if (person)
        box->setGender(person->gender());
    return addBox(std::move(box));
}

void CdLayout::refreshPersonArray()
{
    m_boxes.clear();
    m_linksWithoutChild.clear();
    m_stepParentsAdded = false;
    // Must be filled before the first box is made, because the CdPerson constructor calls
    // isInProjectView().
    m_viewMembers = std::make_unique<ProjectViewMembers>();
    if (!m_moc)
        return;
    if (FTProjectView* view = m_moc->projectView()) {
        m_viewMembers->view = view;
        m_viewMembers->ancestral = view->rootPersonInAncestralView() != nullptr;
        if (m_viewMembers->ancestral)
            m_viewMembers->ancestors = view->ancestorsSet();
    }
    // A selection made earlier survives the refresh; the model's own is taken only when there is
    // none.
    if (!m_selectedPerson)
        m_selectedPerson = m_moc->selectedPerson();
    addFocalPerson();
    CdPerson* focal = focalBox();
    // Without a focal person the list keeps its single empty box. The builders below read the
    // person unchecked, so they must not run then.
    if (!focal || !focal->person())
        return;
    addSpouses();
    addChildren();
    addAncestors(focal->person(), 0, focal);
    addAssociatedPeople(focal->person());
    // The labels are worked out with the boxes, not at every repaint.
    if (m_options.nameOption == kConsanguinityOption)
        addConsanguinityToCdPersons();
    else if (m_options.nameOption == kAhnentafelOption)
        addAhnentafelNumbersToCdPersons();
}

void CdLayout::addFocalPerson()
{
    makeBox(m_moc->focalPerson(), nullptr, false, nullptr, CdPerson::kFocal);
}

void CdLayout::addSpouses()
{
    CdPerson* focal = focalBox();
    FTPerson* person = focal->person();
    for (FTSpouseRel* couple : person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(person);
        if (!partner) // a couple of one: nobody to show
            continue;
        focal->incrementNumSpouses(1);
        CdPerson* box = makeBox(partner, focal, true, couple->marriage(), CdPerson::kSpouse);
        // Not shown as boxes; the count only tells whether the spouse has parents to hint at with
        // a stub.
        box->incrementNumParents(partner->naturalParents().size());
    }
    if (!m_options.showGhostOutlines)
        return;
    focal->incrementNumSpouses(1);
    CdPerson* ghost = makeBox(nullptr, focal, true, nullptr, CdPerson::kSpouse);
    // Any gender other than the male word, an empty one included, gives a male ghost.
    ghost->setGender(focal->gender() == maleShort() ? femaleShort() : maleShort());
}

void CdLayout::addChildren()
{
    CdPerson* focal = focalBox();
    for (FTPcRel* link : focal->person()->childRels()) {
        const int type = link->intPcRelType();
        // Tested before the child is looked at, so a hidden step link without a child is not
        // collected either.
        if (type == FTPcRel::kStep && !m_options.showStepRelsOfFocalPerson)
            continue;
        FTPerson* child = link->child();
        if (!child) {
            FTLog(QStringLiteral("pcRel with null child"));
            // Kept for the caller to fetch with takeLinksWithoutChild(); such a link gets no box
            // and is not counted.
            m_linksWithoutChild << link;
            continue;
        }
        focal->incrementNumChildren(1);
        CdPerson* box = makeBox(child, focal, false, nullptr, CdPerson::kChild);
        box->setPcRelType(type);
        box->setPcRelCertainty(certaintyOf(link));
        box->incrementNumChildren(child->children().size());
    }
    if (!m_options.showGhostOutlines)
        return;
    focal->incrementNumChildren(1);
    makeBox(nullptr, focal, false, nullptr, CdPerson::kChild)->setGender(femaleShort());
}

QList<FTPcRel*> CdLayout::takeLinksWithoutChild()
{
    // Hands the list over and leaves it empty, so a second call gives nothing until a refresh
    // finds such links again.
    return std::exchange(m_linksWithoutChild, {});
}

// Depth first, a parent's ancestors right after the parent, as a recursion would add them; the walk keeps its
// own stack so that no chain of links, however long or looped, deepens the call stack. Its depth is bounded by
// maxAncLevel.
void CdLayout::addAncestors(FTPerson* person, int level, CdPerson* owner)
{
    // One person whose parents are being added. `next` remembers where to go on in `links` once a
    // parent's whole branch is done.
    struct Frame {
        FTPerson* person;
        int level;
        CdPerson* owner;
        QList<FTPcRel*> links;
        qsizetype next = 0;
        QList<ParentPlaces::Sex> sexes {}; // of the natural parents met
        bool motherFound = false; // a natural parent who is no man: the step parents come before it
    };
    const QString male = maleShort();
    std::vector<Frame> stack;
    stack.push_back({person, level, owner, person->parentRels()});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const int newLevel = f.level + 1;
        if (f.next < f.links.size()) {
            FTPcRel* link = f.links[f.next++];
            FTPerson* parent = link->parent();
            if (!parent || link->intPcRelType() != FTPcRel::kNatural)
                continue;
            // Counted before the level check, so a box of the last generation knows of parents
            // that get no box. With maxAncLevel 3, a box of level 3 counts its parents at newLevel
            // 4, but the walk stops there.
            f.owner->incrementNumParents(1);
            f.sexes << NaturalParentLimit::sexOf(parent);
            if (parent->gender() != male)
                f.motherFound = true;
            // Step parents go in just before the first natural parent who is not male. With the
            // father listed first, the order is father, his ancestors, step parents, mother.
            if (newLevel == 1 && f.motherFound && !m_stepParentsAdded)
                addStepParentsOfFocalPerson();
            if (newLevel > m_options.maxAncLevel)
                continue;
            CdPerson* box = makeBox(parent, f.owner, false, nullptr, newLevel);
            box->setPcRelCertainty(certaintyOf(link));
            QList<FTPcRel*> parentLinks = parent->parentRels();
            stack.push_back({parent, newLevel, box, std::move(parentLinks)}); // `f` is not used after this
            continue;
        }
        // Moved out before the pop, which destroys the stack's entry; the owner and the sexes are
        // still needed below.
        const Frame done = std::move(stack.back());
        stack.pop_back();
        // Ghost parents stop at level 4 even when more generations are shown: with maxAncLevel 6,
        // levels 5 and 6 hold only real people.
        if (newLevel > m_options.maxAncLevel || newLevel > 4)
            continue;
        // A parent of unknown sex fills the place the others left free: no empty outline is drawn for it.
        const QList<ParentPlaces::Place> places = ParentPlaces::of(done.sexes);
        const bool fatherPlaceTaken = places.contains(ParentPlaces::Father);
        const bool motherPlaceTaken = places.contains(ParentPlaces::Mother);
        if (m_options.showGhostOutlines && !fatherPlaceTaken) {
            done.owner->incrementNumParents(1);
            makeBox(nullptr, done.owner, false, nullptr, newLevel)->setGender(male);
        }
        // No natural parent stood in for the mother, so the step parents were not added in the
        // loop. Here they still come before the ghost mother.
        if (newLevel == 1 && !done.motherFound && !m_stepParentsAdded)
            addStepParentsOfFocalPerson();
        if (motherPlaceTaken)
            continue;
        if (m_options.showGhostOutlines) {
            done.owner->incrementNumParents(1);
            makeBox(nullptr, done.owner, false, nullptr, newLevel)->setGender(femaleShort());
        }
    }
}

void CdLayout::addStepParentsOfFocalPerson()
{
    // Set before the option is checked, so that the walk asks only once per refresh, even when
    // step parents are hidden.
    m_stepParentsAdded = true;
    if (!m_options.showStepRelsOfFocalPerson)
        return;
    CdPerson* focal = focalBox();
    const QString male = maleShort();
    // Where the ghost goes: behind the last male step parent, or ahead of all step parents when
    // none is male. With 8 boxes in the list, a stepfather takes index 8 and a stepmother 9;
    // insertAt becomes 9, so the ghost lands between them.
    size_t insertAt = m_boxes.size();
    for (FTPcRel* link : focal->person()->parentRels()) {
        const int type = link->intPcRelType();
        FTPerson* parent = link->parent();
        // Each link that is not natural is taken, not just those of type kStep. These parents do
        // not add to the focal box's parent count.
        if (type == FTPcRel::kNatural || !parent)
            continue;
        CdPerson* box = makeBox(parent, focal, false, nullptr, 1);
        box->setPcRelType(type);
        box->setPcRelCertainty(certaintyOf(link));
        if (box->gender() == male)
            insertAt = m_boxes.size();
    }
    if (!m_options.showGhostOutlines)
        return;
    // Built without makeBox(), which could only append it.
    auto ghost = std::make_unique<CdPerson>(nullptr, focal, false, nullptr, 1, this);
    ghost->setPcRelType(FTPcRel::kStep);
    ghost->setGender(femaleShort());
    m_boxes.insert(m_boxes.begin() + qsizetype(insertAt), std::move(ghost));
}

// Collects the people at the other end of associations in both directions. Someone associated
// twice is collected twice and gets two boxes.
void CdLayout::addAssociatedPeople(FTPerson* person)
{
    QList<FTPerson*> people;
    for (const FTAssociation* a : person->associationsTo())
        if (FTPerson* p = a->toPerson())
            people << p;
    for (const FTAssociation* a : person->associationsFrom())
        if (FTPerson* p = a->fromPerson())
            people << p;
    TextMatch::sortByName(people, [](const FTPerson* p) { return p->name(); });
    CdPerson* focal = focalBox();
    for (FTPerson* p : std::as_const(people)) {
        CdPerson* box = makeBox(p, focal, false, nullptr, CdPerson::kAssociated);
        box->setPcRelType(0);
        box->setPcRelCertainty(100);
    }
}

// A person can have several boxes, for instance as an ancestor reached by two lines, so the search
// repeats until none is left. Returns how many went, 0 for a null person.
int CdLayout::removeBoxesOf(FTPerson* person)
{
    int removed = 0;
    while (CdPerson* box = findPerson(person)) {
        FTLog(QStringLiteral("cdPersonsArray removeObject for person: %1").arg(person->name()));
        // Boxes that hung from this one must let go of it before it is destroyed, or their owner
        // would point at freed memory.
        for (const auto& other : m_boxes)
            if (other->owner() == box)
                other->setOwner(nullptr);
        m_boxes.erase(std::find_if(m_boxes.begin(), m_boxes.end(), [box](const auto& b) { return b.get() == box; }));
        ++removed;
    }
    return removed;
}

// Gives the first box in list order when the person has several.
CdPerson* CdLayout::findPerson(const FTPerson* person) const
{
    if (!person)
        return nullptr;
    for (const auto& box : m_boxes)
        if (box->person() == person)
            return box.get();
    return nullptr;
}

bool CdLayout::containsBox(const CdPerson* box) const
{
    // Only compares addresses and never reads through `box`, so a pointer kept from before a
    // refresh can be asked about.
    return box && std::any_of(m_boxes.begin(), m_boxes.end(), [box](const auto& b) { return b.get() == box; });
}

void CdLayout::loadPictures()
{
    CdPerson* focal = focalBox();
    for (const auto& box : m_boxes) {
        FTPerson* p = box->person();
        QImage image;
        if (p && box.get() != focal && m_options.showMugShots)
            if (FTPicture* picture = p->defaultPicture())
                image = picture->thumbnailImage();
        // Set even when empty, so that a picture from an earlier load does not stay on the box.
        box->setMugShotImage(image);
    }
    loadFocalPicture();
}

void CdLayout::loadFocalPicture()
{
    m_focalPicture = QImage();
    m_focalPictureCount = 0;
    const CdPerson* focal = focalBox();
    FTPerson* person = focal ? focal->person() : nullptr;
    if (!person)
        return;
    const QList<FTPicture*> pictures = person->picturesArray();
    m_focalPictureCount = int(pictures.size());
    FTPicture* shown = person->defaultPicture();
    // Number 0 and numbers past the end fall back to the default picture. With 3 pictures, gPicNum
    // 2 shows pictures[2], while 3 shows the default.
    if (m_pictureState.bScrollDefaultPicture && m_pictureState.gPicNum > 0 && pictures.size() > m_pictureState.gPicNum)
        shown = pictures[m_pictureState.gPicNum];
    if (shown)
        m_focalPicture = shown->thumbnailImage();
}
