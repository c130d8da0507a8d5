/*
 * Runs calendar exports on small databases and checks what a calendar program would get: days,
 * texts, alarms and identifiers, and the alerts when no calendar is made. exportAndRead() exports
 * at the fixture's fixed time, checks the raw lines, then has Python's icalendar library parse the
 * file, so most expectations are about parsed values. It expects success and keeps the exporter in
 * `last` for its counters. Tests of a refused or failed export therefore call exportToICal()
 * themselves.
 */
#include "publishing/ICalExport.h"
#include "publishing/ICalWriter.h"

#include "model/FTPicture.h"

#include "ExportsFixture.h"
#include "FilesNamed.h"
#include "FullDisk.h"
#include "TestSupport.h"

#include "shell/DataFolders.h"

#include <cerrno>
#include <cstring>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

class ICalFile : public ExportsFixture {
protected:
    // Exports with `options` at `now`; answers the events as icalendar reads them, by summary.
    QMap<QString, QJsonObject> exportAndRead(const ICalExport::Options& options = {}, QString* path = nullptr)
    {
        ICalExport ical(moc.get());
        ical.options = options;
        // The year of each anniversary, the age line and the time stamp all follow from this
        // moment, so the expected texts hold on whatever day the test runs.
        ical.setNow(now);
        EXPECT_TRUE(ical.exportToICal()) << s(messages().join("\n"));
        last = ical;
        if (path)
            *path = ical.outputFilePath();
        // Called for its own checks, CR LF at each line end and at most 75 octets a line; the
        // lines it returns are not needed.
        foldedLines(ical.outputFilePath());
        const QJsonObject calendar = readWithPython("ical_to_json.py", ical.outputFilePath()).object();
        EXPECT_EQ(s(calendar["prodid"].toString()), s(ICalWriter::prodId()));
        EXPECT_EQ(calendar["version"].toString(), "2.0");
        QMap<QString, QJsonObject> bySummary;
        for (const QJsonValue& e : calendar["events"].toArray()) {
            // The map would silently replace an event by another with the same summary, so a
            // repeated one fails here. People in a test need names or years that differ.
            EXPECT_FALSE(bySummary.contains(e["summary"].toString())) << s(e["summary"].toString());
            bySummary.insert(e["summary"].toString(), e.toObject());
        }
        return bySummary;
    }

    // In UTC, so the expected time stamp does not depend on the machine's time zone.
    QDateTime now {QDate(2025, 3, 10), QTime(14, 30), Qt::UTC};
    // Has no database until the first exportAndRead() replaces it with a copy of its exporter.
    ICalExport last {nullptr};
};
}

TEST_F(ICalFile, AnniversariesFallOnTheirDayOfThisYearAndWholeDaysEndTheNextDay)
{
    date(person("Jan Last", F()), "birth", 31, 1, 1990);
    date(person("Leap Born", M()), "birth", 29, 2, 1960);
    FTPerson* dec = person("Dec End", M());
    date(dec, "birth", 31, 12, 1950);
    date(dec, "death", 15, 8, 2001);

    QMap<QString, QJsonObject> events = exportAndRead();
    // The end of a whole-day event is the first day after it, as iCalendar leaves the end out. The
    // dates are chosen to roll over: 31 January ends on 1 February, and 31 December 2025 on 1
    // January 2026.
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"Jan Last b.1990", "2025-01-31", "2025-02-01"},
        {"Leap Born b.1960", "2025-02-28", "2025-03-01"}, // 2025 has no 29 February
        {"Dec End b.1950", "2025-12-31", "2026-01-01"},
        {"Dec End d.2001", "2025-08-15", "2025-08-16"},
    };
    for (const auto& [summary, start, end] : expected) {
        ASSERT_TRUE(events.contains(summary)) << summary;
        EXPECT_EQ(s(events[summary]["dtstart"].toString()), start) << summary;
        EXPECT_EQ(s(events[summary]["dtend"].toString()), end) << summary;
        EXPECT_EQ(s(events[summary]["dtstamp"].toString()), "2025-03-10T14:30:00+00:00");
    }
    EXPECT_EQ(events.size(), 4);

    // In a leap year the day is the day itself; timed events run from 00:01 to 23:59 of it.
    now = QDateTime(QDate(2028, 1, 2), QTime(8, 0), Qt::UTC);
    ICalExport::Options timed;
    timed.bAllDayEvent = false;
    events = exportAndRead(timed);
    // These times carry no offset, unlike the time stamp above.
    EXPECT_EQ(s(events["Leap Born b.1960"]["dtstart"].toString()), "2028-02-29T00:01:00");
    EXPECT_EQ(s(events["Leap Born b.1960"]["dtend"].toString()), "2028-02-29T23:59:00");
}

