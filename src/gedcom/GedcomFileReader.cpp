#include "gedcom/GedcomFileReader.h"

#include "gedcom/AnselTable.h"
#include "gedcom/GedRec.h"
#include "gedcom/GedRecArena.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomHeaderInfo.h"
#include "gedcom/GedcomReadObserver.h"
#include "gedcom/GedcomTextDecoder.h"
#include "platform/FTLog.h"
#include "platform/store/StoreTextLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif


using Enc = GedcomTextDecoder;

namespace {

GedcomReadObserver gSilentObserver;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype byteOrderMarkLength(QByteArrayView line) { return line.startsWith("\xEF\xBB\xBF") ? 3 : 0; }
qsizetype byteOrderMarkLength(QStringView line) { return line.startsWith(QChar(0xFEFF)) ? 1 : 0; }

// The first line that holds more than blanks (a byte-order mark counts as none): blank lines carry nothing, so
// one before the header does not make the header's line any less the first.
template <class View> View firstNonBlankLineOf(const View text)
{
    qsizetype begin = 0;
    while (true) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const View line = text.sliced(begin, end - begin);
        qsizetype i = begin == 0 ? byteOrderMarkLength(line) : 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i < line.size() || end >= text.size())
            return line;
        begin = end + 1;
    }
}
// Views only: the line returned lies in the caller's text.
QByteArrayView firstNonBlankLine(QByteArrayView text) { return firstNonBlankLineOf(text); }
QStringView firstNonBlankLine(QStringView text) { return firstNonBlankLineOf(text); }

// Where the cleaned lines come from in the user's file: identity unless BLOB data was left out.
// Each entry starts a run of lines: (index of the cleaned line, its number in the file).
struct LineMap {
    std::vector<std::pair<qsizetype, int>> runs;

    void clear() { runs.clear(); }
    int lineNumber(qsizetype index) const
    {
        auto it = std::upper_bound(runs.begin(), runs.end(), index,
                                   [](qsizetype i, const std::pair<qsizetype, int>& r) { return i < r.first; });
        if (it == runs.begin())
            return int(index + 1);
        --it;
        return int(it->second + (index - it->first));
    }
    void note(qsizetype index, int number)
    {
        if (lineNumber(index) != number)
            runs.emplace_back(index, number);
    }
};

// Cleans bytes in place: the cleaned text is never longer than the original but for the line end
// it may add after the last line, which is made room for first. `unended` (when given) tells whether the last line
// kept had no line end of its own.
void cleanInPlace(QByteArray& bytes, LineMap* map, int* skipped, bool* unended = nullptr)
{
    // A file whose first line ends in a CR alone ends its lines with CR (an LF right after a CR
    // belongs to that line end, a lone LF ends a line too); any other file ends them with LF and
    // loses every CR.
    const qsizetype firstLength = qMin<qsizetype>(bytes.size(), 3999);
    qsizetype firstEnd = 0;
    while (firstEnd < firstLength && bytes[firstEnd] != '\n' && bytes[firstEnd] != '\r')
        ++firstEnd;
    const bool crMode = firstEnd < firstLength && bytes[firstEnd] == '\r'
        && !(firstEnd + 1 < bytes.size() && bytes[firstEnd + 1] == '\n');

    const bool hadEnd = !bytes.isEmpty() && (bytes.back() == '\n' || (crMode && bytes.back() == '\r'));
    if (!bytes.isEmpty() && !hadEnd)
        bytes.append('\n');
    char* s = bytes.data();
    const qsizetype n = bytes.size();

    qsizetype r = 0, w = 0;
    qsizetype written = 0;
    int lineNo = 0;
    int dropped = 0;
    bool inBlob = false;
    if (unended)
        *unended = false;
    while (r < n) {
        ++lineNo;
        const qsizetype lineStart = w;
        // Copy the line without its leading blanks (and without CRs unless they end lines).
        if (crMode) {
            bool leading = true;
            for (; r < n; ++r) {
                const char c = s[r];
                if (c == '\n' || c == '\r')
                    break;
                if (leading && (c == ' ' || c == '\t'))
                    continue;
                leading = false;
                s[w++] = c;
            }
        } else {
            // The common case, a run at a time: up to the line end, less any CR.
            while (r < n && (s[r] == ' ' || s[r] == '\t' || s[r] == '\r'))
                ++r;
            const char* lf = r < n ? static_cast<const char*>(std::memchr(s + r, '\n', size_t(n - r))) : nullptr;
            const qsizetype end = lf ? lf - s : n;
            while (r < end) {
                const char* cr = static_cast<const char*>(std::memchr(s + r, '\r', size_t(end - r)));
                const qsizetype stop = cr ? cr - s : end;
                if (w != r)
                    std::memmove(s + w, s + r, size_t(stop - r));
                w += stop - r;
                r = cr ? stop + 1 : stop;
            }
        }
        // Past the line end (CR LF is one).
        if (r < n && s[r] == '\r' && r + 1 < n && s[r + 1] == '\n')
            ++r;
        ++r;
        const QByteArrayView l(s + lineStart, w - lineStart);
        bool write;
        if (r >= n && !hadEnd && l.isEmpty()) {
            write = false;  // the blanks after the last line end are no line
            --lineNo;
        } else if (!l.isEmpty() && l.front() == '1' && l.startsWith("1 BLOB")) {  // the first byte spares the call
            inBlob = true;
            write = false;
        } else if (inBlob) {
            write = l.startsWith("0 ") || l.startsWith("1 ");
            if (write)
                inBlob = false;
        } else {
            write = true;
        }
        if (write) {
            s[w++] = '\n';
            if (map)
                map->note(written, lineNo);
            ++written;
            if (unended)
                *unended = r >= n && !hadEnd;
        } else {
            w = lineStart;
            if (!(r >= n && !hadEnd && l.isEmpty()))
                ++dropped;
        }
    }
    bytes.truncate(w);
    if (skipped)
        *skipped = dropped;
}

} // namespace

