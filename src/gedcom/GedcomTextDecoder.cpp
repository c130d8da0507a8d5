/*
 * Works out which character set the bytes of a genealogy file are in and turns them into a
 * QString. getEncoding() looks at the first bytes, then at the header's CHAR line, and falls back
 * on testing whether the bytes are valid UTF-8; decoderFor() may then swap the strict ASCII
 * decoder for a lossy one, and decode() hands the bytes to the matching routine. UTF-16 goes its
 * own way through decodeUtf16(), since decode() has no case for it. Nothing is remembered between
 * calls; what grows is the caller's message list, which roomForMessage() caps for the decoders
 * here.
 */
#include "gedcom/GedcomTextDecoder.h"

#include "gedcom/AnselTable.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Takes the place of NUL and of whatever cannot be decoded. It is a single UTF-16 unit, and the
// buffer sizes computed in the decoders count on that.
constexpr char16_t kReplacement = 0xFFFD;

// Windows code page 1252, bytes 80-9F (A0-FF are Latin-1). Unassigned bytes decode as U+FFFD.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Mac OS Roman, bytes 80-FF.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// IBM PC code page 437, bytes 80-FF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0,
};

// Turns each byte into exactly one unit. `high` is indexed from `highStart` and must reach up to
// byte FF: with kCp437High, byte 81 takes entry 1, U+00FC. It may be null only when the caller has
// ruled out such bytes, as decodeAscii() does.
QString decodeSingleByte(QByteArrayView bytes, const char16_t* high, int highStart)
{
    // The buffer starts with undefined contents, so every branch of the loop has to write its
    // element.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // Tested before the ASCII branch, which would let NUL through as U+0000.
        if (b == 0)
            out[i] = kReplacement;
        else if (b < highStart)
            out[i] = b;
        else
            out[i] = high[b - highStart];
    }
    return text;
}

// Copies the run of plain ASCII bytes (1..127) at the start of s[0..n) into out, widened; answers its
// length. Nearly every byte of a GEDCOM file is such a byte: they go sixteen at a time.
qsizetype copyAsciiRun(const uchar* s, qsizetype n, char16_t* out)
{
    // `out` needs room for `n` units; the count in `i` serves as the position in both buffers.
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Bytes above 127 have their top bit set; NUL bytes compare equal to zero.
        if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, zero))) != 0)
            break;
        // Interleaving with zero bytes widens each byte to a little-endian 16-bit unit: 41 becomes
        // 0041. The low eight bytes go here, the high eight into the next store.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    // Finishes the last bytes short of sixteen, or the good bytes at the front of the block that
    // stopped the fast loop. Without SSE2 it does the whole run.
    for (; i < n && s[i] != 0 && s[i] < 0x80; ++i)
        out[i] = s[i];
    return i;
}

void appendHexBytes(QString& s, QByteArrayView bytes)
{
    // The hex digits are not padded: byte 0A shows as "A", and E2 82 as "E2 82".
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i)
            s += u' ';
        s += QString::number(uchar(bytes[i]), 16).toUpper();
    }
}

} // namespace

// A null list answers false, so callers skip building the text as well. The limit goes by the size
// of the list, so messages that were in it before this decoding count too.
bool GedcomTextDecoder::roomForMessage(QStringList* messages)
{
    if (!messages)
        return false;
    if (messages->size() < kMaxMessages)
        return true;
    // Holds for one call only: the closing line brings the list to kMaxMessages + 1, after which
    // neither test matches and nothing more is added.
    if (messages->size() == kMaxMessages)
        messages->append(QStringLiteral("Further character errors were found and not listed."));
    return false;
}

