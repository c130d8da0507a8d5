#include "platform/store/TextMatch.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// The character at *i (both units of a surrogate pair); *i moves past it.
char32_t codePointAt(const QString& text, qsizetype* i)
{
    const char16_t c = text.at(*i).unicode();
    ++*i;
    if (QChar::isHighSurrogate(c) && *i < text.size() && text.at(*i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at((*i)++).unicode());
    return c;
}

// The bytes below 0x80 that are part of a word (TextMatch::partsWords()).
constexpr std::array<bool, 0x80> kWordByte = [] {
    std::array<bool, 0x80> word {};
    for (int c = 0; c < 0x80; ++c)
        word[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return word;
}();

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Letters that carry their mark inside the letter itself, so that decomposition leaves them unchanged.
QChar baseLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x00D8:
        return QChar('O'); // Ø
    case 0x00F8:
        return QChar('o'); // ø
    case 0x0110:
        return QChar('D'); // Đ
    case 0x0111:
        return QChar('d'); // đ
    case 0x0141:
        return QChar('L'); // Ł
    case 0x0142:
        return QChar('l'); // ł
    case 0x0126:
        return QChar('H'); // Ħ
    case 0x0127:
        return QChar('h'); // ħ
    default:
        return c;
    }
}

QString foldSlowly(const QString& text, int options)
{
    QString s = text;
    if (options & TextMatch::DiacriticInsensitive) {
        const QString decomposed = s.normalized(QString::NormalizationForm_KD);
        s.clear();
        s.reserve(decomposed.size());
        for (QChar c : decomposed) {
            const auto cat = c.category();
            if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
                continue;
            s.append(baseLetter(c));
        }
    } else {
        s = s.normalized(QString::NormalizationForm_C);
    }
    if (options & TextMatch::CaseInsensitive)
        s = s.toCaseFolded();
    return s;
}

// Below this, a character folds alone the way it does in any text of such characters: its decomposition is the
// letter and marks, and the marks go.
constexpr char16_t kFoldTableEnd = 0x250;

// The fold (ignoring case and diacritics) of each character below kFoldTableEnd. Normalizing is most of the
// fold's cost, and most names are of Latin letters: a table of them folds a name in one pass.
const std::array<QString, kFoldTableEnd>& foldedCharacters()
{
    static const std::array<QString, kFoldTableEnd> table = [] {
        std::array<QString, kFoldTableEnd> out;
        for (char16_t c = 0; c < kFoldTableEnd; ++c)
            out[c] = foldSlowly(QString(QChar(c)), TextMatch::CaseAndDiacriticInsensitive);
        return out;
    }();
    return table;
}

// The same as UTF-8, a character's bytes in one piece to copy (a longer fold is read from the string).
struct FoldedUtf8 {
    char bytes[8];
    size_t size;
};

const std::array<FoldedUtf8, kFoldTableEnd>& foldedCharactersUtf8()
{
    static const std::array<FoldedUtf8, kFoldTableEnd> table = [] {
        std::array<FoldedUtf8, kFoldTableEnd> out {};
        const auto& folded = foldedCharacters();
        for (size_t c = 0; c < out.size(); ++c) {
            const QByteArray utf8 = folded[c].toUtf8();
            out[c].size = size_t(utf8.size());
            if (out[c].size <= sizeof(out[c].bytes))
                std::memcpy(out[c].bytes, utf8.constData(), out[c].size);
        }
        return out;
    }();
    return table;
}
}

QString TextMatch::fold(const QString& text, int options)
{
    if (options == Exact || text.isEmpty())
        return text;
    if (isAscii(text))
        return (options & CaseInsensitive) ? text.toLower() : text;
    if (options == CaseAndDiacriticInsensitive) {
        bool inTable = true;
        for (QChar c : text)
            inTable = inTable && c.unicode() < kFoldTableEnd;
        if (inTable) {
            const auto& table = foldedCharacters();
            QString out;
            out.reserve(text.size());
            for (QChar c : text) {
                if (c.unicode() < 0x80)
                    out.append(c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c);
                else
                    out.append(table[c.unicode()]);
            }
            return out;
        }
    }
    return foldSlowly(text, options);
}

QString TextMatch::asRead(const QString& text)
{
    const auto noBreak = [](QChar c) { return c == QChar::Nbsp || c == u'\u2007' || c == u'\u202F'; };
    if (std::none_of(text.cbegin(), text.cend(), noBreak))
        return text;
    QString out = text;
    for (QChar& c : out)
        if (noBreak(c))
            c = QLatin1Char(' ');
    return out;
}

