/*
 * Decides which sources match a typed text, in one chosen field or in any of them. Titles shown in
 * the menu are mapped to options and back by position, and the chosen title is kept in the user
 * defaults. Matching works on folded text: the typed text is folded once per filtering, while each
 * source's fields come from a cache held by the instance. Every lookup compares the cached value
 * with the source's current one, so edits are noticed without a notice from the source.
 */
#include "sources/SourceSearch.h"

#include "model/FTSource.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/TextMatch.h"

namespace {
const QString kOptionDefault = QStringLiteral("sourceSearchMenuOption");

// Any and None name no single field and give an empty text.
QString rawField(const FTSource* source, SourceSearch::Option field)
{
    switch (field) {
    case SourceSearch::Number:
        return QString::number(source->numericId());
    case SourceSearch::Type:
        return source->type();
    case SourceSearch::Title:
        return source->title();
    case SourceSearch::ShortTitle:
        return source->abbreviatedTitle();
    case SourceSearch::Author:
        return source->author();
    case SourceSearch::Publisher:
        return source->publisher();
    case SourceSearch::Date:
        return source->date();
    case SourceSearch::Location:
        return source->location();
    case SourceSearch::Notes:
        return source->notes();
    default:
        return QString();
    }
}
}

// The position of a key is the numeric value of its option, so this list and the enum must be
// changed together; optionTitle and optionForTitle both index by it.
const QStringList& SourceSearch::optionKeys()
{
    static const QStringList keys { QStringLiteral("SourceSearchAny"), QStringLiteral("SourceSearchNum"),
        QStringLiteral("SourceSearchType"), QStringLiteral("SourceSearchTitle"), QStringLiteral("SourceSearchShTit"),
        QStringLiteral("SourceSearchAuth"), QStringLiteral("SourceSearchPubl"), QStringLiteral("SourceSearchDate"),
        QStringLiteral("SourceSearchLocn"), QStringLiteral("SourceSearchNotes") };
    return keys;
}

QStringList SourceSearch::optionTitles()
{
    QStringList titles;
    for (const QString& key : optionKeys())
        titles << LocalizedString(key);
    return titles;
}

QString SourceSearch::optionTitle(Option option)
{
    // The range check keeps None, which has no key, from indexing past the end of the list.
    return option >= Any && option < None ? LocalizedString(optionKeys().at(option)) : QString();
}

SourceSearch::Option SourceSearch::optionForTitle(const QString& title)
{
    // The titles are localized anew on each call. The fourth title, at index 3, gives Title; if
    // two titles were equal, the earlier option would win.
    const QStringList titles = optionTitles();
    const qsizetype i = titles.indexOf(title);
    return i < 0 ? None : Option(i);
}

QString SourceSearch::storedOptionTitle()
{
    UserDefaults& defaults = UserDefaults::standard();
    // Reading can write: the first call stores the title, so later calls find the same text.
    if (!defaults.contains(kOptionDefault))
        defaults.setString(kOptionDefault, optionTitle(Any));
    return defaults.stringForKey(kOptionDefault);
}

void SourceSearch::storeOptionTitle(const QString& title)
{
    UserDefaults::standard().setString(kOptionDefault, title);
}

QString SourceSearch::placeholder(const QString& optionTitle)
{
    return QStringLiteral("%1 %2").arg(LocalizedString(QStringLiteral("FindIn")), optionTitle);
}

const QString& SourceSearch::foldedField(const FTSource* source, Option field)
{
    return *keptField(source, field).folded;
}

SourceSearch::KeptField SourceSearch::keptField(const FTSource* source, Option field)
{
    // Creates an empty entry the first time a source is asked for. The field must be below None,
    // because the arrays have ten places, 0 to 9, and None is 10.
    Entry& e = m_cache[source];
    const QString raw = rawField(source, field);
    // A value equal to the one folded last needs no new fold; comparing is far cheaper than folding.
    if (!e.known[field] || raw != e.raw[field]) {
        // Digits need no folding, so the number is kept as it is.
        e.folded[field] = field == Number ? raw : TextMatch::fold(raw);
        e.raw[field] = raw;
        e.known[field] = true;
        e.foldIsName[field] = TextMatch::isFoldedName(e.folded[field]);
    }
    // The pointers lead into the cache entry itself. When the field changes, the next lookup
    // overwrites those strings in place, so a caller holding the pointers then sees the new text.
    return { &e.raw[field], &e.folded[field], e.foldIsName[field] };
}

bool SourceSearch::matchesFolded(const FTSource* source, Option option, const QString& foldedText)
{
    // Checked before the cache is touched; a null source therefore counts as a match and is never
    // read.
    if (foldedText.isEmpty() || option == None || !source)
        return true;
    switch (option) {
    case Any:
        // Relies on Number to Notes being consecutive in the enum. Starting after Any keeps the
        // recursion one level deep, and the first field that matches ends the search.
        for (int f = Number; f <= Notes; ++f)
            if (matchesFolded(source, Option(f), foldedText))
                return true;
        return false;
    case Number:
        return foldedField(source, Number).startsWith(foldedText);
    default:
        return foldedField(source, option).contains(foldedText);
    }
}

bool SourceSearch::matches(const FTSource* source, Option option, const QString& text)
{
    return matchesFolded(source, option, TextMatch::fold(text));
}

QList<FTSource*> SourceSearch::filter(const QList<FTSource*>& sources, Option option, const QString& text)
{
    if (text.isEmpty() || option == None)
        return sources;
    // Folded once here rather than through matches, which would fold the same text again for every
    // source.
    const QString folded = TextMatch::fold(text);
    QList<FTSource*> out;
    for (FTSource* s : sources)
        if (matchesFolded(s, option, folded))
            out << s;
    return out;
}