// A name here does not mean that decode() has a decoder for the code: 8 has a name, yet decode()
// would send it to its UTF-8 default. Undetermined (0) and unlisted codes are "Generic".
QString GedcomTextDecoder::encodingName(unsigned code)
{
    switch (code) {
    case 1: return QStringLiteral("ASCII");
    case 2: return QStringLiteral("NextStep");
    case 3: return QStringLiteral("Japanese EUC");
    case 4: return QStringLiteral("UTF-8");
    case 5: return QStringLiteral("ISO Latin1");
    case 6: return QStringLiteral("Adobe Symbol");
    case 7: return QStringLiteral("NonLossy ASCII");
    case 8: return QStringLiteral("Shift JIS Japanese");
    case 9: return QStringLiteral("ISO Latin2");
    case 10: return QStringLiteral("Unicode");
    case 11: return QStringLiteral("Windows CP1251 (Cyrillic)");
    case 12: return QStringLiteral("Windows CP1252 (Latin 1)");
    case 13: return QStringLiteral("Windows CP1253 (Greek)");
    case 14: return QStringLiteral("Windows CP1254 (Turkish)");
    case 15: return QStringLiteral("Windows CP1250 (Latin 2)");
    case 21: return QStringLiteral("ISO 2022 Japanese");
    case 30: return QStringLiteral("Macintosh Roman");
    case CP437: return QStringLiteral("IBM PC (code page 437)");
    case ANSEL: return QStringLiteral("ANSEL");
    case UTF16BE: return QStringLiteral("UTF-16 (big-endian)");
    case UTF16LE: return QStringLiteral("UTF-16 (little-endian)");
    default: return QStringLiteral("Generic");
    }
}

