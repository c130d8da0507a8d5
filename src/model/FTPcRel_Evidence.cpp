/*
 * Judges how far a parent-child link can be relied on. The user's own marks, six flags and a
 * certainty, are kept in the link's extraData; where no certainty is stored, certainty() asks
 * reasonsForUncertainty() and turns an empty or filled list into 50 or 20. That method compares
 * the date keys of the births and deaths of both persons and collects a worded Inconsistency for
 * each doubt. The helpers append to one shared list, and names pass through the caller's
 * NameShower when there is one.
 */
#include "model/FTPcRel.h"

#include "model/NineMonths.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/Inconsistency.h"
#include "model/KnownDeath.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

bool FTPcRel::evidenceValueForKey(const QString& key) const
{
    return extraDataMap().value(key).toBool();
}

void FTPcRel::setEvidenceValue(bool value, const QString& key)
{
    setExtraDataValue(key, value);
}

int FTPcRel::certainty() const
{
    // A stored integer wins over the date checks, 0 included. Without one the checks run again on
    // each call, so the answer follows later changes to the dates.
    const QCborValue stored = extraDataMap().value(QStringLiteral("certainty"));
    if (stored.isInteger() && stored.toInteger() != kCertaintyNotSet)
        return int(stored.toInteger());
    return reasonsForUncertainty().isEmpty() ? 50 : 20;
}

// Passing kCertaintyNotSet hands the decision back to the date checks, as certainty() treats that
// value as nothing stored.
void FTPcRel::setCertainty(int value)
{
    setExtraDataValue(QStringLiteral("certainty"), value);
}

QString FTPcRel::evidenceAsString() const
{
    const std::pair<bool, const char*> flags[] = {
        { directEvidence(), "Direct" },
        { indirectEvidence(), "Indirect" },
        { primaryInformation(), "Primary" },
        { secondaryInformation(), "Secondary" },
        { originalSource(), "Original" },
        { derivativeSource(), "Derivative" },
    };
    QStringList words;
    for (const auto& [set, key] : flags)
        if (set)
            words << LocalizedString(QString::fromLatin1(key));
    return words.join(QStringLiteral(", "));
}

QString FTPcRel::evidenceAsBinaryString() const
{
    const QCborValue stored = extraDataMap().value(QStringLiteral("certainty"));
    // Writes the stored certainty, not the computed 50 or 20. A stored 50 with direct evidence and
    // primary information gives "50 101000"; the position of each digit is its meaning, so the
    // order of the flags must stay.
    QString text = QStringLiteral("%1 ").arg(stored.isInteger() ? stored.toInteger() : -1);
    for (bool flag : { directEvidence(), indirectEvidence(), primaryInformation(), secondaryInformation(),
             originalSource(), derivativeSource() })
        text += flag ? QLatin1Char('1') : QLatin1Char('0');
    return text == QLatin1String("-1 000000") ? QString() : text;
}

namespace {
QString hisOrHer(const FTPerson* p)
{
    return RelationshipWords::byGenderKey(p, "his", "her", "their");
}

using PersonSummary::NameShower;

QString nameOf(const FTPerson* p, const NameShower& shown)
{
    return shown ? shown(p->name()) : p->name();
}

QString firstNameOf(const FTPerson* p, const NameShower& shown)
{
    return shown ? shown(p->firstName()) : p->firstName();
}

QString nameWithYears(const FTPerson* p, const NameShower& shown)
{
    // Replaces the name but keeps the years: the text is cut at the length of the real name, which
    // relies on it beginning with that name. For a name of 7 characters, what follows from index 7
    // is kept.
    const QString text = p->nameWithBirthAndDeathYears();
    return shown ? shown(p->name()) + text.mid(p->name().size()) : text;
}

QString dateText(const FTEvent* e)
{
    return e ? e->date() : QString();
}

// The sort key of an event's date; 0 for no event.
quint32 lDate(const FTEvent* e)
{
    return e ? e->lDate() : 0;
}

// A person's own dates: more than 110 years of life, or a death before the birth.
void checkOwnDates(const FTPerson* p, quint32 born, quint32 died, const NameShower& shown, QList<Inconsistency>& out)
{
    // Inconsistency takes a non-const person; nothing is changed here.
    FTPerson* person = const_cast<FTPerson*>(p);
    // Years count in the bits above the low 16 of a date key, so 110 << 16 is a span of 110 years,
    // and a gap of exactly that size is already reported. Both keys must be set: a death key of 0
    // would look like a death before the birth.
    if (died >= born + (110u << 16))
        out << Inconsistency(person,
            QStringLiteral("%1 %2 %3 %4 %5")
                .arg(nameOf(p, shown), LocalizedString("AgeChk1"), p->ageAtDeath(), LocalizedString("AgeChk2"),
                    LocalizedString("death")));
    else if (born > died)
        out << Inconsistency(person,
            QStringLiteral("%1'%2 %3 %4")
                .arg(nameOf(p, shown), LocalizedString("AgeChk4"), hisOrHer(p), LocalizedString("birthDate")));
}

void checkNoDates(const FTPerson* p, const NameShower& shown, QList<Inconsistency>& out)
{
    // As the data checks list it (KnownDeath::hasNoDates): a death known without a date gives no date, and is no
    // want of one either.
    if (KnownDeath::hasNoDates(p))
        out << Inconsistency(
            const_cast<FTPerson*>(p), QStringLiteral("%1 %2").arg(nameOf(p, shown), LocalizedString("NoDates")));
}

void checkCitations(const FTPerson* p, const NameShower& shown, QList<Inconsistency>& out)
{
    if (p->sourceRels().isEmpty())
        out << Inconsistency(const_cast<FTPerson*>(p),
            QStringLiteral("%1 %2").arg(nameWithYears(p, shown), LocalizedString("NoCitations")));
}
}