struct GedcomFileReader::Private {
    GedcomReadObserver* observer = &gSilentObserver;
    QString tempFolder;
    const AnselTable* anselTable = nullptr;
    QString releaseTag;
    QStringList keptTags;
    qint64 maxValueBytes = 0;
    bool endsEarly = false;
    // The file's last line has no line end: a file cut short while it was written ends so.
    bool lastLineUnended = false;
    QString failureReason;

    unsigned encoding = Enc::Undetermined;
    unsigned decoder = Enc::Undetermined;  // what the cleaned bytes are decoded with
    GedcomHeaderInfo header;
    QByteArray source;  // the cleaned bytes, or
    QString text;       // the decoded text of a UTF-16 file
    LineMap lineMap;
    // The decoded lines, made only when the line accessors are used.
    bool cached = false;
    QString cacheText;
    std::vector<qsizetype> starts;
    std::vector<int> lengths;

    std::unique_ptr<GedcomForest> forest = std::make_unique<GedcomForest>();
    QStringList messages;
    qint64 fileSize = 0;
    int numLines = 0;
    int numGedRecs = 0;
    int blobRecordsIgnored = 0;
    int blobLinesCleaned = 0;
    QString cleanedCopyPath;
    std::unique_ptr<QTemporaryFile> cleanedCopy; // removed with the reader

    bool load(QByteArray bytes, const QString& path);
    const AnselTable& ansel() const { return anselTable ? *anselTable : AnselTable::shared(); }
    QString decodeBytes(QByteArrayView bytes, bool atStart, QStringList* decodeMessages,
                        const std::vector<int>* lineNumbers) const;
    void writeCleanedCopy(const QByteArray& cleaned, const QString& path);
    void buildLineCache();
    void dropLines();
    class RecordBuilder;
};

GedcomFileReader::GedcomFileReader(GedcomReadObserver* observer)
    : d(std::make_unique<Private>())
{
    if (observer)
        d->observer = observer;
}

GedcomFileReader::~GedcomFileReader() = default;

void GedcomFileReader::setTempFolder(const QString& folder)
{
    d->tempFolder = folder;
}

void GedcomFileReader::setAnselTable(const AnselTable* table)
{
    d->anselTable = table;
}

void GedcomFileReader::setMaxValueBytes(qint64 bytes)
{
    d->maxValueBytes = bytes;
}

void GedcomFileReader::setReleasedEarly(const QString& recordTag, const QStringList& keptTags)
{
    d->releaseTag = recordTag;
    d->keptTags = keptTags;
}

bool GedcomFileReader::readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        d->failureReason = QStringLiteral("Unable to open gedcom file:\n%1").arg(path);
        d->observer->showError(d->failureReason);
        return false;
    }
    // Read into a buffer of the file's size: readAll() grows its buffer by doubling, which for a
    // large file costs up to twice its size for the time of the read.
    QByteArray bytes;
    const qint64 size = f.size();
    if (size > 0 && !f.isSequential()) {
        bytes.reserve(size + 1);  // room for the line end the cleaning may add
        bytes.resize(size);
        qint64 got = 0;
        while (got < size) {
            const qint64 n = f.read(bytes.data() + got, size - got);
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (got == size)
            bytes += f.readAll();  // the file grew while it was read
    } else {
        bytes = f.readAll();
    }
    f.close();
    // The buffer is handed over: it is cleaned where it lies.
    if (!d->load(std::move(bytes), path))
        return false;
    createGedRecs();
    return true;
}

bool GedcomFileReader::readData(const QByteArray& bytes, const QString& fileName)
{
    if (!loadLinesArray(bytes, fileName))
        return false;
    createGedRecs();
    return true;
}

// ---- cleaned copy ----

QByteArray GedcomFileReader::cleanBytes(QByteArrayView bytes, std::vector<int>* lineNumbers, int* skipped)
{
    QByteArray out = bytes.toByteArray();
    LineMap map;
    cleanInPlace(out, lineNumbers ? &map : nullptr, skipped);
    if (lineNumbers) {
        const qsizetype lines = out.count('\n');
        lineNumbers->reserve(lineNumbers->size() + size_t(lines));
        for (qsizetype i = 0; i < lines; ++i)
            lineNumbers->push_back(map.lineNumber(i));
    }
    return out;
}