QString GedcomTextDecoder::decodeUtf8(QByteArrayView bytes, QStringList* messages, const std::vector<int>* lineNumbers,
                                      bool skipByteOrderMark)
{
    const uchar* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    if (skipByteOrderMark && n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        i = 3;

    QString text(n - i, Qt::Uninitialized);  // never more UTF-16 units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // `o` never runs ahead of the bytes consumed: one to three bytes give one unit, four give two,
    // and an error gives one. That is why the writes need no bounds check and copyAsciiRun() has
    // its room.
    qsizetype o = 0;
    // The line of an error is counted only when one is found: most texts have none.
    int line = 1;
    // Bytes before this offset have already been searched for line ends. Each error searches only
    // from the previous one onwards, so even a file full of errors is scanned once; this relies on
    // errors being reported in ascending order.
    qsizetype counted = 0;

    // The replacement is written whether or not a message is, so the text does not depend on the
    // list being given or full.
    auto bad = [&](qsizetype start, qsizetype len) {
        out[o++] = kReplacement;
        if (roomForMessage(messages)) {
            line += int(bytes.sliced(counted, start - counted).count('\n'));
            counted = start;
            // `line` counts from 1 and the vector from 0. A line beyond the vector's end is
            // reported with its number within these bytes.
            const int shown = lineNumbers && line <= int(lineNumbers->size()) ? (*lineNumbers)[line - 1] : line;
            QString m = QStringLiteral("UTF-8 encoding error in line %1, %2 = ")
                            .arg(shown)
                            .arg(Counted::form(len, QStringLiteral("%1 char|%1 chars")));
            appendHexBytes(m, bytes.sliced(start, len));
            messages->append(m);
        }
    };

    while (i < n) {
        const uchar b = s[i];
        if (b < 0x80) {
            if (b == 0) {
                bad(i, 1);
                ++i;
            } else {
                // The byte at `i` is known to be 1 to 127, so the run is at least one long and the
                // outer loop always moves on.
                const qsizetype run = copyAsciiRun(s + i, n - i, out + o);
                i += run;
                o += run;
            }
            continue;
        }
        int need;
        uchar lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;  // no overlong forms
            else if (b == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;  // nothing above U+10FFFF
        } else {
            // Lands here for bytes that cannot start a sequence: stray continuation bytes 80-BF,
            // C0 and C1 (which could only begin overlong forms) and F5-FF.
            bad(i, 1);
            ++i;
            continue;
        }
        // The longest valid start of the sequence is one error: the byte that breaks it (or the end
        // of the data) starts afresh.
        qsizetype k = 1;
        // For E2 82 41, `need` is 2; 82 fits at k = 1 and 41 fails at k = 2. The error covers the
        // two bytes E2 82, and 41 is then read as "A", so a broken character does not swallow a
        // following letter or line end.
        for (; k <= need; ++k) {
            if (i + k >= n)
                break;
            const uchar c = s[i + k];
            const uchar l = (k == 1) ? lo : 0x80, h = (k == 1) ? hi : 0xBF;
            if (c < l || c > h)
                break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (k <= need) {
            bad(i, k);
            i += k;
            continue;
        }
        // Above U+FFFF the character is split into a surrogate pair. F0 9F 98 80 gives 1F600; less
        // 10000 that is F600, whose upper bits 3D make D83D and whose lower ten bits 200 make
        // DE00.
        if (cp >= 0x10000) {
            out[o++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out[o++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[o++] = char16_t(cp);
        }
        i += need + 1;
    }
    text.truncate(o);
    return text;
}

// A byte-order mark in the data overrides `bigEndian` and is left out of the text.
QString GedcomTextDecoder::decodeUtf16(QByteArrayView bytes, bool bigEndian, QStringList* messages)
{
    const uchar* s = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype n = bytes.size();
    qsizetype i = 0;
    if (n >= 2 && s[0] == 0xFE && s[1] == 0xFF) {
        bigEndian = true;
        i = 2;
    } else if (n >= 2 && s[0] == 0xFF && s[1] == 0xFE) {
        bigEndian = false;
        i = 2;
    }
    // Worked out after the mark is skipped. The lone byte needs one more unit in the buffer for
    // its replacement.
    const bool oddTail = (n - i) % 2 != 0;
    QString text((n - i) / 2 + (oddTail ? 1 : 0), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype o = 0;
    int line = 1;
    // Reads the bytes at `at` and `at + 1`; the callers check that both exist.
    auto unit = [&](qsizetype at) -> char16_t {
        return bigEndian ? char16_t((s[at] << 8) | s[at + 1]) : char16_t((s[at + 1] << 8) | s[at]);
    };
    auto bad = [&](const char* what) {
        out[o++] = kReplacement;
        if (roomForMessage(messages))
            messages->append(QStringLiteral("UTF-16 encoding error in line %1: %2").arg(line).arg(QLatin1String(what)));
    };
    for (; i + 1 < n; i += 2) {
        const char16_t u = unit(i);
        if (u == 0) {
            bad("zero character");
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half takes bytes i + 2 and i + 3, so a high surrogate at the very end counts
            // as unpaired.
            if (i + 3 < n) {
                const char16_t v = unit(i + 2);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    out[o++] = u;
                    out[o++] = v;
                    // Together with the loop's own step this passes all four bytes of the pair.
                    i += 2;
                    continue;
                }
            }
            // Only this one unit is replaced; the next is read afresh. D83D followed by 000A gives
            // U+FFFD and a line end that is still kept and counted.
            bad("unpaired surrogate");
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            bad("unpaired surrogate");
        } else {
            if (u == u'\n')
                ++line;
            out[o++] = u;
        }
    }
    if (oddTail)
        bad("incomplete last character");
    text.truncate(o);
    return text;
}

QString GedcomTextDecoder::decodeCp1252(QByteArrayView bytes)
{
    // 80-9F from the table, A0-FF are Latin-1: a table that starts at 80 and stops at 9F.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // Byte 93 takes entry 13 hex of the table, U+201C, while E9 is past the table and stays
        // U+00E9.
        out[i] = b == 0 ? kReplacement : (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

QString GedcomTextDecoder::decodeMacRoman(QByteArrayView bytes)
{
    return decodeSingleByte(bytes, kMacRomanHigh, 0x80);
}

// The same letter has different bytes in the two full tables: U+00E9 is 82 here and 8E in
// decodeMacRoman(). A wrong choice of decoder therefore raises no error, it just gives other
// characters.
QString GedcomTextDecoder::decodeCp437(QByteArrayView bytes)
{
    return decodeSingleByte(bytes, kCp437High, 0x80);
}

// Pure ASCII and empty input answer false, as does the first malformed or cut-off sequence. It
// builds no text, so it can be run over a whole file just to choose a decoder.
bool GedcomTextDecoder::isUtf8BeyondAscii(QByteArrayView bytes)
{
    const uchar* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    bool beyond = false;
    qsizetype i = 0;
    while (i < n) {
        // ASCII eight bytes at a time: most of any file.
        if (i + 8 <= n) {
            // Copied with memcpy because `s + i` need not be aligned for a 64-bit read. The mask
            // tests the top bit of all eight bytes, so byte order does not matter.
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const uchar b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF)
            more = 1, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF)
            more = 2, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4)
            more = 3, least = 0x10000;
        else
            return false;
        // The shift leaves the payload bits of the lead byte: mask 1F for one continuation byte,
        // 0F for two, 07 for three.
        char32_t c = b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // Catches what the byte patterns alone let through: E0 80 80 decodes to 0, below the least
        // value 800 for three bytes, and ED A0 80 to the surrogate D800.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        beyond = true;
        i += more + 1;
    }
    return beyond;
}

QString GedcomTextDecoder::decodeAscii(QByteArrayView bytes)
{
    // The whole input is checked first, since the decoding below passes no table for high bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (uchar(bytes[i]) >= 0x80)
            return QString();
    QString text = decodeSingleByte(bytes, nullptr, 0x80);
    // A null string means refusal to the caller, so accepted input must not come back as null.
    return text.isNull() ? QStringLiteral("") : text;
}

// ---- Which character set ----

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A header that names no character set (or one not known) for bytes above ASCII: UTF-8 when the bytes are valid
// UTF-8 (a Windows text would hardly be), else Windows CP1252. `why` tells the log which and why.
unsigned guessedEncoding(QByteArrayView bytes, const QString& charSet, QString* why)
{
    // Bytes that are all ASCII fail this test and go to CP1252, which reads them the same way.
    // `why` is then left untouched, as there was nothing to guess.
    const bool utf8 = GedcomTextDecoder::isUtf8BeyondAscii(bytes);
    if (!why)
        return utf8 ? GedcomTextDecoder::UTF8 : GedcomTextDecoder::CP1252;
    const QString header = charSet.isNull() ? QStringLiteral("The header names no character set")
                                            : QStringLiteral("The header's character set \"%1\" is not known").arg(charSet);
    if (utf8)
        *why = header + QStringLiteral(": the file was read as UTF-8, as its bytes are valid UTF-8.");
    else if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }))
        *why = header + QStringLiteral(": the file was read as Windows CP1252, as its bytes are not UTF-8.");
    return utf8 ? GedcomTextDecoder::UTF8 : GedcomTextDecoder::CP1252;
}

} // namespace

