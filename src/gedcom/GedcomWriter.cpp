#include "gedcom/GedcomWriter.h"

#include "gedcom/GedcomDate.h"
#include "platform/FreeName.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextBoundaryFinder>
#include <QVariant>

#include <algorithm>
#include <cerrno>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// The control characters a GEDCOM line has no place for: all but the tab, and the line ends, which the writer turns
// into CONT lines or blanks itself.
bool cannotCarry(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

// The ones that stand for a line break where they come from: a word processor's manual line break (the vertical
// tab), a page break, a mainframe's next line.
bool breaksLine(char16_t c) { return c == 0x0B || c == 0x0C || c == 0x85; }

QString characterName(char16_t c)
{
    static const std::pair<char16_t, const char*> kNames[] = {
        {0x00, "null character"}, {0x07, "bell"}, {0x08, "backspace"}, {0x0B, "vertical tab"}, {0x0C, "form feed"},
        {0x1B, "escape"}, {0x7F, "delete"}, {0x85, "next line"},
    };
    QString name = QStringLiteral("control character");
    for (const auto& [code, text] : kNames)
        if (code == c)
            name = QString::fromLatin1(text);
    return QStringLiteral("U+%1 (%2)").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'), name);
}

QString trimmedOfControls(const QString& line)
{
    int begin = 0, end = line.size();
    while (begin < end && isControl(line[begin]))
        ++begin;
    while (end > begin && isControl(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

// Identifiers are written between "@" signs; accept them with or without.
QString bareXref(const QString& xref)
{
    int begin = 0, end = xref.size();
    while (begin < end && (xref[begin] == u'@' || xref[begin].isSpace()))
        ++begin;
    while (end > begin && (xref[end - 1] == u'@' || xref[end - 1].isSpace()))
        --end;
    return xref.mid(begin, end - begin);
}

// Where a piece of `line` that starts at `start` and would end at `start + length` may really end:
// at a character boundary, so that neither a surrogate pair nor a letter and its accents are cut.
int pieceLength(const QString& line, QTextBoundaryFinder& graphemes, int start, int length)
{
    const int end = start + length;
    graphemes.setPosition(end);
    if (graphemes.isAtBoundary())
        return length;
    const int previous = graphemes.toPreviousBoundary();
    if (previous > start)
        return previous - start;
    // One cluster longer than a whole piece: cut it, but between code points.
    if (line[end - 1].isHighSurrogate() && line[end].isLowSurrogate())
        return length - 1;
    return length;
}

QString todayText(const QDateTime& now)
{
    const QDate date = now.date();
    return GedcomDate::gedcomDate(0, date.day(), date.month(), date.year());
}

} // namespace

struct GedcomWriter::Private {
    GedcomExportOptions options;
    QIODevice* device = nullptr;
    std::unique_ptr<WholeFile> file;   // set when this writer created the output
    std::function<QString()> nextName;
    QString path;
    bool failed = false;
    QString failure;
    QByteArray bytes; // the line being written, kept from line to line
    qint64 lines = 0;  // lines written so far
    QString record;    // the level-0 line written last, "@I12@ INDI", for the log
    QStringList log;
};

GedcomWriter::GedcomWriter(GedcomExportOptions options) : d(std::make_unique<Private>())
{
    d->options = std::move(options);
}

GedcomWriter::~GedcomWriter() = default;

const GedcomExportOptions& GedcomWriter::options() const { return d->options; }
const QStringList& GedcomWriter::log() const { return d->log; }
QString GedcomWriter::path() const { return d->path; }
bool GedcomWriter::hasError() const { return d->failed; }

bool GedcomWriter::create(const QString& path, QString* error)
{
    auto file = std::make_unique<WholeFile>(path);
    if (d->nextName)
        file->setNameChooser(d->nextName);
    // An older export of the same name is never replaced; the file only gets its name once it is whole.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || !file->open()) {
        FTLog(QStringLiteral("createGedcomFile: unable to create/open Gedcom File %1 (%2)").arg(path, file->errorString()));
        if (error)
            *error = LocalizedString(QStringLiteral("Unable to create the file for the Gedcom output"));
        return false;
    }
    d->file = std::move(file);
    d->path = path;
    writeTo(d->file->device());
    return true;
}

QString GedcomWriter::createUnique(const QString& folder, const QString& name, const QString& extension,
                                   QString* error)
{
    // A file that takes the name while the export runs is left alone: the export takes the next free number.
    d->nextName = [folder, name, extension] { return FreeName::inFolder(folder, name, extension); };
    const QString candidate = FreeName::inFolder(folder, name, extension, FreeName::kLastNumber, error);
    if (candidate.isEmpty())
        return {};
    return create(candidate, error) ? candidate : QString();
}

void GedcomWriter::writeTo(QIODevice* device)
{
    d->device = device;
    d->failed = false;
    d->failure.clear();
    static const char bom[] = "\xEF\xBB\xBF";
    errno = 0;
    if (device->write(bom, 3) != 3)
        writeFailed(errno);
}

void GedcomWriter::writeFailed(int errorNumber)
{
    d->failed = true;
    // The first failure is the reason the user is told; what follows it only follows from it.
    if (!d->failure.isEmpty())
        return;
    if (const auto* file = qobject_cast<const QFileDevice*>(d->device))
        d->failure = WholeFile::reasonOf(*file, errorNumber);
    else if (d->device)
        d->failure = d->device->errorString();
}

bool GedcomWriter::finish(QString* error)
{
    if (d->file && !d->file->isCommitted()) {
        if (!d->failed && !d->file->commit()) {
            d->failed = true;
            d->failure = d->file->errorString();
        }
        if (d->failed) {
            FTLog(QStringLiteral("Gedcom export: writing %1 failed: %2").arg(d->path, d->file->errorString()));
            d->file->cancel();
        }
        d->path = d->file->path();
        d->device = nullptr;
    }
    if (d->failed && error) {
        *error = LocalizedString(QStringLiteral("Unable to write the Gedcom file %@"));
        // The system's reason, where there is one: an export given up on the way has none.
        if (!d->failure.isEmpty())
            *error += QStringLiteral("\n\n") + LocalizedString(QStringLiteral("SystemReason")).arg(d->failure);
        error->replace(QLatin1String("%@"), d->path);
    }
    return !d->failed;
}

void GedcomWriter::abandon()
{
    if (d->file)
        d->file->cancel();
    d->device = nullptr;
    d->failed = true;
}

void GedcomWriter::put(const QString& line)
{
    if (!d->device || d->failed)
        return;
    // A file of a million people has some sixteen million lines, most of them ASCII: they are copied into one
    // buffer kept from line to line, the others encoded.
    QByteArray& bytes = d->bytes;
    const qsizetype n = line.size();
    bytes.resize(n + 2);
    char* out = bytes.data();
    const QChar* in = line.constData();
    qsizetype ascii = 0;
    while (ascii < n && in[ascii].unicode() < 0x80) {
        out[ascii] = char(in[ascii].unicode());
        ++ascii;
    }
    if (ascii == n) {
        out[n] = '\r';
        out[n + 1] = '\n';
    } else {
        bytes = line.toUtf8() + "\r\n";
    }
    errno = 0;
    if (d->device->write(bytes) != bytes.size())
        writeFailed(errno);
    ++d->lines;
}

QString GedcomWriter::carriable(const QString& text, const QString& tag, bool lineBreaks, qint64 line)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return cannotCarry(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size());
    QList<std::pair<char16_t, int>> found; // each character once, in the order met, with its count
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!cannotCarry(u)) {
            out += c;
            continue;
        }
        if (breaksLine(u))
            out += lineBreaks ? u'\n' : u' ';
        const auto seen = std::find_if(found.begin(), found.end(), [u](const auto& f) { return f.first == u; });
        if (seen == found.end())
            found.append({u, 1});
        else
            ++seen->second;
    }
    for (const auto& [u, count] : found) {
        const QString what = !breaksLine(u) ? QStringLiteral("left out")
            : lineBreaks                    ? QStringLiteral("written as a line break")
                                            : QStringLiteral("written as a blank");
        d->log << QStringLiteral("Line %1, %2, %3: %4%5 %6")
                      .arg(line)
                      .arg(d->record.isEmpty() ? QStringLiteral("header") : d->record, tag,
                           count > 1 ? QStringLiteral("%1 x ").arg(count) : QString(), characterName(u), what);
    }
    return out;
}

