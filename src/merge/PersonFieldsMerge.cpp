/*
 * Copies one person's name, birth, death, title, cause of death, notes or comments into another
 * person, one tagged group at a time, and leaves a field alone where the giving side is blank. The
 * checks and the question rest on one table of fields: a tag selects a run of its rows, and the
 * two people's texts are compared row by row. take() is the path with a question: it stops when
 * there is nothing new to offer, asks before a differing value is replaced, and then hands over to
 * mergeField(). mergeField() does the writing and makes none of those checks itself, so a direct
 * caller has to decide beforehand whether replacing is wanted.
 */
#include "merge/PersonFieldsMerge.h"

#include "merge/SupportingCitations.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const QString kUppercaseFamilyName = QStringLiteral("uppercaseFamilyName");

// The stored texts, not the display ones: an event's name() falls back on its tag's name and date() may show the
// Hebrew calendar, and neither is what the other person holds.
QString stored(const FTEvent* event, const char* key)
{
    return event ? event->stringValue(Key(key)) : QString();
}

// Birth or death: date, place and notes, in this order. A person without the event gets one only when there is
// something to copy into it.
void mergeEvent(const FTEvent* from, FTPerson* into, int type)
{
    // Each of the three texts is copied on its own, so the two events can end up mixed: a date
    // given by one side joins a place that only the other side had. A null source event reads as
    // three blanks and changes nothing.
    FTEvent* target = type == FTEvent::BirthEvent ? into->birth() : into->death();
    const QString date = stored(from, "date");
    const QString place = stored(from, "place");
    const QString notes = stored(from, "notes");
    if (!target && date.isEmpty() && place.isEmpty() && notes.isEmpty())
        return;
    if (!target)
        target = FTEvent::initInMoc(into->moc(), type, into, QString());
    // Creation can yield null, in which case nothing is copied; mergeField() still reports the tag
    // as handled.
    if (!target)
        return;
    // What the other side lacks is not taken: its blank never empties a field here.
    if (!date.isEmpty())
        target->setDate(date);
    if (!place.isEmpty())
        target->setPlace(place);
    if (!notes.isEmpty())
        target->setNotes(notes);
}

// The order is part of the contract: fieldsOf() picks rows by position, so a row inserted or moved
// here needs its numbers changed too. Birth and death each hold date, place and notes as
// neighbours, because a tag can take only one unbroken run. The gender row belongs to no tag and
// so is never merged by this code.
const QList<PersonFieldsMerge::Field> kFields = {
    { "p1NameColour", "name", "MergeFieldName" },
    { "p1GenderColour", "gender", "MergeFieldGender" },
    { "p1BirthDateColour", "birth.date", "MergeFieldBirthDate" },
    { "p1BirthPlaceColour", "birth.place", "MergeFieldBirthPlace" },
    { "p1BirthNotesColour", "birth.notes", "MergeFieldBirthNotes" },
    { "p1DeathDateColour", "death.date", "MergeFieldDeathDate" },
    { "p1DeathPlaceColour", "death.place", "MergeFieldDeathPlace" },
    { "p1DeathNotesColour", "death.notes", "MergeFieldDeathNotes" },
    { "p1TitleColour", "title", "MergeFieldTitle" },
    { "p1CauseOfDeathColour", "causeOfDeath", "MergeFieldCauseOfDeath" },
    { "p1NotesColour", "notes", "MergeFieldNotes" },
    { "p1CommentsColour", "comments", "MergeFieldComments" },
};
}

// A null result means there is nothing to append, and callers test for that so as not to write at
// all. Otherwise the existing text comes first: "a" with "b" appended becomes "a", a line break,
// "b".
QString PersonFieldsMerge::appended(const QString& into, const QString& from)
{
    if (from.isEmpty())
        return QString();
    return into.isNull() ? from : into + QLatin1Char('\n') + from;
}