void GedcomFileReader::Private::writeCleanedCopy(const QByteArray& cleaned, const QString& path)
{
    cleanedCopy.reset();
    cleanedCopyPath.clear();
    if (tempFolder.isEmpty() || path.isEmpty())
        return;
    QDir().mkpath(tempFolder);
    // A name of its own, made create-only: never the file being read (which may lie in this very folder) and
    // never another import's copy.
    const QFileInfo info(path);
    QString name = tempFolder + u'/' + info.completeBaseName() + QStringLiteral("-XXXXXX");
    if (!info.suffix().isEmpty())
        name += u'.' + info.suffix();
    auto copy = std::make_unique<QTemporaryFile>(name);
    if (!copy->open() || copy->write(cleaned) != cleaned.size() || !copy->flush()) {
        // The copy is for looking at while the import runs; the import goes on from memory.
        messages.append(QStringLiteral("Unable to open temporary file:\n%1")
                            .arg(copy->fileName().isEmpty() ? name : copy->fileName()));
        return;
    }
    copy->close();
    cleanedCopyPath = copy->fileName();
    cleanedCopy = std::move(copy);
}

// ---- decoding ----

QString GedcomFileReader::Private::decodeBytes(QByteArrayView bytes, bool atStart, QStringList* decodeMessages,
                                               const std::vector<int>* lineNumbers) const
{
    return Enc::decode(decoder, bytes, ansel(), header.bGene, atStart, decodeMessages, lineNumbers);
}

void GedcomFileReader::Private::buildLineCache()
{
    if (cached)
        return;
    cached = true;
    cacheText = source.isNull() ? text : decodeBytes(source, true, nullptr, nullptr);
    const char16_t* s = reinterpret_cast<const char16_t*>(cacheText.constData());
    const qsizetype n = cacheText.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'\n' && c != u'\r')
            continue;
        starts.push_back(start);
        lengths.push_back(int(i - start));
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        starts.push_back(start);
        lengths.push_back(int(n - start));
    }
}

void GedcomFileReader::Private::dropLines()
{
    source = QByteArray();
    text = QString();
    cached = false;
    cacheText = QString();
    starts = std::vector<qsizetype>();
    lengths = std::vector<int>();
}

bool GedcomFileReader::loadLinesArray(const QByteArray& bytes, const QString& path)
{
    return d->load(bytes, path);
}

bool GedcomFileReader::Private::load(QByteArray bytes, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    dropLines();
    lineMap.clear();
    messages.clear();
    cleanedCopyPath.clear();
    blobLinesCleaned = 0;
    endsEarly = false;
    lastLineUnended = false;
    failureReason.clear();
    fileSize = bytes.size();

    QStringList headerLines, alerts;
    QString why;
    encoding = Enc::getEncoding(bytes, &headerLines, &alerts, &why);
    for (const QString& a : alerts)
        observer->showMessage(a);
    if (!why.isEmpty())
        messages.append(why);
    // Undetermined: the file does not begin with a header, which the first line's test below reports; guessing a
    // character set first would only hide that reason.
    const bool undetermined = encoding == Enc::Undetermined;
    if (undetermined)
        encoding = Enc::UTF8;
    decoder = encoding;

    QStringView firstLine;
    QString firstLineText;
    if (Enc::isUtf16(encoding)) {
        // Decoded as a whole: the byte-level cleaning would cut its two-byte characters apart.
        text = Enc::decodeUtf16(bytes, encoding == Enc::UTF16BE, &messages);
        bytes = QByteArray();
        const qsizetype lastEnd = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r'));
        lastLineUnended = !QStringView(text).sliced(lastEnd + 1).trimmed().isEmpty();
        header = GedcomHeaderInfo::fromHeaderLines(Enc::headerLinesOfText(text));
        firstLine = firstNonBlankLine(text);
    } else {
        header = GedcomHeaderInfo::fromHeaderLines(headerLines);
        observer->setDialogMessage(QStringLiteral("Checking the Gedcom file format"));
        cleanInPlace(bytes, &lineMap, &blobLinesCleaned, &lastLineUnended);
        writeCleanedCopy(bytes, path);
        FTLog(QStringLiteral("%1 msecs to read gedcom file and write temp file")
                  .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 1));
        QString lossy;
        decoder = Enc::decoderFor(encoding, bytes, path, &lossy);
        if (!lossy.isEmpty())
            observer->showMessage(lossy);
        if (encoding == Enc::ANSEL) {
            observer->setDialogMessage(QStringLiteral("Converting ANSEL encoded strings"));
            if (ansel().isEmpty())
                messages.append(QStringLiteral("The ANSEL character table %1 could not be read: accented "
                                               "characters are shown as U+FFFD.")
                                    .arg(AnselTable::sharedTablePath()));
        }
        FTLog(QStringLiteral("Gedcom file was read using %1 decoder.")
                  .arg(decoder == encoding ? Enc::encodingName(decoder) : QStringLiteral("Generic")));
        source = std::move(bytes);
        const QByteArrayView first = firstNonBlankLine(source);
        firstLineText = decodeBytes(first, first.data() == source.constData(), nullptr, nullptr);
        firstLine = firstLineText;
    }

    while (!firstLine.isEmpty() && (isBlank(firstLine.front()) || firstLine.front() == QChar(0xFEFF)))
        firstLine = firstLine.sliced(1);
    if (!firstLine.startsWith(QLatin1String("0 HEAD"), Qt::CaseInsensitive)) {
        const bool empty = source.isNull() ? text.trimmed().isEmpty()
                                           : decodeBytes(source, true, nullptr, nullptr).trimmed().isEmpty();
        // A file with nothing in it has no character set to get wrong: it is empty, and says so.
        failureReason = empty ? QStringLiteral("The Gedcom file is empty: it holds no lines to import.")
                              : QStringLiteral("Wrong format in the first line of the Gedcom file.\n\n "
                                               "It should have been \"0 HEAD\"");
        observer->showError(failureReason);
        dropLines();
        lineMap.clear();
        return false;
    }
    if (undetermined)
        observer->showMessage(QStringLiteral("Unable to determine the character encoding that was used to write "
                                             "the Gedcom file.\n\nWill assume it is UTF-8 and try to continue."));
    if (header.isGedcom7()) {
        const QString text = QStringLiteral(
            "This is a GEDCOM %1 file. Kinloom reads it as GEDCOM 5.5.1: what GEDCOM 7 added (shared notes SNOTE, "
            "SCHMA, EXID, TRAN, CROP, PHRASE and other new structures) is not imported, and each such line is "
            "listed in the log of unprocessed lines.").arg(header.gedcomVersion);
        observer->showMessage(text);
        messages.prepend(text);
    }
    return true;
}

