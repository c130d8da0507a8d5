/*
 * Turns ANSEL bytes into Unicode text with a table parsed from a text file. Parsing fills an array
 * for single bytes and a hash for longer sequences, such as a mark with its letter. Decoding
 * copies ASCII runs straight through, gathers a mark with the bytes after it, tries that whole
 * sequence in the hash and otherwise rebuilds it as the letter followed by its marks. The shared
 * table is loaded at its first use and only read afterwards.
 */
#include "gedcom/AnselTable.h"

#include "gedcom/GedcomTextDecoder.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <mutex>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// Marks kept on one letter. Real text has a few; composing a letter costs the square of its marks,
// so a line of nothing but marks must not become one letter with millions of them.
constexpr qsizetype kMaxMarks = 30;

bool isCombining(uchar b)
{
    return b > 0xDF;
}

// Zero and negative values append nothing, which is how a table entry of 0 drops its bytes. A
// value above FFFF needs two UTF-16 units: 1D11E less 10000 is D11E, which gives D834 and DD1E.
void appendCodePoint(QString& s, int cp)
{
    if (cp <= 0)
        return;
    if (cp >= 0x10000) {
        s += QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
        s += QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        s += QChar(char16_t(cp));
    }
}

} // namespace

AnselTable::AnselTable()
{
    // Byte 0 and the bytes from 80 up stay unknown until a table says otherwise. The ASCII half is
    // not counted in m_count, so a table holding nothing else still reports itself empty.
    m_single.fill(-1);
    for (int b = 1; b < 0x80; ++b)
        m_single[b] = b;
}

AnselTable AnselTable::parse(const QByteArray& text)
{
    AnselTable table;
    for (QByteArray line : text.split('\n')) {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        const QList<QByteArray> fields = line.trimmed().split('=');
        if (fields.size() != 2)
            continue;
        bool ok = false;
        const uint cp = fields[1].trimmed().toUInt(&ok, 16);
        // Surrogates and values above 10FFFF are not characters, and appendCodePoint would turn
        // them into malformed UTF-16.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        QByteArray key;
        bool keyOk = true;
        // "E2+65" becomes the two-byte key E2 65 and goes into the hash, while "E2" alone sets one
        // slot of the array. A later line with the same key replaces the earlier value.
        for (const QByteArray& part : fields[0].trimmed().split('+')) {
            bool partOk = false;
            const uint b = part.toUInt(&partOk, 16);
            if (!partOk || b > 0xFF) {
                keyOk = false;
                break;
            }
            key.append(char(b));
        }
        if (!keyOk || key.isEmpty())
            continue;
        if (key.size() == 1) {
            if (uchar(key[0]) < 0x80)
                continue;  // the ASCII half is fixed
            table.m_single[uchar(key[0])] = int(cp);
        } else {
            table.m_sequences.insert(key, int(cp));
        }
        ++table.m_count;
    }
    return table;
}

AnselTable AnselTable::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return AnselTable();
    return parse(f.readAll());
}

QString AnselTable::sharedTablePath()
{
    return AppPaths::sharedSupportDirectory() + QStringLiteral("/ans2uni.con");
}

const AnselTable& AnselTable::shared()
{
    // call_once finishes the loading before any thread gets the reference. If the file cannot be
    // read, the process keeps the ASCII-only table, as the load is not tried again.
    static AnselTable table;
    static std::once_flag once;
    std::call_once(once, [] { table = load(sharedTablePath()); });
    return table;
}