QString TextMatch::foldName(const QString& name)
{
    return foldedName(fold(name));
}

bool TextMatch::isFoldedName(const QString& folded)
{
    const auto isBlank = [](char16_t c) { return c == u'_' || QChar::isSpace(c); };
    // Every list sorted by a text asks this of each of its texts, so ASCII letters, digits and punctuation, most
    // of every text, are passed over with one comparison. The character after a blank is read only before the
    // last, which is no blank.
    const auto* text = reinterpret_cast<const char16_t*>(folded.constData());
    const qsizetype size = folded.size();
    if (size > 0 && (isBlank(text[0]) || isBlank(text[size - 1])))
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (char16_t(c - u'!') < 0x80 - u'!' && c != u'_')
            continue;
        if (isBlank(c) && (c != u' ' || isBlank(text[i + 1])))
            return false;
    }
    return true;
}

QString TextMatch::foldedName(const QString& folded)
{
    // Most names have single blanks between words and none at the ends: they are their fold.
    if (isFoldedName(folded))
        return folded;
    const auto isBlank = [](QChar c) { return c == QLatin1Char('_') || c.isSpace(); };
    QString out;
    out.reserve(folded.size());
    bool blank = false;
    for (QChar c : std::as_const(folded)) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out.append(QLatin1Char(' '));
        blank = false;
        out.append(c);
    }
    return out;
}