QString GedcomWriter::formatLine(int level, const QString& xref, const QString& tag, const QString& value,
                                 bool valueIsPointer, bool indent)
{
    // Grown in place, one allocation a line: the export writes millions of them.
    QString line;
    line.reserve(3 * qMax(level, 0) * int(indent) + 8 + xref.size() + tag.size() + value.size());
    if (indent)
        line.fill(u' ', 3 * qMax(level, 0));
    if (level >= 0 && level <= 9)
        line += QChar(u'0' + level);
    else
        line += QString::number(level);
    const auto pointer = [&line](const QString& bare) {
        line += u" @";
        line += bare;
        line += u'@';
    };
    if (const QString id = bareXref(xref); !id.isEmpty())
        pointer(id);
    line += u' ';
    line += tag;
    if (valueIsPointer) {
        if (const QString target = bareXref(value); !target.isEmpty())
            pointer(target);
    } else if (!value.isEmpty()) {
        line += u' ';
        line += tag == QLatin1String("DATE") ? escapeDateValue(oneLine(value)) : escapeValue(oneLine(value));
    }
    return line;
}

void GedcomWriter::writeLine(int level, const QString& tag, const QString& value, const QString& xref)
{
    if (level == 0)
        d->record = xref.isEmpty() ? tag : QStringLiteral("@%1@ %2").arg(bareXref(xref), tag);
    put(formatLine(level, xref, tag, carriable(value, tag, false, d->lines + 1), false, d->options.indentGedcomLines));
}