// ---- lines into records ----

namespace {

// Where the line that starts at s[i] ends: the first CR or LF from i, or n. Eight characters at a time
// where the processor can: this scan looks at every character of the file.
qsizetype lineEnd(const char16_t* s, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        if (hits)
            return i + std::countr_zero(unsigned(hits)) / 2;
    }
#endif
    while (i < n && s[i] != u'\n' && s[i] != u'\r')
        ++i;
    return i;
}

// Hands out the lines of the cleaned bytes (decoded a block at a time) or of a decoded text, with
// their numbers in the user's file.
class LineCursor {
public:
    // `releasesSource`: the cursor alone reads the bytes (nobody shares the buffer, and nothing reads behind the
    // cursor), so that their memory can be given back as they are decoded.
    LineCursor(bool fromText, const QByteArray& source, const QString& text, const LineMap& map,
               std::function<QString(QByteArrayView, bool, QStringList*, const std::vector<int>*)> decode,
               QStringList* decodeMessages, bool releasesSource = false)
        : m_fromText(fromText)
        , m_releasesSource(releasesSource && !fromText && source.size() >= kLargeSource)
        , m_source(source)
        , m_text(text)
        , m_map(map)
        , m_decode(std::move(decode))
        , m_decodeMessages(decodeMessages)
    {
        if (m_fromText) {
            m_block = QStringView(m_text);
            m_blockDone = true;  // the text is the one block
        }
    }

    bool next(QStringView* line, int* lineNo)
    {
        if (m_pos >= m_block.size() && !fill())
            return false;
        const char16_t* s = m_block.utf16();
        const qsizetype n = m_block.size();
        qsizetype i = lineEnd(s, m_pos, n);
        *line = m_block.sliced(m_pos, i - m_pos);
        if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        m_pos = i + 1;
        *lineNo = m_map.lineNumber(m_index++);
        return true;
    }

    qint64 position() const { return m_fromText ? m_pos : m_sourcePos; }
    // The line last handed out was the last one.
    bool atEnd() const { return m_pos >= m_block.size() && (m_fromText || m_sourcePos >= m_source.size()); }
    qint64 size() const { return m_fromText ? m_text.size() : m_source.size(); }

private:
    static constexpr qsizetype kBlockBytes = 64 * 1024;
    // A large file's decoded bytes are given back to the system this many at a time. Only from this size on: each
    // page given back costs a page fault when the allocator hands it out again.
    static constexpr qsizetype kReleaseBytes = 16 * 1024 * 1024;
    static constexpr qsizetype kLargeSource = 4 * kReleaseBytes;

    // The pages of the bytes already decoded go back to the system: the records hold their text now, and the file's
    // bytes would otherwise stay beside the whole forest until the last line is read. The buffer itself stays (its
    // owner frees it); what lies in those pages reads as zeros from now on, and nothing reads it.
    void releaseDecoded()
    {
        if (!m_releasesSource || m_sourcePos - m_released < kReleaseBytes)
            return;
        GedRecArena::releasePages(m_source.constData() + m_released, size_t(m_sourcePos - m_released));
        m_released = m_sourcePos;
    }

    // Decodes the next block of whole lines.
    bool fill()
    {
        while (!m_blockDone && m_sourcePos < m_source.size()) {
            decodeBlock();
            if (!m_block.isEmpty())
                return true;
        }
        return false;
    }

