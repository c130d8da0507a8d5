/*
 * Turns two people into a pair of texts that can be read side by side, with the places where the
 * first differs from the second marked. Each person first becomes a dictionary from localized
 * label to plain text, and the two dictionaries are then walked in one fixed label order to build
 * each side. Formatting travels beside the text as ranges of start and length, and becomes
 * document formats only when append() writes a side at a cursor. Values are compared as whole
 * strings, so lists that may be stored in different orders, such as events, citations and
 * pictures, are sorted before they are written out.
 */
#include "merge/ComparisonDictionary.h"

#include "merge/CompareFormats.h"
#include "merge/PersonComparison.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"

#include "model/BidiText.h"
#include "model/KnownDeath.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QTextCursor>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The label keys in the order shown; those marked always are present for every person.
struct DataType {
    const char* key;
    bool always;
};
// A row added here also needs its value set in loadDictionaryFor(), under the same key, or its
// label shows with nothing after it. An entry stored under a key that is not listed here is never
// picked up by makeSideText().
constexpr DataType kDataTypes[] = {
    { "CompareDictId", false },
    { "CompareDictName", false },
    { "CompareDictGender", false },
    { "CompareDictTitlOccu", false },
    { "CompareDictBorn", true },
    { "CompareDictBNotes", false },
    { "CompareDictDied", true },
    { "CompareDictDNotes", false },
    { "CompareDictCOD", false },
    { "Parents", true },
    { "Spouses", true },
    { "Children", true },
    { "CompareDictPerEvents", true },
    { "CompareDictScRef", true },
    { "Pictures", true },
    { "CompareDictNotes", false },
    { "CompareDictComments", false },
};

// Where a text has nothing, the comparison shows what it shows for a date or place not known: "??" (never a
// library's word for nothing, "(null)").
QString orNull(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("??") : text;
}

// An empty value leaves the label out of the dictionary. makeSideText() sees no difference between
// that and an empty text, since value() gives an empty string for a missing label.
void setIfSet(ComparisonDictionary::Dictionary& dict, const char* key, const QString& value)
{
    if (!value.isEmpty())
        dict.insert(L(key), value);
}

// "<date> at <place>", either part alone, or nothing.
// `date` as a reader sees it: a death's from KnownDeath, "date unknown" for one known without a date.
QString dateAndPlace(const FTEvent* event, const QString& date)
{
    const QString place = PlaceParts::shownOf(event);
    QString text = date;
    if (!date.isEmpty() && !place.isEmpty())
        text += ' ' + L("ConjunctiveAt") + ' ';
    return text + place;
}

// Gives for example "Ann (1900), Bob", where Bob has no birth or a birth year of 0. The people
// stay in the order they are given, so the same people in another order count as a difference.
QString namesWithBirthYears(const QList<FTPerson*>& people)
{
    QStringList entries;
    for (const FTPerson* p : people) {
        QString entry = BidiText::shownNameOf(p);
        const int year = p->birth() ? p->birth()->year() : 0;
        if (year != 0)
            entry += QStringLiteral(" (%1)").arg(year);
        entries << entry;
    }
    return entries.join(QStringLiteral(", "));
}

// Couples are numbered and put on lines of their own only when there are several. One couple
// without a marriage event and a partner shown as Ann gives " +. Ann "; two such couples give "\n
// +.(1) Ann \n +.(2) Bob ". The order is that of the person's couples, and the numbers follow it.
QString spousesText(const FTPerson* person)
{
    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    const bool several = couples.size() > 1;
    QString text;
    int number = 0;
    for (const FTSpouseRel* couple : couples) {
        ++number;
        const FTEvent* marriage = couple->marriage();
        if (several)
            text += '\n';
        text += marriage ? QStringLiteral(" %1.").arg(L("MarriageShort")) : QStringLiteral(" +.");
        if (several)
            text += QStringLiteral("(%1)").arg(number);
        if (marriage && !ShownDates::of(marriage).isEmpty())
            text += ' ' + ShownDates::of(marriage);
        const FTPerson* partner = couple->partnerOf(person);
        text += ' ' + (partner ? BidiText::shownNameOf(partner) : QStringLiteral("??")) + ' ';
        if (const QString place = PlaceParts::shownOf(marriage); !place.isEmpty())
            text += ' ' + L("ConjunctiveAt") + ' ' + place;
        if (marriage && !marriage->notes().isEmpty())
            text += QStringLiteral(". ") + L("Notes") + QStringLiteral(" = ") + marriage->notes();
    }
    return text;
}