void GedcomWriter::writePointerLine(int level, const QString& tag, const QString& target, const QString& xref)
{
    put(formatLine(level, xref, tag, target, true, d->options.indentGedcomLines));
}

void GedcomWriter::writeText(int level, const QString& tag, const QString& text, const QString& xref)
{
    writeLine(level, tag, {}, xref);
    writeContinuation(level, tag, text);
}

void GedcomWriter::writeContinuation(int ownerLevel, const QString& text)
{
    writeContinuation(ownerLevel, QStringLiteral("CONC"), text);
}

void GedcomWriter::writeContinuation(int ownerLevel, const QString& ownerTag, const QString& text)
{
    // What the log names is the text of the owner's line, which begins on the next line of the file.
    for (const TextPiece& piece : splitText(carriable(text, ownerTag, true, d->lines + 1)))
        writeLine(ownerLevel + 1, piece.tag, piece.value);
}

void GedcomWriter::writeShortText(int level, const QString& tag, const QString& text)
{
    if (text.isEmpty())
        return;
    if (text.size() <= 200 && std::none_of(text.begin(), text.end(), isLineBreak))
        writeLine(level, tag, text);
    else
        writeText(level, tag, text);
}

void GedcomWriter::writeNoteRecord(const QString& xref, const QString& notes)
{
    QString text = notes.trimmed();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    writeText(0, QStringLiteral("NOTE"), text, xref);
}

