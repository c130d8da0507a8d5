#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ObjectContext;
class ReportFile;

// Comma-separated values: every field the program writes into a CSV file (the listings in the reports folder, the
// web pages' list of people) is made by one of the rules here, and a listing's file is a ReportFile of type "csv":
// the first free name, never over an existing file, a UTF-8 byte-order mark first, a message when it cannot be
// made. The listings differ only in how a field is quoted; each rule is one function, named for what it does to the
// text. Every record of a listing has as many fields as its first, the heading: a row that ends before the heading's
// last columns is given their empty fields as it is written, whatever way it is written, so that a reader that holds
// each row to its heading reads every one.
//
//   CsvWriter csv(moc);
//   if (!csv.create(databaseName + "_Sources")) return;
//   csv.writeLine({CsvWriter::escapedQuoted(source->title()), ...});
//   csv.close();
class CsvWriter {
public:
    // A listing in a file of its own, made from the database `madeFrom` (ReportFile).
    explicit CsvWriter(const ObjectContext* madeFrom);
    // A listing in a file that the caller keeps and hands over (a report window's writer, which writes RTF when
    // the user asks for that instead).
    explicit CsvWriter(ReportFile& file);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Names and creates the file (first free name for `baseName` in the reports folder). False after a message.
    bool create(const QString& baseName);
    // Text as it stands, as UTF-8: whole lines made by line() or ended by lineEnd().
    bool write(const QString& text);
    // line() of the fields, as UTF-8.
    bool writeLine(const QStringList& fields);
    // A record already joined (its fields made by the rules below), ended by lineEnd().
    bool writeRecord(const QString& record);
    // A heading line as the string table gives it, whatever line break it ends with, ended by lineEnd().
    bool writeHeading(const QString& heading);
    // Gives the file its name once whole; false, leaving nothing, when a write failed, or (after a message,
    // toldWhy()) when a read of its database was refused meanwhile.
    bool close();
    bool toldWhy() const;
    // Drops the file begun.
    void discardOutputFile();
    QString localFilename() const;
    QString outputPath() const;

    // What ends every record of every listing: CR LF (RFC 4180), whichever program reads it.
    static QLatin1String lineEnd() { return QLatin1String("\r\n"); }
    // The fields joined by commas and ended by lineEnd().
    static QString line(const QStringList& fields);

    // Every rule below first makes the text safe for a spreadsheet (spreadsheetSafe) and drops NUL characters and
    // stray embeddings, overrides and isolates.

    // A cell that a spreadsheet would take for a formula (its first character = + - @, a tab or a carriage
    // return: "=HYPERLINK(...)", "-2+3") gets a leading apostrophe, so that it shows as text and runs nothing; a
    // plain number ("-12", "+3.5") stays as it is.
    static QString spreadsheetSafe(const QString& text);

    // What a quoting rule makes of an empty text: an empty field, or two quotes where a listing quotes the field
    // on every line.
    enum class Empty { Bare, Quoted };
    // Line feeds become the two characters "\n", carriage returns "\r", quotes are doubled and the whole is
    // quoted. One line per record, whatever the text holds.
    static QString escapedQuoted(const QString& text, Empty empty = Empty::Bare);
    // Quotes are doubled and the whole is quoted. Line breaks stay inside the quotes (RFC 4180): a record may span
    // lines.
    static QString quoted(const QString& text, Empty empty = Empty::Bare);
    // As it stands, unless it holds a comma, a quote or a line break; then as quoted() makes it (RFC 4180).
    static QString quotedWhenNeeded(const QString& text);
    // 0 gives an empty field, any other number its digits.
    static QString number(long long value);

private:
    // `text` with each record that ends in it given the empty fields it lacks of the heading's (the first record's).
    QString withEveryField(const QString& text);

    std::unique_ptr<ReportFile> m_own;
    ReportFile* m_file;
    // Where the text written so far stands: inside a quoted field, just after a carriage return that ended a record;
    // the fields of the record begun, and of the heading (0 until it ends).
    bool m_quoted = false;
    bool m_afterCarriageReturn = false;
    qsizetype m_fields = 1;
    qsizetype m_headingFields = 0;
};
