/*
 * Compares two person records of different databases step by step and gathers an account text, a
 * list of findings and a count of differences. The public compare() runs each step in a fixed
 * order on one shared result; each step writes through its own StepWriter, which appends to the
 * text and findings and returns the step's share of the count. Relatives are compared by name
 * lists, events and pictures by their attributes, citations by a description text. Null persons
 * are accepted and read as having no events, relatives, pictures, citations or story. The account
 * can then be appended to a text document under a heading.
 */
#include "merge/PersonComparison.h"

#include "merge/CompareFormats.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FTStory.h"
#include "model/MadeUpPartner.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {
using Step = PersonComparison::Step;
using Kind = PersonComparison::Kind;
using Side = PersonComparison::Side;
using Finding = PersonComparison::Finding;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Change stamps, record numbers and the extra fields never count; pictures leave out their thumbnails too.
constexpr unsigned kOptions = FTManagedObject::CompareWithoutLastChange | FTManagedObject::CompareWithoutNumericId
    | FTManagedObject::CompareWithoutExtraData;
constexpr unsigned kPictureOptions = kOptions | FTManagedObject::CompareWithoutThumbNailImageData;

// Both a null first record and a comparison that yields no list come out as "no differences".
// Callers that must tell a missing record from an equal one therefore test for null before they
// ask, as the vital event and story steps do.
QStringList differingAttributes(const FTManagedObject* a, const FTManagedObject* b, unsigned options)
{
    if (!a)
        return {};
    return a->compareWith(b, options).value_or(QStringList());
}

// Knows two answers only: whatever is not SourceOnly reads as target only, so Side::Both must not
// be passed here.
QString sideText(Side side)
{
    return side == Side::SourceOnly ? L("InSourceButNotInTarget") : L("InTargetButNotInSource");
}

// "??" stands where the account names something that is not there, as in the heading of a missing birth: what the
// comparison shows for a date or place not known, never a library's word for nothing ("(null)").
QString orNull(const QString& text, bool present)
{
    return present ? text : QStringLiteral("??");
}

// Writes the lines of one step and records its findings. A count line stands as the step's heading; otherwise the
// heading is written before the first line that needs it, once.
class StepWriter {
public:
    // Holds a reference to the result, so the result must outlive the writer. Each step makes one
    // writer of its own, which starts without a heading and with a count of 0.
    StepWriter(PersonComparison& result, Step step)
        : m_result(result)
        , m_step(step)
    {
    }

    int differences() const { return m_differences; }
    QString& text() { return m_result.text; }

    // Called at most once per step, before any item is written, because it also takes the place of
    // the heading. The unequal numbers are a finding of their own, added besides the findings for
    // the single items that follow.
    void countLine(const char* key, int sourceCount, int targetCount)
    {
        text() += QStringLiteral("\n - ") + L(key) + ' ' + QString::number(sourceCount) + ' ' + L("ConjunctiveIn")
            + ' ' + L("sourceDb") + ' ' + L("ConjunctiveAnd") + ' ' + QString::number(targetCount) + ' '
            + L("ConjunctiveIn") + ' ' + L("targetDb") + '\n';
        m_headed = true;
        Finding f = finding(Kind::Count, Side::Both, {});
        f.sourceCount = sourceCount;
        f.targetCount = targetCount;
        add(f);
    }
    // Does nothing once a count line or a heading stands, so a step can call it before each item
    // without repeating itself.
    void heading(const char* key)
    {
        if (m_headed)
            return;
        text() += QStringLiteral("\n - ") + L(key) + '\n';
        m_headed = true;
    }
    // Fills in what the findings have in common, the step above all; the caller sets attributes,
    // counts or the number of differences before passing it to add(), which stores a copy.
    Finding finding(Kind kind, Side side, const QString& item) const
    {
        Finding f;
        f.step = m_step;
        f.kind = kind;
        f.side = side;
        f.item = item;
        return f;
    }
    // The one way a finding enters the result. The list and the step's count grow together here,
    // so a finding appended to the list directly would be missing from the total.
    void add(const Finding& f)
    {
        m_result.findings << f;
        m_differences += f.differences;
    }

private:
    PersonComparison& m_result;
    Step m_step;
    bool m_headed = false;
    int m_differences = 0;
};