    void decodeBlock()
    {
        qsizetype end = m_sourcePos + kBlockBytes;
        if (end >= m_source.size()) {
            end = m_source.size();
        } else {
            const qsizetype lf = m_source.indexOf('\n', end - 1);
            end = lf < 0 ? m_source.size() : lf + 1;
        }
        const QByteArrayView bytes = QByteArrayView(m_source).sliced(m_sourcePos, end - m_sourcePos);
        // The numbers of the block's lines in the user's file are only needed for a decoding
        // message, which few blocks have: the block is decoded again with them when it gives one.
        const qsizetype listed = m_decodeMessages ? m_decodeMessages->size() : 0;
        m_blockText = m_decode(bytes, m_sourcePos == 0, m_decodeMessages, nullptr);
        if (m_decodeMessages && m_decodeMessages->size() > listed) {
            m_decodeMessages->resize(listed);
            m_numbers.clear();
            const qsizetype lines = bytes.count('\n') + 1;
            for (qsizetype k = 0; k < lines; ++k)
                m_numbers.push_back(m_map.lineNumber(m_index + k));
            // The decoders stop adding to the list when it is full.
            m_blockText = m_decode(bytes, m_sourcePos == 0, m_decodeMessages, &m_numbers);
        }
        m_block = m_blockText;
        m_pos = 0;
        m_sourcePos = end;
        releaseDecoded();
    }

    bool m_fromText;
    bool m_releasesSource;
    qsizetype m_released = 0;  // the bytes before it were given back
    const QByteArray& m_source;
    const QString& m_text;
    const LineMap& m_map;
    std::function<QString(QByteArrayView, bool, QStringList*, const std::vector<int>*)> m_decode;
    QStringList* m_decodeMessages;
    std::vector<int> m_numbers;
    QString m_blockText;
    QStringView m_block;
    bool m_blockDone = false;
    qsizetype m_pos = 0;        // in the block
    qsizetype m_sourcePos = 0;  // in the cleaned bytes
    qsizetype m_index = 0;      // of the next line
};

} // namespace

// Hangs the lines of the file, one at a time and in file order, into the forest's trees, by the GEDCOM line grammar:
// a level number, an optional @identifier@, a tag, a value. A line it cannot place is skipped with a message.
class GedcomFileReader::Private::RecordBuilder {
public:
    RecordBuilder(Private& reader, GedcomForest& forest, LineCursor& cursor)
        : m_reader(reader)
        , m_forest(forest)
        , m_cursor(cursor)
    {
    }
    // Whatever stops the reading, every line made is in its owner's list, where the forest frees it.
    ~RecordBuilder() { closeFrom(0); }
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;

    // Takes the next line of the file; false once the trailer has been read (the lines after it are counted, not
    // read).
    bool add(QStringView line, int lineNo);
    bool sawTrailer() const { return m_trailer; }
    // The messages about lines, with a last one counting those beyond the listed many.
    QStringList takeMessages();

private:
    void report(QString message);
    // The level number at the start of the line and where it ends; false when the line has none.
    bool readLevel(QStringView line, qsizetype* pos, qint64* level) const;
    // Whether the line lies inside a BLOB's data, which the file's text does not need.
    bool insideBlob(bool hasNumber, qint64 level);
    // Whether a line of this level can hang under the lines before it; if not, says why.
    bool levelFits(bool hasNumber, qint64 level, QStringView line, int lineNo);
    // The optional @identifier@ and the tag after the level; false (said) when the line has no tag.
    bool readIdentifierAndTag(QStringView line, qsizetype* pos, QStringView* ptr, QStringView* tag, int lineNo);
    // A tag is read as the upper-case tag, whatever case the file wrote it in ("Indi" is INDI).
    void readTagInCapitals(QStringView* tag, int lineNo);
    // The file's last line cut short in its middle: said, and not read.
    bool cutShort(qint64 level, QStringView tag, QStringView line, int lineNo);
    // The value: the rest of the line less its one separating blank, cut to what the database can hold.
    QStringView valueOf(QStringView line, qsizetype pos, qint64 level, QStringView tag, int lineNo);
    // The line that owns a line of `level`; one program's citations under a note's lines go to the note's owner.
    GedRec* ownerOf(qint64 level, QStringView tag) const;
    // Makes the line's record and hangs it under its owner.
    GedRec* hang(GedRec* owner, qint64 level, QStringView ptr, QStringView tag, QStringView value, int lineNo);
    // Files a level-0 record in the forest; at the trailer, counts the lines after it. False after the trailer.
    bool file(GedRec* record, int lineNo);
    // Lines from `level` down are finished: their sub-record lists can take their final size.
    void closeFrom(size_t level);

    Private& m_reader;
    GedcomForest& m_forest;
    LineCursor& m_cursor;
    QStringList m_messages;
    int m_unlisted = 0;
    std::vector<GedRec*> m_levels; // the latest line at each level of the file
    // The sub-records of each of those lines so far: handed over when the line ends, so that each list
    // is made once at its size. Only grows: the lists keep their room for the next lines.
    std::vector<std::vector<GedRec*>> m_pending;
    // The blanks that ended each open line as written: a CONC line under it joins its text after them.
    std::vector<int> m_trailingBlanks;
    int m_previousLevel = 0;
    int m_blobLevel = -1; // inside a BLOB: the BLOB line's level
    // Known tags are shared strings: a line's tag is BLOB when it is that very string.
    const QString* const m_blobTag = GedRec::knownTag(u"BLOB", nullptr);
    QString m_upperTag; // the tag last read in upper case; null until a tag was not written so
    bool m_trailer = false;
};

