/*
 * Turns the births, deaths and marriages of the chosen people into calendar events on this year's
 * anniversaries. exportToICal() picks the people, opens the file and commits it only after write()
 * has succeeded with at least one event. write() first sets the stamp, the year and the store's
 * identity that anniversary(), personNotes() and uid() read, then goes through the people once for
 * births and deaths and once more for marriages. All of these end in writeEvent(), which adds the
 * alarms. The counters are filled along the way and decide whether the file is kept.
 */
#include "publishing/ICalExport.h"

#include "model/ResultReads.h"

#include "publishing/ICalWriter.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/RelationshipWords.h"
#include "model/FTSpouseRel.h"
#include "model/ShownDates.h"

#include "platform/AlertStyle.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/UserDefaults.h"
#include "platform/store/ReleasingWalk.h"

#include "shell/DataFolders.h"
#include "shell/ReportFile.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The address of an e-mail alarm goes into a URI: blanks and control characters (a line break would start a
// property of its own) are left out.
QString cleanAddress(const QString& address)
{
    QString out;
    for (const QChar c : address)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            out += c;
    return out;
}
}

ICalExport::ICalExport(FTMoc* moc)
    : m_moc(moc)
{
}

QString ICalExport::cleanString(const QString& text)
{
    // A null text comes back as an empty one that is not null. Otherwise each listed character is
    // replaced one for one, so the length stays: "Ann (Nan) Lee" becomes "Ann  Nan  Lee".
    if (text.isEmpty())
        return QStringLiteral("");
    QString out = text;
    for (QChar& c : out)
        switch (c.unicode()) {
        case '"':
        case '\\':
        case '(':
        case ')':
        case '{':
        case '}':
        case '[':
        case ']':
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    return out;
}

QList<FTPerson*> ICalExport::people() const
{
    if (!m_moc)
        return {};
    if (options.kinship <= 0)
        return m_moc->fetch<FTPerson>();
    FTPerson* focal = m_moc->focalPerson();
    // With no focal person the list is empty, and the export then ends with the "iCalNoEvents"
    // message.
    if (!focal)
        return {};
    const QSet<FTPerson*> kin = focal->peopleInKinship(options.kinship);
    QList<FTPerson*> out(kin.begin(), kin.end());
    // A QSet has no dependable order; sorting by key lists the same kin in the same order on each
    // export.
    std::sort(out.begin(), out.end(), [](const FTPerson* a, const FTPerson* b) { return a->primaryKey() < b->primaryKey(); });
    return out;
}

QString ICalExport::instructions() const
{
    if (options.kinship <= 0)
        return L("ExportAllToCalendar");
    FTPerson* focal = m_moc ? m_moc->focalPerson() : nullptr;
    // Each ticked kind brings its own leading blank, so the sentence closes up without a double
    // blank when none is ticked.
    const QString kind = [&] {
        QString out;
        if (options.includeBirths)
            out += QLatin1Char(' ') + L("births");
        if (options.includeDeaths)
            out += QLatin1Char(' ') + L("deaths");
        if (options.includeMarriages)
            out += QLatin1Char(' ') + L("marriages");
        return out;
    }();
    // The name is filled into a template of its own and then joined on, so that a "%1" inside a
    // name is not taken for a place to fill by a later arg.
    return QStringLiteral("%1%2 %3 ").arg(L("Export"), kind, L("toCalendar"))
        + QStringLiteral("\"%1\"").arg(BidiText::shownNameOf(focal))
        + QStringLiteral(" %1 %2 %3. %4 = %5, %6 = %7")
              .arg(L("ConjunctiveAnd"), RelationshipWords::byGender(focal, L("his"), L("her"), L("their")),
                  L("closeRelatives"), L("EmailAlarm"), options.emailAlarm ? L("YES") : L("NO"), L("DisplayAlarm"),
                  options.displayAlarm ? L("YES") : L("NO"));
}

QString ICalExport::statistics() const
{
    const QString stats = L("iCalStats");
    QStringList lines;
    // "people" is everyone chosen, including those without any event; the other figures count
    // events and alarms handed to the writer.
    const std::pair<const char*, long> figures[] = {
        {"people", numPeople}, {"birthdays", numBirths}, {"deaths", numDeaths},
        {"marriages", numMarriages}, {"alarms", numAlarms},
    };
    for (const auto& [key, value] : figures)
        lines << QStringLiteral("%1 %2 = %3").arg(stats, L(key), QString::number(value));
    return lines.join(QLatin1Char('\n'));
}

bool ICalExport::exportToICal()
{
    // Cleaned before it is tested, so an address of nothing but blanks counts as missing.
    emailAddress = cleanAddress(UserDefaults::standard().stringForKey(QStringLiteral("iCalEmailAddress")));
    if (options.emailAlarm && emailAddress.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("iCalEmailWarn"));
        return false;
    }
    // A calendar of part of the database would pass for the whole: none is made then.
    const ResultReads reads(m_moc);
    // Whether the reads were whole is asked twice: here, before any file is made, and again after
    // write(), which goes on reading the people's events and names.
    const QList<FTPerson*> chosen = people();
    numPeople = chosen.size();
    if (!reads.whole()) {
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return false;
    }
    m_outputFilePath
        = ReportFile::createReportFileName(m_moc->modelName(), L("CalendarFilename"), QStringLiteral("ics"));
    if (m_outputFilePath.isEmpty()) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), DataFolders::reportsDirectory()));
        return false;
    }
    WholeFile file(m_outputFilePath);
    file.setNameChooser([this] {
        return ReportFile::createReportFileName(m_moc->modelName(), L("CalendarFilename"), QStringLiteral("ics"));
    });
    if (!file.open()) {
        notMade(file.errorString());
        return false;
    }
    // The calendar has its name only once it is whole.
    const bool written = write(file.device(), chosen);
    if (written && !reads.whole()) {
        file.cancel();
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return false;
    }
    // A calendar with no event in it is no export: the user is told that nothing was written, and why.
    if (written && numBirths + numDeaths + numMarriages == 0) {
        // Typical when the dates known are years only: anniversary() then gives no day, and the
        // calendar would be an empty frame.
        file.cancel();
        m_outputFilePath.clear();
        DisplayAlert(AlertStyle::Informational, L("iCalNoEvents"));
        return false;
    }
    if (!written || !file.commit()) {
        // The reason is taken before cancel() touches the file. A failed write() has left its own
        // in m_writeFailure; otherwise it was commit() that failed.
        const QString reason = written ? file.errorString() : m_writeFailure;
        file.cancel();
        notMade(reason);
        return false;
    }
    // The name chooser may have given the file another name than the one chosen before it was
    // opened.
    m_outputFilePath = file.path();
    return true;
}