// Two lines per attribute: the source record's value, then the target record's.
void appendAttributes(QString& text, const QStringList& attributes, const FTManagedObject* source,
    const FTManagedObject* target, int indent)
{
    // The indent is counted in units of three blanks: 2 gives six blanks, 3 gives nine.
    const QString blanks = QStringLiteral("   ").repeated(indent);
    for (const QString& name : attributes) {
        const Key key(name);
        text += blanks + L("source") + ' ' + name + QStringLiteral(" = ")
            + PersonComparison::describeValue(source ? source->value(key) : QVariant()) + '\n';
        text += blanks + L("target") + ' ' + name + QStringLiteral(" = ")
            + PersonComparison::describeValue(target ? target->value(key) : QVariant()) + '\n';
    }
}

// "\n - <label>: Name, Title\n" and the attribute lines.
void appendAttributeList(QString& text, const char* key, const QStringList& attributes,
    const FTManagedObject* source, const FTManagedObject* target)
{
    // Capitalized names are for the heading line only. The attribute lines below get the names
    // unchanged, since there they serve as keys to read the values.
    QStringList names;
    for (const QString& a : attributes)
        names << FTManagedObject::capitalized(a);
    text += QStringLiteral("\n - ") + L(key) + QStringLiteral(": ") + names.join(QStringLiteral(", ")) + '\n';
    appendAttributes(text, attributes, source, target, 2);
}

// Counts one for each attribute that differs, all in one finding: a person whose name and title
// differ gives a single finding with 2 differences. A null source gives 0, as
// differingAttributes() then has nothing to compare.
int compareAttributesOfPerson(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::Attributes);
    QStringList attributes = differingAttributes(source, target, kOptions);
    // Two made-up partners of the same couple differ only in the record number their names (and the family name
    // the name gives) carry.
    if (attributes.contains(QStringLiteral("name")) && source && target && source->name() != target->name()
        && PersonComparison::comparisonName(source) == PersonComparison::comparisonName(target))
        for (const char* key : { "name", "familyName" })
            attributes.removeAll(QLatin1String(key));
    // Tested after the made-up names are taken out, so a pair that differs in nothing else leaves
    // neither text nor finding.
    if (attributes.isEmpty())
        return 0;
    appendAttributeList(w.text(), "DifferentAttributes", attributes, source, target);
    Finding f = w.finding(Kind::Attributes, Side::Both, {});
    f.attributes = attributes;
    f.differences = int(attributes.size());
    w.add(f);
    return w.differences();
}

// Turns an empty event record into null, so that a birth or marriage record with nothing in it is
// treated the same as no record at all.
const FTEvent* presentEvent(const FTEvent* event)
{
    return event && !event->isEmptyEvent() ? event : nullptr;
}

// A birth or death: absent on one side counts once, whatever it holds; otherwise the fields, of which only the date
// as typed stands for the date.
int compareVitalEvent(Step step, const FTEvent* sourceEvent, const FTEvent* targetEvent, PersonComparison& result)
{
    // The step is either Birth or Death; this flag picks the labels for both the one-sided and the
    // field by field account.
    const bool birth = step == Step::Birth;
    StepWriter w(result, step);
    const FTEvent* s = presentEvent(sourceEvent);
    const FTEvent* t = presentEvent(targetEvent);
    if (!s && !t)
        return 0;
    if (!s || !t) {
        const QString word = L(birth ? "BEvent" : "DEvent").toLower();
        w.text() += QStringLiteral("\n - ") + L(birth ? "DiffNumBirthEvents" : "DiffNumDeath") + '\n';
        w.text() += QStringLiteral("    ") + L("source") + ' ' + word + QStringLiteral(" = ")
            + orNull(s ? s->eventDescription() : QString(), s) + '\n';
        w.text() += QStringLiteral("    ") + L("target") + ' ' + word + QStringLiteral(" = ")
            + orNull(t ? t->eventDescription() : QString(), t) + '\n';
        // Exactly one of the two events is non-null at this point, so the choice of `s` or `t`
        // always yields the event that exists.
        w.add(w.finding(Kind::OneSide, s ? Side::SourceOnly : Side::TargetOnly, (s ? s : t)->eventDescription()));
        return w.differences();
    }
    // The parts of the date are taken out because they would report a date typed differently a
    // second time, up to four more differences for one change. If they are all that differs, the
    // events count as equal and the step returns 0.
    QStringList attributes = differingAttributes(s, t, kOptions);
    for (const char* derived : { "qual", "day", "month", "year" })
        attributes.removeAll(QString::fromLatin1(derived));
    if (attributes.isEmpty())
        return 0;
    appendAttributeList(w.text(), birth ? "DiffBirthEvents" : "DiffDeathEvents", attributes, s, t);
    Finding f = w.finding(Kind::Attributes, Side::Both, s->eventDescription());
    f.attributes = attributes;
    f.differences = int(attributes.size());
    w.add(f);
    return w.differences();
}