void GedcomFileReader::Private::RecordBuilder::report(QString message)
{
    if (m_messages.size() < kMaxListedMessages)
        m_messages.append(std::move(message));
    else
        ++m_unlisted;
}

QStringList GedcomFileReader::Private::RecordBuilder::takeMessages()
{
    if (m_unlisted)
        m_messages.append(QStringLiteral("%1 more messages about lines of the file were not listed.").arg(m_unlisted));
    m_unlisted = 0;
    return std::exchange(m_messages, QStringList());
}

void GedcomFileReader::Private::RecordBuilder::closeFrom(size_t level)
{
    for (size_t k = level; k < m_levels.size(); ++k) {
        m_levels[k]->setSubRecords(m_forest.arenaOf(m_levels[k]), m_pending[k].data(), qsizetype(m_pending[k].size()));
        m_pending[k].clear();
    }
}

bool GedcomFileReader::Private::RecordBuilder::add(QStringView line, int lineNo)
{
    if (line.isEmpty()) {
        report(QStringLiteral("Empty line in Gedcom file at line %1 was ignored.").arg(lineNo));
        return true;
    }
    if (line.size() == 1)
        return true;
    qsizetype pos = 0;
    qint64 level = 0;
    const bool hasNumber = readLevel(line, &pos, &level);
    if (insideBlob(hasNumber, level) || !levelFits(hasNumber, level, line, lineNo))
        return true;
    if (level > 0 && &m_levels[size_t(level) - 1]->type() == m_blobTag) {
        m_blobLevel = int(level) - 1;
        ++m_reader.blobRecordsIgnored;
        return true;
    }
    QStringView ptr, tag;
    if (!readIdentifierAndTag(line, &pos, &ptr, &tag, lineNo))
        return true;
    readTagInCapitals(&tag, lineNo);
    if (cutShort(level, tag, line, lineNo))
        return true;
    const QStringView value = valueOf(line, pos, level, tag, lineNo);
    GedRec* owner = ownerOf(level, tag);
    GedRec* record = hang(owner, level, ptr, tag, value, lineNo);
    return owner || file(record, lineNo);
}

bool GedcomFileReader::Private::RecordBuilder::readLevel(QStringView line, qsizetype* at, qint64* number) const
{
    qsizetype pos = 0;
    const qsizetype len = line.size();
    while (pos < len && line[pos].isSpace())
        ++pos;
    bool negative = false;
    if (pos < len && (line[pos] == u'-' || line[pos] == u'+'))
        negative = line[pos++] == u'-';
    const qsizetype digitsStart = pos;
    qint64 level = 0;
    while (pos < len && line[pos] >= u'0' && line[pos] <= u'9') {
        if (level <= kMaxLevel)
            level = level * 10 + (line[pos].unicode() - u'0');
        ++pos;
    }
    *at = pos;
    *number = level;
    return pos > digitsStart && !negative;
}

bool GedcomFileReader::Private::RecordBuilder::insideBlob(bool hasNumber, qint64 level)
{
    if (!hasNumber || m_blobLevel < 0)
        return false;
    if (level > m_blobLevel) {
        ++m_reader.blobRecordsIgnored;
        return true;
    }
    m_blobLevel = -1;
    return false;
}

bool GedcomFileReader::Private::RecordBuilder::levelFits(bool hasNumber, qint64 level, QStringView line, int lineNo)
{
    if (hasNumber && level > kMaxLevel && level <= m_previousLevel + 1) {
        report(QStringLiteral("Record ignored because it is nested deeper than %1 levels in Gedcom "
                              "file at line %2. The record was: %3")
                   .arg(kMaxLevel).arg(lineNo).arg(line));
        return false;
    }
    if (!hasNumber || level > m_previousLevel + 1 || (level > 0 && qsizetype(m_levels.size()) < level)) {
        if (line.trimmed().isEmpty())
            report(QStringLiteral("Empty line in Gedcom file at line %1 was ignored.").arg(lineNo));
        else
            report(QStringLiteral("Record ignored because of inconsistent levels in Gedcom file at "
                                  "line %1. The record was: %2")
                       .arg(lineNo).arg(line));
        return false;
    }
    return true;
}

bool GedcomFileReader::Private::RecordBuilder::readIdentifierAndTag(QStringView line, qsizetype* at,
                                                                    QStringView* ptr, QStringView* tag, int lineNo)
{
    qsizetype pos = *at;
    const qsizetype len = line.size();
    auto word = [&]() -> QStringView {
        while (pos < len && line[pos].isSpace())
            ++pos;
        const qsizetype b = pos;
        while (pos < len && !line[pos].isSpace())
            ++pos;
        return line.sliced(b, pos - b);
    };
    *tag = word();
    if (tag->startsWith(u'@')) {
        *ptr = *tag;
        *tag = word();
    }
    *at = pos;
    if (tag->isEmpty()) {
        report(QStringLiteral("Bad record format at line %1. The record was: %2").arg(lineNo).arg(line));
        return false;
    }
    return true;
}