bool ICalExport::write(QIODevice* out, const QList<FTPerson*>& chosen)
{
    // numPeople is left alone: exportToICal() has set it already.
    numBirths = numDeaths = numMarriages = numAlarms = 0;
    m_writeFailure.clear();
    m_stamp = (m_now.isValid() ? m_now : QDateTime::currentDateTime()).toUTC();
    // The stamp is in UTC but the year is that of the moment's own zone: at 00:30 on 1 January
    // 2025, two hours ahead of UTC, the stamp says 20241231T223000Z and the anniversaries fall in
    // 2025.
    m_currentYear = (m_now.isValid() ? m_now : QDateTime::currentDateTime()).date().year();
    m_storeId = m_moc ? m_moc->storeUUID() : QString();
    // The braces around the identity are dropped so that it can stand inside a UID.
    m_storeId.remove(QLatin1Char('{'));
    m_storeId.remove(QLatin1Char('}'));

    ICalWriter ics(out);
    ics.beginCalendar();
    // A calendar of everyone reads the whole file: the people written are given back as it goes.
    std::optional<ReleasingWalk> walk;
    // The context comes from the first person, so an empty list makes no walk; the loop that
    // dereferences it does not run then either.
    if (!chosen.isEmpty())
        walk.emplace(*chosen.first()->context());
    for (FTPerson* p : chosen) {
        walk->releasePoint();
        if (options.includeBirths)
            exportBirthForPerson(ics, p);
        if (options.includeDeaths)
            exportDeathForPerson(ics, p);
    }
    if (options.includeMarriages)
        exportMarriageAnniversaries(ics, chosen);
    ics.endCalendar();
    // Writes are not checked one by one: after a failure the writer ignores the remaining lines
    // and keeps the first reason, which is picked up here.
    m_writeFailure = ics.failure();
    return ics.ok();
}

