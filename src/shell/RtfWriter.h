#pragma once

#include "shell/ReportFile.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QImage;
class QTextDocument;
class QSizeF;

// Writes one report as RTF into a ReportFile: an RTF text file, or an RTFD folder holding "TXT.rtf" and the
// pictures. A report calls, in order: createOutputFileName, openOutputFile, printRTFHeader, then writes its
// paragraphs (user text through writeText or rtfText), writes the final "}", closeOutputFile and handOver.
// Every text the program puts into RTF is escaped here (escaped()), a rich text's as well as a report's.
class RtfWriter : public ReportFile {
public:
    // Makes user text safe inside RTF, in place, as RtfWriter::escaped does: braces, backslashes, double quotes and
    // every character above 127 become RTF escapes, so that the text prints as written, and each right-to-left run
    // is isolated. Run it once, before the line breaks are turned into \par.
    static void cleanTheRtfString(QString& text);

    // Two lower-case hexadecimal digits per byte.
    static QString hexadecimalRepresentation(const QByteArray& data);

    // The file type comes from the user default "rtfFileType" ("rtfd" or "rtf"); setFileType() may set another
    // extension ("csv", "txt") for a file that gets no RTF header. `madeFrom`: the database it reports on
    // (ReportFile).
    explicit RtfWriter(const ObjectContext* madeFrom);
    ~RtfWriter() override;

    bool isRtfd() const { return fileType() == QLatin1String("rtfd"); }

    // What the header holds; each report sets its own.
    void setColourTable(const QList<QColor>& colours) { m_colours = colours; }
    void setStyles(const QStringList& styleLines) { m_styles = styleLines; }
    void setFooter(bool footer) { m_footer = footer; }

    // The moment the report prints (now unless set; tests fix it). dateText() gives its date as "d MMMM, yyyy",
    // titleDateText() the moment as report titles show it, "Thursday 10-Dec-26 at 14:05" (English).
    void setDateTime(const QDateTime& moment) { m_moment = moment; }
    void setDate(const QDate& date) { m_moment = QDateTime(date, QTime(0, 0)); }
    QDateTime dateTime() const;
    QDate date() const { return dateTime().date(); }
    QString dateText() const;
    QString titleDateText() const;
    static QString titleDateText(const QDateTime& moment);

    // The header, over the byte-order mark: code page, fonts, colour table, style sheet, page size ("A4", else
    // US Letter), footer.
    bool printRTFHeader(const QString& paper);
    // Writes user text made safe for RTF, its line breaks as paragraph breaks.
    bool writeText(const QString& text) { return write(rtfText(text, true)); }
    // A picture of a person: for "rtfd" a TIFF file "<name>_P<id>.tiff" in the folder (kept when already there),
    // referenced from the text; for "rtf" the JPEG bytes inline. `points` is the size shown on the page.
    bool writePicture(const QImage& image, const QString& personName, const QString& numericId, const QSizeF& points);

    QString rtfFilePath() const { return textFilePath(); }

    // What a text to escape is: user text, whose line ends the caller writes (rtfText); the characters of a rich
    // text, whose tabs, line breaks, no-break spaces and page breaks become RTF's own and whose quotes stay as
    // typed; or a name inside the header's tables (a font's), escaped as rich text but never isolated.
    enum class Text { Plain, Rich, Name };
    // Text made safe inside RTF, so that it prints as written: braces and backslashes escaped, every character
    // above 127 (and in plain text the double quote) as "\uc0\uN " (a character outside the basic plane as its two
    // surrogate units), NUL characters and the direction embeddings, overrides and isolates dropped, and each
    // right-to-left run isolated (U+2068 ... U+2069) so that what stands around it keeps its order.
    static QString escaped(const QString& text, Text kind = Text::Plain);
    // One paragraph written in pieces (a rich text's runs of one format), each escaped as escaped() does; the
    // right-to-left runs are those of the whole paragraph, so that a name set half in bold is still one run.
    static QStringList escapedPieces(const QStringList& pieces, Text kind);
    // User text inside RTF: escaped and, with `lineBreaks`, its line ends written as paragraph breaks; without,
    // as line breaks within the paragraph (lineBreaksInText).
    static QString rtfText(const QString& text, bool lineBreaks);
    // A line break inside a text, as every RTF writer writes it: the text goes on, on a new line of the same
    // paragraph. An RTF reader passes over a bare line end, so "end" and "second line" would run together.
    static const QString& lineBreak();
    // CR LF, CR, LF and the line separator U+2028 of an escaped text, each as lineBreak().
    static QString lineBreaksInText(const QString& rtf);
    // In place, in an escaped text: CR LF and CR become LF, and every LF becomes " \par ".
    static void replaceLineFeedsInText(QString& text);

    // A rich text (a story, a family group sheet) as a complete RTF document: fonts, sizes, bold, italic,
    // underline, strike-through, text and background colours, alignment and indents, with its pictures embedded as
    // JPEG. Its text is escaped as escapedPieces() does, each paragraph's right-to-left runs isolated.
    static QString fromDocument(const QTextDocument& document);

    // The shared colour table: black, blue, cyan, green, yellow, red, magenta, dark green (8), and brown (9).
    static QList<QColor> standardColourTable(int count);
    // The narrative reports' styles by number (0-9, 13, 23, 24, 26), one style-sheet line each; `normalPoints`
    // sets the size of style 0.
    static QStringList standardStyles(const QList<int>& numbers, int normalPoints = 10);

protected:
    QString textFileInFolder() const override;
    QString defaultApplication() const override;

private:
    QList<QColor> m_colours;
    QStringList m_styles;
    bool m_footer = true;
    QDateTime m_moment;
};
