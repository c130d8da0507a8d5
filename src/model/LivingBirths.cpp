#include "model/LivingBirths.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/PersonYears.h"

#include <QDate>

#include <algorithm>

namespace {
int birthYear(const FTPerson* person)
{
    const FTEvent* birth = person ? person->birth() : nullptr;
    return birth ? birth->year() : 0;
}
}

LivingBirths::LivingBirths(bool includeLivingBirths, const QString& word)
    : m_include(includeLivingBirths)
    , m_word(word)
    , m_thisYear(QDate::currentDate().year())
{
}

bool LivingBirths::withholdsBirthOf(const FTPerson* person) const
{
    if (m_include || !person)
        return false;
    // Born more than a hundred years ago is nobody living: an output asks this of every relative it names, and
    // the answer then needs neither the death nor an estimate of the birth.
    const int year = birthYear(person);
    if (year != 0 && year < m_thisYear - 100)
        return false;
    return person->isLiving(m_thisYear);
}

bool LivingBirths::withholdsYearOf(const FTPerson* person) const
{
    // The year first: without one there is nothing to leave out, and no estimate of it to make.
    return !m_include && birthYear(person) != 0 && withholdsBirthOf(person);
}

bool LivingBirths::standsForBirth(const FTEvent* event)
{
    if (!event || event->type() != FTEvent::OtherPersonalEvent)
        return false;
    const QString tag = event->subtype();
    return tag == QLatin1String("CHR") || tag == QLatin1String("BAPM");
}

bool LivingBirths::withholdsEvent(const FTEvent* event, const FTPerson* owner) const
{
    if (m_include || !event)
        return false;
    return (event->type() == FTEvent::BirthEvent || standsForBirth(event)) && withholdsBirthOf(owner);
}

bool LivingBirths::withholdDateAndPlace(const FTEvent* event, const FTPerson* owner, QString& date,
                                        QString& place) const
{
    if (!withholdsEvent(event, owner))
        return false;
    if (!date.isEmpty() || !place.isEmpty())
        date = m_word;
    place.clear();
    return true;
}

int LivingBirths::shownBirthYear(const FTPerson* person) const
{
    const int year = birthYear(person);
    return year != 0 && withholdsYearOf(person) ? 0 : year;
}

QString LivingBirths::nameWithBirthAndDeathYears(const FTPerson* person) const
{
    if (!person)
        return {};
    if (!withholdsYearOf(person))
        return person->nameWithBirthAndDeathYears();
    // A living person has no death year: the word alone stands in the brackets.
    const QString name = PersonYears::nameWithBirthAndDeathYears(person->name(), 0, 0, false);
    return m_word.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, m_word);
}

QString LivingBirths::birthYearSuffix(const FTPerson* person) const
{
    const int year = birthYear(person);
    if (year == 0)
        return {};
    if (!withholdsYearOf(person))
        return QStringLiteral(" (%1)").arg(year);
    return m_word.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_word);
}

void LivingBirths::putWithheldFirst(std::vector<std::unique_ptr<EventInfo>>& rows) const
{
    if (m_include)
        return;
    std::stable_partition(rows.begin(), rows.end(),
        [this](const std::unique_ptr<EventInfo>& row) { return withholdsEvent(row->pEvent(), row->owner()); });
}