// The person's other personal events: the index made for a whole comparison when there is one, else the events
// themselves (the same records).
QList<FTEvent*> otherPersonalEvents(const FTPerson* person)
{
    // A copy of the list is returned, so sorting it leaves the person's own events in their order.
    QList<FTEvent*> events;
    if (!person)
        return events;
    if (const QSet<FTEvent*>* indexed = person->otherEventsSet())
        events = QList<FTEvent*>(indexed->begin(), indexed->end());
    else
        events = person->otherEvents();
    // The set has no dependable order, so without this sort the account could list the same events
    // differently from run to run. Year, month and day come first, then the place, and the record
    // number settles what is still equal.
    std::sort(events.begin(), events.end(), [](const FTEvent* a, const FTEvent* b) {
        if (a->year() != b->year())
            return a->year() < b->year();
        if (a->month() != b->month())
            return a->month() < b->month();
        if (a->day() != b->day())
            return a->day() < b->day();
        if (const int c = a->place().compare(b->place()))
            return c < 0;
        return a->numericId() < b->numericId();
    });
    return events;
}

// Pairs events by equal attributes, not by position. Two equal source events facing one equal
// target event both find it: the count line says 2 and 1, and no single event is reported as
// one-sided.
int compareOtherPersonalEventsOf(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::OtherPersonalEvents);
    const QList<FTEvent*> sourceEvents = otherPersonalEvents(source);
    const QList<FTEvent*> targetEvents = otherPersonalEvents(target);
    if (sourceEvents.size() != targetEvents.size())
        w.countLine("DiffNumPersEvents", int(sourceEvents.size()), int(targetEvents.size()));
    // Holds target events by pointer, so it tells records apart even when their contents are
    // equal. What is not in it after the source events are done is reported as target only.
    QSet<const FTEvent*> matched;
    auto oneSide = [&](const FTEvent* e, Side side) {
        w.heading("DiffPersEvents");
        w.text() += QStringLiteral("      ") + L("Event").toLower() + ' ' + sideText(side) + QStringLiteral(". ")
            + e->eventDescription() + '\n';
        w.add(w.finding(Kind::OneSide, side, e->eventDescription()));
    };
    for (const FTEvent* s : sourceEvents) {
        // A target event may stand for several equal source events.
        const auto equal = std::find_if(targetEvents.begin(), targetEvents.end(),
            [&](const FTEvent* t) { return differingAttributes(s, t, kOptions).isEmpty(); });
        if (equal != targetEvents.end())
            matched.insert(*equal);
        else
            oneSide(s, Side::SourceOnly);
    }
    for (const FTEvent* t : targetEvents)
        if (!matched.contains(t))
            oneSide(t, Side::TargetOnly);
    return w.differences();
}

// A relative as the comparison names it: the name it is compared by, and the same as the account writes it (on
// screen, as a window shows a name with its years, so that a right-to-left name keeps its years after it in order;
// a report's writer isolates it itself).
struct Named {
    // Decides whether two relatives are the same and goes into the finding as its item.
    QString compared;
    // Goes into the account text only and never takes part in the comparison.
    QString written;
};

