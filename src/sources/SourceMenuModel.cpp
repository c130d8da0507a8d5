/*
 * Groups the sources of a database into a two-level menu, by type and then by a field of the
 * user's choice, and carries out what is chosen there. loadSourcesArray copies the sort keys of
 * the sources into rows, sorts them and cuts the sorted run into m_types; typeTitle, typeSize and
 * itemsOfType read that result, so they answer for the last load. The field is known by its
 * localised name, which optionForName turns into an Option by its place in optionKeys.
 * selectSource works without an instance: it passes sources to the delegate, or stores a new
 * option name for the next load. The armed flag of the warning is shared by all instances.
 */
#include "sources/SourceMenuModel.h"

#include "sources/SelectASourceDelegate.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/ModelHooks.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/TextMatch.h"

#include <algorithm>
#include <array>

const QString SourceMenuModel::kMenuTitle = QStringLiteral("Sources");
const QString SourceMenuModel::kRecentSourcesTitle = QStringLiteral("A/S and Recent Sources Used");
const QString SourceMenuModel::kSearchEntryTitle = QStringLiteral("Use the Source Search dialog");
const QString SourceMenuModel::kNoSourceType = QStringLiteral("No Source Type");
const QString SourceMenuModel::kAllSourcesIncluded = QStringLiteral("All Sources are included");
const QString SourceMenuModel::kRenameMessage = QStringLiteral(
    "Please rename the Source Titles so that they are unique and try again.\n\nAlternatively you may need to "
    "combine some sources.");

namespace {
const QString kSourcesSubMenu = QStringLiteral("sourcesSubMenu");

// Cleared by adviseOnce when the advice is shown. While it is false, loadSourcesArray makes no
// advice at all, which also spares the pass over the titles.
bool g_warningArmed = true;

// The name of the group of sources without the option's value.
const std::array<const char*, SourceMenuModel::OptionCount> kNoValueNames { "No NumericId", "No Short Title",
    "No Title", "No Author", "No Publishers", "No Dates", "No Locations", "No Notes", "No Description" };

// The text a source is grouped under. An empty result puts the source in the group without a
// value. The switch has no default, so that a compiler can point out an option added to the enum
// but not handled here.
QString valueOf(const FTSource* source, SourceMenuModel::Option option)
{
    switch (option) {
    case SourceMenuModel::NumericIdTitle:
        return QString::number(source->numericId());
    case SourceMenuModel::ShortTitle:
        return source->abbreviatedTitle();
    case SourceMenuModel::Title:
        return source->title();
    case SourceMenuModel::Author:
        return source->author();
    case SourceMenuModel::Publisher:
        return source->publisher();
    case SourceMenuModel::Date:
        return source->date();
    case SourceMenuModel::Location:
        return source->location();
    case SourceMenuModel::Notes:
        return source->notes();
    case SourceMenuModel::LongDescription:
        return source->shortDescriptionWithNumericIdNoLinefeed();
    case SourceMenuModel::OptionCount:
        break;
    }
    return QString();
}

// A count of 1 leaves the title bare; "Book" with 3 sources becomes "Book (3)".
QString countedTitle(const QString& title, qsizetype count)
{
    return count == 1 ? title : QStringLiteral("%1 (%2)").arg(title).arg(count);
}

void report(int line, const char* method)
{
    ModelHooks::reportException("SelectASourceButton", line, QString::fromLatin1(method));
}
}

// ---- Options ---------------------------------------------------------------------------------------------------

QString SourceMenuModel::optionItemTitle(const QString& optionName)
{
    return QStringLiteral("Set 2nd Menu Option (%1)").arg(optionName);
}

QString SourceMenuModel::activeSourceItemTitle(const QString& sourceTitle)
{
    return QStringLiteral("A/S - %1").arg(sourceTitle);
}

