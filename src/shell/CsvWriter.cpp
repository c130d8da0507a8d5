/*
 * Builds CSV fields and writes them as records through a ReportFile, either owned or lent by the
 * caller. The static functions turn text into fields; the write functions all end in write(),
 * which passes the text through withEveryField() to pad short records. That step keeps its place
 * in the CSV between calls, so one writer serves one listing, and its heading has to be written
 * first. create() comes before the writes and close() after them.
 */
#include "shell/CsvWriter.h"

#include "model/BidiText.h"

#include "shell/ReportFile.h"

#include <algorithm>
#include <utility>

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
    // A sign alone does not make a formula: "-12" parses as a number and stays, while "-2+3" and a
    // lone "-" do not parse and count as formulas.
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
        if (u == '"' || u == 0 || (lineBreaksToo && (u == '\n' || u == '\r')) || BidiText::isScopedControl(u))
            return false;
    }
    return !startsFormula(text);
}

QString withQuotes(QString text, const QString& quotes, CsvWriter::Empty empty)
{
    // Most texts need none of the changes: one string made, not four.
    if (!text.isEmpty() && plain(text, false)) {
        QString out;
        out.reserve(text.size() + 2 * quotes.size());
        return out.append(quotes).append(text).append(quotes);
    }
    // Cleaning comes before the empty test because a text of nothing but dropped characters
    // becomes empty here. Quotes are doubled last, so a"b gives "a""b".
    text = CsvWriter::spreadsheetSafe(text);
    if (text.isEmpty())
        return empty == CsvWriter::Empty::Quoted ? quotes + quotes : QString();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return quotes + text + quotes;
}
}

QString CsvWriter::spreadsheetSafe(const QString& text)
{
    // A stray embedding, override or isolate would turn around the cells after it, as every other output knows.
    QString out = BidiText::withoutScopedControls(text);
    // NULs go before the formula test, or one in front of "=" would hide it.
    out.remove(QChar(0));
    return startsFormula(out) ? QLatin1Char('\'') + out : out;
}

CsvWriter::CsvWriter(const ObjectContext* madeFrom)
    : m_own(std::make_unique<ReportFile>(QStringLiteral("csv"), madeFrom))
    , m_file(m_own.get())
{
}

CsvWriter::CsvWriter(ReportFile& file)
    : m_file(&file)
{
}

CsvWriter::~CsvWriter() = default;

bool CsvWriter::create(const QString& baseName)
{
    // Set before the name is made, as a file lent by the caller may have another type.
    m_file->setFileType(QStringLiteral("csv"));
    return m_file->createOutputFileName(baseName) && m_file->openOutputFile();
}

bool CsvWriter::write(const QString& text) { return m_file->write(withEveryField(text)); }

// Counts fields across calls and adds the missing commas just before a record's line break. After
// the heading "a,b,c" sets 3, the record "x" ends with 1 field and gets two commas: "x,,". A
// record with more fields than the heading is left alone.
QString CsvWriter::withEveryField(const QString& text)
{
    // Read as a reader reads it: a comma outside quotes parts fields, a line break outside them ends a record (CR LF
    // as one, whichever write each came in); a doubled quote inside quotes closes and opens them again.
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Reading the flag also clears it, so it covers only the very next character, even when
        // that arrives in a later write.
        const bool afterCarriageReturn = std::exchange(m_afterCarriageReturn, false);
        if (c == u'"') {
            m_quoted = !m_quoted;
            continue;
        }
        if (m_quoted)
            continue;
        if (c == u',') {
            ++m_fields;
            continue;
        }
        // The line feed of a CR LF is passed over here; counted as a second break, it would end an
        // empty record and have it padded.
        if (c != u'\r' && (c != u'\n' || afterCarriageReturn))
            continue;
        m_afterCarriageReturn = c == u'\r';
        if (m_headingFields == 0) {
            m_headingFields = m_fields;
        } else if (m_fields < m_headingFields) {
            out.append(QStringView(text).mid(copied, i - copied)).append(QString(m_headingFields - m_fields, u','));
            // The line break itself is not yet copied; it goes out with the next piece or the
            // final append.
            copied = i;
        }
        m_fields = 1;
    }
    // Nothing was padded, so the text is returned without building a copy.
    if (out.isEmpty())
        return text;
    return out.append(QStringView(text).mid(copied));
}

bool CsvWriter::writeLine(const QStringList& fields) { return write(line(fields)); }

bool CsvWriter::writeRecord(const QString& record) { return write(record + lineEnd()); }

bool CsvWriter::writeHeading(const QString& heading)
{
    // Trailing breaks are stripped so that writeRecord() adds exactly one; a leftover one would
    // make an empty record.
    qsizetype end = heading.size();
    while (end > 0 && (heading[end - 1] == QLatin1Char('\n') || heading[end - 1] == QLatin1Char('\r')))
        --end;
    return writeRecord(heading.left(end));
}

bool CsvWriter::close() { return m_file->closeOutputFile(); }

bool CsvWriter::toldWhy() const { return m_file->toldWhy(); }

void CsvWriter::discardOutputFile() { m_file->discardOutputFile(); }

QString CsvWriter::localFilename() const { return m_file->localFilename(); }

QString CsvWriter::outputPath() const { return m_file->outputPath(); }

QString CsvWriter::line(const QStringList& fields) { return fields.join(QLatin1Char(',')) + lineEnd(); }

QString CsvWriter::escapedQuoted(const QString& text, Empty empty)
{
    if (plain(text, true))
        return withQuotes(text, QStringLiteral("\""), empty);
    QString s = text;
    // Breaks are escaped before the formula test in withQuotes(), so a text starting with a
    // carriage return now starts with a backslash and gets no apostrophe.
    s.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return withQuotes(s, QStringLiteral("\""), empty);
}

QString CsvWriter::quoted(const QString& text, Empty empty) { return withQuotes(text, QStringLiteral("\""), empty); }

QString CsvWriter::quotedWhenNeeded(const QString& text)
{
    const QString safe = spreadsheetSafe(text);
    const bool needed = std::any_of(safe.cbegin(), safe.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    // quoted() cleans the text again without harm: "-2+3,4" already became '-2+3,4, and a leading
    // apostrophe is no formula, so no second one is added.
    return needed ? quoted(safe) : safe;
}

QString CsvWriter::number(long long value) { return value == 0 ? QString() : QString::number(value); }
