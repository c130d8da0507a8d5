/*
 * Builds a flat list of labelled rows around one person. createRelsArray() empties the list and
 * runs the loaders in a fixed order; a loader asks the person for one kind of relative, appends a
 * row for each and answers how many it added. Those answers decide where separators go and add up
 * to the count, so a loader must answer exactly what it appended. The rows hold bare pointers, so
 * a list has to be rebuilt once a person in it is deleted.
 */
#include "model/Relatives.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QSet>

#include <algorithm>

using RelationshipWords::byGenderKey;

namespace {
// Both texts go into one arg() call, which fills the two places in a single pass, so a percent
// sign inside the word is not taken for a place marker.
QString inLaw(const QString& word)
{
    return QStringLiteral("%1 %2").arg(word, LocalizedString("inLaw"));
}
}

Relatives::Options Relatives::Options::fromUserDefaults()
{
    UserDefaults& d = UserDefaults::standard();
    Options o;
    // The member's default already has eight groups set, so it is cleared first; otherwise a
    // switch that is off could not take its group out.
    o.groups = 0;
    const struct {
        const char* key;
        Group group;
    } switches[] = {
        { "includeGrandParents", GrandParents },
        { "includeInLaws", InLaws },
        { "includeChildren", Children },
        { "includeSiblings", Siblings },
        { "includeGrandChildren", GrandChildren },
        { "includeGreatGrandChildren", GreatGrandChildren },
        { "includeAuntsAndUncles", AuntsAndUncles },
        { "includeCousins", Cousins },
        { "includeNephewsAndNieces", NephewsAndNieces },
    };
    // The bits of the switches that are on are joined: with only "includeInLaws" and
    // "includeCousins" on, groups becomes 2 | 128 = 130.
    for (const auto& s : switches)
        if (d.boolForKey(QString::fromLatin1(s.key)))
            o.groups |= s.group;
    return o;
}

void Relatives::createRelsArray(FTPerson* person)
{
    createRelsArray(person, Options());
}

void Relatives::createRelsArray(FTPerson* person, const Options& options)
{
    // Cleared before the null test, so a call without a person does not leave the rows and count
    // of the person before.
    m_rows.clear();
    m_count = 0;
    if (!person)
        return;

    long relatives = 0;
    // One group: built when always wanted (0) or chosen, and followed by a separator when it added rows, unless
    // it is the last group of the list.
    const auto group = [&](unsigned flag, const auto& load, bool last = false) {
        if (flag != 0 && (options.groups & flag) == 0)
            return;
        const long added = load();
        relatives += added;
        if (added > 0 && !last)
            addEmptyRel();
    };
    using O = Options;
    group(O::GrandParents, [&] { return loadGrandParents(person); });
    group(O::InLaws, [&] { return loadParentsInLaw(person); });
    group(0, [&] { return loadParents(person); });
    // Called directly and not through group(), so its answer of 1 is not added to the relatives;
    // the count makes up for it at the end.
    loadSelf(person);
    addEmptyRel();
    group(0, [&] { return loadSpouses(person); });
    group(O::Children, [&] { return loadChildren(person); });
    group(O::Siblings, [&] { return loadSiblings(person); });
    group(O::InLaws, [&] { return loadChildrenInLaw(person); });
    group(O::GrandChildren, [&] { return loadGrandChildren(person); });
    group(O::GreatGrandChildren, [&] { return loadGreatGrandChildren(person); });
    group(O::AuntsAndUncles, [&] { return loadAuntsAndUncles(person); });
    group(O::Cousins, [&] { return loadCousins(person); });
    group(O::NephewsAndNieces, [&] { return loadNephewsAndNieces(person); });
    // With no siblings-in-law the list ends in the separator of the group before, or in the one
    // after the person when no later group has rows.
    group(
        O::InLaws, [&] { return loadSiblingsInLaw(person); }, true);
    // Separators are not counted: two parents, one spouse and three children give 6 + 1 = 7,
    // though the list has 11 rows with its four separators. Somebody found by two loaders has two
    // rows and counts twice.
    m_count = relatives + 1;
}

void Relatives::addRelative(FTPerson* person, const QString& relationship)
{
    m_rows << Relative(person, relationship);
}

void Relatives::addEmptyRel()
{
    m_rows << Relative();
}

long Relatives::loadGrandParents(FTPerson* person)
{
    const QList<FTPerson*> people = person->naturalGrandParents();
    for (FTPerson* p : people)
        addRelative(p, byGenderKey(p, "Grandfather", "Grandmother", "Grandparent"));
    return people.size();
}

long Relatives::loadParentsInLaw(FTPerson* person)
{
    const QList<FTPerson*> people = person->parentsInLaw();
    for (FTPerson* p : people)
        addRelative(p, inLaw(byGenderKey(p, "Father", "Mother", "Parent")));
    return people.size();
}

