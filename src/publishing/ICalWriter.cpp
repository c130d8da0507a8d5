/*
 * Writes iCalendar content lines to a device it is handed. The other methods build one line each
 * and pass it to line(), the only place that writes and notices failure. Callers must pair begin()
 * with end(), innermost first, and ask ok() at the end.
 */
#include "publishing/ICalWriter.h"

#include "publishing/ContentLine.h"

#include "platform/WholeFile.h"

#include <QFileDevice>
#include <QIODevice>
#include <QTimeZone>

#include <cerrno>

ICalWriter::ICalWriter(QIODevice* out)
    : m_out(out)
{
}

QString ICalWriter::prodId()
{
    return QStringLiteral("-//Kinloom//Kinloom %1//EN").arg(QStringLiteral(KINLOOM_VERSION));
}

void ICalWriter::line(const QString& text)
{
    const QByteArray bytes = ContentLine::folded(text);
    if (!m_ok)
        return;
    // Cleared so that an error left by an earlier call is not blamed for this write.
    errno = 0;
    // A short write counts as failed, just as -1 does.
    if (m_out->write(bytes) == bytes.size())
        return;
    // Saved at once, before later calls can change it. With m_ok false nothing more is written, so
    // the first reason stays.
    const int error = errno;
    m_ok = false;
    // The system's reason: a file's device says only "Unknown error" for a write the disk cut short.
    if (const auto* file = qobject_cast<const QFileDevice*>(m_out))
        m_failure = WholeFile::reasonOf(*file, error);
    else
        m_failure = m_out->errorString();
}

void ICalWriter::beginCalendar()
{
    begin("VCALENDAR");
    property(QStringLiteral("PRODID"), prodId());
    property(QStringLiteral("CALSCALE"), QStringLiteral("GREGORIAN"));
    property(QStringLiteral("VERSION"), QStringLiteral("2.0"));
}

void ICalWriter::endCalendar()
{
    end("VCALENDAR");
}

void ICalWriter::begin(const char* component)
{
    line(QLatin1String("BEGIN:") + QLatin1String(component));
}

void ICalWriter::end(const char* component)
{
    line(QLatin1String("END:") + QLatin1String(component));
}

void ICalWriter::property(const QString& name, const QString& value)
{
    // The value goes out unescaped: free text belongs in text().
    line(name + QLatin1Char(':') + value);
}

void ICalWriter::text(const QString& name, const QString& value)
{
    line(name + QLatin1Char(':') + ContentLine::escapedText(value));
}

void ICalWriter::date(const QString& name, const QDate& day)
{
    line(name + QLatin1String(";VALUE=DATE:") + day.toString(QStringLiteral("yyyyMMdd")));
}

void ICalWriter::localDateTime(const QString& name, const QDate& day, const QTime& time)
{
    // No "Z" and no zone: the time is read as local wherever the calendar is opened.
    line(name + QLatin1Char(':') + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T')
         + time.toString(QStringLiteral("HHmmss")));
}

void ICalWriter::utcDateTime(const QString& name, const QDateTime& moment)
{
    // Converted first, since the quoted 'Z' is only a letter to the format and would label any
    // time as UTC.
    line(name + QLatin1Char(':') + moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
}
