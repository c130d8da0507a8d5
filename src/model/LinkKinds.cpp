#include "model/LinkKinds.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/MadeUpPartner.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"

#include <algorithm>
#include <iterator>

namespace {
// Each kind once: its code, its word as files write it (the key of its localised word) and the key of the letter
// a diagram draws for it.
struct Kind {
    int code;
    const char* word;
    const char* initial;
};
constexpr Kind kKinds[] = {
    { FTPcRel::kNatural, "Natural", "NaturalInitial" },
    { FTPcRel::kStep, "Step", "StepInitial" },
    { FTPcRel::kAdopted, "Adopted", "AdoptedInitial" },
    { FTPcRel::kFoster, "Foster", "FosterInitial" },
    { FTPcRel::kUnknown, "Unknown", "UnkInitial" },
    { FTPcRel::kNotRelated, "Not Related", "NotRelatedInitial" },
};

const Kind& kindEntry(int pcRelType)
{
    const int kind = LinkKinds::kindOf(pcRelType);
    for (const Kind& k : kKinds)
        if (k.code == kind)
            return k;
    return kKinds[4];
}

QString L(const char* key)
{
    return LocalizedString(QLatin1String(key));
}

// A bit no link type uses, standing for a link of unknown kind among the kinds two siblings share a parent by.
constexpr int kUnknownKindBit = 1 << 20;
}

int LinkKinds::kindOf(int pcRelType)
{
    switch (pcRelType) {
    case FTPcRel::kNatural:
    case FTPcRel::kStep:
    case FTPcRel::kFoster:
    case FTPcRel::kAdopted:
    case FTPcRel::kNotRelated:
        return pcRelType;
    case 3: // older files' adoption
        return FTPcRel::kAdopted;
    default:
        return FTPcRel::kUnknown;
    }
}

bool LinkKinds::isKind(int pcRelType)
{
    return pcRelType == FTPcRel::kUnknown || pcRelType == 3 || kindOf(pcRelType) != FTPcRel::kUnknown;
}

// ---- The kind's own word ---------------------------------------------------------------------------------------

QString LinkKinds::fileWord(int pcRelType)
{
    return isKind(pcRelType) ? QString::fromLatin1(kindEntry(pcRelType).word) : QString();
}

QString LinkKinds::word(int pcRelType)
{
    return L(kindEntry(pcRelType).word);
}

int LinkKinds::kindOfWord(const QString& text, Qt::CaseSensitivity cs)
{
    // The files' words first: an import reads one for every link, and they need no look-up.
    for (const Kind& k : kKinds)
        if (text.compare(QLatin1String(k.word), cs) == 0)
            return k.code;
    for (const Kind& k : kKinds)
        if (text.compare(L(k.word), cs) == 0)
            return k.code;
    return -1;
}

int LinkKinds::kindAtStart(const QString& text)
{
    for (const Kind& k : kKinds)
        if (text.startsWith(QLatin1String(k.word)))
            return k.code;
    return FTPcRel::kUnknown;
}

QString LinkKinds::initial(int pcRelType)
{
    return L(kindEntry(pcRelType).initial);
}

QStringList LinkKinds::choices()
{
    QStringList out;
    for (const int kind : kChosen)
        out << word(kind);
    return out;
}

// ---- The relations a link makes ----------------------------------------------------------------------------------

QString LinkKinds::wordBefore(int pcRelType)
{
    switch (kindOf(pcRelType)) {
    case FTPcRel::kStep:
    case FTPcRel::kFoster:
    case FTPcRel::kAdopted:
        return word(pcRelType);
    default:
        return QString(QLatin1String(""));
    }
}

QString LinkKinds::wordAfter(int pcRelType)
{
    switch (kindOf(pcRelType)) {
    case FTPcRel::kUnknown:
        return L("KindUnknownLink");
    case FTPcRel::kNotRelated:
        return L("NotRelatedLink");
    default:
        return QString(QLatin1String(""));
    }
}

QString LinkKinds::withKind(int pcRelType, const QString& relation)
{
    if (const QString after = wordAfter(pcRelType); !after.isEmpty())
        return relation + QLatin1Char(' ') + after;
    const QString before = wordBefore(pcRelType);
    return before.isEmpty() ? relation : before + QLatin1Char(' ') + relation;
}

QString LinkKinds::mark(int pcRelType)
{
    if (const QString after = wordAfter(pcRelType); !after.isEmpty())
        return after;
    const QString before = wordBefore(pcRelType);
    return before.isEmpty() ? before : QStringLiteral("(%1)").arg(before.toLower());
}

QString LinkKinds::parentWord(int pcRelType, const FTPerson* parent)
{
    return withKind(pcRelType, RelationshipWords::byGenderKey(parent, "Father", "Mother", "Parent"));
}