// Names on each side compared as lists: a count line when their numbers differ, then each name of one side that
// the other side lacks. Names are alike as people are matched by them (TextMatch::foldName(): case, accents and
// "_" for a blank do not count), so that a relative is not reported missing beside its own other spelling.
int compareNames(Step step, const QList<Named>& sourceNamed, const QList<Named>& targetNamed, const char* countKey,
    const char* headingKey, const QString& label, PersonComparison& result)
{
    // Repeated names show in the numbers only: two children written alike against one such child
    // give a count line of 2 and 1, but no one-sided line, because each of them is found on the
    // other side.
    StepWriter w(result, step);
    if (sourceNamed.size() != targetNamed.size())
        w.countLine(countKey, int(sourceNamed.size()), int(targetNamed.size()));
    auto oneSide = [&](const Named& named, Side side) {
        w.heading(headingKey);
        w.text() += QStringLiteral("      ") + label + ' ' + named.written + ' ' + sideText(side) + '\n';
        w.add(w.finding(Kind::OneSide, side, named.compared));
    };
    const auto comparedOf = [](const QList<Named>& named) {
        QStringList names;
        names.reserve(named.size());
        for (const Named& n : named)
            names << n.compared;
        return names;
    };
    const QStringList sourceNames = comparedOf(sourceNamed), targetNames = comparedOf(targetNamed);
    // Most names stand on both sides as they are written: a side's names are folded only when one of the other's is
    // not found among them as written.
    const auto lacks = [](const QStringList& names, QStringList& folded, const QString& name) {
        // The exact spelling is tried first since it needs no folding. "José" is not found as
        // written beside "Jose", but their folded forms are equal, so neither is reported as
        // lacking.
        if (names.contains(name))
            return false;
        // An empty list means the side is not folded yet; the first miss fills it and later misses
        // reuse it. A side without names stays empty, and then every name is rightly lacking
        // there.
        if (folded.isEmpty())
            for (const QString& n : names)
                folded << TextMatch::foldName(n);
        return !folded.contains(TextMatch::foldName(name));
    };
    // Each cache belongs to the side it is named after and must be passed with that side's names:
    // the source names are looked up in the target's list and the other way round.
    QStringList sourceFolded, targetFolded;
    for (const Named& named : sourceNamed)
        if (lacks(targetNames, targetFolded, named.compared))
            oneSide(named, Side::SourceOnly);
    for (const Named& named : targetNamed)
        if (lacks(sourceNames, sourceFolded, named.compared))
            oneSide(named, Side::TargetOnly);
    return w.differences();
}

// Parents by name, each name once.
QList<Named> parentNames(const FTPerson* person, bool onScreen)
{
    // Because repeated names are dropped here, the numbers in the count line are those of
    // different names, not of parent links. The test is by exact spelling, so two spellings of one
    // name still make two entries.
    QList<Named> names;
    if (!person)
        return names;
    QStringList seen;
    for (const FTPcRel* link : person->parents())
        if (const FTPerson* parent = link->parent())
            if (const QString name = PersonComparison::comparisonName(parent); !seen.contains(name)) {
                seen << name;
                names << Named { name, onScreen ? PersonComparison::shownComparisonName(parent, false) : name };
            }
    return names;
}

QList<Named> childNames(const FTPerson* person, bool onScreen)
{
    // Unlike parents, children of the same name and years are all kept, so twins entered alike
    // count as two. Links without a child are passed over.
    QList<Named> names;
    if (!person)
        return names;
    for (const FTPcRel* link : person->childRels())
        if (const FTPerson* child = link->child()) {
            const QString name = child->nameWithBirthAndDeathYears();
            names << Named { name, onScreen ? BidiText::shownNameWithYears(child) : name };
        }
    return names;
}

QList<Named> spouseNames(const FTPerson* person, bool onScreen)
{
    // Uses the comparison name, so a made-up partner is recognized by the children of the couple
    // and not by the number in its stored name; the years follow as for other people.
    QList<Named> names;
    if (!person)
        return names;
    for (const FTPerson* spouse : person->spouses()) {
        const QString name = PersonComparison::comparisonNameWithYears(spouse);
        names << Named { name, onScreen ? PersonComparison::shownComparisonName(spouse, true) : name };
    }
    return names;
}

// Couples without a marriage event, or with an empty one, add nothing, so the numbers compared
// later are those of marriages and not of couples.
QList<const FTEvent*> marriages(const FTPerson* person)
{
    QList<const FTEvent*> events;
    if (!person)
        return events;
    for (const FTSpouseRel* couple : person->spouseRels())
        if (const FTEvent* marriage = presentEvent(couple->marriage()))
            events << marriage;
    return events;
}