QStringList GedcomTextDecoder::fileHeaderRecord(QByteArrayView bytes)
{
    // Without this the mark would stand in front of the "0", and getEncoding() would not recognise
    // the header line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the end so that a last line without a line end is taken too. CR LF yields
    // an empty line between the two, which is skipped.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        QByteArrayView l = bytes.sliced(start, i - start);
        start = i + 1;
        while (!l.isEmpty() && (l.front() == ' ' || l.front() == '\t'))
            l = l.sliced(1);
        if (l.isEmpty())
            continue;
        // The first line is itself a level-0 line, so the stop applies only once a line has been
        // collected. This normally ends the scan after the header instead of going through the
        // whole file.
        if (!lines.isEmpty() && l.startsWith('0'))
            break;
        lines.append(QString::fromLatin1(l));
    }
    return lines;
}

// Must keep the same rules as fileHeaderRecord(). It has no step for a byte-order mark, which
// decodeUtf16() has already dropped.
QStringList GedcomTextDecoder::headerLinesOfText(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        QStringView l = text.sliced(start, i - start);
        start = i + 1;
        while (!l.isEmpty() && isBlank(l.front()))
            l = l.sliced(1);
        if (l.isEmpty())
            continue;
        if (!lines.isEmpty() && l.startsWith(u'0'))
            break;
        lines.append(l.toString());
    }
    return lines;
}

// Ask this before calling decode(), which would treat these three codes as UTF-8; such bytes
// belong to decodeUtf16().
bool GedcomTextDecoder::isUtf16(unsigned code)
{
    return code == Unicode || code == UTF16BE || code == UTF16LE;
}