QString LinkKinds::childWord(int pcRelType, const FTPerson* child)
{
    return withKind(pcRelType, RelationshipWords::byGenderKey(child, "Son", "Daughter", "Child"));
}

QString LinkKinds::parentsHeading(int pcRelType)
{
    // Parents by adoption adopted; they are not adopted themselves.
    return kindOf(pcRelType) == FTPcRel::kAdopted ? L("AdoptiveParents") : withKind(pcRelType, L("Parents"));
}

QString LinkKinds::childrenHeading(int pcRelType)
{
    return withKind(pcRelType, L("Children"));
}

// ---- Siblings ----------------------------------------------------------------------------------------------------

namespace {
enum class SiblingKind { Full, Half, ByAdoption, Unknown, Step, Foster, NotRelated };

// The natural parents of `p`, each once; with `knownOnly`, leaving out the made-up partners, who stand for a parent
// the file did not name.
QList<const FTPerson*> naturalParentsOf(const FTPerson* p, bool knownOnly)
{
    QList<const FTPerson*> parents;
    for (const FTPcRel* link : p->parentRels())
        if (link->pcRelType() == FTPcRel::kNatural && link->parent() && !parents.contains(link->parent())
            && (!knownOnly || MadeUpPartner::knownParent(link->parent())))
            parents << link->parent();
    return parents;
}

// Whether `person` has an unknown natural parent (a made-up partner) that is no natural parent of `other`: who
// may be the parent `other` has beside the one they share.
bool unknownParentBeside(const FTPerson* person, const FTPerson* other)
{
    const QList<const FTPerson*> others = naturalParentsOf(other, false);
    const QList<const FTPerson*> own = naturalParentsOf(person, false);
    return std::any_of(own.cbegin(), own.cend(), [&](const FTPerson* parent) {
        return !others.contains(parent) && !MadeUpPartner::knownParent(parent);
    });
}

// Of two people who share one known natural parent: whether the other is known not to be shared, a known natural
// parent of one being the other's parent of another kind, or not the other's natural parent beside the shared one.
// With the other parent of one of them not known (none, or a made-up partner), they may be full siblings.
bool knownNotToShareTheOther(const FTPerson* person, const FTPerson* sibling, const QList<const FTPerson*>& mine,
                             const QList<const FTPerson*>& theirs)
{
    const auto linked = [](const FTPerson* child, const FTPerson* parent) {
        const QList<FTPcRel*> links = child->parentRels();
        return std::any_of(links.cbegin(), links.cend(), [parent](const FTPcRel* l) { return l->parent() == parent; });
    };
    const auto halfBy
        = [&](const QList<const FTPerson*>& own, const QList<const FTPerson*>& others, const FTPerson* other) {
              return std::any_of(own.cbegin(), own.cend(), [&](const FTPerson* parent) {
                  return !others.contains(parent) && (others.size() >= 2 || linked(other, parent));
              });
          };
    return halfBy(mine, theirs, sibling) || halfBy(theirs, mine, person);
}

SiblingKind siblingKind(const FTPerson* person, const FTPerson* sibling)
{
    int natural = 0;
    int adoptive = 0;
    int kinds = 0;
    const QList<FTPcRel*> mine = person->parentRels();
    for (const FTPcRel* theirs : sibling->parentRels()) {
        for (const FTPcRel* own : mine) {
            if (!own->parent() || own->parent() != theirs->parent())
                continue;
            const int a = LinkKinds::kindOf(theirs->pcRelType());
            const int b = LinkKinds::kindOf(own->pcRelType());
            const bool aBlood = a == FTPcRel::kNatural || a == FTPcRel::kAdopted;
            const bool bBlood = b == FTPcRel::kNatural || b == FTPcRel::kAdopted;
            if (a == FTPcRel::kNatural && b == FTPcRel::kNatural)
                ++natural;
            else if (aBlood && bBlood) // an adoption beside an adoption or a birth: one family by adoption
                ++adoptive;
            for (const int kind : { a, b })
                kinds |= kind == FTPcRel::kUnknown ? kUnknownKindBit : kind;
        }
    }
    if (natural >= 2)
        return SiblingKind::Full;
    // One natural parent shared, and the other of one of them a made-up partner: that unknown parent may well be
    // the other's, as the import makes one up for every family record that names only one partner.
    if (natural == 1) {
        const bool unknownBeside = unknownParentBeside(person, sibling) || unknownParentBeside(sibling, person);
        return unknownBeside
                && !knownNotToShareTheOther(
                    person, sibling, naturalParentsOf(person, true), naturalParentsOf(sibling, true))
            ? SiblingKind::Full
            : SiblingKind::Half;
    }
    if (adoptive >= 2)
        return SiblingKind::ByAdoption;
    // No shared link may read as a kind it is not: with a link of unknown kind among them they may be siblings of
    // any kind, and a foster link makes no step sibling.
    if (kinds & kUnknownKindBit)
        return SiblingKind::Unknown;
    if (adoptive >= 1)
        return SiblingKind::ByAdoption;
    if (kinds & FTPcRel::kStep)
        return SiblingKind::Step;
    if (kinds & FTPcRel::kFoster)
        return SiblingKind::Foster;
    if (kinds & FTPcRel::kNotRelated)
        return SiblingKind::NotRelated;
    return SiblingKind::Step;
}

QString siblingWordOf(SiblingKind kind, const FTPerson* sibling)
{
    const QString relation = RelationshipWords::byGenderKey(sibling, "Brother", "Sister", "Sibling");
    switch (kind) {
    case SiblingKind::Full:
        return relation;
    case SiblingKind::Half:
        return QStringLiteral("%1 %2").arg(L("Half"), relation);
    case SiblingKind::ByAdoption:
        return QStringLiteral("%1 %2").arg(relation, L("ByAdoption"));
    case SiblingKind::Unknown:
        return LinkKinds::withKind(FTPcRel::kUnknown, relation);
    case SiblingKind::Foster:
        return LinkKinds::withKind(FTPcRel::kFoster, relation);
    case SiblingKind::NotRelated:
        return LinkKinds::withKind(FTPcRel::kNotRelated, relation);
    case SiblingKind::Step:
        break;
    }
    return LinkKinds::withKind(FTPcRel::kStep, relation);
}
}