// Each source marriage needs an equal one on the target side; target marriages without one are only counted.
int compareMarriageEventsOf(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::MarriageEvents);
    const QList<const FTEvent*> sourceEvents = marriages(source);
    const QList<const FTEvent*> targetEvents = marriages(target);
    if (sourceEvents.size() != targetEvents.size())
        w.countLine("DiffNumMarriages", int(sourceEvents.size()), int(targetEvents.size()));
    for (const FTEvent* s : sourceEvents) {
        // Type, subtype and date are tested first; the comparison of all attributes runs only for
        // a target marriage that agrees in these three.
        const bool found = std::any_of(targetEvents.begin(), targetEvents.end(), [&](const FTEvent* t) {
            return t->type() == s->type() && t->subtype() == s->subtype() && t->date() == s->date()
                && differingAttributes(s, t, kOptions).isEmpty();
        });
        if (found)
            continue;
        // The same text goes into the account and into the finding, with date and place in the
        // form they are shown in.
        const QString description = L("Type") + QStringLiteral(" = ") + s->subtype() + QStringLiteral(", ")
            + L("Date") + QStringLiteral(" = ") + ShownDates::of(s) + QStringLiteral(", ") + L("Name") + QStringLiteral(" = ")
            + s->stringValue("name") + QStringLiteral(", ") + L("Place") + QStringLiteral(" = ") + PlaceParts::shownOf(s)
            + QStringLiteral(", ") + L("Notes") + QStringLiteral(" = ") + s->notes();
        // Each marriage line carries its own " - " label, so this step needs no heading, whether
        // or not a count line stands before it.
        w.text() += QStringLiteral("\n - ") + L("DiffMarriageEvents") + ' ' + description + '\n';
        w.add(w.finding(Kind::OneSide, Side::SourceOnly, description));
    }
    return w.differences();
}

// Falls back on the original file name for a picture without a file name, so the account can still
// name it.
QString pictureFileName(const FTPicture* picture)
{
    const QString name = picture->filename();
    return name.isEmpty() ? picture->originalFilename() : name;
}

// The order matters beyond the look of the account: comparePicturesOf() marks target pictures as
// it walks the list, so a fixed order keeps its pairings the same each time. The record number
// settles equal file names and names.
QList<FTPicture*> sortedPictures(const FTPerson* person)
{
    QList<FTPicture*> pictures = person ? person->pictures() : QList<FTPicture*>();
    std::sort(pictures.begin(), pictures.end(), [](const FTPicture* a, const FTPicture* b) {
        if (const int c = a->filename().compare(b->filename()))
            return c < 0;
        if (const int c = a->name().compare(b->name()))
            return c < 0;
        return a->numericId() < b->numericId();
    });
    return pictures;
}

// A difference in the original file name alone does not make two pictures different, even though
// pictureFileName() may show that name.
QStringList pictureDifferences(const FTPicture* source, const FTPicture* target)
{
    QStringList attributes = differingAttributes(source, target, kPictureOptions);
    attributes.removeAll(QStringLiteral("originalFilename"));
    return attributes;
}