void ICalExport::notMade(const QString& reason) const
{
    QString text = QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), m_outputFilePath);
    // The system's reason, as every other export gives it ("No space left on device").
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + L("SystemReason").arg(reason);
    DisplayAlert(AlertStyle::Critical, text);
}

QDate ICalExport::anniversary(const FTEvent* event) const
{
    // The year is required although the result does not use it: a date with only day and month
    // gives no event.
    if (!event || event->year() == 0 || event->month() < 1 || event->month() > 12 || event->day() < 1)
        return {};
    // A day the month does not have this year (29 February in a common year, or a day past the month's end that
    // an imported file gave) falls on the month's last day.
    const QDate first(m_currentYear, event->month(), 1);
    // 29 February 1980 in 2025: February has 28 days, min(29, 28) gives 28 February. In 2024 it
    // stays the 29th.
    return QDate(m_currentYear, event->month(), std::min(event->day(), first.daysInMonth()));
}

QString ICalExport::uid(const char* kind, qint64 key) const
{
    // The kind keeps a person's birth and death apart, which share one key: "birthday-42-..." and
    // "death-42-...". Changing these words or the layout would make calendars add every event
    // again.
    return QStringLiteral("%1-%2-%3@kinloom").arg(QLatin1String(kind), QString::number(key), m_storeId);
}

QString ICalExport::personNotes(const QString& head, FTPerson* person) const
{
    // No blank is put between head and name; the localized head has to bring its own.
    QString notes = head + cleanString(person->name());
    // A line for each value the person has: no label with nothing after it.
    const auto line = [&notes](const char* labelKey, const QString& value) {
        // Trimmed because cleanString() leaves blanks behind: a title "()" arrives as two blanks
        // and gets no line.
        if (!value.trimmed().isEmpty())
            notes += QStringLiteral("\n%1: %2").arg(L(labelKey), value);
    };
    line("Title", cleanString(person->title()));
    const FTEvent* birth = person->birth();
    line("Born", cleanString(ShownDates::of(birth)));
    // A death known by anything but its date reads as one whose date is not known: never a living person's age.
    const QString deathDate = KnownDeath::shownDate(person);
    const int birthYear = birth ? birth->year() : 0;
    if (!deathDate.isEmpty()) {
        // The age only where both years give one.
        const QString age = person->ageAtDeath().trimmed();
        line("Died",
            age.isEmpty() ? cleanString(deathDate)
                          : QStringLiteral("%1 %2 %3").arg(cleanString(deathDate), L("AgedAtDeath"), age));
    } else if (m_currentYear - birthYear <= 100)
        notes += QStringLiteral("\n%1: %2").arg(L("AgeThisYear"), QString::number(m_currentYear - birthYear));
    return notes;
}

void ICalExport::exportBirthForPerson(ICalWriter& ics, FTPerson* person)
{
    const FTEvent* birth = person->birth();
    const QDate day = anniversary(birth);
    // An invalid day also covers a person without a birth, so birth may be dereferenced below.
    if (!day.isValid())
        return;
    ++numBirths;
    const QString name = options.showFullNameOnCalendar ? person->name() : person->shortName();
    // The three values go in with one arg call, so a "%2" in a name stays as it is; cleaning the
    // whole summary covers the name too.
    const QString summary = cleanString(QStringLiteral("%1 %2.%3").arg(name, L("BirthShort"), QString::number(birth->year())));
    writeEvent(ics, uid("birthday", person->primaryKey()), day, summary, personNotes(L("BirthdayOf"), person));
}

void ICalExport::exportDeathForPerson(ICalWriter& ics, FTPerson* person)
{
    const FTEvent* death = person->death();
    // A death without a full date gets no event here, though personNotes() can still mention it in
    // the birthday's notes.
    const QDate day = anniversary(death);
    if (!day.isValid())
        return;
    ++numDeaths;
    const QString name = options.showFullNameOnCalendar ? person->name() : person->shortName();
    const QString summary = cleanString(QStringLiteral("%1 %2.%3").arg(name, L("DeathShort"), QString::number(death->year())));
    writeEvent(ics, uid("death", person->primaryKey()), day, summary, personNotes(L("DeathOf"), person));
}