QString personalEventsText(const FTPerson* person)
{
    // Sorting a local copy by subtype and then by date makes equal events read the same on both
    // sides, whatever order each database lists them in. The sort is stable, so events equal in
    // both keep their listed order.
    QList<FTEvent*> events = person->otherEvents();
    std::stable_sort(events.begin(), events.end(), [](const FTEvent* a, const FTEvent* b) {
        if (const int c = a->subtype().compare(b->subtype()))
            return c < 0;
        return a->lDate() < b->lDate();
    });
    QString text;
    bool first = true;
    for (const FTEvent* e : std::as_const(events)) {
        text += first ? QStringLiteral("\n") : QStringLiteral("\n\n");
        first = false;
        const QString date = ShownDates::of(e).isEmpty() ? QStringLiteral("??") : ShownDates::of(e);
        const QString place = PlaceParts::shownOf(e).isEmpty() ? QStringLiteral("??") : PlaceParts::shownOf(e);
        text += orNull(e->subtype()) + QStringLiteral(", ") + orNull(e->name()) + ' ' + L("ConjunctiveOn") + ' ' + date
            + ' ' + L("ConjunctiveAt") + ' ' + place + QStringLiteral(". ") + L("Notes") + QStringLiteral(" = ")
            + orNull(e->notes());
    }
    return text;
}

QString citationsText(const FTPerson* person)
{
    QList<FTSourceRel*> citations = person->allSourceRels();
    std::stable_sort(citations.begin(), citations.end(), [](const FTSourceRel* a, const FTSourceRel* b) {
        // A citation without a source sorts as if its source had an empty title and id 0, which
        // puts it ahead of titled ones. The later keys matter when titles are equal: the source's
        // id, then the reference, then the item described.
        const FTSource* sa = a->source();
        const FTSource* sb = b->source();
        if (const int c = (sa ? sa->title() : QString()).compare(sb ? sb->title() : QString()))
            return c < 0;
        const int na = sa ? sa->numericId() : 0;
        const int nb = sb ? sb->numericId() : 0;
        if (na != nb)
            return na < nb;
        if (const int c = a->reference().compare(b->reference()))
            return c < 0;
        return a->itemDescribed().compare(b->itemDescribed()) < 0;
    });
    QString text;
    bool first = true;
    for (const FTSourceRel* c : std::as_const(citations)) {
        text += first ? QStringLiteral("\n") : QStringLiteral("\n\n");
        first = false;
        text += PersonComparison::sourceRelDescription(c);
    }
    return text;
}

QString picturesText(const FTPerson* person)
{
    QList<FTPicture*> pictures = person->pictures();
    std::stable_sort(pictures.begin(), pictures.end(), [](const FTPicture* a, const FTPicture* b) {
        if (const int c = a->filename().compare(b->filename()))
            return c < 0;
        if (const int c = a->name().compare(b->name()))
            return c < 0;
        return a->numericId() < b->numericId();
    });
    QString text;
    for (const FTPicture* p : std::as_const(pictures)) {
        // The first name that is not empty is shown: file name, original file name, then the
        // picture's name. The sort above goes by the stored file name, so pictures without one
        // come first even when another name is shown for them.
        QString name = p->filename();
        if (name.isEmpty())
            name = p->originalFilename();
        if (name.isEmpty())
            name = p->name();
        if (name.isEmpty())
            name = QStringLiteral("?");
        text += '\n' + name;
    }
    return text;
}