int comparePicturesOf(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::Pictures);
    const QList<FTPicture*> sourcePictures = sortedPictures(source);
    const QList<FTPicture*> targetPictures = sortedPictures(target);
    if (sourcePictures.size() != targetPictures.size())
        w.countLine("DiffNumPics", int(sourcePictures.size()), int(targetPictures.size()));
    // Target pictures already accounted for, whether as equal to a source picture or as described
    // beside one. The final pass reports only those not in it, so no target picture is both
    // described and called target only.
    QSet<const FTPicture*> noted;
    auto oneSide = [&](const FTPicture* p, Side side) {
        w.heading("DiffPics");
        w.text() += QStringLiteral("      ") + L("Picture").toLower() + ' ' + sideText(side) + QStringLiteral(". ")
            + L("PicFileName") + QStringLiteral(" = ") + pictureFileName(p) + '\n';
        w.add(w.finding(Kind::OneSide, side, pictureFileName(p)));
    };
    for (const FTPicture* s : sourcePictures) {
        // A target picture of the same file, in any letter case, or of no file may be this one.
        QList<const FTPicture*> candidates;
        // For a source picture "a.jpg" the candidates are target pictures "a.jpg", "A.JPG" and
        // those without a file name; "b.jpg" is not one.
        for (const FTPicture* t : targetPictures)
            if (t->filename().isEmpty() || t->filename().compare(s->filename(), Qt::CaseInsensitive) == 0)
                candidates << t;
        if (candidates.isEmpty()) {
            oneSide(s, Side::SourceOnly);
            continue;
        }
        // An equal picture among the candidates settles the matter at once. Without this search
        // the other candidates would be described as differing although the right one is there. An
        // equal picture may serve several source pictures.
        const auto exact = std::find_if(candidates.begin(), candidates.end(),
            [&](const FTPicture* t) { return pictureDifferences(s, t).isEmpty(); });
        if (exact != candidates.end()) {
            noted.insert(*exact);
            continue;
        }
        // With no equal picture, each candidate not yet noted is described beside this one. Noting
        // it here keeps it from being described again for a later source picture.
        for (const FTPicture* t : std::as_const(candidates)) {
            if (noted.contains(t))
                continue;
            noted.insert(t);
            const QStringList attributes = pictureDifferences(s, t);
            if (attributes.isEmpty())
                continue;
            w.heading("DiffPics");
            w.text() += QStringLiteral("      ") + L("DiffPics2") + QStringLiteral(": ") + pictureFileName(s) + '\n';
            appendAttributes(w.text(), attributes, s, t, 3);
            Finding f = w.finding(Kind::Attributes, Side::Both, pictureFileName(s));
            f.attributes = attributes;
            f.differences = int(attributes.size());
            w.add(f);
        }
    }
    for (const FTPicture* t : targetPictures)
        if (!noted.contains(t))
            oneSide(t, Side::TargetOnly);
    // The transcriptions and pictures read for this are read again from the file when next needed.
    for (const QList<FTPicture*>* side : { &sourcePictures, &targetPictures })
        for (FTPicture* p : *side)
            if (p->context() && !p->isInserted() && !p->isDeleted())
                p->context()->releaseLazyValues(p);
    return w.differences();
}

int compareSourceRefsOf(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::Citations);
    const QList<FTSourceRel*> sourceCitations = source ? source->allSourceRels() : QList<FTSourceRel*>();
    const QList<FTSourceRel*> targetCitations = target ? target->allSourceRels() : QList<FTSourceRel*>();
    if (sourceCitations.size() != targetCitations.size())
        w.countLine("DiffNumSources", int(sourceCitations.size()), int(targetCitations.size()));
    // Citations are compared by these texts alone, so two citations that describe the same source,
    // page, topic and notes are the same whatever else their records hold. The comparison is
    // exact, letter case included.
    QStringList sourceDescriptions, targetDescriptions;
    for (const FTSourceRel* c : sourceCitations)
        sourceDescriptions << PersonComparison::sourceRelDescription(c);
    for (const FTSourceRel* c : targetCitations)
        targetDescriptions << PersonComparison::sourceRelDescription(c);
    auto oneSide = [&](const QString& description, Side side) {
        // A description without page, topic or notes ends in a blank, which is taken off for the
        // account and the finding. The comparison below uses the untrimmed texts on both sides.
        const QString trimmed = description.trimmed();
        w.text() += QStringLiteral("\n      ") + L("sourceCitation") + ' ' + sideText(side) + QStringLiteral(".\n         ")
            + trimmed + '\n';
        w.add(w.finding(Kind::OneSide, side, trimmed));
    };
    for (const QString& d : std::as_const(sourceDescriptions))
        if (!targetDescriptions.contains(d))
            oneSide(d, Side::SourceOnly);
    for (const QString& d : std::as_const(targetDescriptions))
        if (!sourceDescriptions.contains(d))
            oneSide(d, Side::TargetOnly);
    return w.differences();
}

