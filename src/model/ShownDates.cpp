/*
 * Puts the words for an unknown date in place of a stored "Y"; the forms for an event and for a
 * text share one test, so they cannot disagree on what counts as "Y".
 */
#include "model/ShownDates.h"

#include "model/FTEvent.h"

#include "platform/Localizer.h"

namespace {
const Key kDate("date");

// Surrounding spaces and case do not matter: " y " counts, "1850" and "" do not.
bool isY(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}
}

QString ShownDates::of(const FTEvent* event)
{
    if (!event)
        return {};
    // Asked of the stored text: with Hebrew dates on, date() answers no text for "Y".
    return undatedButHappened(event) ? unknown() : event->date();
}

QString ShownDates::ofText(const QString& date)
{
    return isY(date) ? unknown() : date;
}

QString ShownDates::unknown()
{
    return LocalizedString(QStringLiteral("DateUnknown"));
}

bool ShownDates::undatedButHappened(const FTEvent* event)
{
    return event && isY(event->ManagedObject::stringValue(kDate));
}

bool ShownDates::undatedButHappened(const QString& date)
{
    return isY(date);
}
