/*
 * Writes RTF into a ReportFile: the header with its fonts, colours, styles and footer, then
 * pictures, with helpers that turn plain text into RTF. printRTFHeader() reads the colours, styles
 * and footer setting as it runs, so they have to be set before it, and the body follows it.
 * Pictures are embedded in a plain file, or saved beside the text when the report is a folder.
 * Text goes through Escaper, which keeps its place across the pieces of a paragraph; line breaks
 * can be replaced afterwards, on the escaped text.
 */
#include "shell/RtfWriter.h"

#include "model/BidiText.h"

#include "platform/UserDefaults.h"

#include "shell/FileNames.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSizeF>

namespace {
const char* const kCrLf = "\r\n";

// One line of the style sheet in parts, joined by standardStyles(). The \cf numbers in the
// attributes count places in the colour table, so a style only shows its colour when the header's
// table reaches that far.
struct StandardStyle {
    int number;
    const char* format;  // before the font; "%1" is the size of style 0 in half points
    const char* attributes;
    const char* name;
};

// Paragraph formatting, then character formatting, as the narrative reports use them.
const StandardStyle kStyles[] = {
    {0, "", "\\f0\\fs%1\\lang1033 ", "Normal"},
    {1, "\\sb280\\sa100\\keepn ", "\\b\\f2\\fs28\\lang1033 ", "Person's Name"},
    {2, "\\qj\\li400 ", "\\f0\\fs20\\cf6\\lang1033 ", "Notes"},
    {3, "", "\\f0\\fs20\\lang1033 ", "Parents"},
    {4, "", "\\f0\\fs20\\lang1033 ", "Children"},
    {5, "", "\\f0\\fs20\\lang1033 ", "Birth/Death/Marriage"},
    {6, "", "\\f0\\fs20\\lang1033 ", "Title/Occupation"},
    {7, "", "\\f0\\fs20\\lang1033 ", "Relatives"},
    {8, "\\li800 ", "\\f0\\fs20\\lang1033 ", "Relationship"},
    {9, "\\qj\\li400 ", "\\f0\\fs20\\cf8\\lang1033 ", "Source Refs"},
    {13, "\\li800 ", "\\f0\\fs20\\lang1033 ", "Index Item"},
    {23, "\\qj\\li400\\tx800 ", "\\f0\\fs16\\cf2\\lang1033 ", "Events"},
    {24, "\\qj\\li400 ", "\\f0\\fs20\\cf9\\lang1033 ", "Comments"},
    {26, "\\li800 ", "\\f0\\fs20\\lang1033 ", "Pictures Text"},
};

// Only the exact value "rtfd" chooses a folder; an unset or different setting gives a plain "rtf"
// file.
QString fileTypeChosen()
{
    const QString type = UserDefaults::standard().stringForKey(QStringLiteral("rtfFileType"));
    return type == QLatin1String("rtfd") ? type : QStringLiteral("rtf");
}
}

// The setting is read once, as the writer is made; changing it later does not affect this writer.
RtfWriter::RtfWriter(const ObjectContext* madeFrom)
    : ReportFile(fileTypeChosen(), madeFrom)
{
}

RtfWriter::~RtfWriter() = default;

QString RtfWriter::textFileInFolder() const { return isRtfd() ? QStringLiteral("TXT.rtf") : QString(); }

// A writer whose type was changed to something other than RTF returns the empty name, which means
// the desktop's default application.
QString RtfWriter::defaultApplication() const
{
    const bool rtf = fileType() == QLatin1String("rtf") || isRtfd();
    return rtf ? QStringLiteral("defaultRtfApp") : QString();
}

// Without a valid moment set, each call reads the clock again, so two calls can give different
// times.
QDateTime RtfWriter::dateTime() const { return m_moment.isValid() ? m_moment : QDateTime::currentDateTime(); }

QString RtfWriter::dateText() const { return QLocale(QLocale::English).toString(date(), QStringLiteral("d MMMM, yyyy")); }

QString RtfWriter::titleDateText() const { return titleDateText(dateTime()); }

QString RtfWriter::titleDateText(const QDateTime& moment)
{
    // The English locale keeps the day and month names independent of the user's language. The
    // quotes around "at" keep its "a" from being read as the pattern for am/pm.
    return QLocale(QLocale::English).toString(moment, QStringLiteral("dddd dd-MMM-yy 'at' HH:mm"));
}