int compareStoriesOf(const FTPerson* source, const FTPerson* target, PersonComparison& result)
{
    StepWriter w(result, Step::Story);
    FTStory* s = source ? source->story() : nullptr;
    FTStory* t = target ? target->story() : nullptr;
    if (!s && !t)
        return 0;
    // Must be settled before the loop below releases the stories' values, since the comparison
    // reads them. A story on one side only is never the same.
    const bool same = s && t && differingAttributes(s, t, kOptions).isEmpty();
    for (FTStory* story : { s, t })
        if (story && story->context() && !story->isInserted() && !story->isDeleted())
            story->context()->releaseLazyValues(story);
    if (same)
        return 0;
    w.heading("DiffStory");
    // The finding names no item and the account gives only the heading; the side tells whether the
    // story is missing in the target, missing in the source, or present in both with different
    // contents.
    w.add(w.finding(Kind::Differs, !t ? Side::SourceOnly : !s ? Side::TargetOnly : Side::Both, {}));
    return w.differences();
}
}

// Gives one line of text per value for the account. It is not used to decide equality, so values
// that differ may read alike here.
QString PersonComparison::describeValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("??");
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // The time is turned into UTC first, which makes the fixed "+0000" true: 14:30 in a zone
        // two hours ahead of UTC is written as 12:30:00 +0000.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray:
        // Only the size is given, so 2048 bytes of data read "<2048 bytes>"; two different values
        // of that size look the same in the account.
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    default:
        return value.toString();
    }
}

namespace {
// The name a made-up partner is compared by, its children's names with their years each written by `childName`;
// empty for any other person.
QString madeUpPartnerName(const FTPerson* person, QString (*childName)(const FTPerson*))
{
    // All four conditions must hold: a mark, a pair in it, a name still kept as made up, and a
    // partner to pair with. Otherwise the empty result makes the callers use the person's own
    // name.
    const std::optional<MadeUpPartner::Mark> mark = MadeUpPartner::markOf(person);
    if (!mark || !mark->pair || !MadeUpPartner::keepsItsName(person, *mark) || !MadeUpPartner::pairedPartner(person))
        return {};
    // In the order of the names as stored, however they are written.
    QStringList children;
    // Maps each child's stored name to its written form, so the list can be sorted by the one and
    // then show the other. Children with the same stored name share an entry, but each keeps its
    // place in the list.
    QHash<QString, QString> written;
    for (const FTPcRel* link : person->childRels())
        if (const FTPerson* child = link->child()) {
            const QString name = child->nameWithBirthAndDeathYears();
            children << name;
            written.insert(name, childName(child));
        }
    if (children.isEmpty())
        return {};
    // Sorted because the two databases may hold the children in different orders, and the names
    // built from them must still come out equal.
    TextMatch::sortNames(children);
    for (QString& child : children)
        child = written.value(child);
    // Both texts are put in by one call, so a "%1" or "%2" inside a child's name is left as it is.
    return QStringLiteral("%1 of the parents of %2")
        .arg(MadeUpPartner::roleWord(mark->role), children.join(QStringLiteral(", ")));
}

// A plain function, so that it can be passed to madeUpPartnerName() as the way to write a child;
// shownNameWithYears() is its counterpart for the screen.
QString storedNameWithYears(const FTPerson* person)
{
    return person->nameWithBirthAndDeathYears();
}

QString shownNameWithYears(const FTPerson* person)
{
    return BidiText::shownNameWithYears(person);
}
}

// Gives the made-up partner's name built from the children when there is one, else the stored
// name. compareAttributesOfPerson() relies on it to see that two names differ only in their
// number.
QString PersonComparison::comparisonName(const FTPerson* person)
{
    if (!person)
        return {};
    const QString madeUp = madeUpPartnerName(person, storedNameWithYears);
    return madeUp.isEmpty() ? person->name() : madeUp;
}

QString PersonComparison::comparisonNameWithYears(const FTPerson* person)
{
    if (!person)
        return {};
    const QString name = person->name();
    const QString withYears = person->nameWithBirthAndDeathYears();
    const QString compared = comparisonName(person);
    if (compared == name || !withYears.startsWith(name))
        return withYears;
    // Exchanges the name and keeps the years: with a name of 4 letters, everything from position 4
    // of the long form is put after the compared name. This works only if the long form begins
    // with the name, which is why other forms are returned whole above.
    return compared + withYears.mid(name.size());
}