TEST_F(ICalFile, OnlyFullDatesCountAndACoupleHasOneWeddingEvent)
{
    FTPerson* ann = person("Ann Smith", F());
    FTPerson* bob = person("Bob Jones", M());
    date(ann, "birth", 3, 4, 1950);
    year(bob, "birth", 1948);                   // no day: no birthday
    date(person("Undated", M()), "birth", 0, 5, 1960);
    date(couple(bob, ann), "marriage", 20, 6, 1975);
    FTPerson* gone = person("Gone Early", F());  // a death but no birth
    date(gone, "death", 2, 2, 1999);

    ICalExport::Options all;
    all.displayAlarm = true;
    all.emailAlarm = true;
    // A line break typed into the address cannot start a property of its own.
    defaults().setString("iCalEmailAddress", " me@example.org\nX-INJECTED:1 ");
    const QMap<QString, QJsonObject> events = exportAndRead(all);
    // The map sorts its keys, so this order is alphabetical and not that of the file. Bob's year
    // alone and the date with day 0 give no event.
    EXPECT_EQ(events.keys(), QStringList({"Ann Smith b.1950", "Bob Jones +. Ann Smith in 1975", "Gone Early d.1999"}));
    // Counts everyone in the database, including the man whose date has no day and who gets no
    // event.
    EXPECT_EQ(last.numPeople, 4);
    EXPECT_EQ(last.numBirths, 1);
    EXPECT_EQ(last.numDeaths, 1);
    EXPECT_EQ(last.numMarriages, 1);
    // Three events with two alarms each, one shown and one mailed.
    EXPECT_EQ(last.numAlarms, 6);
    const QJsonArray alarms = events["Gone Early d.1999"]["alarms"].toArray();
    ASSERT_EQ(alarms.size(), 2);
    EXPECT_EQ(alarms[0]["action"].toString(), "DISPLAY");
    EXPECT_EQ(alarms[1]["action"].toString(), "EMAIL");
    // Blanks at the ends and the line break are dropped, so what followed the break stays part of
    // the address value.
    EXPECT_EQ(alarms[1]["attendee"].toString(), "mailto:me@example.orgX-INJECTED:1");
    // Python's way of printing a time span of minus one day: the alarm comes a day before the
    // event.
    EXPECT_EQ(alarms[1]["trigger"].toString(), "-1 day, 0:00:00");
    // No label stands with nothing after it: no title, no birth, no age without a birth year.
    EXPECT_EQ(s(events["Gone Early d.1999"]["description"].toString()),
              s(L("DeathOf") + "Gone Early\n" + L("Died") + ": 02 Feb 1999"));
    EXPECT_EQ(s(events["Bob Jones +. Ann Smith in 1975"]["description"].toString()),
              s(L("WeddingAnniversaryOf") + " Bob Jones +. Ann Smith in 1975\n" + L("On") + ": 20 Jun 1975"));

    // E-mail alarms need an address: nothing is written without one.
    defaults().setString("iCalEmailAddress", "  ");
    ICalExport ical(moc.get());
    ical.options = all;
    // The export above left its file there, so the number of files is compared instead of
    // expecting an empty folder.
    const int files = QDir(DataFolders::reportsDirectory()).entryList(QDir::Files).size();
    EXPECT_FALSE(ical.exportToICal());
    EXPECT_EQ(messages().last(), L("iCalEmailWarn"));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
    EXPECT_EQ(QDir(DataFolders::reportsDirectory()).entryList(QDir::Files).size(), files);
}