QList<GedcomWriter::TextPiece> GedcomWriter::splitText(const QString& text)
{
    QList<TextPiece> pieces;
    if (text.isEmpty())
        return pieces;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar c : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        t.replace(c, u'\n');
    // No-break spaces and daggers stay: the file is UTF-8, and a dagger before a year of death is the user's own.

    const QStringList lines = t.split(u'\n');
    QString tag = QStringLiteral("CONC");
    for (int n = 0; n < lines.size(); ++n) {
        if (n > 0)
            tag = QStringLiteral("CONT");
        const QString line = trimmedOfControls(lines[n]);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
        int start = 0;
        while (line.size() - start > kTextLineLength) {
            // Prefer to end a piece just after a blank in its second half. A reader drops the tabs and other
            // control characters at either end of a piece, so no piece ends or begins with one.
            const auto isControl = [&](int at) { return line[at].category() == QChar::Other_Control; };
            const auto keepsEnds = [&](int length) {
                return !isControl(start + length - 1) && !isControl(start + length)
                    && !line[start + length].isLowSurrogate();
            };
            int length = kTextLineLength;
            for (int i = kTextLineLength - 2; i > 75; --i) {
                if (line[start + i] == u' ' && keepsEnds(i + 1)) {
                    length = i + 1;
                    break;
                }
            }
            length = pieceLength(line, graphemes, start, length);
            while (length > 1 && !keepsEnds(length))
                --length;
            pieces.append({tag, line.mid(start, length)});
            tag = QStringLiteral("CONC");
            start += length;
        }
        pieces.append({tag, line.mid(start)});
    }
    return pieces;
}

QStringList GedcomWriter::splitValue(const QString& value, int length)
{
    if (value.size() <= length)
        return {value};
    QStringList pieces;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, value);
    const auto isBlankAt = [&](qsizetype i) { return value[i] == u' ' || value[i] == u'\t'; };
    qsizetype start = 0;
    while (value.size() - start > length) {
        // A reader may trim the blanks at either end of a value: a piece ends between two characters that are not
        // blanks, where it can, and never inside a character.
        qsizetype cut = 0;
        for (qsizetype end = start + length; end > start + length / 2 && cut == 0; --end) {
            graphemes.setPosition(int(end));
            if (graphemes.isAtBoundary() && !isBlankAt(end - 1) && !isBlankAt(end))
                cut = end;
        }
        if (cut == 0)
            cut = start + pieceLength(value, graphemes, int(start), length);
        pieces.append(value.mid(start, cut - start));
        start = cut;
    }
    pieces.append(value.mid(start));
    return pieces;
}

void GedcomWriter::writeLongValue(int level, const QString& tag, const QString& value)
{
    QString text = carriable(value, tag, true, d->lines + 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : text)
        if (isLineBreak(c))
            c = u'\n';
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList pieces = splitValue(lines[n], kLongValueLength);
        if (n == 0)
            writeLine(level, tag, pieces.first());
        else
            writeLine(level + 1, QStringLiteral("CONT"), pieces.first());
        for (qsizetype i = 1; i < pieces.size(); ++i)
            writeLine(level + 1, QStringLiteral("CONC"), pieces[i]);
    }
}

QString GedcomWriter::oneLine(const QString& value)
{
    if (std::none_of(value.begin(), value.end(), isLineBreak))
        return value;
    QString t = value;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : t)
        if (isLineBreak(c))
            c = u' ';
    return t;
}

QString GedcomWriter::escapeValue(const QString& value)
{
    if (!value.contains(u'@'))
        return value;
    QString t = value;
    return t.replace(QLatin1String("@"), QLatin1String("@@"));
}

QString GedcomWriter::escapeDateValue(const QString& value)
{
    if (!value.contains(u'@'))
        return value;
    // A calendar's escape ("@#DJULIAN@") is GEDCOM's own sequence, written as it stands; any other "@" is doubled.
    QString t;
    t.reserve(value.size() + 4);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype end
            = QStringView(value).sliced(i).startsWith(QLatin1String("@#D")) ? value.indexOf(u'@', i + 3) : -1;
        if (end > i) {
            t += QStringView(value).sliced(i, end - i + 1);
            i = end;
        } else {
            t += value[i];
            if (value[i] == u'@')
                t += u'@';
        }
    }
    return t;
}