QString PersonComparison::shownComparisonName(const FTPerson* person, bool withYears)
{
    if (!person)
        return {};
    // The children's names come in their screen form here, while the years of the partner are cut
    // from the stored form, where the length of the stored name tells where they begin.
    const QString madeUp = madeUpPartnerName(person, shownNameWithYears);
    const QString name = person->name();
    const QString nameWithYears = person->nameWithBirthAndDeathYears();
    if (madeUp.isEmpty() || !nameWithYears.startsWith(name))
        return withYears ? BidiText::shownNameWithYears(person) : BidiText::shownNameOf(person);
    return withYears ? madeUp + nameWithYears.mid(name.size()) : madeUp;
}

QString PersonComparison::sourceRelDescription(const FTSourceRel* citation)
{
    if (!citation)
        return {};
    const FTSource* source = citation->source();
    QString description = source ? source->sourceDescriptionForCompareAndMerge() : QStringLiteral("??");
    // The pair must go first: "A\r\nB" becomes "A, B", while replacing the single characters first
    // would give "A, , B". Only the source's own text is treated; breaks in the parts added below
    // stay.
    description.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    description.replace(QLatin1Char('\n'), QStringLiteral(", "));
    description.replace(QLatin1Char('\r'), QStringLiteral(", "));
    description += ' ';
    // The labels are localized and become part of the text that is compared. That does no harm as
    // long as both sides of a comparison are described in the same language, as they are within
    // one step.
    const std::pair<QString, const char*> parts[] = { { citation->reference(), "RefPage" },
        { citation->itemDescribed(), "RefTopic" }, { citation->notes(), "RefNotes" } };
    for (const auto& [text, label] : parts)
        if (!text.isEmpty())
            description += QStringLiteral(", ") + L(label) + QStringLiteral(" = ") + text;
    return description;
}

// The order of the calls is the order of the account and of the findings. `onScreen` changes only
// how relatives are written in the text; findings and count are the same either way.
PersonComparison PersonComparison::compare(const FTPerson* source, const FTPerson* target, bool onScreen)
{
    PersonComparison result;
    int total = compareAttributesOfPerson(source, target, result);
    total += compareVitalEvent(Step::Birth, source ? source->birth() : nullptr, target ? target->birth() : nullptr,
        result);
    total += compareVitalEvent(Step::Death, source ? source->death() : nullptr, target ? target->death() : nullptr,
        result);
    total += compareOtherPersonalEventsOf(source, target, result);
    total += compareNames(Step::Parents, parentNames(source, onScreen), parentNames(target, onScreen), "DiffNumParents", "DiffParents",
        L("Parent").toLower(), result);
    total += compareNames(Step::Children, childNames(source, onScreen), childNames(target, onScreen), "DiffNumChildren", "DiffChildren",
        L("child"), result);
    total += compareNames(Step::Spouses, spouseNames(source, onScreen), spouseNames(target, onScreen), "DiffNumSpouses", "DiffSpouses",
        L("Spouse").toLower(), result);
    total += compareMarriageEventsOf(source, target, result);
    // A couple's other events are not compared: they add nothing.
    total += comparePicturesOf(source, target, result);
    total += compareSourceRefsOf(source, target, result);
    total += compareStoriesOf(source, target, result);
    result.count = total;
    return result;
}

QString PersonComparison::accountHeading(const FTPerson* source, const FTPerson* target, bool onScreen)
{
    const auto nameOf = [onScreen](const FTPerson* p) {
        if (!p)
            return QStringLiteral("??");
        return onScreen ? BidiText::shownNameWithIdAndYears(p) : p->nameWithIdBirthAndDeathYears();
    };
    return nameOf(source) + ' ' + L("VersusShort") + ' ' + nameOf(target);
}

void PersonComparison::appendAccount(QTextDocument* account, const QString& heading, const QString& text)
{
    QTextCursor cursor(account);
    // Moves to the end so that accounts of several pairs follow one another in the order they are
    // appended. Each insertion names its own format, so the text does not take on that of the
    // heading.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(heading + '\n', CompareFormats::boldRed());
    cursor.insertText(text + '\n', CompareFormats::plain());
}

int PersonComparison::comparePerson(
    const FTPerson* source, const FTPerson* target, QTextDocument* account, bool onScreen)
{
    const PersonComparison result = compare(source, target, onScreen);
    // Without differences the document is left untouched, not even a heading is written. A null
    // document is allowed for callers that want only the count.
    if (result.count == 0 || !account)
        return result.count;
    appendAccount(account, accountHeading(source, target, onScreen), result.text);
    return result.count;
}
