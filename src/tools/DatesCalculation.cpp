#include "tools/DatesCalculation.h"

#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/ReportFile.h"

#include "model/BidiText.h"
#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/UndoStep.h"


#include <algorithm>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// What differs between the two tools.
struct Words {
    const char* tags[2];
    const char* notes[2]; // the note for each tag
    int type;
    const char* subtype;
    const char* undoName;
    const char* dates;
    const char* dateLabel;
    const char* fileName;
    const char* nothingAdded;
};
const Words kBirths{{"CHR", "BAPM"}, {"DateFromChristening", "DateFromBaptism"}, FTEvent::BirthEvent, "BIRT",
    "CalculateBirth", "BirthDates", "BDate", "CalculateBirthDates", "NoBirthDatesAdded"};
const Words kDeaths{{"BURI", "CREM"}, {"DateFromBurial", "DateFromCremation"}, FTEvent::DeathEvent, "DEAT",
    "CalculateDeath", "DeathDates", "DDate", "CalculateDeathDates", "NoDeathDatesAdded"};

const Words& wordsFor(DatesCalculation::Kind kind) { return kind == DatesCalculation::Births ? kBirths : kDeaths; }
}

DatesCalculation::DatesCalculation(FTMoc* moc, Kind kind)
    : m_moc(moc)
    , m_kind(kind)
{
}

FTEvent* DatesCalculation::filledEvent(FTPerson* person) const
{
    return m_kind == Births ? person->birth() : person->death();
}

const QList<FTEvent*>& DatesCalculation::createEventsArray()
{
    m_events.clear();
    if (m_moc) {
        const Words& w = wordsFor(m_kind);
        const QString tag0 = QString::fromLatin1(w.tags[0]), tag1 = QString::fromLatin1(w.tags[1]);
        ReleasingWalk walk(*m_moc);
        m_events = m_moc->fetch<FTEvent>([&](const FTEvent* e) {
            walk.releasePoint();
            if (e->type() != FTEvent::OtherPersonalEvent || e->year() == 0)
                return false;
            const QString subtype = e->subtype();
            if (subtype != tag0 && subtype != tag1)
                return false;
            FTPerson* person = e->person();
            if (!person)
                return false;
            const FTEvent* filled = filledEvent(person);
            return !filled || filled->year() == 0;
        });
        // The events' names once each, not once per comparison.
        QList<std::pair<QString, FTEvent*>> named;
        named.reserve(m_events.size());
        for (FTEvent* e : std::as_const(m_events))
            named.append({e->name(), e});
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype i = 0; i < named.size(); ++i)
            m_events[i] = named[i].second;
    }
    return m_events;
}

bool DatesCalculation::checkBirthDate(const FTEvent* birth, const FTEvent* death)
{
    if (!birth || !death)
        return true;
    const qint64 born = birth->lDate();
    qint64 died = death->lDate();
    if (born == 0 || died == 0)
        return true;
    // An unknown month or day counts as the last one: the death may lie anywhere in its year or month.
    if (death->month() == 0)
        died += 12 * 256;
    if (death->day() == 0)
        died += 31;
    return died >= born && ((died - born) >> 16) <= 120;
}

QString DatesCalculation::logText(const QList<FTPerson*>& people) const
{
    const Words& w = wordsFor(m_kind);
    QString text = QStringLiteral("%1 %2 %3 %4: \n\n")
                       .arg(L("Added"))
                       .arg(people.size())
                       .arg(L(w.dates), L("ConjunctiveFor"));
    const QString label = L(w.dateLabel);
    for (const FTPerson* person : people) {
        const FTEvent* filled = m_kind == Births ? person->birth() : person->death();
        text += QStringLiteral("%1, \t%2 = %3\n")
                    .arg(BidiText::shownNameWithYears(person), label, filled ? filled->date() : QString());
    }
    return text;
}

DatesCalculation::Outcome DatesCalculation::createDates(ModelProgress* progress)
{
    Outcome outcome;
    const Words& w = wordsFor(m_kind);
    if (m_events.isEmpty() || !m_moc) {
        DisplayAlert(AlertStyle::Warning, L("NothingToDo"));
        return outcome;
    }
    m_progressMessage.clear();
    if (progress)
        progress->setPercent(0);
    QList<FTPerson*> changed;
    {
        UndoStep undoStep(m_moc, L(w.undoName));
        const qsizetype n = m_events.size();
        int shown = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int percent = int(i * 100 / n);
            if (progress && percent > shown + 5) {
                progress->setPercent(percent);
                shown = percent;
            }
            FTEvent* source = m_events[i];
            if (source->isDeleted() || source->year() == 0)
                continue;
            FTPerson* person = source->person();
            if (!person)
                continue;
            const bool plausible = m_kind == Births ? checkBirthDate(source, person->death())
                                                    : checkBirthDate(person->birth(), source);
            if (!plausible) {
                ++outcome.ignored;
                continue;
            }
            FTEvent* filled = filledEvent(person);
            // Given a date meanwhile (by the other event of a person christened and baptised).
            if (filled && !filled->date().isEmpty())
                continue;
            if (!filled) {
                // Not through the constructor that cites the active source: that would open a citation sheet
                // for every person, and a calculated date is not evidence of that source.
                filled = FTEvent::initInMoc(m_moc, w.type, QString::fromLatin1(w.subtype));
                if (!filled)
                    continue;
                filled->setOwner(person);
                // Named as a birth or death entered by hand is ("Birth"), so that nothing tells the two apart
                // (a GEDCOM file written and read again names them so).
                filled->setName(filled->subtypeName());
            }
            // Written with the month's name, which every reading order reads the same.
            const int day = source->day(), month = source->month(), year = source->year();
            const bool yearOnly = day == 0 && month == 0;
            filled->setDate(Dates::dateStringFor(yearOnly ? 1 : 2, month == 0 ? 0 : day, month, year, true));
            const QString old = filled->notes();
            const QString note = source->subtype() == QLatin1String(w.tags[0]) ? L(w.notes[0]) : L(w.notes[1]);
            filled->setNotes(old.isEmpty() ? note : QStringLiteral("%1. %2").arg(old, note));
            ++outcome.added;
            changed << person;
        }
    }
    if (progress)
        progress->setPercent(100);
    if (outcome.ignored > 0)
        DisplayAlert(AlertStyle::Warning, Counted::text(outcome.ignored, "NumIgnoredDates"));
    if (outcome.added == 0) {
        m_progressMessage = L(w.nothingAdded);
        return outcome;
    }
    // Saved as a run of its own, like every tool over the whole database: the message is where a save that failed
    // or was refused says so.
    bool saved = false;
    m_progressMessage = m_moc->saveWithResult(
        QStringLiteral("%1 %2 %3").arg(L("Added")).arg(outcome.added).arg(L(w.dates)), &saved);
    // The log lists the dates added: it is written once they are in the file.
    if (!saved)
        return outcome;
    ReportFile file(QStringLiteral("txt"), m_moc);
    file.setByteOrderMark(false);
    file.setLastNumber(-1);
    file.setMessageWhenNotMade(QStringLiteral("CalculatedDatesLogNotWritten"));
    if (!file.writeWhole(QString::fromLatin1(w.fileName), ReportFile::textBytes(logText(changed))))
        return outcome;
    outcome.logPath = file.outputPath();
    FileOpener::displayFile(outcome.logPath, {});
    return outcome;
}