// True means the tag is known and both people exist, not that a value changed: a blank source also
// returns true.
bool PersonFieldsMerge::mergeField(int tag, const FTPerson* from, FTPerson* into, bool nameAsStored)
{
    if (!from || !into)
        return false;
    switch (tag) {
    case MergeTag::Name: {
        UserDefaults& defaults = UserDefaults::standard();
        // Read before the default is switched off below, since this is the value the guard puts
        // back.
        const bool uppercase = defaults.boolForKey(kUppercaseFamilyName);
        // Whatever leaves this block (a message's event loop, an exception from a hook) puts the default back.
        const auto restore = qScopeGuard([&] {
            if (nameAsStored)
                defaults.setBool(kUppercaseFamilyName, uppercase);
        });
        // Has to precede both the reading of the name and setName(), so that the two run with the
        // uppercase setting off.
        if (nameAsStored)
            defaults.setBool(kUppercaseFamilyName, false);
        if (!from->name().isEmpty())
            into->setName(from->name());
        return true;
    }
    case MergeTag::Birth:
        mergeEvent(from->birth(), into, FTEvent::BirthEvent);
        return true;
    case MergeTag::Death:
        mergeEvent(from->death(), into, FTEvent::DeathEvent);
        return true;
    case MergeTag::Title:
        if (!from->title().isEmpty())
            into->setTitle(from->title());
        return true;
    case MergeTag::CauseOfDeath:
        if (!from->causeOfDeath().isEmpty())
            into->setCauseOfDeath(from->causeOfDeath());
        return true;
    case MergeTag::NotesReplaced:
        if (!from->notes().isEmpty())
            into->setNotes(from->notes());
        return true;
    case MergeTag::NotesAppended:
        if (const QString text = appended(into->notes(), from->notes()); !text.isNull())
            into->setNotes(text);
        return true;
    case MergeTag::CommentsReplaced:
        if (!from->comments().isEmpty())
            into->setComments(from->comments());
        return true;
    case MergeTag::CommentsAppended:
        if (const QString text = appended(into->comments(), from->comments()); !text.isNull())
            into->setComments(text);
        return true;
    default:
        return false;
    }
}

const QList<PersonFieldsMerge::Field>& PersonFieldsMerge::fields()
{
    return kFields;
}

// Reads by key path through valueForKey(). A missing person or event gives an empty text, so
// comparisons treat it like a blank field.
QString PersonFieldsMerge::text(const FTPerson* person, const char* keyPath)
{
    if (!person)
        return QString();
    const QString path = QString::fromLatin1(keyPath);
    if (path.startsWith(QLatin1String("birth.")) || path.startsWith(QLatin1String("death."))) {
        const FTEvent* event = path.startsWith(QLatin1String("birth.")) ? person->birth() : person->death();
        // Both prefixes are six characters long, so "birth.date" and "death.date" each leave
        // "date".
        return event ? event->valueForKey(path.mid(6)).toString() : QString();
    }
    return person->valueForKey(path).toString();
}

// Replacing and appending tags share the same row, so callers must tell them apart themselves. An
// unknown tag gives an empty list, which take() uses to refuse it.
QList<PersonFieldsMerge::Field> PersonFieldsMerge::fieldsOf(int tag)
{
    // The rows of kFields each button takes: the first and how many.
    const auto rows = [](qsizetype first, qsizetype count) { return kFields.mid(first, count); };
    switch (tag) {
    case MergeTag::Name:
        return rows(0, 1);
    case MergeTag::Birth:
        return rows(2, 3);
    case MergeTag::Death:
        return rows(5, 3);
    case MergeTag::Title:
        return rows(8, 1);
    case MergeTag::CauseOfDeath:
        return rows(9, 1);
    case MergeTag::NotesReplaced:
    case MergeTag::NotesAppended:
        return rows(10, 1);
    case MergeTag::CommentsReplaced:
    case MergeTag::CommentsAppended:
        return rows(11, 1);
    default:
        return {};
    }
}

bool PersonFieldsMerge::gives(int tag, const FTPerson* from)
{
    const QList<Field> group = fieldsOf(tag);
    return from
        && std::any_of(group.begin(), group.end(), [from](const Field& f) { return !text(from, f.keyPath).isEmpty(); });
}

// Lists only the fields where both sides hold text and the texts differ. Filling a blank is not a
// replacement: "1901" over "1900" is listed, "1901" over an empty date is not.
QList<PersonFieldsMerge::Field> PersonFieldsMerge::replacedBy(int tag, const FTPerson* from, const FTPerson* into)
{
    QList<Field> replaced;
    if (!from || !into)
        return replaced;
    for (const Field& f : fieldsOf(tag)) {
        const QString theirs = text(from, f.keyPath);
        const QString mine = text(into, f.keyPath);
        if (!theirs.isEmpty() && !mine.isEmpty() && theirs != mine)
            replaced << f;
    }
    return replaced;
}

// Wider than replacedBy(): a blank that would be filled counts as a change too. A blank on the
// giving side never does.
bool PersonFieldsMerge::changes(int tag, const FTPerson* from, const FTPerson* into)
{
    if (!from || !into)
        return false;
    const QList<Field> group = fieldsOf(tag);
    return std::any_of(group.begin(), group.end(), [&](const Field& f) {
        const QString theirs = text(from, f.keyPath);
        return !theirs.isEmpty() && theirs != text(into, f.keyPath);
    });
}

// For display only; the comparisons use text(), so two values are told apart by what text()
// returns and not by how they are shown.
QString PersonFieldsMerge::shownText(const FTPerson* person, const char* keyPath)
{
    const QString value = text(person, keyPath);
    const QLatin1String path(keyPath);
    if (path.endsWith(QLatin1String(".date")))
        return ShownDates::ofText(value);
    if (path.endsWith(QLatin1String(".place")))
        return PlaceParts::shown(value);
    return value;
}

