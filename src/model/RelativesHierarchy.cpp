/*
 * Grows a tree of relatives outward from one person, one generation at a time. nextGenArray()
 * makes the nodes below a node from the person's parent links, couples and child links, while a
 * set of people shared by the whole walk keeps anybody from being taken twice. A node owns the
 * nodes below it and points back to its owner without owning it. The kind of link is not stored:
 * the arrow and colour are worked out again from the label's localised text.
 */
#include "model/RelativesHierarchy.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"

RelativesHierarchy::RelativesHierarchy(FTPerson* person, RelativesHierarchy* owner, const QString& relToOwner)
    : m_person(person)
    , m_owner(owner)
    , m_relToOwner(relToOwner)
    , m_level(owner ? owner->level() + 1 : 0)
{
}

// Frees the tree below without recursion: a kinship tree can be as deep as the database is large.
RelativesHierarchy::~RelativesHierarchy()
{
    std::vector<std::unique_ptr<RelativesHierarchy>> pending = std::move(m_nextGen);
    while (!pending.empty()) {
        std::unique_ptr<RelativesHierarchy> node = std::move(pending.back());
        pending.pop_back();
        // The nodes below move to the pending list before their own node is freed at the end of
        // this turn, so its destructor finds nothing left and goes no deeper.
        for (auto& below : node->m_nextGen)
            pending.push_back(std::move(below));
        node->m_nextGen.clear();
    }
}

// Only people taken here are added to the set, so the caller must put the first person in it;
// otherwise that person would come up again as a child of their own parent.
QList<RelativesHierarchy*> RelativesHierarchy::nextGenArray(QSet<FTPerson*>& peopleSet)
{
    if (!m_built && m_person) {
        // The nodes are made once: a later call answers the same ones, whatever set it is given.
        m_built = true;
        // The label is made only for a person taken: most relatives of a wide walk were reached before.
        auto take = [&](FTPerson* p, const auto& label) {
            if (!p || peopleSet.contains(p))
                return;
            // Parents are tried first, then partners, then children, so somebody linked in two
            // ways keeps the first label.
            peopleSet.insert(p);
            m_nextGen.push_back(std::make_unique<RelativesHierarchy>(p, this, label()));
        };
        for (const FTPcRel* link : m_person->parentRels()) {
            const int type = link->intPcRelType();
            // A step-parent is not taken through this link, but can still be reached a level
            // further on as a parent's partner.
            if (type == FTPcRel::kStep)
                continue;
            FTPerson* parent = link->parent();
            take(parent, [&] {
                return LinkKinds::parentWord(type, parent);
            });
        }
        for (const FTSpouseRel* couple : m_person->spouseRelsArray()) {
            FTPerson* partner = couple->partnerOf(m_person);
            if (!partner)
                continue;
            // A married partner of unknown gender is neither husband nor wife.
            take(partner, [&] {
                return m_person->isMarriedTo(partner)
                    ? RelationshipWords::byGenderKey(partner, "Husband", "Wife", "Spouse/Partner")
                    : LocalizedString("Spouse/Partner");
            });
        }
        for (const FTPcRel* link : m_person->childRels()) {
            const int type = link->intPcRelType();
            if (type == FTPcRel::kStep)
                continue;
            FTPerson* child = link->child();
            take(child, [&] {
                return LinkKinds::childWord(type, child);
            });
        }
    }
    return builtNextGen();
}

// The pointers stay owned by this node and must not be used after it is gone.
QList<RelativesHierarchy*> RelativesHierarchy::builtNextGen() const
{
    QList<RelativesHierarchy*> out;
    out.reserve(qsizetype(m_nextGen.size()));
    for (const auto& node : m_nextGen)
        out << node.get();
    return out;
}

bool RelativesHierarchy::isPartnerLink() const
{
    return m_relToOwner.contains(LocalizedString("Husband")) || m_relToOwner.contains(LocalizedString("Wife"))
        || m_relToOwner.contains(LocalizedString("Spouse/Partner"));
}

QString RelativesHierarchy::relationship() const
{
    if (!m_owner)
        return LocalizedString("FocalPerson");
    QChar arrow;
    // The label only has to contain the word, so a longer one such as "Foster Son" still gets the
    // arrow of "Son": right for partners, up for parents, down for children.
    if (isPartnerLink())
        arrow = QChar(0x2192);
    else if (m_relToOwner.contains(LocalizedString("Father")) || m_relToOwner.contains(LocalizedString("Mother"))
        || m_relToOwner.contains(LocalizedString("Parent")))
        arrow = QChar(0x2191);
    else if (m_relToOwner.contains(LocalizedString("Son")) || m_relToOwner.contains(LocalizedString("Daughter"))
        || m_relToOwner.contains(LocalizedString("Child")))
        arrow = QChar(0x2193);
    else
        return QString(QLatin1String(""));
    return QStringLiteral("%1 %2").arg(arrow, m_relToOwner);
}

QColor RelativesHierarchy::displayColour() const
{
    // The same test picks the right arrow, so below the first person the red nodes are just those
    // that show it.
    return isPartnerLink() ? QColor(255, 0, 0) : QColor(0, 0, 0);
}
