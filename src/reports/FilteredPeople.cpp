/*
 * Narrows the people of a database by the filter texts, sorts those left and writes them as an RTF
 * listing. people() tests each person with matches() and sorts the result; generate() takes a list
 * in the order given and writes a title, the filters in use and one entry per person, made by
 * oneLine() or block(). The filters are read twice, by matches() and again when their description
 * is printed, so they must stay as they are between people() and generate() for the heading to fit
 * the list. User text goes through t() on its way into the RTF.
 */
#include "reports/FilteredPeople.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/ModelProgress.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "shell/RtfWriter.h"

#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

namespace {
const QString& kCrLf = ListingReport::kCrLf;
const auto L = ListingReport::label;
const auto t = ListingReport::rtf;
int yearOf(const FTEvent* event)
{
    return event ? event->year() : 0;
}
QString placeOf(const FTEvent* event)
{
    return PlaceParts::shownOf(event);
}
QString dateOf(const FTEvent* event)
{
    return ShownDates::of(event);
}
// Relies on the four year fields standing together in the enum, BirthYearBefore first and
// DeathYearAfter last. A text field placed between them would be described as a number.
bool isYearField(int field)
{
    return field >= FilteredPeople::BirthYearBefore && field <= FilteredPeople::DeathYearAfter;
}
}

// The field's enum value indexes the table, so a new field needs its key at the same position.
// FieldCount is not a field and would read past the end.
QString FilteredPeople::fieldKey(Field field)
{
    static const char* const keys[FieldCount] = { "nameFilter", "lastNameFilter", "titleFilter", "birthPlaceFilter",
        "deathPlaceFilter", "birthYearBeforeFilter", "birthYearAfterFilter", "deathYearBeforeFilter",
        "deathYearAfterFilter", "causeOfDeathFilter" };
    return QString::fromLatin1(keys[field]);
}

FilteredPeople::FilteredPeople(FTMoc* moc)
    : m_moc(moc)
{
}