// A calendar with no event in it is not written, and the user is told so rather than where it went: people with no
// full date, and people with one of a kind left unticked.
TEST_F(ICalFile, NoEventToWriteWritesNoFileAndSaysSo)
{
    year(person("Only Year", F()), "birth", 1950);
    date(person("Undated Day", M()), "birth", 0, 5, 1960);
    FTPerson* born = person("Full Birth", F());
    date(born, "birth", 3, 4, 1950);
    ICalExport::Options deathsOnly;
    deathsOnly.includeBirths = false;
    deathsOnly.includeMarriages = false;
    // The order matters: the first pass needs the full birth date, which is passed over because
    // births are unticked, and the second pass takes that date away.
    for (const ICalExport::Options& options : {deathsOnly, ICalExport::Options {}}) {
        // True in the second pass only, as deathsOnly switches births off and the default options
        // leave them on.
        if (options.includeBirths)
            year(born, "birth", 1950); // the one full date gone
        const int alerts = int(messages().size());
        ICalExport ical(moc.get());
        ical.options = options;
        ical.setNow(now);
        EXPECT_FALSE(ical.exportToICal());
        EXPECT_EQ(messages().size(), alerts + 1);
        EXPECT_EQ(messages().last(), L("iCalNoEvents"));
        // No path is set when there was nothing to write, unlike a failed write, where the path
        // stays for the message.
        EXPECT_TRUE(ical.outputFilePath().isEmpty());
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        EXPECT_EQ(QDir(DataFolders::reportsDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A disk that is full, or that fills while the calendar is written: nothing is left of the calendar, and the user is
// told why in the system's words, as every other export says it.
TEST_F(ICalFile, AFullDiskLeavesNoCalendarAndGivesTheSystemsReason)
{
    // More than the disk below holds: about 100 KB of events.
    for (int i = 0; i < 400; ++i)
        date(person(QStringLiteral("Person%1 Many").arg(i), i % 2 ? F() : M()), "birth", 1 + i % 28, 1 + i % 12,
            1900 + i % 100);
    const QString reports = DataFolders::reportsDirectory();
    const QString reason = L("SystemReason").arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    for (const bool fullBefore : { true, false }) {
        SCOPED_TRACE(fullBefore ? "a full disk" : "a disk that fills on the way");
        // Each pass expects exactly one message, so those of the pass before must go.
        prompts.clear();
        const FullDisk disk(reports, "size=64k");
        ASSERT_TRUE(disk.made()) << disk.error().toStdString();
        // A filled disk has no room from the start; an empty one takes the first 64 KB and fails
        // partway through.
        if (fullBefore)
            disk.fill();
        ICalExport ical(moc.get());
        ical.setNow(now);
        EXPECT_FALSE(ical.exportToICal());
        ASSERT_EQ(messages().size(), 1) << s(messages().join("\n"));
        EXPECT_TRUE(ical.outputFilePath().startsWith(reports + "/")) << s(ical.outputFilePath());
        EXPECT_EQ(s(messages()[0]), s(L("UnableToCreateReport") + ": " + ical.outputFilePath() + "\n\n" + reason));
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
        EXPECT_TRUE(FilesNamed::faultsIn(messages()[0]).isEmpty());
        QStringList left = QDir(reports).entryList(QDir::Files | QDir::Hidden);
        // The filler is the test's own file, there only in the pass that fills the disk first.
        left.removeAll(FullDisk::fillerName());
        EXPECT_EQ(left, QStringList());
    }
}

TEST_F(ICalFile, TheAgeLineStopsAfterAHundredYears)
{
    // In 2025 the first turns 100 and still gets the age line; the second would be 101, so her or
    // his text has to end with the birth line.
    date(person("Hundred", F()), "birth", 1, 5, 1925);
    date(person("Hundred One", M()), "birth", 1, 5, 1924);
    // Dead on a date not known: a death, with no age after it.
    FTPerson* gone = person("Gone Undated", M());
    date(gone, "birth", 1, 5, 1960);
    // Born in 1960, he would turn 65 in 2025. The text must end with the line for the unknown date
    // of death, which shows that no age follows it.
    gone->setValueForKeyPath("death.date", "Y");
    QMap<QString, QJsonObject> events = exportAndRead();
    EXPECT_TRUE(events["Hundred b.1925"]["description"].toString().endsWith("\n" + L("AgeThisYear") + ": 100"));
    EXPECT_TRUE(events["Hundred One b.1924"]["description"].toString().endsWith("\n" + L("Born") + ": 01 May 1924"));
    const QString undated = events["Gone Undated b.1960"]["description"].toString();
    EXPECT_TRUE(undated.endsWith("\n" + L("Died") + ": " + L("DateUnknown"))) << undated.toStdString();
}

TEST_F(ICalFile, TextsReadBackAsWrittenButForTheCleanedCharacters)
{
    FTPerson* p = person("Ann [Nan] \"Smith\" (Jones)", F());
    date(p, "birth", 9, 9, 1970);
    // The comma and semicolon have to be escaped in a calendar text, and 180 letters of two octets
    // each make 360, so the line must be folded several times and joined again without damage.
    const QString longTitle = "Lady of the Manor, Keeper; " + QString(180, QChar(0xe9)) + " end";
    p->setValueForKey("title", longTitle);
    ICalExport::Options shortNames;
    shortNames.showFullNameOnCalendar = false;
    const QMap<QString, QJsonObject> events = exportAndRead(shortNames);
    ASSERT_EQ(events.size(), 1);
    const QString summary = events.firstKey();
    EXPECT_EQ(s(summary), s(ICalExport::cleanString(p->shortName()) + " b.1970"));
    EXPECT_EQ(s(events.first()["description"].toString()),
              s(L("BirthdayOf") + ICalExport::cleanString(p->name()) + "\n" + L("Title") + ": " + longTitle + "\n" + L("Born")
                + ": 09 Sep 1970\n" + L("AgeThisYear") + ": 55"));
    // Each of these characters becomes one blank and none is dropped, so the last bracket leaves a
    // blank at the end.
    EXPECT_EQ(s(ICalExport::cleanString("a\"b\\c(d)e{f}g[h]")), "a b c d e f g h ");
}

TEST_F(ICalFile, ASecondExportIsANewFileWithTheSameUids)
{
    FTPerson* ann = person("Ann Smith", F());
    FTPerson* bob = person("Bob Jones", M());
    date(ann, "birth", 3, 4, 1950);
    date(bob, "death", 3, 4, 1990);
    date(couple(ann, bob), "marriage", 20, 6, 1975);
    QString first, second;
    const QMap<QString, QJsonObject> before = exportAndRead({}, &first);
    const QMap<QString, QJsonObject> after = exportAndRead({}, &second);
    EXPECT_NE(first, second);
    // The first file is still there, so the second gets a number instead of replacing it.
    EXPECT_TRUE(second.endsWith("_1.ics")) << s(second);
    QSet<QString> uids;
    for (const QString& summary : before.keys()) {
        // A lasting identifier lets a calendar program recognise an event it already holds instead
        // of adding it twice.
        EXPECT_EQ(before[summary]["uid"], after[summary]["uid"]) << s(summary);
        uids << before[summary]["uid"].toString();
    }
    // One each for the birth, the death and the wedding. This also rules out identifiers missing
    // from both files, which would compare equal above but count as a single entry here.
    EXPECT_EQ(uids.size(), 3);
}