QString AnselTable::decode(QByteArrayView bytes, bool geneQuirk, QStringList* messages,
                          const std::vector<int>* lineNumbers) const
{
    const uchar* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    int line = 1;

    // Bytes that may be ANSEL must be read through here, or the quirk is missed. The ASCII scan
    // below may read the data directly because the quirk changes only bytes above 7F.
    auto byteAt = [&](qsizetype i) -> uchar {
        uchar b = s[i];
        if (geneQuirk) {
            if (b == 0xC5)
                b = 0xB2;
            else if (b == 0xB2)
                b = 0xB5;
        }
        return b;
    };
    auto unknown = [&](QByteArrayView seq) {
        if (!GedcomTextDecoder::roomForMessage(messages))
            return;
        QString hex;
        for (qsizetype k = 0; k < seq.size(); ++k)
            hex += (k ? QStringLiteral("+") : QString()) + QString::number(uchar(seq[k]), 16).toUpper();
        const int shown = lineNumbers && line <= int(lineNumbers->size()) ? (*lineNumbers)[line - 1] : line;
        messages->append(QStringLiteral("ANSEL character %1 in line %2 is unknown and was read as U+FFFD.")
                             .arg(hex)
                             .arg(shown));
    };

    QByteArray seq;
    qsizetype i = 0;
    while (i < n) {
        const uchar b = byteAt(i);
        if (b > 0 && b < 0x80) {
            // Most of a file is plain ASCII: a run of it is copied at once.
            qsizetype end = i + 1;
            while (end < n && s[end] > 0 && s[end] < 0x80)
                ++end;
            line += int(std::count(s + i, s + end, uchar('\n')));
            text.append(QLatin1StringView(reinterpret_cast<const char*>(s + i), end - i));
            i = end;
            continue;
        }
        if (b == 0) {
            text += QChar(kReplacement);
            unknown(QByteArrayView("\0", 1));
            ++i;
            continue;
        }
        // A combining mark takes the bytes after it until the letter it sits on.
        seq.clear();
        seq.append(char(b));
        ++i;
        qsizetype extraMarks = 0;
        while (isCombining(uchar(seq.back())) && i < n) {
            const uchar next = byteAt(i++);
            // Only marks are skipped at the limit, so the letter that ends the sequence still gets
            // in. With 35 marks, 30 are kept, extraMarks is 5 and the message says 35.
            if (isCombining(next) && seq.size() >= kMaxMarks) {
                ++extraMarks;
                continue;
            }
            seq.append(char(next));
        }
        if (extraMarks && GedcomTextDecoder::roomForMessage(messages)) {
            const int shown = lineNumbers && line <= int(lineNumbers->size()) ? (*lineNumbers)[line - 1] : line;
            messages->append(QStringLiteral("ANSEL text in line %1 puts %2 combining marks on one letter: only the "
                                            "first %3 were kept.")
                                 .arg(shown)
                                 .arg(kMaxMarks + extraMarks)
                                 .arg(kMaxMarks));
        }

        // A sequence of one byte is either no mark at all or a mark that was the last byte of the
        // data.
        if (seq.size() == 1) {
            const int cp = m_single[b];
            if (cp < 0) {
                text += QChar(kReplacement);
                unknown(seq);
            } else if (!isCombining(b)) {
                appendCodePoint(text, cp);
            }
            // A mark at the very end of the data has no letter to sit on: it is dropped.
            continue;
        }
        // The key is the complete sequence with all its marks, so an entry for one mark and a
        // letter does not serve two marks on that letter. An entry of 0 drops letter and marks
        // together.
        const auto whole = m_sequences.constFind(seq);
        if (whole != m_sequences.constEnd()) {
            appendCodePoint(text, *whole);
            continue;
        }
        const uchar base = uchar(seq.back());
        const QByteArrayView marks = QByteArrayView(seq).first(seq.size() - 1);
        if (isCombining(base))
            continue;  // only marks up to the end of the data
        if (base < 0x20) {
            // A mark before a line end has no letter either: the line end stays, the mark goes.
            if (base == 0) {
                text += QChar(kReplacement);
                unknown(QByteArrayView(seq).last(1));
            } else {
                if (base == '\n')
                    ++line;
                text += QChar(char16_t(base));
            }
            continue;
        }
        QString cluster;
        const int baseCp = m_single[base];
        if (baseCp < 0) {
            cluster += QChar(kReplacement);
            unknown(QByteArrayView(seq).last(1));
        } else {
            appendCodePoint(cluster, baseCp);
        }
        // The marks keep their order from the data but now follow the letter, as Unicode wants.
        // One that the table lacks becomes U+FFFD in its place, and the letter stays.
        for (qsizetype k = 0; k < marks.size(); ++k) {
            const int markCp = m_single[uchar(marks[k])];
            if (markCp < 0) {
                cluster += QChar(kReplacement);
                unknown(marks.sliced(k, 1));
            } else {
                appendCodePoint(cluster, markCp);
            }
        }
        // Composing works on this one cluster, so E2 65 without an entry of its own becomes e plus
        // the accent and then a single é, while the text around it is left as it was.
        text += cluster.normalized(QString::NormalizationForm_C);
    }
    return text;
}