// A person must pass every filter that is filled in. The first one failed ends the test, and with
// none filled in everybody matches.
bool FilteredPeople::matches(const FTPerson* p) const
{
    for (int f = 0; f < FieldCount; ++f) {
        const QString& text = filters[f];
        if (text.isEmpty())
            continue;
        // Only the year cases use this. Both limits include the year itself: "1800" as
        // BirthYearBefore keeps a birth in 1800 and drops one in 1801. Text that starts with no
        // number counts as 0.
        const int year = ListingReport::leadingInteger(text);
        bool ok = true;
        switch (Field(f)) {
        case Name: ok = TextMatch::contains(p->name(), text); break;
        // There is no separate family name here: the filter is compared with the end of the whole
        // name, so "son" finds "Ann Anderson".
        case LastName: ok = TextMatch::endsWith(p->name(), text); break;
        case Title: ok = TextMatch::contains(p->title(), text); break;
        case BirthPlace: ok = TextMatch::contains(placeOf(p->birth()), text); break;
        case DeathPlace: ok = TextMatch::contains(placeOf(p->death()), text); break;
        // A "before" year leaves out people without the year; an "after" year does too, unless it is 0 or less.
        case BirthYearBefore: ok = yearOf(p->birth()) != 0 && yearOf(p->birth()) <= year; break;
        case BirthYearAfter: ok = yearOf(p->birth()) >= year; break;
        case DeathYearBefore: ok = yearOf(p->death()) != 0 && yearOf(p->death()) <= year; break;
        case DeathYearAfter: ok = yearOf(p->death()) >= year; break;
        case CauseOfDeath: ok = TextMatch::contains(p->causeOfDeath(), text); break;
        case FieldCount: break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Name and birth year are put into the row once, so the comparisons of the two sorts need not go
// back to the person. A person without a birth event gets the year 0.
QList<FTPerson*> FilteredPeople::people() const
{
    struct Row {
        FTPerson* person;
        QString name;
        int year;
    };
    QList<Row> rows;
    ReleasingWalk walk(*m_moc);
    m_moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&](ManagedObject* o) {
        walk.releasePoint();
        auto* p = static_cast<FTPerson*>(o);
        if (matches(p))
            rows.push_back({ p, p->name(), yearOf(p->birth()) });
        return true;
    });
    // The lesser key is sorted first: people of the same name then stand by birth year, provided
    // the sort by name leaves equal names in the order it finds them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.year < b.year; });
    TextMatch::sortByName(rows, [](const Row& r) { return r.name; });
    QList<FTPerson*> out;
    out.reserve(rows.size());
    for (const Row& r : std::as_const(rows))
        out << r.person;
    return out;
}

// Counts 80 lines or 14 blocks to a page and rounds down: 1400 people as blocks give 100 pages,
// 1414 give 101, and fewer than 14 give 0.
int FilteredPeople::estimatedPages(qsizetype count, bool oneLinePerPerson)
{
    return int(count / (oneLinePerPerson ? 80 : 14));
}

QString FilteredPeople::filtersDescription() const
{
    QStringList parts;
    for (int f = 0; f < FieldCount; ++f) {
        if (filters[f].isEmpty())
            continue;
        // Label and text are filled in by a single arg() call, so a "%1" typed into a filter is
        // printed and not taken for a placeholder. A year is printed as the number matches()
        // compares with: "1800s" reads 1800.
        const QString label = LocalizedString(fieldKey(Field(f)));
        if (!isYearField(f))
            parts << QStringLiteral("%1 '%2'").arg(label, filters[f]);
        else
            parts << QStringLiteral("%1 %2 %3")
                         .arg(label, f == BirthYearBefore || f == DeathYearBefore ? QStringLiteral("<=")
                                                                                  : QStringLiteral(">="))
                         .arg(ListingReport::leadingInteger(filters[f]));
    }
    return parts.isEmpty() ? L("None") : parts.join(QStringLiteral(" %1 ").arg(L("ConjunctiveAnd")));
}

// Each part after the name brings its own leading comma, so a part that is missing leaves no gap
// in the line.
QString FilteredPeople::oneLine(const FTPerson* p) const
{
    // A line is an entry of its own. Kept with the next, every line would be: the word processor, unable to keep
    // the whole listing on one page, leaves its pages part empty.
    QString s = QStringLiteral("\\pard\\plain \\s0\\f0\\fs16 ") + kCrLf + t(p->nameWithBirthAndDeathYears());
    // An unknown sex leaves no empty field behind the years, which would read as a place's empty part.
    if (!p->gender().isEmpty())
        s += QStringLiteral(", ") + t(p->gender());
    if (!p->title().isEmpty())
        s += QStringLiteral(", ") + t(p->title());
    if (!placeOf(p->birth()).isEmpty())
        s += QStringLiteral(", %1. %2").arg(t(L("BirthShort")), t(placeOf(p->birth())));
    if (!placeOf(p->death()).isEmpty())
        s += QStringLiteral(", %1. %2").arg(t(L("DeathShort")), t(placeOf(p->death())));
    if (!p->causeOfDeath().isEmpty())
        s += QStringLiteral(", ") + t(p->causeOfDeath());
    return s + QStringLiteral("\\par ") + kCrLf;
}

// The entry is built as one string, and lastLine follows the start of the latest line while lines
// are added. Which line is last depends on what is known of the person, so its formatting can only
// be put in at the end.
QString FilteredPeople::block(const FTPerson* p) const
{
    QString s = QStringLiteral("\\pard\\plain \\s0\\f0\\fs16\\keepn ") + kCrLf;
    // Where the last line starts (each line starts with "\par "): see the end.
    qsizetype lastLine = s.size();
    s += QStringLiteral("\\par \\b %1\\b0 ").arg(t(p->nameWithBirthAndDeathYears()));
    const qsizetype nameLine = lastLine;
    // Only a known gender is named: an unknown one is not a woman.
    if (p->gender() == L("MaleShort"))
        s += QStringLiteral(", ") + t(L("Male"));
    else if (p->gender() == L("FemaleShort"))
        s += QStringLiteral(", ") + t(L("Female"));
    if (!p->title().isEmpty())
        s += QStringLiteral(", ") + t(p->title());
    s += QStringLiteral("\\li1440 ");

    // `shownDate`: the date written in place of the event's own (a death known without one: "date unknown").
    auto event = [&](const FTEvent* e, const char* shortKey, const QString* shownDate = nullptr) {
        const QString date = shownDate ? *shownDate : dateOf(e), place = placeOf(e);
        if (date.isEmpty() && place.isEmpty())
            return;
        // Taken before the line is added, so that lastLine points at its "\par ". The insertion at
        // the end skips exactly those 5 characters, so every line that sets lastLine has to start
        // with them.
        lastLine = s.size();
        s += QStringLiteral("\\par %1. ").arg(t(L(shortKey)));
        if (!date.isEmpty())
            s += t(date) + ' ';
        if (!place.isEmpty())
            s += QStringLiteral("%1 %2").arg(t(L("ConjunctiveAt")), t(place));
    };
    event(p->birth(), "BirthShort");

    const QList<FTSpouseRel*> couples = p->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i) {
        const FTSpouseRel* couple = couples[i];
        const FTEvent* marriage = couple->marriage();
        lastLine = s.size();
        // A couple without a marriage event is marked "+." in place of the marriage abbreviation.
        // Couples are numbered only when there are several, in the order of spouseRelsArray().
        s += marriage ? QStringLiteral("\\par %1.").arg(t(L("MarriageShort"))) : QStringLiteral("\\par +.");
        if (couples.size() > 1)
            s += QStringLiteral("(%1)").arg(i + 1);
        if (!dateOf(marriage).isEmpty())
            s += ' ' + t(dateOf(marriage));
        const FTPerson* partner = couple->partnerOf(p);
        s += QStringLiteral(" %1 ").arg(t(partner ? partner->name() : QString()));
        if (!placeOf(marriage).isEmpty())
            s += QStringLiteral(" %1 %2").arg(t(L("ConjunctiveAt")), t(placeOf(marriage)));
    }

    // Every death known has its line (KnownDeath).
    const QString died = KnownDeath::shownDate(p);
    event(p->death(), "DeathShort", &died);
    if (!p->causeOfDeath().isEmpty()) {
        lastLine = s.size();
        s += QStringLiteral("\\par %1: %2").arg(t(L("CauseOfDeath")), t(p->causeOfDeath()));
    }
    if (const FTPerson* father = p->naturalFather()) {
        lastLine = s.size();
        s += QStringLiteral("\\par %1: %2").arg(t(L("Father")), t(father->nameWithBirthAndDeathYears()));
    }
    if (const FTPerson* mother = p->naturalMother()) {
        lastLine = s.size();
        s += QStringLiteral("\\par %1: %2").arg(t(L("Mother")), t(mother->nameWithBirthAndDeathYears()));
    }
    const QList<FTPerson*> children = p->naturalChildren();
    for (qsizetype i = 0; i < children.size(); ++i) {
        // All children share one line, so only the first of them moves lastLine. With three
        // children the line starts with the label and "[3] : ", and the names follow, separated by
        // commas.
        if (i == 0)
            lastLine = s.size();
        s += i == 0 ? QStringLiteral("\\par %1 [%2] : ").arg(t(L("Children"))).arg(children.size())
                    : QStringLiteral(", ");
        s += t(children[i]->name());
        if (const int year = yearOf(children[i]->birth()))
            s += QStringLiteral(" (%1)").arg(year);
    }
    // A person's lines keep together, each with the next; the last one starts without "keep with next", so that
    // the page may break before the next person (and a page holds as many people as fit).
    s.insert(lastLine + 5, lastLine == nameLine ? QStringLiteral("\\pard\\plain \\s0\\f0\\fs16 ")
                                                : QStringLiteral("\\pard\\plain \\s0\\f0\\fs16\\li1440 "));
    return s + QStringLiteral("\\par ") + kCrLf;
}