// The group opened by {\rtf1 is still open when this returns: the body belongs inside it, and its
// closing brace has to come after the body.
bool RtfWriter::printRTFHeader(const QString& paper)
{
    // RTF is recognised by its first characters, so the header has to start at the very beginning
    // of the file.
    if (!rewind())
        return false;
    QString h;
    auto line = [&h](const QString& s) { h += s + kCrLf; };
    line(QStringLiteral("{\\rtf1\\mac\\ansicpg10000 \\deff0 "));
    line(QStringLiteral("{\\fonttbl"));
    line(QStringLiteral("{\\f0\\froman\\fcharset77 Times New Roman;}"));
    line(QStringLiteral("{\\f2\\fswiss\\fcharset77 Arial;}"));
    line(QStringLiteral("}"));

    QString colours = QStringLiteral("{\\colortbl;");
    for (const QColor& c : std::as_const(m_colours))
        colours += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    line(colours + '}');

    // The footer's paragraph refers to style 242, so a footer needs a style sheet even when no
    // other style was set.
    if (!m_styles.isEmpty() || m_footer) {
        line(QStringLiteral("{\\stylesheet"));
        for (const QString& s : std::as_const(m_styles))
            line(s);
        // The second closing brace ends the style sheet itself, as the other branch does. The
        // right tab at 8910 fits the text width of both papers (11907 or 12240 less margins of
        // 2880), and 4455 is half of it.
        if (m_footer)
            line(QStringLiteral("{\\s242\\brdrt\\brdrs\\brdrw15\\brsp20 \\tqc\\tx4455\\tqr\\tx8910 \\f0\\fs20\\lang1033 "
                                "\\sbasedon0\\snext242 footer;}}"));
        else
            line(QStringLiteral("}"));
    }

    // Anything but exactly "A4", an empty name included, gets the 12240 by 15840 twips of US
    // Letter.
    h += paper == QLatin1String("A4") ? QStringLiteral("\\paperw11907\\paperh16840")
                                      : QStringLiteral("\\paperw12240\\paperh15840");
    h += kCrLf;
    line(QStringLiteral("\\margl1800\\margr1080\\margt1150\\margb1150\\gutter0"));
    line(QStringLiteral("\\windowctrl\\ftnbj \\sectd \\linex0\\headery709\\footery709\\colsx709\\endnhere"));

    if (m_footer) {
        line(QStringLiteral("{\\footer \\pard\\plain \\s242\\brdrt\\brdrs\\brdrw15\\brsp20 \\tqc\\tx4455\\tqr\\tx8910 "
                            "\\f0\\fs20\\lang1033 "));
        line(QStringLiteral(".."));
        // The C++ literal puts \\@ into the file, which RTF reads as \@, the switch that gives the
        // DATE field its format.
        line(QStringLiteral("\\tab {\\field{\\*\\fldinst DATE \\\\@ \"d MMMM, yyyy\"} }"));
        line(QStringLiteral("\\tab Page {\\field{\\*\\fldinst PAGE}}"));
        h += QStringLiteral("\\par {\\plain \\fs18\\lang1033 \\par }}");
    }
    return write(h);
}

