/*
 * Supplies the fixed facts and texts of the ancestor and descendant outlines. Columns are handled
 * by their enum number, which gives the identifier, the field written and the position in the
 * width list. The two menu titles share one builder and differ only in the verb.
 */
#include "editor/HierarchyOutlineRules.h"

#include "editor/PersonFields.h"

#include "model/BidiText.h"

#include "model/FTPerson.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"

namespace {
QString branchTitle(const char* verbKey, bool ancestors, const FTPerson* person)
{
    const QString possessive = RelationshipWords::byGender(person, LocalizedString("his"), LocalizedString("her"), {});
    const QString kind = LocalizedString(ancestors ? "ancestors" : "descendants");
    // Joining a list keeps a single space between the words when the possessive is left out.
    QStringList words{LocalizedString(verbKey)};
    if (!possessive.isEmpty())
        words << possessive;
    words << kind;
    return words.join(QLatin1Char(' '));
}
}

QString HierarchyOutlineRules::identifier(int column)
{
    // The order must match the Column enum, since the column number is the index.
    static const char* const ids[] = {"level", "name", "title", "birth.date", "birth.place", "birth.notes"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(ids[column]) : QString();
}

int HierarchyOutlineRules::fieldTag(int column)
{
    switch (column) {
    case Name:
        return PersonFields::Name;
    case Title:
        return PersonFields::Title;
    case BirthDate:
        return PersonFields::BirthDate;
    case BirthPlace:
        return PersonFields::BirthPlace;
    case BirthNotes:
        return PersonFields::BirthNotes;
    default:
        return -1;
    }
}

QList<int> HierarchyOutlineRules::columnWidths(int w)
{
    const auto share = [w](int factor) { return int(qint64(w) * factor / 790); };
    // The factors add up to 790. Each share is rounded down, so w = 1000 gives 31, 303, 158, 126,
    // 189 and 189, which is 996 in all.
    return {share(25), share(240), share(125), share(100), share(150), share(150)};
}

QString HierarchyOutlineRules::heading(bool ancestors, const FTPerson* person)
{
    return QStringLiteral("%1 %2 %3")
        .arg(LocalizedString(ancestors ? "Ancestors" : "Descendants"), LocalizedString("ConjunctiveOf"),
            BidiText::shownNameOf(person));
}

QString HierarchyOutlineRules::expandAllTitle(bool ancestors, const FTPerson* person)
{
    return branchTitle("ExpandAll", ancestors, person);
}

QString HierarchyOutlineRules::collapseAllTitle(bool ancestors, const FTPerson* person)
{
    return branchTitle("CollapseAll", ancestors, person);
}