void GedcomFileReader::Private::RecordBuilder::readTagInCapitals(QStringView* tag, int lineNo)
{
    // A custom tag only where its upper-case form is a tag known here: a program writes its own tags in the case it
    // chose.
    bool lowerCase = false;
    for (const QChar c : *tag)
        lowerCase |= char16_t(c.unicode() - u'a') < 26;
    if (!lowerCase) [[likely]]
        return;
    QString upper = tag->toString();
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    if (tag->front() == u'_' && !GedRec::knownTag(upper, nullptr))
        return;
    if (m_upperTag.isNull())
        report(QStringLiteral("The tag \"%1\" at line %2 is not written in capitals: it was read as %3, as "
                              "is every tag of the file that is not.")
                   .arg(*tag).arg(lineNo).arg(upper));
    m_upperTag = std::move(upper);
    *tag = m_upperTag;
}

bool GedcomFileReader::Private::RecordBuilder::cutShort(qint64 level, QStringView tag, QStringView line, int lineNo)
{
    // A last line without its line end, and no trailer after it: the file was cut short in the middle of the
    // line, and what it holds is only the start of its value.
    if (!m_reader.lastLineUnended || !m_cursor.atEnd() || (level == 0 && tag == QLatin1String("TRLR"))) [[likely]]
        return false;
    report(QStringLiteral("The last line of the file, line %1, has no line end and no trailer follows it: it "
                          "was cut short, and was not read. The line was: %2")
               .arg(lineNo).arg(line));
    return true;
}

QStringView GedcomFileReader::Private::RecordBuilder::valueOf(QStringView line, qsizetype pos, qint64 level,
                                                              QStringView tag, int lineNo)
{
    if (pos < line.size() && isBlank(line[pos]))
        ++pos;
    const QStringView value = line.sliced(pos);
    const qint64 maxBytes = m_reader.maxValueBytes;
    if (maxBytes <= 0 || value.size() <= maxBytes / 3) [[likely]]
        return value;
    const qsizetype kept = StoreTextLimit::charactersWithin(value, maxBytes);
    if (kept >= value.size())
        return value;
    const GedRec* record = level > 0 ? m_levels[0] : nullptr;
    const QString where = !record ? QStringLiteral("%1 record").arg(tag)
        : record->ptr().isEmpty()  ? QStringLiteral("%1 record").arg(record->type())
                                   : QStringLiteral("%1 @%2@").arg(record->type(), record->ptr());
    report(QStringLiteral("The text of line %1 (%2 of the %3) is %4 characters long, more than the "
                          "database can hold: it was kept cut at %5 characters, and its last %6 "
                          "characters were left out.")
               .arg(lineNo).arg(tag).arg(where).arg(value.size()).arg(kept).arg(value.size() - kept));
    return value.first(kept);
}

GedRec* GedcomFileReader::Private::RecordBuilder::ownerOf(qint64 level, QStringView tag) const
{
    GedRec* owner = level > 0 ? m_levels[size_t(level) - 1] : nullptr;
    // One program writes source citations under the continuation lines of a note: such a citation belongs to the
    // note's owner.
    if (m_reader.header.bReunion && owner && owner->owner() && tag == QLatin1String("SOUR")
        && (owner->type() == QLatin1String("CONT") || owner->type() == QLatin1String("CONC")
            || owner->type() == QLatin1String("SOUR")))
        owner = owner->owner();
    return owner;
}

GedRec* GedcomFileReader::Private::RecordBuilder::hang(GedRec* owner, qint64 level, QStringView ptr, QStringView tag,
                                                       QStringView value, int lineNo)
{
    GedRec* rec = GedRec::createUnlisted(m_forest.arenaForLine(owner, tag), owner, ptr, tag, value);
    rec->setLineNo(lineNo);
    const size_t above = size_t(level) - 1;
    if (owner && above < m_trailingBlanks.size() && m_trailingBlanks[above] > 0 && m_levels[above] == owner
        && tag == QLatin1String("CONC")) {
        owner->restoreTrailingBlanks(m_trailingBlanks[above]);
        m_trailingBlanks[above] = 0;
    }
    if (owner) {
        // The line above, but for a citation moved up to the note's owner: an open line all the same.
        size_t k = above;
        while (k > 0 && m_levels[k] != owner)
            --k;
        Q_ASSERT(m_levels[k] == owner);
        m_pending[k].push_back(rec);
    }
    closeFrom(size_t(level));
    m_levels.resize(size_t(level) + 1);
    m_levels[size_t(level)] = rec;
    m_trailingBlanks.resize(m_levels.size());
    int blanks = 0;
    while (blanks < value.size() && value[value.size() - 1 - blanks] == u' ')
        ++blanks;
    m_trailingBlanks[size_t(level)] = blanks < value.size() ? blanks : 0;
    if (m_pending.size() < m_levels.size())
        m_pending.resize(m_levels.size());
    m_previousLevel = int(level);
    ++m_reader.numGedRecs;
    return rec;
}