QString GedcomWriter::ldsDataFor(const QVariant& object)
{
    if (object.typeId() != QMetaType::QString)
        return {};
    QString s = object.toString();
    if (s.trimmed().isEmpty())
        return {};
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QLatin1String("\n"), QLatin1String(", "));
    s.replace(QLatin1String(", ,"), QLatin1String(","));
    s.replace(QLatin1String(",,"), QLatin1String(", "));
    s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

QString GedcomWriter::gedcomSex(const QString& gender)
{
    const QString g = gender.trimmed();
    if (g.isEmpty())
        return QStringLiteral("U");
    auto is = [&](const QString& word) { return g.compare(word, Qt::CaseInsensitive) == 0; };
    if (is(LocalizedString(QStringLiteral("MaleShort"))) || is(QStringLiteral("M")))
        return QStringLiteral("M");
    if (is(LocalizedString(QStringLiteral("FemaleShort"))) || is(QStringLiteral("F")))
        return QStringLiteral("F");
    return QStringLiteral("U");
}

QString GedcomWriter::xref(const QString& prefix, qint64 number) { return prefix + QString::number(number); }

QString GedcomWriter::depersonalizeOptionText(int option)
{
    switch (option) {
    case 0: return QStringLiteral("Gender Only");
    case 1: return QStringLiteral("Gender and First Name");
    case 2: return QStringLiteral("Gender, First Name and Birth Year");
    default: return QStringLiteral("??");
    }
}

QStringList GedcomWriter::scopeNoteLines(const GedcomExportOptions& o)
{
    const QString words = depersonalizeOptionText(o.depersonalizeOption);
    QStringList lines;
    if (o.includeRecentlyDead) {
        lines << QStringLiteral("Includes Recently Deceased People");
        lines << (o.depersonalizeRecentlyDead
                      ? QStringLiteral("Recently Deceased People have been Depersonalized to %1").arg(words)
                      : QStringLiteral("Recently Deceased People have not been Depersonalized"));
    } else {
        lines << QStringLiteral("Excludes Recently Deceased People");
    }
    if (o.includeLivingPeople) {
        lines << QStringLiteral("Includes Living People");
        lines << (o.depersonalizeLivingPeople ? QStringLiteral("Living People have been Depersonalized to %1").arg(words)
                                              : QStringLiteral("Living People have not been Depersonalized"));
    } else {
        lines << QStringLiteral("Excludes Living People");
    }
    lines << QStringLiteral("\"Recently Deceased People\" are those that died within the last %1 years")
                 .arg(o.recentlyDeadYears);
    return lines;
}

const QList<std::pair<QString, QString>>& GedcomWriter::customTags()
{
    static const QList<std::pair<QString, QString>> tags{
        {"_CMTS", "The comments field for a Person. It may have CONT and CONC sub-records"},
        {"_CROP", "The crop rectangle for the thumbnail of a Picture"},
        {"_DATE", "The date entered for a thumbnail or of a Source"},
        {"_FPER", "The Focal Person of the database when the Gedcom file was created"},
        {"_FREL", "The father-child relationship type. Natural, Adopted, Step or Foster"},
        {"_GMAP", "The Google Maps Geocode for an Event Place"},
        {"_LATI", "The latitude of an Event Place"},
        {"_LONG", "The longitude of an Event Place"},
        {"_MREL", "The mother-child relationship type. Natural, Adopted, Step or Foster"},
        {"_OCTI", "The occupation/title of a Person"},
        {"_OFNM", "The original file name of a Picture"},
        {"_PROB", "The Probability that a parent-child relationship is true"},
        {"_SEQN", "The sequence number of a thumbnail for a Person"},
        {"_TOPI", "The topic of a Source Reference (Citation)"},
        {"_TYPE", "The type of a Source"},
    };
    return tags;
}

void GedcomWriter::writeHeaderRecords(const HeaderInfo& info)
{
    HeaderInfo filled = info;
    if (!filled.now.isValid())
        filled.now = QDateTime::currentDateTime();
    writeHeadRecord(filled);
    writeSubmissionRecord();
    writeSubmitterRecord(filled.now);
}