// The order must be that of the Option enum, and kNoValueNames must follow it too, since all three
// are matched by position: "SourceSearchAuth" is at index 3, which is Author and "No Author".
const QStringList& SourceMenuModel::optionKeys()
{
    static const QStringList keys { QStringLiteral("SourceSearchNumAndTitle"), QStringLiteral("SourceSearchShTit"),
        QStringLiteral("SourceSearchTitle"), QStringLiteral("SourceSearchAuth"), QStringLiteral("SourceSearchPubl"),
        QStringLiteral("SourceSearchDate"), QStringLiteral("SourceSearchLocn"), QStringLiteral("SourceSearchNotes"),
        QStringLiteral("SourceSearchLongDesc") };
    return keys;
}

QStringList SourceMenuModel::optionNames()
{
    QStringList names;
    for (const QString& key : optionKeys())
        names << LocalizedString(key);
    return names;
}

// The name is compared exactly, case included, with the localised texts. A name stored while those
// texts were different is therefore not found and gives OptionCount, which callers must test
// before using the result as an index.
SourceMenuModel::Option SourceMenuModel::optionForName(const QString& name)
{
    if (name.isEmpty())
        return OptionCount;
    const qsizetype at = optionNames().indexOf(name);
    return at < 0 ? OptionCount : Option(at);
}

QString SourceMenuModel::defaultOptionName()
{
    return LocalizedString(QStringLiteral("SourceSearchTitle"));
}

// Reading can also write: an empty default is filled with the title option. A stored name that is
// not empty is returned unchecked; loadSourcesArray is where an unknown one is turned down.
QString SourceMenuModel::storedOptionName()
{
    UserDefaults& defaults = UserDefaults::standard();
    QString name = defaults.stringForKey(kSourcesSubMenu);
    if (name.isEmpty()) {
        name = defaultOptionName();
        defaults.setString(kSourcesSubMenu, name);
    }
    return name;
}

void SourceMenuModel::storeOptionName(const QString& name)
{
    UserDefaults::standard().setString(kSourcesSubMenu, name);
}

bool SourceMenuModel::groupingWarningArmed()
{
    return g_warningArmed;
}

void SourceMenuModel::setGroupingWarningArmed(bool armed)
{
    g_warningArmed = armed;
}

// A total of 0 gives 0.0 percent instead of a division by zero. With 3 untyped sources out of 40
// the text reads "3 of 40 (or 7.5%)". The formatted part stops in mid-sentence, and the two pieces
// appended after it complete it.
QString SourceMenuModel::groupingWarning(int untyped, int untitled, int nonUnique, int total)
{
    auto percent = [total](int count) { return total > 0 ? 100.0 * count / total : 0.0; };
    return QString::asprintf("The Sources menu works best when all Sources have been assigned a Type and a Unique "
                             "Title.\n\n%d of %d (or %2.1f%%) of your Sources do not currently have a Source "
                             "Type.\n\n%d of %d (or %2.1f%%) of your Sources do not currently have a Title.\n\n%d of "
                             "%d (or %2.1f%%) of your Sources do not currently have a Unique Title.\n\nIn the Sources "
                             "Add/Edit dialog there is a button called ",
               untyped, total, percent(untyped), untitled, total, percent(untitled), nonUnique, total,
               percent(nonUnique))
        + QStringLiteral("\"Assign Types...\"") + QStringLiteral(" that may be of assistance to auto assign Source Types.");
}

// ---- The menu ----------------------------------------------------------------------------------------------------

SourceMenuModel::SourceMenuModel(FTMoc* moc)
    : m_moc(moc)
{
}

// The titles are counted once and the counts kept as long as the model lives, so titles edited
// later need a new model. Two sources whose titles fold to the same text both get their
// description instead, as does a source without a title.
QString SourceMenuModel::titleForSource(const FTSource* source) const
{
    if (!source)
        return QString();
    // One pass over the titles instead of a search of every source for each title asked for.
    if (!m_titlesCounted) {
        // A flag rather than a test for an empty hash: a database in which no source has a title
        // would otherwise be counted again at each call.
        m_titlesCounted = true;
        for (const FTSource* s : m_moc->fetch<FTSource>())
            if (const QString title = s->title(); !title.isEmpty())
                ++m_titleCounts[TextMatch::fold(title)];
    }
    const QString title = source->title();
    // A title missing from the counts has the value 0 and passes as unique, hence <= 1 rather than
    // == 1.
    if (!title.isEmpty() && m_titleCounts.value(TextMatch::fold(title)) <= 1)
        return title;
    return source->shortDescriptionWithNumericIdNoLinefeed();
}