bool GedcomFileReader::Private::RecordBuilder::file(GedRec* record, int lineNo)
{
    GedRec* first = nullptr;
    m_forest.addRecord(record, &first);
    if (first) {
        const QString id = record->ptr();
        const QString what = id.isEmpty() ? QStringLiteral("%1 record").arg(record->type())
                                          : QStringLiteral("identifier @%1@").arg(id);
        report(QStringLiteral("Duplicate %1 at line %2, first used at line %3: both records were "
                              "kept, the later one under the key \"%4\".")
                   .arg(what).arg(lineNo).arg(first->lineNo()).arg(m_forest.keyOf(record)));
    }
    if (record->type() != QLatin1String("TRLR"))
        return true;
    m_trailer = true;
    int unread = 0, after = 0;
    QStringView line;
    while (m_cursor.next(&line, &after))
        if (line.trimmed().size() > 1)
            ++unread;
    if (unread == 1)
        report(QStringLiteral("1 line after the trailer record at line %1 was not read.").arg(lineNo));
    else if (unread)
        report(QStringLiteral("%1 lines after the trailer record at line %2 were not read.").arg(unread).arg(lineNo));
    return false;
}

void GedcomFileReader::createGedRecs()
{
    QElapsedTimer timer;
    timer.start();
    d->forest = std::make_unique<GedcomForest>();
    d->blobRecordsIgnored = d->blobLinesCleaned;
    d->numLines = 0;
    d->numGedRecs = 0;
    // The accessors' copy of the lines is not needed for this, and would double the text.
    d->cached = false;
    d->cacheText = QString();
    d->starts = std::vector<qsizetype>();
    d->lengths = std::vector<int>();

    GedcomForest& forest = *d->forest;
    if (!d->releaseTag.isEmpty())
        forest.setReleasedEarly(d->releaseTag, d->keptTags);
    QStringList decodeMessages, parseMessages;
    Private* p = d.get();
    LineCursor cursor(
        !d->text.isNull(), d->source, d->text, d->lineMap,
        [p](QByteArrayView bytes, bool atStart, QStringList* m, const std::vector<int>* numbers) {
            return p->decodeBytes(bytes, atStart, m, numbers);
        },
        &decodeMessages, d->source.isDetached());
    {
        Private::RecordBuilder builder(*d, forest, cursor);
        QStringView line;
        int lineNo = 0;
        // The count of lines read is shown at a rate a reader can follow: an observer may hand each
        // message to another thread, and a large file would send thousands a second.
        QElapsedTimer shown;
        while (cursor.next(&line, &lineNo)) {
            ++d->numLines;
            if (d->numLines % 1000 == 0) {
                if (!shown.isValid() || shown.elapsed() >= 50) {
                    d->observer->setDialogMessage(QStringLiteral("Reading Gedcom Records: %1").arg(d->numLines));
                    shown.start();
                }
                d->observer->setCurrentProgress(cursor.position(), cursor.size());
            }
            if (!builder.add(line, lineNo))
                break;
        }
        d->endsEarly = !builder.sawTrailer();
        parseMessages = builder.takeMessages();
    }
    d->observer->setCurrentProgress(cursor.size(), cursor.size());

    // Decoding messages come first, as they did when the text was decoded before the lines were read.
    d->messages += decodeMessages;
    d->messages += parseMessages;
    d->source = QByteArray();
    d->text = QString();
    FTLog(QStringLiteral("%1 msecs to end of create GedRecs").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3));
}

// ---- results ----

unsigned GedcomFileReader::gedFileEncoding() const { return d->encoding; }
const GedcomHeaderInfo& GedcomFileReader::headerInfo() const { return d->header; }

qsizetype GedcomFileReader::lineCount() const
{
    d->buildLineCache();
    return qsizetype(d->starts.size());
}

QStringView GedcomFileReader::lineView(qsizetype index) const
{
    d->buildLineCache();
    if (index < 0 || index >= qsizetype(d->starts.size()))
        return QStringView();
    return QStringView(d->cacheText).sliced(d->starts[size_t(index)], d->lengths[size_t(index)]);
}

QStringList GedcomFileReader::lines() const
{
    QStringList result;
    result.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        result.append(line(i));
    return result;
}

int GedcomFileReader::lineNumber(qsizetype index) const
{
    return d->lineMap.lineNumber(index);
}

GedcomForest& GedcomFileReader::forest() { return *d->forest; }

std::unique_ptr<GedcomForest> GedcomFileReader::takeForest()
{
    auto f = std::move(d->forest);
    d->forest = std::make_unique<GedcomForest>();
    return f;
}

const QStringList& GedcomFileReader::errorMessages() const { return d->messages; }
QStringList GedcomFileReader::takeErrorMessages() { return std::exchange(d->messages, QStringList()); }
qint64 GedcomFileReader::fileSize() const { return d->fileSize; }
bool GedcomFileReader::endsEarly() const { return d->endsEarly; }
QString GedcomFileReader::failureReason() const { return d->failureReason; }
int GedcomFileReader::numLines() const { return d->numLines; }
int GedcomFileReader::numGedRecs() const { return d->numGedRecs; }
int GedcomFileReader::blobRecordsIgnored() const { return d->blobRecordsIgnored; }
QString GedcomFileReader::cleanedCopyPath() const { return d->cleanedCopyPath; }