// The tests go from the surest evidence to the weakest, and the first match decides. With fewer
// than two bytes, or with UTF-16, it returns before `headerLines` is filled.
unsigned GedcomTextDecoder::getEncoding(QByteArrayView bytes, QStringList* headerLines, QStringList* alerts,
                                        QString* why)
{
    if (bytes.size() < 2)
        return Undetermined;
    const uchar b0 = uchar(bytes[0]), b1 = uchar(bytes[1]);
    const uchar b2 = bytes.size() > 2 ? uchar(bytes[2]) : 0;
    auto hex = [](uchar b) { return QString::number(b, 16).toUpper(); };
    FTLog(QStringLiteral("first 3 chars of gedcom file = 0x%1 0x%2 0x%3").arg(hex(b0), hex(b1), hex(b2)));
    if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE))
        return Unicode;
    // UTF-16 without its byte-order mark still shows itself: every ASCII character has a zero byte.
    if (b0 == 0 && b1 != 0)
        return UTF16BE;
    if (b0 != 0 && b1 == 0)
        return UTF16LE;
    const bool bom = b0 == 0xEF && b1 == 0xBB && b2 == 0xBF;

    // Read before the answer for a UTF-8 mark is given, so that the caller gets the header lines
    // in that case too.
    const QStringList lines = fileHeaderRecord(bytes);
    if (headerLines)
        *headerLines = lines;
    if (bom)
        return UTF8;
    // Tags in any case: "0 Head" is the header too.
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("0 HEAD"), Qt::CaseInsensitive))
        return Undetermined;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString l = lines[i];
        // Lets "1  CHAR  ANSEL" match as "1 CHAR ANSEL".
        l.replace(QLatin1String("  "), QLatin1String(" "));
        qsizetype b = 0;
        while (b < l.size() && isBlank(l[b]))
            ++b;
        l = l.mid(b);
        if (l.startsWith(u'0'))
            break;
        if (!l.startsWith(QLatin1String("1 CHAR "), Qt::CaseInsensitive))
            continue;
        // Seven is the length of "1 CHAR ". The whole rest of the line must equal a known name,
        // case aside, and the first CHAR line settles the matter.
        const QString set = l.mid(7);
        auto is = [&](const char* name) { return set.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("ANSEL"))
            return ANSEL;
        if (is("ASCII"))
            return ASCII;
        if (is("IBMPC"))
            return CP437;
        if (is("IBM WINDOWS") || is("ANSI"))
            return CP1252;
        if (is("UTF-8"))
            return UTF8;
        // By now the UTF-16 tests on the first two bytes have failed, so the header's claim is set
        // aside in favour of a single-byte set.
        if (is("UNICODE")) {
            if (alerts)
                alerts->append(QStringLiteral(
                    "The Gedcom file header indicates that this file should be Unicode encoded.\n\n"
                    "However, the first 2 characters of the file, the Unicode Byte Order Mark are missing.\n\n"
                    "Will attempt to read the file as ANSI Windows CP1252\n\n"));
            return CP1252;
        }
        if (is("MACINTOSH"))
            return MacRoman;
        return guessedEncoding(bytes, set, why);
    }
    // The null name tells guessedEncoding() that there was no CHAR line, as opposed to one with an
    // unknown value.
    return guessedEncoding(bytes, QString(), why);
}

// Call it between getEncoding() and decode(): a header may say ASCII over bytes that are not, and
// decodeAscii() would then give back no text at all.
unsigned GedcomTextDecoder::decoderFor(unsigned encoding, QByteArrayView bytes, const QString& path, QString* alert)
{
    // The ASCII decoder refuses the whole text for one byte above 127.
    if (encoding != ASCII || std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return encoding;
    // Both values go into one arg() call, so a "%2" that happens to be in the path is not taken
    // for a placeholder.
    if (alert)
        *alert = QStringLiteral("Unable to read the data in file: \n\n%1\n\nusing the %2 decoder.\n\n"
                                "Will try a generic decoder with lossy conversion.\n\n")
                     .arg(path, encodingName(encoding));
    // decodeCp1252() has an answer for each byte value, so this fallback cannot fail.
    return CP1252;
}

// ---- Decoding ----

QString GedcomTextDecoder::decode(unsigned decoder, QByteArrayView bytes, const AnselTable& ansel, bool gene,
                                  bool atStart, QStringList* messages, const std::vector<int>* lineNumbers)
{
    // Only the ANSEL and UTF-8 branches receive `messages` and `lineNumbers`; the others replace
    // what they cannot map without reporting it.
    switch (decoder) {
    case ANSEL:
        return ansel.decode(bytes, gene, messages, lineNumbers);
    case ASCII:
        return decodeAscii(bytes);
    case CP1252:
        return decodeCp1252(bytes);
    case MacRoman:
        return decodeMacRoman(bytes);
    case CP437:
        return decodeCp437(bytes);
    // Takes UTF8 and also every code without a case of its own, Undetermined included. `atStart`
    // must be false for a later piece of a file, where EF BB BF is text and not a mark.
    default:
        return decodeUtf8(bytes, messages, lineNumbers, atStart);
    }
}