// The order is fixed: begin() opens the file and writes the header, the title and filters follow,
// then the people. A failed begin() returns at once, while a later failure still goes through
// endReportFile().
bool FilteredPeople::generate(RtfWriter& writer, const QList<FTPerson*>& people, ModelProgress* progress) const
{
    // The writer must have the moment before titleDateText() is asked for the title below.
    if (moment.isValid())
        writer.setDateTime(moment);
    if (!ListingReport::begin(writer, ListingReport::baseName(modelName, QStringLiteral("FilteredReport")), 9,
                              RtfWriter::standardStyles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 23, 24 })))
        return false;
    bool written = writer.write(t(QStringLiteral("%1 %2 %3 %4")
                                      .arg(L("FilteredFile"), modelName, L("ConjunctiveOn"), writer.titleDateText()))
                                + QStringLiteral(" \\par \\par ") + kCrLf);
    // The write stands before the &&, so it is carried out even after a failed title, and the
    // earlier failure is still kept in `written`.
    written = writer.write(QStringLiteral("%1: %2 \\par \\par ").arg(t(L("Filters")), t(filtersDescription())) + kCrLf)
        && written;

    ModelProgress::begin(progress, L("FilteredReportTitle"));
    ModelProgress::Steps steps(progress, people.size(), 1);
    ReleasingWalk walk(*m_moc);
    for (qsizetype i = 0; i < people.size() && written; ++i) {
        walk.releasePoint();
        const FTPerson* p = people[i];
        // A blank line between initials; a person without a name forms a group of their own.
        if (oneLinePerPerson && i > 0 && p->name().left(1) != people[i - 1]->name().left(1))
            written = writer.write(QStringLiteral(" \\par"));
        // A failed separator line above is not forgotten when the entry itself succeeds; the loop
        // then stops before the next person.
        written = writer.write(oneLinePerPerson ? oneLine(p) : block(p)) && written;
        steps.at(i);
    }
    if (progress)
        progress->setPercent(100);
    return NarrativeReport::endReportFile(writer, written);
}
