/*
 * Finds the people an attach dialog can offer and writes the texts shown about them. The
 * constructor copies everybody's birth year and gender into a list sorted by year; each query
 * turns ages into a span of years, gathers the people already linked, and leaves the search to
 * candidates(), which cuts the span out of that list and sorts the result by name. Years and
 * genders are not read again, so an object must not outlive a change to them. The detail texts and
 * messages are static and need no object.
 */
#include "editor/AttachCandidates.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/LinkKinds.h"
#include "model/NaturalParentLimit.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <algorithm>
#include <vector>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// 0 stands for an unknown year and is then reckoned with like any other, which decides where
// undated people turn up in the lists.
int birthYear(const FTPerson* p)
{
    const FTEvent* birth = p ? p->birth() : nullptr;
    return birth ? birth->year() : 0;
}

// Begins with a space because it is appended directly to a date; without a place nothing is added,
// not even the "at".
QString placePart(const FTEvent* e)
{
    const QString place = PlaceParts::shownOf(e);
    return place.isEmpty() ? QString() : QLatin1Char(' ') + L("ConjunctiveAt") + QLatin1Char(' ') + place;
}

// Every parent of the person, each named by the kind of their link ("Father: ", "Step Mother: "): which parent is
// natural decides how the one attached is linked, and a parent of another kind is no less a parent.
QString parentsOf(const FTPerson* person)
{
    QString out;
    for (const LinkKinds::Group& group : LinkKinds::parentsByKind(person))
        for (const FTPerson* parent : group.people)
            out += QStringLiteral("\n\n%1: %2")
                       .arg(LinkKinds::parentWord(group.kind, parent), BidiText::shownNameOf(parent));
    return out;
}

// "\n\nWARNING:\n<child> has a natural father" when the child has a natural parent of the other's gender, "<child>
// already has two natural parents" when it has two; empty otherwise (NaturalParentLimit).
QString naturalParentWarning(const FTPerson* other, const FTPerson* child)
{
    // The child comes first here, the reverse of this function's own parameters.
    const NaturalParentLimit::Refusal refusal = NaturalParentLimit::refusal(child, other);
    if (refusal == NaturalParentLimit::None)
        return {};
    const QString has = refusal == NaturalParentLimit::ThirdParent
        ? L("cannotThirdParent")
        : L("hasNatural") + QLatin1Char(' ') + L(refusal == NaturalParentLimit::SecondFather ? "father" : "mother");
    return QStringLiteral("\n\n") + L("WARNING") + QStringLiteral(":\n") + BidiText::shownNameOf(child)
        + QLatin1Char(' ') + has;
}
}

int AttachCandidates::ageForText(AgeField field, const QString& typed)
{
    bool ok = false;
    // An empty text, one that is no number and one too large for an int all leave `ok` false and
    // give the field's default.
    const int value = typed.trimmed().toInt(&ok);
    switch (field) {
    case AgeField::Minimum:
        // "7" gives 10, but "90" stays 90: a minimum has no upper bound here, so it can exceed the
        // maximum.
        return ok ? clampedMinimum(value) : kLowestAge;
    case AgeField::Maximum:
        return ok ? clampedMaximum(value) : kHighestAge;
    case AgeField::Range:
        // A negative range is kept as typed; the span it makes is reversed and finds nobody.
        return ok ? value : 0;
    }
    return 0;
}

// A parent born in 1900 and ages 18 to 45 give 1918 to 1945.
AttachCandidates::Years AttachCandidates::childYears(const FTPerson* parent, int minimumAge, int maximumAge)
{
    const int y = birthYear(parent);
    return { y + minimumAge, y + maximumAge };
}

AttachCandidates::Years AttachCandidates::parentYears(const FTPerson* child, int minimumAge, int maximumAge)
{
    const int y = birthYear(child);
    // The ages change places: the oldest parent has the earliest birth year. For a child born in
    // 1950, ages 18 to 45 give 1905 to 1932.
    return { y - maximumAge, y - minimumAge };
}

AttachCandidates::Years AttachCandidates::spouseYears(const FTPerson* person, int ageRange)
{
    const int y = birthYear(person);
    // Born in 1900 with a range of 5 gives 1895 to 1905. A person without a birth year gets -5 to
    // 5, which takes in the other undated people.
    return { y - ageRange, y + ageRange };
}

AttachCandidates::AttachCandidates(const FTMoc* moc)
{
    // Without a database the list stays empty, and so does every query's answer.
    if (!moc)
        return;
    moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [this](ManagedObject* o) {
        // The cast relies on the walk being limited to the person entity.
        auto* p = static_cast<FTPerson*>(o);
        m_people.push_back({ birthYear(p), p->gender(), p });
        return true;
    });
    // candidates() searches by halving and stops at the first later year; both need this order.
    std::stable_sort(m_people.begin(), m_people.end(), [](const Entry& a, const Entry& b) { return a.year < b.year; });
}