bool SourceMenuModel::loadSourcesArray(const QString& optionName)
{
    // The former result goes first, so that an unknown option leaves no groups or advice from an
    // earlier load behind.
    m_types.clear();
    m_groupingAdvice.clear();
    m_option = optionForName(optionName);
    if (m_option == OptionCount) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("gSubMenuOption = %1").arg(optionName));
        return false;
    }
    try {
        struct Row {
            FTSource* source;
            QString type;
            QString value;
            int number;
        };
        const QList<FTSource*> sources = m_moc->fetch<FTSource>();
        // The rows hold the type, value and number themselves, so that the sort does not ask the
        // records for them at each comparison.
        std::vector<Row> rows;
        rows.reserve(size_t(sources.size()));
        for (FTSource* s : sources) {
            rows.push_back(Row { s, s->type(), valueOf(s, m_option), s->numericId() });
        }
        // Values are compared without regard to case as they are met: folding every value first costs more than
        // comparisons that mostly stop at the first characters.
        const bool byValue = m_option != NumericIdTitle;
        // The grouping below compares a row only with the one before it, so it depends on this
        // order to bring equal types and values together.
        std::sort(rows.begin(), rows.end(), [byValue](const Row& a, const Row& b) {
            // Types are compared with regard to case, as in the grouping below: "Book" and "book"
            // are two types.
            if (const int c = a.type.compare(b.type); c != 0)
                return c < 0;
            // For the number option the value is skipped and the numbers decide: as texts "10"
            // would come before "9".
            if (byValue)
                if (const int c = a.value.compare(b.value, Qt::CaseInsensitive); c != 0)
                    return c < 0;
            return a.number < b.number;
        });

        const QString noValue = QString::fromLatin1(kNoValueNames[m_option]);
        int untyped = 0;
        int untitled = 0;
        QString groupName;
        for (const Row& row : rows) {
            if (row.type.isEmpty())
                ++untyped;
            if (row.source->title().isEmpty())
                ++untitled;
            const QString name = row.value.isEmpty() ? noValue : row.value;
            // A new type opens its own first group whatever the value, so equal values of two
            // types stay apart. The rows (Book, A), (Book, A), (Book, B), (Film, B) give Book with
            // the groups A of 2 and B of 1, size 3, and Film with a group B of 1. The isEmpty test
            // must come first, because last() needs an element.
            if (m_types.isEmpty() || m_types.last().type != row.type) {
                m_types.append(TypeGroup { row.type, {}, 0 });
                m_types.last().groups.append(Group { row.value, {} });
            } else if (name != groupName) {
                m_types.last().groups.append(Group { row.value, {} });
            }
            groupName = name;
            m_types.last().groups.last().sources << row.source;
            ++m_types.last().size;
        }
        const int total = int(rows.size());
        // The limit itself does not count: of 100 sources, 5 without a type make no advice and 6
        // do. The test of total keeps the division from meeting zero.
        if (g_warningArmed && total > 0 && (100.0 * untyped / total > 5.0 || 100.0 * untitled / total > 5.0))
            m_groupingAdvice = adviceAboutGrouping(sources, untyped, untitled);
    } catch (...) {
        report(__LINE__, "loadSourcesArray");
    }
    return true;
}

QString SourceMenuModel::adviceAboutGrouping(const QList<FTSource*>& sources, int untyped, int untitled) const
{
    QStringList titles;
    titles.reserve(sources.size());
    for (const FTSource* s : sources)
        titles << s->title();
    std::sort(titles.begin(), titles.end());
    // Counts neighbours in the sorted titles. Empty titles sort first, and a pair that starts with
    // one counts whatever follows: "", "", "A", "A", "B" gives 3, two for the empty titles and one
    // for the second "A".
    int nonUnique = 0;
    for (qsizetype i = 1; i < titles.size(); ++i)
        if (titles[i - 1].isEmpty() || titles[i - 1].compare(titles[i], Qt::CaseInsensitive) == 0)
            ++nonUnique;
    return groupingWarning(untyped, untitled, nonUnique, int(sources.size()));
}

