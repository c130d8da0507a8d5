#pragma once

#include <QString>
#include <QVariant>

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// The text comparisons of fetches and searches, and the one way names are folded, split into words and sorted.
// By default they ignore case and diacritics ("[cd]": "Zoë" equals "zoe"); pass Exact to compare as written. A
// value that is a number is matched as its decimal text, so a search for "19" finds the year 1901 with
// contains(). `like` matches the whole text against a pattern where * stands for any run of characters and ? for
// one character.
namespace TextMatch {
enum Option { Exact = 0, CaseInsensitive = 1, DiacriticInsensitive = 2, CaseAndDiacriticInsensitive = 3 };

// The form under which two texts compare equal for the options.
QString fold(const QString& text, int options = CaseAndDiacriticInsensitive);
// The form under which two people's names are the same name, wherever a person is looked for among those already
// there: fold() (case and diacritics), with "_", no-break spaces and every run of blanks as one blank, and none at
// either end, as the search reads the words of a name ("Eleanor of_Castile" is "eleanor of castile").
QString foldName(const QString& name);
// foldName() of a text that fold() gave already; most names come back as they are, sharing the text given.
QString foldedName(const QString& folded);
// Whether foldedName(folded) is `folded` as it stands: single blanks between words, none at the ends, no "_".
bool isFoldedName(const QString& folded);
// The text as a reader reads it, case and accents kept: every no-break space (U+00A0, U+2007, U+202F) a blank, one
// for one. The import joins the words of a family name with no-break spaces ("St.\u00a0John") where a typed one has
// blanks; two names that read the same are one name wherever names are told apart as written (the family names
// of Edit Family Names and of the web pages' index). Most texts have none and come back shared as given.
QString asRead(const QString& text);
// A value as the text it is matched as: numbers as decimal text, nil as the empty text.
QString textOf(const QVariant& value);
// Whether the value is of one of the integer types (a whole number, matched and stored as one).
bool isWholeNumber(const QVariant& value);

bool equals(const QString& text, const QString& other, int options = CaseAndDiacriticInsensitive);
bool contains(const QString& text, const QString& part, int options = CaseAndDiacriticInsensitive);
bool beginsWith(const QString& text, const QString& prefix, int options = CaseAndDiacriticInsensitive);
bool endsWith(const QString& text, const QString& suffix, int options = CaseAndDiacriticInsensitive);
bool like(const QString& text, const QString& pattern, int options = CaseAndDiacriticInsensitive);

// Word starts, for searches that match a word at the start of a text or of one of its words. A word is a run of
// letters, digits and marks: a blank, an underscore, a hyphen, an apostrophe, a parenthesis or any other character
// parts words ("-Dandridge" and "O'Brien" hold the words "dandridge" and "brien"). The starts are the folded text
// from each start of a word on, cut to kWordStartLength characters (never inside a surrogate pair), once each; the
// one from the text's start comes marked with kFirstWordMark before it. A folded word W (foldWord(): it begins with
// no character that parts words) begins a word of the text exactly when one of them begins with cutWordStart(W)
// (or the mark and it), if W is no longer than that; a longer one needs a look at the text.
constexpr int kWordStartLength = 16;
constexpr QChar kFirstWordMark = QChar(u'\x0001');
bool partsWords(char32_t c);
QStringList wordStarts(const QString& foldedText);
QString cutWordStart(const QString& foldedWord);
// A word looked for by beginsWord(): folded, without the characters that part words before it.
QString foldWord(const QString& word);
// The words of a typed search text, folded: the pieces between the characters that part words, so that a search
// splits what it is given as the texts searched are split ("Jo-Ann" is "jo" and "ann").
QStringList searchWords(const QString& text);
// The fold (ignoring case and diacritics) as UTF-8, appended to `utf8`: the same bytes as fold(text).toUtf8().
void appendFolded(const QString& text, QByteArray& utf8);
// The same for a text given as UTF-8 (as a file's row holds it).
void appendFolded(QByteArrayView text, QByteArray& utf8);
// The word starts of a folded text as UTF-8, for writing many without a string each: the text's UTF-8 lies in
// `buffer` from `at` to `end`, right after kFirstWordMark; where each start lies in it is appended to `starts` as
// (offset, size). (Starts that are not a part of it, in a text with characters outside the BMP, are appended to
// the buffer first.) The same bytes as wordStarts() of the text gives, each toUtf8().
void wordStartsInUtf8(
    QByteArray& buffer, qsizetype at, qsizetype end, std::vector<std::pair<qsizetype, qsizetype>>& starts);
// Whether the word (foldWord()) begins the text or one of its words, ignoring case and diacritics; a word of no
// letters begins every text.
bool beginsWord(const QString& text, const QString& word);
// Whether each of `words` (searchWords() of what the user typed) begins the text or one of its words: the test of
// every finder that looks for people by the starts of their words ("jo brien" finds "Mary Jo O'Brien"). Every
// text matches no words. For a text that fold() gave already, foldedBeginsWords() saves folding it again.
bool beginsWords(const QString& text, const QStringList& words);
bool foldedBeginsWords(const QString& foldedText, const QStringList& words);

// The key under which names are sorted for the user, compared as plain text (operator<): foldName() first, so
// that "Émile" stands among the E's, "Øster" among the O's and "Eleanor of_Castile" beside "Eleanor of Castile";
// names alike in that then by their case-folded letters ("Emile" before "Émile"). Two names have one key exactly
// when they differ only in case and in no-break spaces against blanks (asRead()).
QString sortKey(const QString& name);
// Whether name `a` sorts before `b`: by sortKey(), then as written.
bool nameBefore(const QString& a, const QString& b);
// A name kept for sorting many: its sortKey() is made only where that is more than the name in small letters (most
// names are ASCII letters and single blanks, and are compared in place without a copy).
struct SortName {
    QString name;
    QString key; // sortKey(name), or null where it is the name in small letters
    SortName() = default;
    explicit SortName(const QString& text);
    // Compares the sort keys: 0 for names that differ only in case.
    int compareKey(const SortName& other) const;
    // As nameBefore() orders them.
    bool operator<(const SortName& other) const
    {
        const int c = compareKey(other);
        return c != 0 ? c < 0 : name < other.name;
    }
};
// The key SortName(name).compareKey() compares, made whole, for sorting many names at once where every comparison
// counts: keys compared as plain text order names as compareKey() does. `folded` is fold(name), made already (a
// plain name's key is it, so a list that keeps its texts folded makes nothing new for most names).
QString wholeSortKey(const QString& name, const QString& folded);
// The same with the fold made here, once: for many texts that are not kept folded (a table's column).
QString wholeSortKey(const QString& name);
// The first part of a name's sortKey(), for sorting lists so long that a whole key each would weigh (every person
// of a large database): foldName(), or a plain name (ASCII letters and single blanks) as it is. Names of one fold
// are in order once sorted by their SortName, which forEachRunOfOneFold() leaves to the caller; names of different
// folds are in the order of their keys (but for a name holding a NUL character beside one its fold begins).
struct NameFold {
    QString text;
    bool plain = true; // `text` is the name itself, its fold in small letters
    NameFold() = default;
    explicit NameFold(const QString& name);
    // 0 for names of one fold.
    int compare(const NameFold& other) const;
};
// Calls `order(first, last)` for each run of more than one item of one fold in [begin, end), sorted by NameFold,
// where a name is not plain: the runs whose order only the names' SortName decides (two plain names of one fold
// differ only in case, which their text tells).
template <typename It, typename FoldOf, typename Order>
void forEachRunOfOneFold(It begin, It end, FoldOf foldOf, Order order)
{
    for (It first = begin; first != end;) {
        It last = first + 1;
        bool plain = foldOf(*first).plain;
        for (; last != end && foldOf(*first).compare(foldOf(*last)) == 0; ++last)
            plain = plain && foldOf(*last).plain;
        if (last - first > 1 && !plain)
            order(first, last);
        first = last;
    }
}
// Sorts `items` by the name `nameOf` gives for each, as nameBefore() orders them, each name read once; items of one
// name keep their order. Answers the names in their new order.
template <typename List, typename NameOf>
QStringList sortByName(List& items, NameOf nameOf)
{
    struct Keyed {
        SortName name;
        qsizetype at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i)
        keyed.push_back({SortName(nameOf(items[i])), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.name < b.name; });
    List sorted;
    sorted.reserve(items.size());
    QStringList names;
    names.reserve(qsizetype(keyed.size()));
    for (Keyed& k : keyed) {
        sorted.push_back(std::move(items[k.at]));
        names << std::move(k.name.name);
    }
    items = std::move(sorted);
    return names;
}
// Names sorted as nameBefore() orders them.
inline void sortNames(QStringList& names)
{
    sortByName(names, [](const QString& name) { return name; });
}

bool equals(const QVariant& value, const QString& other, int options = CaseAndDiacriticInsensitive);
bool contains(const QVariant& value, const QString& part, int options = CaseAndDiacriticInsensitive);
bool beginsWith(const QVariant& value, const QString& prefix, int options = CaseAndDiacriticInsensitive);
bool endsWith(const QVariant& value, const QString& suffix, int options = CaseAndDiacriticInsensitive);
bool like(const QVariant& value, const QString& pattern, int options = CaseAndDiacriticInsensitive);
}