void ICalExport::exportMarriageAnniversaries(ICalWriter& ics, const QList<FTPerson*>& chosen)
{
    // A couple's marriage once, however many of its partners are exported.
    QSet<const FTEvent*> seen;
    std::optional<ReleasingWalk> walk;
    if (!chosen.isEmpty())
        walk.emplace(*chosen.first()->context());
    for (const FTPerson* p : chosen) {
        walk->releasePoint();
        for (const FTSpouseRel* couple : p->spouseRels()) {
            const FTEvent* marriage = couple->marriage();
            if (!marriage || seen.contains(marriage))
                continue;
            // Marked before the date is looked at, so a marriage without a full date is not
            // examined again for the other partner.
            seen.insert(marriage);
            const QDate day = anniversary(marriage);
            if (!day.isValid())
                continue;
            ++numMarriages;
            const QString year = QString::number(marriage->year());
            const QString owner = cleanString(marriage->ownerName());
            const QString summary = cleanString(QStringLiteral("%1 %2 %3").arg(marriage->ownerName(), L("ConjunctiveIn"), year));
            QString notes = QStringLiteral("%1 %2 %3 %4").arg(L("WeddingAnniversaryOf"), owner, L("ConjunctiveIn"), year);
            notes += QStringLiteral("\n%1: %2").arg(L("On"), cleanString(ShownDates::of(marriage)));
            // The key is the couple's, so the UID is the same whichever partner was reached first.
            writeEvent(ics, uid("wedding", couple->primaryKey()), day, summary, notes);
        }
    }
}

void ICalExport::writeEvent(ICalWriter& ics, const QString& id, const QDate& day, const QString& summary,
                            const QString& notes)
{
    ics.begin("VEVENT");
    ics.property(QStringLiteral("UID"), id);
    ics.utcDateTime(QStringLiteral("DTSTAMP"), m_stamp);
    // The notes hold line breaks and free text, so they go through text(), which escapes them;
    // property() is for values written as they are.
    ics.text(QStringLiteral("DESCRIPTION"), notes);
    ics.property(QStringLiteral("TRANSP"), QStringLiteral("TRANSPARENT"));
    ics.text(QStringLiteral("SUMMARY"), summary);
    if (options.bAllDayEvent) {
        ics.date(QStringLiteral("DTSTART"), day);
        // DTEND is exclusive in iCalendar: an event on 28 February 2025 runs from 20250228 to
        // 20250301.
        ics.date(QStringLiteral("DTEND"), day.addDays(1));
    } else {
        ics.localDateTime(QStringLiteral("DTSTART"), day, QTime(0, 1));
        ics.localDateTime(QStringLiteral("DTEND"), day, QTime(23, 59));
    }
    // Alarms belong inside their event, so they are written before its END. The trigger counts
    // from the start: an all-day event on the 28th alarms as the 27th begins.
    if (options.displayAlarm) {
        ics.begin("VALARM");
        ics.property(QStringLiteral("ACTION"), QStringLiteral("DISPLAY"));
        ics.text(QStringLiteral("DESCRIPTION"), notes);
        ics.text(QStringLiteral("SUMMARY"), summary);
        ics.property(QStringLiteral("TRIGGER"), QStringLiteral("-P1D"));
        ics.end("VALARM");
        ++numAlarms;
    }
    // Independent of the display alarm: with both ticked an event carries two alarms and adds 2 to
    // numAlarms.
    if (options.emailAlarm) {
        ics.begin("VALARM");
        ics.property(QStringLiteral("ACTION"), QStringLiteral("EMAIL"));
        ics.text(QStringLiteral("DESCRIPTION"), notes);
        ics.text(QStringLiteral("SUMMARY"), summary);
        // Written without escaping; exportToICal() has stripped blanks and control characters. A
        // caller that uses write() directly must set a clean emailAddress itself.
        ics.property(QStringLiteral("ATTENDEE"), QStringLiteral("mailto:") + emailAddress);
        ics.property(QStringLiteral("TRIGGER"), QStringLiteral("-P1D"));
        ics.end("VALARM");
        ++numAlarms;
    }
    ics.end("VEVENT");
}