QList<FTPerson*> AttachCandidates::candidates(
    const QString& gender, const Years& years, const QSet<const FTPerson*>& excluded) const
{
    // Ages 60 to 50 make such a reversed span.
    if (years.earliest > years.latest)
        return {};
    auto first = std::lower_bound(m_people.begin(), m_people.end(), years.earliest,
        [](const Entry& e, int year) { return e.year < year; });
    // A person of unknown sex may be either, and is offered in either list; asked for neither (the other sex of a
    // person of unknown sex), everybody is.
    const QString male = L("MaleShort");
    const QString female = L("FemaleShort");
    const bool anybody = gender != male && gender != female;
    QList<FTPerson*> found;
    // Starts at the first person born in the earliest year or later and ends at the first born
    // after the latest. Deletion is checked on the person itself, as it may have happened since
    // the list was read.
    for (auto it = first; it != m_people.end() && it->year <= years.latest; ++it)
        if ((anybody || it->gender == gender || (it->gender != male && it->gender != female))
            && !excluded.contains(it->person) && !it->person->isDeleted())
            found << it->person;
    TextMatch::sortByName(found, [](const FTPerson* p) { return p->name(); });
    return found;
}

QList<FTPerson*> AttachCandidates::childCandidates(const FTPerson* parent, int minimumAge, int maximumAge, bool sons) const
{
    if (!parent)
        return {};
    QSet<const FTPerson*> children;
    for (const FTPcRel* link : parent->children())
        children.insert(link->child());
    // The ages are clamped again for callers that pass them unchecked: 5 to 90 is searched as 10
    // to 80. With a minimum of at least 10 the span begins after the parent's own birth year, so
    // the parent needs no exclusion.
    return candidates(L(sons ? "MaleShort" : "FemaleShort"),
        childYears(parent, clampedMinimum(minimumAge), clampedMaximum(maximumAge)), children);
}

QList<FTPerson*> AttachCandidates::parentCandidates(const FTPerson* child, int minimumAge, int maximumAge, bool fathers) const
{
    if (!child)
        return {};
    // Links of every kind count, so a step parent is not offered again as a natural one.
    QSet<const FTPerson*> parents;
    for (const FTPcRel* link : child->parents())
        parents.insert(link->parent());
    return candidates(L(fathers ? "MaleShort" : "FemaleShort"),
        parentYears(child, clampedMinimum(minimumAge), clampedMaximum(maximumAge)), parents);
}

QList<FTPerson*> AttachCandidates::spouseCandidates(const FTPerson* person, int ageRange, bool sameSex) const
{
    if (!person)
        return {};
    // For a person of unknown sex the own gender is passed on; it matches neither short form,
    // which makes candidates() offer everybody.
    const QString gender = sameSex || !(person->isMale() || person->isFemale())
        ? person->gender()
        : L(person->isMale() ? "FemaleShort" : "MaleShort");
    // The span lies around the person's own birth year, so the person would otherwise be listed as
    // a possible spouse.
    QSet<const FTPerson*> excluded { person };
    for (const FTPerson* spouse : person->spouses())
        excluded.insert(spouse);
    return candidates(gender, spouseYears(person, ageRange), excluded);
}

QString AttachCandidates::details(const FTPerson* candidate)
{
    if (!candidate)
        return {};
    const FTEvent* birth = candidate->birth();
    const FTEvent* death = candidate->death();
    return QStringLiteral("\n") + L("Name") + QStringLiteral(": ") + BidiText::shownNameOf(candidate)
        + QStringLiteral("\n\n") + L("Born") + QStringLiteral(": ") + (ShownDates::of(birth)) + placePart(birth)
        + QStringLiteral("\n\n") + L("Died") + QStringLiteral(": ") + KnownDeath::shownDate(candidate)
        + placePart(death) + parentsOf(candidate);
}

QString AttachCandidates::childDetails(const FTPerson* parent, const FTPerson* candidate)
{
    return details(candidate) + naturalParentWarning(parent, candidate);
}

QString AttachCandidates::parentDetails(const FTPerson* child, const FTPerson* candidate)
{
    // Here the candidate is the parent, so the arguments are swapped compared with childDetails():
    // the warning is about the child the dialog was opened for.
    return details(candidate) + naturalParentWarning(candidate, child);
}

QString AttachCandidates::spouseDetails(const FTPerson* candidate)
{
    QString text = details(candidate);
    // Counting 0 for a null candidate also keeps the warning from being built without a person to
    // name.
    const qsizetype n = candidate ? candidate->spouses().size() : 0;
    if (n >= 1)
        text += QStringLiteral("\n\n") + L("WARNING") + QStringLiteral(":\n") + BidiText::shownNameOf(candidate)
            + QLatin1Char(' ') + L("alreadyHas") + QLatin1Char(' ') + Counted::text(n, "CountSpouses");
    return text;
}

QString AttachCandidates::noParentsTitle(bool fathers, const Years& years)
{
    // One arg() call fills all places in a single pass, so a "%1" inside a translated text is not
    // replaced in turn.
    return QStringLiteral("%1 %2 %3 %4 %5 %6.")
        .arg(L("AttachParentMsgTitle1"), L(fathers ? "father" : "mother"), L("AttachParentMsgTitle2"),
            QString::number(years.earliest), L("ConjunctiveAnd"), QString::number(years.latest));
}

// The ages are printed as given, without clamping; pass the values from ageForText() so that the
// message agrees with the search.
QString AttachCandidates::noParentsInfo(int minimumAge, int maximumAge)
{
    return QStringLiteral("\n%1 %2 - %3\n\n%4")
        .arg(L("AttachParentMsg1"), QString::number(minimumAge), QString::number(maximumAge), L("AttachParentMsg2"));
}