// `points` is the size shown on the page, whatever the picture's pixels: 100 points wide is 2000
// twips. False when there is no picture, no open file, or saving or writing fails.
bool RtfWriter::writePicture(const QImage& image, const QString& personName, const QString& numericId,
                             const QSizeF& points)
{
    if (image.isNull() || !isOpen())
        return false;
    const double twipsW = points.width() * 20.0, twipsH = points.height() * 20.0;
    if (isRtfd()) {
        QString name = QStringLiteral("%1_P%2.tiff").arg(FileNames::safeFileName(personName), numericId);
        // The name stands bare in the control group, with a space before \width, so it must not
        // contain spaces itself.
        name.replace(' ', '_');
        const QString path = QStringLiteral("%1/%2").arg(folderInProgress(), name);
        // A picture of this name already in the folder is used again, not rewritten. The name and
        // `numericId` together therefore have to tell different pictures apart.
        if (!QFileInfo::exists(path) && !image.save(path, "TIFF"))
            return false;
        return write(QStringLiteral("{{\\NeXTGraphic %1 \\width%2 \\height%3 } %4}")
                         .arg(name, QString::number(twipsW, 'f', 0), QString::number(twipsH, 'f', 0),
                              QString(QChar(0xAC))));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encoded before anything is written, so a picture that cannot be saved leaves no half-written
    // group in the file.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 100))
        return false;
    const QString head = QStringLiteral("{\\*\\shppict {\\pict \\picw%1 \\pich%2 \\picwgoal%3 \\pichgoal%4 \\jpegblip \\bin%5 ")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(QString::number(twipsW, 'f', 0), QString::number(twipsH, 'f', 0))
                             .arg(jpeg.size());
    // \bin tells the reader how many raw bytes follow, so the count must match exactly; braces
    // among them are then not read as RTF. The bytes go through writeBytes() because write() would
    // convert them as text.
    return write(head) && writeBytes(jpeg) && write(QStringLiteral("}} "));
}

namespace {
// Escapes a paragraph piece by piece, isolating the right-to-left runs found in the whole of it.
class Escaper {
public:
    // The runs are positions in `whole`, so the pieces appended later must join up to exactly that
    // text, with its controls already removed. A Name gets no runs and so no isolates.
    Escaper(RtfWriter::Text kind, const QString& whole)
        : m_kind(kind)
        , m_runs(kind == RtfWriter::Text::Name ? QList<std::pair<qsizetype, qsizetype>>()
                                               : BidiText::rightToLeftRuns(whole))
    {
    }

    // A NUL would end the text for many readers, and a direction control would reach past the text it came
    // with; each right-to-left run is isolated instead, so that what stands around it keeps its order.
    static QString withoutControls(const QString& text)
    {
        QString out = text;
        out.removeIf([](QChar c) { return c.unicode() == 0 || BidiText::isScopedControl(c.unicode()); });
        return out;
    }

    // The next piece, already without controls; a run that ends with it is closed in it.
    void append(const QString& piece, QString& out)
    {
        // A run's second position is the one after its last character, and closing is tested
        // before opening so that adjoining runs do not nest. With a run from 3 to 6 and pieces of
        // 4 and 3 characters, the isolate opens before the first piece's last character and closes
        // before the second's last.
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const qsizetype at = m_offset + i;
            if (m_run < m_runs.size() && m_runs[m_run].second == at)
                closeRun(out);
            if (m_run < m_runs.size() && m_runs[m_run].first == at)
                unicodeEscape(BidiText::kFirstStrongIsolate, out);
            appendCharacter(piece.at(i), out);
        }
        // A run ending with the piece has no further character here to trigger the test in the
        // loop. closeRun() moves on to the next run, so the next piece does not close it again.
        m_offset += piece.size();
        if (m_run < m_runs.size() && m_runs[m_run].second == m_offset)
            closeRun(out);
    }

private:
    static void unicodeEscape(char16_t unit, QString& out)
    {
        // RTF reads \uN as a signed 16-bit number: units above 32767 are written negative.
        const int value = unit > 32767 ? int(unit) - 65536 : int(unit);
        out += QStringLiteral("\\uc0\\u%1 ").arg(value);
    }

    void closeRun(QString& out)
    {
        unicodeEscape(BidiText::kPopDirectionalIsolate, out);
        ++m_run;
    }

    void appendCharacter(QChar c, QString& out) const
    {
        const char16_t u = c.unicode();
        if (u == '{' || u == '}' || u == '\\') {
            // The characters RTF reserves for itself, printed as written ("Lin}}{coln").
            out += QLatin1Char('\\');
            out += c;
        } else if (m_kind == RtfWriter::Text::Plain) {
            // Plain lets tabs and line feeds through unchanged, for a later pass such as
            // lineBreaksInText(). The other kinds turn them into control words below.
            if (u == '"' || u > 127)
                unicodeEscape(u, out); // a character outside the basic plane goes as its two surrogate units
            else
                out += c;
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += RtfWriter::lineBreak();
        } else if (u == QChar::Nbsp) {
            // Tested before the general case above 127, which would otherwise take this character
            // and write it as a number.
            out += QStringLiteral("\\~");
        } else if (u == '\f') {
            out += QStringLiteral("\\page ");
        } else if (u > 127) {
            unicodeEscape(u, out);
        } else if (u >= 32) {
            // Remaining control characters match no branch and are dropped. Carriage return is one
            // of them, so "\r\n" gives a single line break.
            out += c;
        }
    }

    RtfWriter::Text m_kind;
    QList<std::pair<qsizetype, qsizetype>> m_runs;
    qsizetype m_run = 0;
    qsizetype m_offset = 0;
};
}

QString RtfWriter::escaped(const QString& text, Text kind)
{
    const QString kept = Escaper::withoutControls(text);
    Escaper escaper(kind, kept);
    QString out;
    out.reserve(kept.size() + kept.size() / 4);
    escaper.append(kept, out);
    return out;
}