// The range is taken before the text is added, so that its start is the old length of the text.
// Ranges recorded this way are in ascending order and do not overlap, which append() relies on for
// the bold ones.
void appendRun(ComparisonDictionary::SideText& out, const QString& text, QList<ComparisonDictionary::Range>* ranges)
{
    if (ranges && !text.isEmpty())
        ranges->append({ int(out.text.size()), int(text.size()) });
    out.text += text;
}
}

QStringList ComparisonDictionary::dataTypes()
{
    QStringList labels;
    for (const DataType& t : kDataTypes)
        labels << L(t.key);
    return labels;
}

ComparisonDictionary::Dictionary ComparisonDictionary::loadDictionaryFor(const FTPerson* person)
{
    Dictionary dict;
    // The labels marked always go in first with empty values, so a null person still gets a
    // dictionary with those labels. For a real person the inserts below put the actual text in
    // their place.
    for (const DataType& t : kDataTypes)
        if (t.always)
            dict.insert(L(t.key), QString());
    if (!person)
        return dict;
    // An id of 0 counts as having no id, and the label is left out.
    if (person->numericId() != 0)
        dict.insert(L("CompareDictId"), QString::number(person->numericId()));
    // The names are kept to themselves here, as a window shows them, since the texts are shown and printed as
    // they stand: a right-to-left name would otherwise take the years and names after it into its run.
    setIfSet(dict, "CompareDictName", BidiText::shownNameOf(person));
    setIfSet(dict, "CompareDictGender", person->gender());
    setIfSet(dict, "CompareDictTitlOccu", person->title());
    const FTEvent* birth = person->birth();
    const FTEvent* death = person->death();
    dict.insert(L("CompareDictBorn"), dateAndPlace(birth, ShownDates::of(birth)));
    if (birth)
        setIfSet(dict, "CompareDictBNotes", birth->notes());
    // The date is passed apart from the event because a death's shown date is worked out from the
    // person, not from the death event alone.
    dict.insert(L("CompareDictDied"), dateAndPlace(death, KnownDeath::shownDate(person)));
    if (death)
        setIfSet(dict, "CompareDictDNotes", death->notes());
    setIfSet(dict, "CompareDictCOD", person->causeOfDeath());
    dict.insert(L("Parents"), namesWithBirthYears(person->naturalParents()));
    dict.insert(L("Spouses"), spousesText(person));
    dict.insert(L("Children"), namesWithBirthYears(person->naturalChildren()));
    dict.insert(L("CompareDictPerEvents"), personalEventsText(person));
    setIfSet(dict, "CompareDictNotes", person->notes());
    setIfSet(dict, "CompareDictComments", person->comments());
    dict.insert(L("CompareDictScRef"), citationsText(person));
    dict.insert(L("Pictures"), picturesText(person));
    return dict;
}

