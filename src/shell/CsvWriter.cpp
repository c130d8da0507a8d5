#include "shell/CsvWriter.h"

#include <QStringList>

namespace {
bool startsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-': {
        bool number = false;
        text.toDouble(&number);
        return !number;
    }
    default:
        return false;
    }
}

// Whether a text goes out as it stands: no quote, line break or nul in it, and not read as a formula.
bool plain(const QString& text, bool lineBreaksToo)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == 0 || (lineBreaksToo && (u == '\n' || u == '\r')))
            return false;
    }
    return !startsFormula(text);
}

QString withQuotes(QString text, const QString& quotes)
{
    // Most texts need none of the changes: one string made, not four.
    if (!text.isEmpty() && plain(text, false)) {
        QString out;
        out.reserve(text.size() + 2 * quotes.size());
        return out.append(quotes).append(text).append(quotes);
    }
    text = CsvWriter::spreadsheetSafe(text);
    if (text.isEmpty())
        return {};
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return quotes + text + quotes;
}
}

QString CsvWriter::spreadsheetSafe(const QString& text)
{
    QString out = text;
    out.remove(QChar(0));
    return startsFormula(out) ? QLatin1Char('\'') + out : out;
}

CsvWriter::CsvWriter() { setFileType(QStringLiteral("csv")); }

bool CsvWriter::create(const QString& baseName) { return createOutputFileName(baseName) && openOutputFile(); }

bool CsvWriter::writeLine(const QStringList& fields) { return write(fields.join(QLatin1Char(',')) + QLatin1Char('\n')); }

QString CsvWriter::escapedQuoted(const QString& text)
{
    if (plain(text, true))
        return withQuotes(text, QStringLiteral("\""));
    QString s = text;
    s.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return withQuotes(s, QStringLiteral("\""));
}

QString CsvWriter::quoted(const QString& text) { return withQuotes(text, QStringLiteral("\"")); }

QString CsvWriter::tripleQuoted(const QString& text) { return withQuotes(text, QStringLiteral("\"\"\"")); }

QString CsvWriter::number(long long value) { return value == 0 ? QString() : QString::number(value); }