QStringList RtfWriter::escapedPieces(const QStringList& pieces, Text kind)
{
    // Two passes: a right-to-left run can cross pieces, so the runs are sought in the joined text
    // before the first piece is escaped. The result has one entry for each piece, empty ones
    // included, and callers may match them by index.
    QStringList kept;
    kept.reserve(pieces.size());
    QString whole;
    for (const QString& piece : pieces) {
        kept << Escaper::withoutControls(piece);
        whole += kept.constLast();
    }
    Escaper escaper(kind, whole);
    QStringList out;
    out.reserve(kept.size());
    for (const QString& piece : std::as_const(kept)) {
        QString rtf;
        rtf.reserve(piece.size() + piece.size() / 4);
        escaper.append(piece, rtf);
        out << rtf;
    }
    return out;
}

QString RtfWriter::rtfText(const QString& text, bool lineBreaks)
{
    // Escaping comes first, since it would double the backslash of a \par or \line already put in.
    // With `lineBreaks` set a line feed starts a new paragraph; otherwise it becomes \line within
    // the same one.
    QString s = escaped(text);
    if (lineBreaks)
        replaceLineFeedsInText(s);
    return lineBreaks ? s : lineBreaksInText(s);
}

const QString& RtfWriter::lineBreak()
{
    static const QString rtf = QStringLiteral("\\line ");
    return rtf;
}

QString RtfWriter::lineBreaksInText(const QString& rtf)
{
    QString out;
    out.reserve(rtf.size());
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator) {
            // "\r\n" counts as one break, so its second half is skipped: "a\r\nb\nc" becomes
            // "a\line b\line c". Raw line ends have to be replaced because RTF readers ignore
            // them.
            if (c == QLatin1Char('\r') && i + 1 < rtf.size() && rtf.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += lineBreak();
        } else {
            out += c;
        }
    }
    return out;
}

void RtfWriter::replaceLineFeedsInText(QString& text)
{
    // The pair is replaced first; the other way round, "\r\n" would become two line feeds and
    // leave an empty paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    text.replace(QStringLiteral("\n"), QStringLiteral(" \\par "));
}

QList<QColor> RtfWriter::standardColourTable(int count)
{
    const QList<QColor> all{QColor(0, 0, 0),     QColor(0, 0, 255),   QColor(0, 255, 255),
                            QColor(0, 255, 0),   QColor(255, 255, 0), QColor(255, 0, 0),
                            QColor(255, 0, 255), QColor(0, 128, 0),   QColor(167, 69, 0)};
    // A count outside the table is brought into range. Styles number colours from 1: \cf6 in
    // "Notes" is the red at index 5, and \cf9 in "Comments" needs all nine colours.
    return all.mid(0, qBound(0, count, int(all.size())));
}

QStringList RtfWriter::standardStyles(const QList<int>& numbers, int normalPoints)
{
    QStringList out;
    // The styles come out in the order of `numbers`; a number without an entry in kStyles adds
    // nothing, and one given twice is written twice.
    for (int n : numbers)
        for (const StandardStyle& s : kStyles)
            if (s.number == n) {
                QString attributes = QString::fromLatin1(s.attributes);
                // Only style 0 has a place for the size, in half points: 10 points give \fs20.
                if (n == 0)
                    attributes = attributes.arg(normalPoints * 2);
                // \snext names the style of the paragraph typed after this one: a heading of style
                // 1 goes back to style 0, the others continue themselves.
                const QString tail = n == 0 ? QStringLiteral("\\snext0 ")
                                            : QStringLiteral("\\sbasedon0\\snext%1 ").arg(n == 1 ? 0 : n);
                out << QStringLiteral("{\\s%1 %2%3%4%5;}")
                           .arg(n)
                           .arg(QString::fromLatin1(s.format), attributes, tail, QString::fromLatin1(s.name));
            }
    return out;
}

void RtfWriter::cleanTheRtfString(QString& text)
{
    // Meant for text not yet escaped: a second call would escape the backslashes of the first,
    // turning \{ into \\\{.
    text = RtfWriter::escaped(text);
}

QString RtfWriter::hexadecimalRepresentation(const QByteArray& data)
{
    // Two digits for each byte, twice the size of the data but plain ASCII, so a picture can stand
    // inside a QString, as fromDocument() needs.
    return QString::fromLatin1(data.toHex());
}
