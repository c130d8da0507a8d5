/*
 * Fills in missing source types by looking for known type names in a source's texts. The names
 * come from the database and from the localized built-in list, ordered longest first, and the
 * first one found in any field is assigned. The order matters: setSourceTypeFor takes the list as
 * given and relies on it to prefer the more specific name. Separately, stored types that end in a
 * blank can be cleaned up.
 */
#include "sources/SourceTypeAssignment.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "shell/DisplayMsg.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"

#include <QSet>

#include <algorithm>

namespace {
constexpr int kShortName = 4;

// Blanks only: a type never keeps the blank that made a short name match as a word, but keeps its line ends.
QString trimBlanks(const QString& text)
{
    // The kept text is the half-open range from begin to end; a text of blanks alone makes the two
    // meet and gives an empty result.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}
}

QStringList SourceTypeAssignment::getSourceTypeNames(const FTMoc* moc)
{
    // A set, so a built-in name already used in the database is tried only once.
    QSet<QString> names;
    for (const QString& type : moc->sourceTypes())
        names.insert(type);
    for (int i = 1; i <= 102; ++i) {
        // Numbers 1 to 102 are taken except 101. The texts of 103 and 104 are removed below even
        // when the database itself uses them as types.
        const QString key = QStringLiteral("SrcsAutoType%1").arg(i);
        if (i != 101)
            names.insert(LocalizedHelpString(key));
    }
    names.remove(LocalizedHelpString(QStringLiteral("SrcsAutoType103")));
    names.remove(LocalizedHelpString(QStringLiteral("SrcsAutoType104")));
    // An empty name would be lengthened to a single blank in setSourceTypeFor, match every field
    // there and assign an empty type.
    names.remove(QString());
    QStringList ordered(names.begin(), names.end());
    // Longer names first, so "Marriage Certificate" is tried before "Marriage". Equal lengths go
    // by text, because a set has no dependable order of its own.
    std::sort(ordered.begin(), ordered.end(),
        [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
    return ordered;
}

bool SourceTypeAssignment::setSourceTypeFor(FTSource* source, const QStringList& types)
{
    // The added blank lets a short name match at the very end of a field: "will " is found in
    // "last will". Case is folded here once for all types.
    QStringList fields;
    for (const QString& value : { source->abbreviatedTitle(), source->title(), source->author(), source->publisher(),
             source->location(), source->notes() })
        if (!value.isEmpty())
            fields << (value + QLatin1Char(' ')).toCaseFolded();
    for (const QString& type : types) {
        // A name of up to four characters gets a blank, so "Will" does not match "Willow". Longer
        // names match anywhere, even inside a word.
        QString name = type;
        if (name.size() <= kShortName)
            name += QLatin1Char(' ');
        QString plural;
        // "Diary" also looks for "diaries". Names in "ey" need no such form, since "survey" is
        // already found within "surveys".
        if (name.endsWith(QLatin1Char('y')) && !name.endsWith(QLatin1String("ey")))
            plural = (name.chopped(1) + QStringLiteral("ies")).toCaseFolded();
        const QString folded = name.toCaseFolded();
        // Fields are the inner loop, so a longer type found in the notes wins over a shorter one
        // found in the title.
        for (const QString& field : fields) {
            if (field.contains(folded) || (!plural.isEmpty() && field.contains(plural))) {
                source->setType(trimBlanks(name));
                return true;
            }
        }
    }
    return false;
}

std::optional<int> SourceTypeAssignment::autoPopulateSourceTypes(FTMoc* moc)
{
    // Answer 0 is the first button, Proceed. Anything else returns no value, which callers can
    // tell from a run that updated 0 sources.
    if (Prompts::current().chooseWithTitle(Prompts::kAlertTitle,
            LocalizedHelpString(QStringLiteral("helpForSourcesAutoPopulateMsg")),
            LocalizedHelpString(QStringLiteral("helpForSourcesAutoPopulateInfo")),
            { LocalizedString(QStringLiteral("Proceed")), LocalizedString(QStringLiteral("Cancel")) })
        != 0)
        return std::nullopt;
    // Collected once before the loop, so types assigned during the run do not change the list.
    const QStringList names = getSourceTypeNames(moc);
    int count = 0;
    ReleasingWalk walk(*moc);
    for (FTSource* source : moc->fetch<FTSource>()) {
        walk.releasePoint();
        // A type of white space alone counts as missing; a source with a real type is never
        // searched or changed.
        if (source->type().trimmed().isEmpty() && setSourceTypeFor(source, names))
            ++count;
    }
    DisplayMsg(Counted::text(count, "SrcRecTypeUpdated"));
    return count;
}

void SourceTypeAssignment::correctSourceTypesWithTrailingSpaces(FTMoc* moc)
{
    // Only types ending in a blank are picked, but trimmed then removes white space at both ends,
    // line ends included, unlike trimBlanks.
    for (FTSource* source :
        moc->fetch<FTSource>([](const FTSource* s) { return s->type().endsWith(QLatin1Char(' ')); }))
        source->setType(source->type().trimmed());
}