// The sort keys are read once for each link and kept beside it, so the comparisons do not go back
// to the persons and their birth events.
QList<FTPcRel*> Relatives::sortedParentRels(const FTPerson* person)
{
    struct Keyed {
        FTPcRel* link;
        QString gender;
        int type;
        quint32 born;
    };
    QList<Keyed> keyed;
    for (FTPcRel* link : person->parentRels()) {
        const FTPerson* parent = link->parent();
        if (!parent)
            continue;
        // A parent without a birth event gets 0, the lowest value, and so comes ahead of dated
        // parents of the same gender text and link type.
        keyed << Keyed { link, parent->gender(), link->intPcRelType(), parent->birth() ? parent->birth()->lDate() : 0 };
    }
    // Stable, so links equal in all three keys keep the order parentRels() gave them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int g = a.gender.compare(b.gender);
        // Greater text first: "M" would come before "F", and an empty gender text comes last.
        if (g != 0)
            return g > 0;
        if (a.type != b.type)
            return a.type < b.type;
        return a.born < b.born;
    });
    QList<FTPcRel*> links;
    for (const Keyed& k : keyed)
        links << k.link;
    return links;
}

long Relatives::loadParents(FTPerson* person)
{
    // Links without a parent are already gone here, so the parent can be used without a null test
    // and the size of the list is the number of rows added.
    const QList<FTPcRel*> links = sortedParentRels(person);
    for (FTPcRel* link : links) {
        FTPerson* parent = link->parent();
        addRelative(parent, LinkKinds::parentWord(link->pcRelType(), parent));
    }
    return links.size();
}

long Relatives::loadSelf(FTPerson* person)
{
    addRelative(person, LocalizedString("Self"));
    return 1;
}

long Relatives::loadSpouses(FTPerson* person)
{
    const QList<FTPerson*> people = person->spouses();
    // What isMarriedTo() answers for each spouse, gathered in one pass over the couples: asking it spouse by
    // spouse would read every couple again for each of them.
    QSet<const FTPerson*> married;
    // Only couples with a marriage put their partners in the set. A spouse found in two couples
    // counts as married when either has one, and the person's own entry does no harm, as only
    // spouses are looked up.
    for (const FTSpouseRel* couple : person->spouseRels())
        if (couple->marriage())
            for (const FTPerson* partner : couple->partners())
                married.insert(partner);
    for (FTPerson* spouse : people) {
        // A married partner of unknown gender is neither husband nor wife.
        const QString label = married.contains(spouse) ? byGenderKey(spouse, "Husband", "Wife", "Spouse/Partner")
                                                       : LocalizedString("Spouse/Partner");
        addRelative(spouse, label);
    }
    return people.size();
}

long Relatives::loadChildren(FTPerson* person)
{
    // These rows come from the person ready labelled and are appended whole, so whatever else they
    // carry, such as a link or a check-box state, is kept.
    const QList<Relative> rows = person->loadChildRels();
    m_rows << rows;
    return rows.size();
}

long Relatives::loadSiblings(FTPerson* person)
{
    const QList<FTPerson*> people = person->siblings();
    // The word depends on both people and not on the sibling's gender alone, so the person is
    // passed too.
    for (FTPerson* sibling : people)
        addRelative(sibling, LinkKinds::siblingWord(person, sibling));
    return people.size();
}

long Relatives::loadChildrenInLaw(FTPerson* person)
{
    const QList<FTPerson*> people = person->childrenInLaw();
    // The plain child words are used again here with the in-law text added, so no separate
    // gendered in-law keys are needed.
    for (FTPerson* p : people)
        addRelative(p, inLaw(byGenderKey(p, "Son", "Daughter", "Child")));
    return people.size();
}

long Relatives::loadGrandChildren(FTPerson* person)
{
    const QList<FTPerson*> people = person->grandChildren();
    for (FTPerson* p : people)
        addRelative(p, byGenderKey(p, "Grandson", "Granddaughter", "Grandchild"));
    return people.size();
}

long Relatives::loadGreatGrandChildren(FTPerson* person)
{
    const QList<FTPerson*> people = person->greatGrandChildren();
    for (FTPerson* p : people)
        addRelative(p, byGenderKey(p, "GreatGrandson", "GreatGranddaughter", "GreatGrandchild"));
    return people.size();
}

long Relatives::loadAuntsAndUncles(FTPerson* person)
{
    const QList<FTPerson*> people = person->auntsAndUncles();
    for (FTPerson* p : people)
        addRelative(p, byGenderKey(p, "Uncle", "Aunt", "Aunt/Uncle"));
    return people.size();
}

long Relatives::loadCousins(FTPerson* person)
{
    const QList<FTPerson*> people = person->cousins();
    // One word serves every gender, so there is no choice by gender here.
    for (FTPerson* p : people)
        addRelative(p, LocalizedString("Cousin"));
    return people.size();
}

long Relatives::loadNephewsAndNieces(FTPerson* person)
{
    const QList<FTPerson*> people = person->nephewsAndNieces();
    for (FTPerson* p : people)
        addRelative(p, byGenderKey(p, "Nephew", "Niece", "Nephew/Niece"));
    return people.size();
}

long Relatives::loadSiblingsInLaw(FTPerson* person)
{
    const QList<FTPerson*> people = person->siblingsInLaw();
    for (FTPerson* p : people)
        addRelative(p, inLaw(byGenderKey(p, "Brother", "Sister", "Sibling")));
    return people.size();
}