ComparisonDictionary::SideText ComparisonDictionary::makeSideText(
    int side, const Dictionary& p1Dict, const Dictionary& p2Dict, const Options& options, int* differences)
{
    SideText out;
    if (options.doubleSpaced)
        out.text = QStringLiteral("\n");
    int differing = 0;
    for (const QString& label : dataTypes()) {
        // A size of 0 or 1 means that no label has been written yet: the text is empty, or holds
        // just the line break that opens a double-spaced one. After the first label it is at least
        // 2, from the ": " alone.
        const QString separator = out.text.size() <= 1 ? QString()
            : options.doubleSpaced                     ? QStringLiteral("\n\n")
                                                       : QStringLiteral("\n");
        QString a = p1Dict.value(label);
        const QString b = p2Dict.value(label);
        // Tested before the sides part ways and before `a` is padded, so both sides keep the same
        // labels in the same order.
        if (options.showDifferencesOnly && a == b)
            continue;
        appendRun(out, separator + label + QStringLiteral(": "), &out.bold);
        // Side 2 is written as it stands: highlights and the count of differences come from side 1
        // alone.
        if (side != 1) {
            appendRun(out, b, nullptr);
            continue;
        }
        // A shorter text on this side shows a highlighted band where the other side has more.
        if (a.size() < b.size())
            a += QStringLiteral("       ");
        if (a == b) {
            appendRun(out, a, nullptr);
            continue;
        }
        // With `a` "Ann" and `b` "Anna", `a` has been padded to 10 characters. The first mismatch
        // is at 3, a space against "a", so the 7 added spaces are marked. With `b` empty the loop
        // does not run, the position stays 0 and the whole of `a` is marked.
        const qsizetype shorter = std::min(a.size(), b.size());
        qsizetype position = 0;
        for (qsizetype i = 0; i < shorter; ++i)
            if (a[i] != b[i]) {
                position = i;
                break;
            }
        // Line breaks at the start of the marked part are passed over, so the band begins at
        // visible text or padding. If nothing but line breaks is left, no range is added, yet the
        // label still counts as differing.
        while (position < a.size() && a[position] == QLatin1Char('\n'))
            ++position;
        const int start = int(out.text.size());
        appendRun(out, a, nullptr);
        if (position < a.size())
            out.highlight.append({ start + int(position), int(a.size() - position) });
        ++differing;
    }
    if (differences)
        *differences = differing;
    return out;
}

ComparisonDictionary::SideText ComparisonDictionary::makeAttribString(const QString& label, const QString& value)
{
    SideText out;
    // The name label starts a text, so it gets no blank line before it; other labels do.
    const QString lead = label == L("CompareDictName") ? QString() : QStringLiteral("\n\n");
    appendRun(out, lead + label + QStringLiteral(": "), &out.bold);
    appendRun(out, value, nullptr);
    return out;
}

ComparisonDictionary::Details ComparisonDictionary::setPersonDetailsFor(
    const FTPerson* person1, const FTPerson* person2, const Options& options)
{
    Details d;
    d.p1Dict = loadDictionaryFor(person1);
    d.p2Dict = loadDictionaryFor(person2);
    // The count is asked for on side 1 only, since a call for side 2 would report 0. Without a
    // second person, side 1 is compared with empty values, so its texts are marked, and side 2
    // carries a message with the first person's name instead. Without a first person, side 1 stays
    // empty.
    if (person1)
        d.person1Details = makeSideText(1, d.p1Dict, d.p2Dict, options, &d.numDifferences);
    if (person2)
        d.person2Details = makeSideText(2, d.p1Dict, d.p2Dict, options);
    else if (person1)
        d.person2Details = makeAttribString(
            L(options.matchMode == 1 ? "NoMatchingID" : "NoMatchingName"), BidiText::shownNameOf(person1));
    return d;
}

void ComparisonDictionary::append(QTextCursor& cursor, const SideText& text)
{
    // Each character's format: plain or bold, with the highlight laid over it.
    const int base = cursor.position();
    int at = 0;
    // Writes the plain text between the last written position and `end`, and does nothing when
    // there is none. In a double-spaced text the first bold range starts at 1, so the opening line
    // break is written plain before it.
    auto plainUpTo = [&](int end) {
        if (end > at)
            cursor.insertText(text.text.mid(at, end - at), CompareFormats::plain());
        at = std::max(at, end);
    };
    for (const Range& r : text.bold) {
        plainUpTo(r.start);
        cursor.insertText(text.text.mid(r.start, r.length), CompareFormats::bold());
        at = r.start + r.length;
    }
    plainUpTo(int(text.text.size()));
    // Highlights are laid on after the whole text is in, because they can be placed only once the
    // characters exist. A line break takes one position in the document like any other character,
    // so `base` plus an offset in the text finds the right place. Merging adds the background and
    // keeps the font already set.
    for (const Range& r : text.highlight) {
        QTextCursor mark(cursor.document());
        mark.setPosition(base + r.start);
        mark.setPosition(base + r.start + r.length, QTextCursor::KeepAnchor);
        mark.mergeCharFormat(CompareFormats::highlight());
    }
}