void SourceMenuModel::adviseOnce(const QString& advice)
{
    if (!g_warningArmed || advice.isEmpty())
        return;
    // Disarmed before the alert opens, so that a call made while it is on screen does not show a
    // second one.
    g_warningArmed = false;
    DisplayAlert(AlertStyle::Informational, advice);
}

QString SourceMenuModel::typeTitle(int type) const
{
    if (type < 0 || type >= m_types.size())
        return QString();
    const TypeGroup& group = m_types[type];
    return countedTitle(group.type.isEmpty() ? kNoSourceType : group.type, group.size);
}

int SourceMenuModel::typeSize(int type) const
{
    return type >= 0 && type < m_types.size() ? m_types[type].size : 0;
}

// Titles are made from m_option, the option of the last load, and the groups keep their sorted
// order. A type index out of range gives an empty list.
QList<SourceMenuModel::Item> SourceMenuModel::itemsOfType(int type) const
{
    QList<Item> items;
    if (type < 0 || type >= m_types.size())
        return items;
    const QList<Group>& groups = m_types[type].groups;
    items.reserve(groups.size());
    const QString noValue = QString::fromLatin1(kNoValueNames[m_option]);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const Group& group = groups[i];
        Item item;
        item.sources = group.sources;
        if (m_option == NumericIdTitle) {
            // first() needs a source in the group; loadSourcesArray adds one to each group right
            // after opening it.
            const FTSource* first = group.sources.first();
            // The number is padded with zeros to four digits, so 7 shows as "0007"; a longer
            // number is shown whole.
            item.title = QStringLiteral("%1,  %2").arg(first->numericId(), 4, 10, QLatin1Char('0')).arg(first->title());
        } else if (group.value.isEmpty()) {
            item.title = QStringLiteral("Others - %1 (%2)").arg(noValue).arg(group.sources.size());
            // The empty value sorts before all others, so this group is the first of its type and
            // the separator divides it from the named ones. When it is the only group, no
            // separator is set.
            item.separatorAfter = i + 1 < groups.size();
        } else {
            item.title = countedTitle(group.value, group.sources.size());
        }
        items << item;
    }
    return items;
}

// True tells the caller to open the menu again, and only an accepted option name gives it. A null
// delegate makes the source choices do nothing.
bool SourceMenuModel::selectSource(const Choice& choice, FTMoc* moc, SelectASourceDelegate* delegate, QString* option)
{
    switch (choice.kind) {
    case Choice::SearchEntry:
        if (delegate && moc && delegate->respondsToSourceSearch())
            delegate->selectASourceFromArray(
                moc->fetch<FTSource>({}, [](const FTSource* a, const FTSource* b) { return a->numericId() < b->numericId(); }),
                kAllSourcesIncluded);
        return false;
    case Choice::Sources:
        if (!delegate || choice.sources.isEmpty())
            return false;
        if (choice.sources.size() == 1) {
            // The toolbar makes the source the active one; any other delegate adds a reference to
            // it.
            if (delegate->isToolbar())
                delegate->setActiveSource(choice.sources.first());
            else
                delegate->addReference(choice.sources.first());
        } else if (delegate->isToolbar()) {
            // Tested before respondsToSourceSearch, so a toolbar gets this message even if it
            // could search.
            DisplayAlert(AlertStyle::Warning, kRenameMessage);
        } else if (delegate->respondsToSourceSearch()) {
            // Both titles go into one call of arg, so a "%2" inside a type's title is not taken
            // for a place to fill.
            delegate->selectASourceFromArray(choice.sources,
                QStringLiteral("Sources have been prefiltered to include only:\nType = %1, %2")
                    .arg(choice.typeTitle, choice.itemTitle));
        }
        return false;
    case Choice::OptionName:
        // Checked before anything is written: an unknown name leaves both the caller's option and
        // the stored default as they were.
        if (optionForName(choice.optionName) == OptionCount)
            return false;
        if (option)
            *option = choice.optionName;
        storeOptionName(choice.optionName);
        return true;
    case Choice::None:
        break;
    }
    return false;
}