void GedcomWriter::writeHeadRecord(const HeaderInfo& info)
{
    const QDateTime now = info.now.isValid() ? info.now : QDateTime::currentDateTime();
    const QString version = info.version.isEmpty() ? QStringLiteral(KINLOOM_VERSION) : info.version;
    const QString fileName = info.fileName.isEmpty() ? QFileInfo(d->path).fileName() : info.fileName;

    writeLine(0, QStringLiteral("HEAD"));
    writeLine(1, QStringLiteral("SOUR"), kProgramName);
    writeLine(2, QStringLiteral("VERS"), version);
    writeLine(2, QStringLiteral("NAME"), kProgramName);
    writeLine(2, QStringLiteral("CORP"), QStringLiteral("Tolvane"));
    writeLine(2, QStringLiteral("DATA"), info.modelName);
    writeLine(1, QStringLiteral("DATE"), todayText(now));
    writeLine(2, QStringLiteral("TIME"), now.toString(QStringLiteral("HH:mm:ss")));
    writePointerLine(1, QStringLiteral("SUBM"), kSubmitterXref);
    writePointerLine(1, QStringLiteral("SUBN"), kSubmissionXref);
    writeLine(1, QStringLiteral("FILE"), fileName);
    writeLine(1, QStringLiteral("GEDC"));
    writeLine(2, QStringLiteral("VERS"), QStringLiteral("5.5"));
    writeLine(1, QStringLiteral("CHAR"), QStringLiteral("UTF-8"));
    writeLine(1, QStringLiteral("LANG"), QStringLiteral("ENGLISH"));
    // Places are written as typed: their form is named so that other programs part them into a hierarchy, the form
    // the database's own file named (a town, parish and county are no city, county and state).
    writeLine(1, QStringLiteral("PLAC"));
    writeLine(2, QStringLiteral("FORM"), info.placeForm.isEmpty() ? kDefaultPlaceForm : info.placeForm);

    writeLine(1, QStringLiteral("NOTE"), QStringLiteral("Options used when generating this Gedcom file"));
    for (const QString& line : scopeNoteLines(d->options))
        writeLine(2, QStringLiteral("CONT"), line);
    // The program's own tags are listed whether or not this run writes them.
    writeLine(2, QStringLiteral("CONT"));
    writeLine(2, QStringLiteral("CONT"),
              QStringLiteral("Custom Tags generated by %1 %2 are as follows:").arg(kProgramName, version));
    for (const auto& [tag, description] : customTags())
        writeLine(2, QStringLiteral("CONT"), QStringLiteral("%1 = %2").arg(tag, description));
}

void GedcomWriter::writeSubmissionRecord()
{
    static const char* const tags[] = {"FAMF", "TEMP", "ANCE", "DESC", "ORDI", "RIN"};
    writeLine(0, QStringLiteral("SUBN"), {}, kSubmissionXref);
    writePointerLine(1, QStringLiteral("SUBM"), kSubmitterXref);
    const QStringList& keys = GedcomExportOptions::submissionKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString value = ldsDataFor(d->options.submissionData.value(keys[i]));
        if (!value.isEmpty())
            writeLine(1, QString::fromLatin1(tags[i]), value);
    }
}

void GedcomWriter::writeSubmitterRecord(const QDateTime& now)
{
    static const char* const tags[] = {"NAME", "ADDR", "PHON", "LANG", "RFN"};
    writeLine(0, QStringLiteral("SUBM"), {}, kSubmitterXref);
    const QStringList& keys = GedcomExportOptions::submitterKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString value = ldsDataFor(d->options.submissionData.value(keys[i]));
        if (!value.isEmpty())
            writeLine(1, QString::fromLatin1(tags[i]), value);
    }
    writeLine(1, QStringLiteral("DATE"), todayText(now.isValid() ? now : QDateTime::currentDateTime()));
}

void GedcomWriter::writeTrailer() { writeLine(0, QStringLiteral("TRLR")); }