bool TextMatch::isWholeNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString TextMatch::textOf(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    if (isWholeNumber(value))
        return QString::number(value.toLongLong());
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

bool TextMatch::equals(const QString& text, const QString& other, int options)
{
    if (options == Exact)
        return text == other;
    if (isAscii(text) && isAscii(other))
        return text.compare(other, (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return fold(text, options) == fold(other, options);
}

bool TextMatch::contains(const QString& text, const QString& part, int options)
{
    if (options == Exact)
        return text.contains(part);
    if (isAscii(text) && isAscii(part))
        return text.contains(part, (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return fold(text, options).contains(fold(part, options));
}

bool TextMatch::beginsWith(const QString& text, const QString& prefix, int options)
{
    if (options == Exact)
        return text.startsWith(prefix);
    if (isAscii(text) && isAscii(prefix))
        return text.startsWith(prefix, (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return fold(text, options).startsWith(fold(prefix, options));
}

bool TextMatch::endsWith(const QString& text, const QString& suffix, int options)
{
    if (options == Exact)
        return text.endsWith(suffix);
    if (isAscii(text) && isAscii(suffix))
        return text.endsWith(suffix, (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return fold(text, options).endsWith(fold(suffix, options));
}

bool TextMatch::like(const QString& text, const QString& pattern, int options)
{
    const QString t = fold(text, options);
    const QString p = fold(pattern, options);
    // Greedy matching with one backtrack point: the last * seen.
    qsizetype ti = 0, pi = 0, star = -1, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && p[pi] == t[ti]))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

bool TextMatch::equals(const QVariant& value, const QString& other, int options)
{
    return equals(textOf(value), other, options);
}
bool TextMatch::contains(const QVariant& value, const QString& part, int options)
{
    return contains(textOf(value), part, options);
}
bool TextMatch::beginsWith(const QVariant& value, const QString& prefix, int options)
{
    return beginsWith(textOf(value), prefix, options);
}
bool TextMatch::endsWith(const QVariant& value, const QString& suffix, int options)
{
    return endsWith(textOf(value), suffix, options);
}
bool TextMatch::like(const QVariant& value, const QString& pattern, int options)
{
    return like(textOf(value), pattern, options);
}

QString TextMatch::cutWordStart(const QString& foldedWord)
{
    if (foldedWord.size() <= kWordStartLength)
        return foldedWord;
    const int cut = foldedWord.at(kWordStartLength - 1).isHighSurrogate() ? kWordStartLength - 1 : kWordStartLength;
    return foldedWord.left(cut);
}

bool TextMatch::partsWords(char32_t c)
{
    if (c < 0x80)
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    return !QChar::isLetterOrNumber(c) && !QChar::isMark(c);
}

QStringList TextMatch::wordStarts(const QString& foldedText)
{
    QStringList out;
    if (!foldedText.isEmpty())
        out << kFirstWordMark + cutWordStart(foldedText.left(kWordStartLength));
    bool parted = false; // the character before parts words
    for (qsizetype i = 0; i < foldedText.size();) {
        const qsizetype at = i;
        const char32_t c = codePointAt(foldedText, &i);
        const bool parts = partsWords(c);
        if (at > 0 && parted && !parts) {
            const QString start = cutWordStart(foldedText.mid(at, kWordStartLength));
            if (!out.contains(start))
                out << start;
        }
        parted = parts;
    }
    return out;
}

QString TextMatch::foldWord(const QString& word)
{
    const QString folded = fold(word);
    qsizetype i = 0;
    while (i < folded.size()) {
        qsizetype next = i;
        if (!partsWords(codePointAt(folded, &next)))
            break;
        i = next;
    }
    return i == 0 ? folded : folded.mid(i);
}

QStringList TextMatch::searchWords(const QString& text)
{
    const QString folded = fold(text);
    QStringList words;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < folded.size();) {
        const qsizetype at = i;
        if (partsWords(codePointAt(folded, &i))) {
            if (at > begin)
                words << folded.mid(begin, at - begin);
            begin = i;
        }
    }
    if (folded.size() > begin)
        words << folded.mid(begin);
    return words;
}

void TextMatch::appendFolded(const QString& text, QByteArray& utf8)
{
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const auto& table = foldedCharactersUtf8();
    const qsizetype base = utf8.size();
    utf8.resize(base + qsizetype(sizeof(FoldedUtf8::bytes)) * n);
    char* out = utf8.data() + base;
    qsizetype b = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            out[b++] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
            continue;
        }
        if (c >= kFoldTableEnd || table[c].size > sizeof(FoldedUtf8::bytes)) {
            utf8.resize(base);
            utf8 += fold(text).toUtf8();
            return;
        }
        std::memcpy(out + b, table[c].bytes, sizeof(FoldedUtf8::bytes));
        b += table[c].size;
    }
    utf8.resize(base + b);
}

void TextMatch::appendFolded(QByteArrayView text, QByteArray& utf8)
{
    // ASCII, the usual name, folds byte for byte: no text made of it.
    const qsizetype base = utf8.size();
    utf8.resize(base + text.size());
    char* out = utf8.data() + base;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (uchar(c) >= 0x80) {
            utf8.resize(base);
            appendFolded(QString::fromUtf8(text), utf8);
            return;
        }
        out[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
}

void TextMatch::wordStartsInUtf8(
    QByteArray& buffer, qsizetype at, qsizetype end, std::vector<std::pair<qsizetype, qsizetype>>& starts)
{
    const auto* s = reinterpret_cast<const uchar*>(buffer.constData());
    if (at == end)
        return;
    for (qsizetype i = at; i < end; ++i) {
        if (s[i] >= 0xF0) {
            // Two units a character: cut as wordStarts() cuts, never inside a pair.
            for (const QString& start : wordStarts(QString::fromUtf8(buffer.constData() + at, end - at))) {
                const QByteArray utf8 = start.toUtf8();
                starts.emplace_back(buffer.size(), utf8.size());
                buffer += utf8;
            }
            return;
        }
    }
    // One unit a character: a start is cut after kWordStartLength characters, counted by their first bytes.
    const auto cutFrom = [&](qsizetype from) {
        qsizetype i = from, characters = 0;
        while (i < end && (characters < kWordStartLength || (s[i] & 0xC0) == 0x80)) {
            if ((s[i] & 0xC0) != 0x80)
                ++characters;
            ++i;
        }
        return i;
    };
    // The character at i, of one to three bytes; `next` is where the one after it begins.
    const auto decode = [&](qsizetype i, qsizetype* next) -> char32_t {
        const uchar b = s[i];
        const qsizetype size = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        *next = std::min(i + size, end);
        if (size == 1)
            return b;
        if (*next - i < size)
            return 0xFFFD;
        if (size == 2)
            return char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
        return char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
    };
    const size_t first = starts.size();
    starts.emplace_back(at - 1, cutFrom(at) - (at - 1));
    bool parted = false; // the character before parts words
    for (qsizetype i = at; i < end;) {
        qsizetype next = i + 1;
        const bool parts = s[i] < 0x80 ? !kWordByte[s[i]] : partsWords(decode(i, &next));
        if (i > at && parted && !parts) {
            const qsizetype size = cutFrom(i) - i;
            bool seen = false;
            for (size_t k = first + 1; k < starts.size() && !seen; ++k)
                seen = starts[k].second == size && std::memcmp(s + starts[k].first, s + i, size_t(size)) == 0;
            if (!seen)
                starts.emplace_back(i, size);
        }
        parted = parts;
        i = next;
    }
}

namespace {
// Whether the folded word `w` begins `t` or one of its words; `cs` is case-insensitive only for an ASCII text
// looked through unfolded.
bool beginsWordIn(const QString& t, const QString& w, Qt::CaseSensitivity cs)
{
    for (qsizetype at = t.indexOf(w, 0, cs); at >= 0; at = t.indexOf(w, at + 1, cs)) {
        if (at == 0)
            return true;
        char32_t before = t.at(at - 1).unicode();
        if (QChar::isLowSurrogate(before) && at >= 2 && t.at(at - 2).isHighSurrogate())
            before = QChar::surrogateToUcs4(t.at(at - 2), t.at(at - 1));
        if (TextMatch::partsWords(before))
            return true;
    }
    return false;
}
}

bool TextMatch::beginsWord(const QString& text, const QString& word)
{
    const QString w = foldWord(word);
    if (w.isEmpty())
        return true;
    return beginsWords(text, {w});
}

bool TextMatch::beginsWords(const QString& text, const QStringList& words)
{
    if (!isAscii(text))
        return foldedBeginsWords(fold(text), words);
    // An ASCII text folds to its lower case: looked through as it is, nothing made of it. Its fold holds no
    // character beyond ASCII, so no word that does begins a word of it.
    return std::all_of(words.begin(), words.end(),
        [&text](const QString& w) { return isAscii(w) && beginsWordIn(text, w, Qt::CaseInsensitive); });
}

bool TextMatch::foldedBeginsWords(const QString& foldedText, const QStringList& words)
{
    return std::all_of(words.begin(), words.end(),
        [&foldedText](const QString& w) { return beginsWordIn(foldedText, w, Qt::CaseSensitive); });
}

namespace {
// Whether a name's sort key is the name in small letters: ASCII, no "_", and blanks only single between words.
bool isPlainName(const QString& name)
{
    if (name.isEmpty())
        return true;
    if (name.front() == u' ' || name.back() == u' ')
        return false;
    char16_t before = 0;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'_' || (u < 0x20) || (u == u' ' && before == u' '))
            return false;
        before = u;
    }
    return true;
}

// Compares an ASCII text in small letters, unmade, with a key.
int compareLowered(QStringView ascii, QStringView key)
{
    const qsizetype n = std::min(ascii.size(), key.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t a = ascii[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + (u'a' - u'A'));
        const char16_t b = key[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    return ascii.size() == key.size() ? 0 : (ascii.size() < key.size() ? -1 : 1);
}
}

QString TextMatch::sortKey(const QString& name)
{
    const QString folded = fold(name);
    QString key = foldedName(folded);
    // The letters with case folded, where the fold took more than case: accents, "_" and extra blanks.
    const QString caseFolded = isAscii(name) ? folded : asRead(name).toCaseFolded();
    if (caseFolded != key) {
        key += QChar(0);
        key += caseFolded;
    }
    return key;
}

bool TextMatch::nameBefore(const QString& a, const QString& b)
{
    return SortName(a) < SortName(b);
}

TextMatch::SortName::SortName(const QString& text)
    : name(text)
{
    if (!isPlainName(text))
        key = sortKey(text);
}

int TextMatch::SortName::compareKey(const SortName& other) const
{
    if (key.isNull() && other.key.isNull())
        return QString::compare(name, other.name, Qt::CaseInsensitive);
    if (key.isNull())
        return compareLowered(name, other.key);
    if (other.key.isNull())
        return -compareLowered(other.name, key);
    return QString::compare(key, other.key, Qt::CaseSensitive);
}

QString TextMatch::wholeSortKey(const QString& name, const QString& folded)
{
    // A plain name is ASCII, whose fold is the name in small letters, as compareLowered() makes them.
    return isPlainName(name) ? folded : sortKey(name);
}

QString TextMatch::wholeSortKey(const QString& name)
{
    // An ASCII text whose fold (its small letters) has single blanks and no "_" is that fold, as sortKey() would
    // make it: most texts are, and are folded once; every other text is folded by sortKey() alone.
    if (!isAscii(name))
        return sortKey(name);
    QString folded = name.toLower();
    return isFoldedName(folded) ? folded : sortKey(name);
}

TextMatch::NameFold::NameFold(const QString& name)
    : plain(isPlainName(name))
{
    text = plain ? name : foldName(name);
}

int TextMatch::NameFold::compare(const NameFold& other) const
{
    if (plain && other.plain)
        return QString::compare(text, other.text, Qt::CaseInsensitive);
    if (plain)
        return compareLowered(text, other.text);
    if (other.plain)
        return -compareLowered(other.text, text);
    return QString::compare(text, other.text, Qt::CaseSensitive);
}