// Works the same in both directions, unlike changes(): a value held by only one side differs,
// whichever side that is.
bool PersonFieldsMerge::differs(const FTPerson* from, const FTPerson* into, const Field& field)
{
    return text(from, field.keyPath) != text(into, field.keyPath);
}

QString PersonFieldsMerge::nothingToGiveTip(Giver giver)
{
    return L(giver == Giver::Duplicate ? "MergeNothingToGiveTip" : "MergeOtherNothingToGiveTip");
}

// Appending adds text even when both sides hold the same, so it only needs something to give;
// replacing needs a value that is different.
bool PersonFieldsMerge::offersNewValue(int tag, const FTPerson* from, const FTPerson* into)
{
    const bool appends = tag == MergeTag::NotesAppended || tag == MergeTag::CommentsAppended;
    return appends ? gives(tag, from) : changes(tag, from, into);
}

// False covers a refusal, nothing to offer and a declined question alike, and in each case
// mergeField() has not been reached.
bool PersonFieldsMerge::take(int tag, const FTPerson* from, FTPerson* into, Giver giver, const QString& intoName)
{
    if (!from || !into || fieldsOf(tag).isEmpty())
        return false;
    const bool appends = tag == MergeTag::NotesAppended || tag == MergeTag::CommentsAppended;
    if (!offersNewValue(tag, from, into))
        return false; // nothing the other side gives that this one lacks: no step
    // Appending loses no text and filling blanks overwrites none, so both leave this list empty
    // and go ahead without a question.
    const QList<Field> replaced = appends ? QList<Field>() : replacedBy(tag, from, into);
    if (!replaced.isEmpty()) {
        // The question names everything its answer changes: each field that takes another value or one it lacked,
        // and the citations that come along.
        QStringList names, values;
        // Goes through the whole group again, not just the replaced fields. With a date of 1900
        // here against 1901 there, and a place only there, the date alone triggers the question
        // but both are named in it.
        for (const Field& f : fieldsOf(tag)) {
            const QString theirs = text(from, f.keyPath);
            const QString mine = text(into, f.keyPath);
            if (theirs.isEmpty() || theirs == mine)
                continue;
            names << L(f.labelKey).toLower();
            values << (mine.isEmpty()
                    ? L("MergeAddValue").arg(L(f.labelKey), shownText(from, f.keyPath))
                    : L("MergeReplaceValue")
                          .arg(L(f.labelKey), shownText(into, f.keyPath), shownText(from, f.keyPath)));
        }
        // A value replaced here may be cited: the question names those citations, which stay. Those of the record
        // that takes the new values then cite them; another record that held the value (a title event, the death
        // for its cause) keeps its own.
        const QList<FTSourceRel*> holderOwn = SupportingCitations::heldBy(SupportingCitations::holderOf(into, tag));
        QStringList cited, citedElsewhere;
        for (const FTSourceRel* citation : SupportingCitations::of(into, tag)) {
            if (holderOwn.contains(citation))
                cited << QStringLiteral("  ") + SupportingCitations::named(citation);
            else
                citedElsewhere << L("MergeHoldsCitationLine")
                                      .arg(SupportingCitations::named(citation),
                                          SupportingCitations::supportedItem(citation));
        }
        if (!cited.isEmpty())
            values << QString() << L("MergeReplacedCited") << cited;
        if (!citedElsewhere.isEmpty())
            values << QString() << L("MergeReplacedCitedElsewhere") << citedElsewhere;
        QStringList taken;
        for (const FTSourceRel* citation : SupportingCitations::of(from, tag))
            taken << QStringLiteral("  ") + SupportingCitations::named(citation);
        if (!taken.isEmpty())
            values << QString() << L("MergeTakesCitations") << taken;
        // The list cannot be empty here, because every replaced field also passes the test in the
        // loop above. The last name is split off to follow the conjunction: three names read as
        // the first two joined by a comma, then "and", then the third.
        QString fields = names.takeLast();
        if (!names.isEmpty())
            fields = names.join(QStringLiteral(", ")) + QLatin1Char(' ') + L("ConjunctiveAnd") + QLatin1Char(' ')
                + fields;
        const QString question = L(giver == Giver::Duplicate ? "MergeReplaceAsk" : "MergeOtherReplaceAsk")
                                     .arg(fields, BidiText::shownName(intoName));
        // Only answer 0, the replace button, goes on; any other result returns before anything has
        // been written.
        if (Prompts::current().chooseSafely(Prompts::kAlertTitle, question, values.join(QLatin1Char('\n')),
                { L("MergeReplace"), L("Cancel") }, 1)
            != 0)
            return false;
    }
    return mergeField(tag, from, into, true);
}