QList<Inconsistency> FTPcRel::reasonsForUncertainty(const NameShower& shown) const
{
    QList<Inconsistency> out;
    const FTPerson* p = parent();
    FTPerson* c = child();
    // A link with an end missing raises no doubts, so its computed certainty is 50.
    if (!p || !c)
        return out;
    const quint32 cb = lDate(c->birth());
    const quint32 cd = lDate(c->death());
    const quint32 pb = lDate(p->birth());
    const quint32 pd = lDate(p->death());

    // The parent's age at the birth.
    int age = c->birth() ? c->birth()->yearsSince(p->birth()) : 0;
    // An age of 0 may just mean that yearsSince() gave nothing to go by, so the plain difference
    // of the years is tried. Non-zero keys imply that both events exist.
    if (age == 0 && cb && pb)
        age = c->birth()->year() - p->birth()->year();
    // With both dates known, an age of 0 is still judged, and is doubtful as it is below 15. A
    // mother is doubtful from 46, any other parent from 71.
    if (age != 0 || (cb && pb)) {
        // A parent of unknown sex is held to the bounds that hold whichever it is: a father's.
        const bool doubtful = age < 15 || age > (p->isFemale() ? 45 : 70);
        if (doubtful)
            out << Inconsistency(c,
                QStringLiteral("%1 %2 %3 %4 %5 %6'%7")
                    .arg(RelationshipWords::byGenderKey(p, "Father", "Mother", "Parent"), nameWithYears(p, shown),
                        LocalizedString("AgeChk1"))
                    .arg(age)
                    .arg(LocalizedString("AgeChk2"), firstNameOf(c, shown), LocalizedString("AgeChk3")));
    }

    if (cb) {
        // A parent who died before the birth; a father may have died up to nine months before it.
        if (pd) {
            // The comparison is strict, so a mother whose death has the same key as the birth
            // raises no doubt. A parent of unknown sex gets the nine months too.
            const quint32 limit = p->isFemale() ? pd : nineMonthsAfter(pd);
            if (limit < cb) {
                if (p->isMale())
                    out << Inconsistency(c,
                        QStringLiteral("%1 %2, %3 %4 %5")
                            .arg(LocalizedString("FatherDied1"), dateText(p->death()), LocalizedString("before"),
                                firstNameOf(c, shown), LocalizedString("FatherDied3")));
                else
                    out << Inconsistency(c,
                        QStringLiteral("%1 %2, %3 %4 %5")
                            .arg(p->isFemale() ? LocalizedString("MotherDied") : LocalizedString("ParentDied"), dateText(p->death()), LocalizedString("before"),
                                firstNameOf(c, shown), LocalizedString("wasBorn")));
            }
        }
        // A child born before the parent.
        if (cb < pb)
            out << Inconsistency(c,
                QStringLiteral("%1 %2 %3 %4 %5 %6.")
                    .arg(nameWithYears(c, shown), LocalizedString("bornBefore"), hisOrHer(c),
                        RelationshipWords::byGenderKey(p, "father", "mother", "parent"), nameWithYears(p, shown),
                        LocalizedString("wasBorn")));
        // Nested under the test of cb because checkOwnDates() needs both keys to be set.
        if (cd)
            checkOwnDates(c, cb, cd, shown, out);
    }
    if (pb && pd)
        checkOwnDates(p, pb, pd, shown, out);

    checkNoDates(c, shown, out);
    checkNoDates(p, shown, out);

    // These reasons count for certainty() as well: with the option on, one person without a source
    // is enough to turn a computed 50 into 20.
    if (UserDefaults::standard().boolForKey(QStringLiteral("cdCheckForMissingCitations"))) {
        checkCitations(p, shown, out);
        checkCitations(c, shown, out);
    }
    return out;
}