QString LinkKinds::siblingWord(const FTPerson* person, const FTPerson* sibling)
{
    return siblingWordOf(siblingKind(person, sibling), sibling);
}

QString LinkKinds::siblingMark(const FTPerson* person, const FTPerson* sibling)
{
    const QList<const FTPerson*> mine = naturalParentsOf(person, true);
    const QList<const FTPerson*> theirs = naturalParentsOf(sibling, true);
    qsizetype shared = 0;
    for (const FTPerson* parent : theirs)
        shared += mine.contains(parent) ? 1 : 0;
    if (shared >= 2 || (shared == 1 && !knownNotToShareTheOther(person, sibling, mine, theirs)))
        return {};
    const SiblingKind kind = siblingKind(person, sibling);
    return kind == SiblingKind::Full ? QString() : siblingWordOf(kind, sibling);
}

// ---- Relatives by kind -------------------------------------------------------------------------------------------

namespace {
QList<LinkKinds::Group> byKind(const QList<FTPcRel*>& links, bool parents)
{
    constexpr int kinds = int(std::size(LinkKinds::kListed));
    QList<FTPerson*> people[kinds];
    for (const FTPcRel* link : links) {
        FTPerson* relative = parents ? link->parent() : link->child();
        if (!relative)
            continue;
        const int kind = LinkKinds::kindOf(link->pcRelType());
        for (int i = 0; i < kinds; ++i)
            if (LinkKinds::kListed[i] == kind) {
                if (!people[i].contains(relative))
                    people[i] << relative;
                break;
            }
    }
    QList<LinkKinds::Group> groups;
    for (int i = 0; i < kinds; ++i)
        if (!people[i].isEmpty())
            groups << LinkKinds::Group { LinkKinds::kListed[i], people[i] };
    return groups;
}
}

QList<LinkKinds::Group> LinkKinds::parentsByKind(const FTPerson* person)
{
    return person ? byKind(person->parentRels(), true) : QList<Group>();
}

QList<LinkKinds::Group> LinkKinds::childrenByKind(const FTPerson* person)
{
    return person ? byKind(person->childRels(), false) : QList<Group>();
}

// ---- A GEDCOM pedigree's words -------------------------------------------------------------------------------------

namespace {
// GEDCOM's words, never translated: the writer writes them and the reader reads them back from here.
constexpr Kind kPedigreeWords[] = {
    { FTPcRel::kNatural, "birth" },
    { FTPcRel::kAdopted, "adopted" },
    { FTPcRel::kFoster, "foster" },
};
}

QString LinkKinds::pedigreeWord(int pcRelType)
{
    const int kind = kindOf(pcRelType);
    for (const Kind& k : kPedigreeWords)
        if (k.code == kind)
            return QString::fromLatin1(k.word);
    return {};
}

int LinkKinds::kindOfPedigreeWord(const QString& word)
{
    for (const Kind& k : kPedigreeWords)
        if (word.compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0)
            return k.code;
    return -1;
}
