#include "sources/SourceListModel.h"

#include "sources/SourceCatalogue.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// The search field whose folded text orders a column.
SourceSearch::Option fieldOfColumn(int column)
{
    switch (column) {
    case SourceListModel::TypeColumn:
        return SourceSearch::Type;
    case SourceListModel::TitleColumn:
        return SourceSearch::Title;
    case SourceListModel::ShortTitleColumn:
        return SourceSearch::ShortTitle;
    case SourceListModel::AuthorColumn:
        return SourceSearch::Author;
    default:
        return SourceSearch::None;
    }
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// A source's row as the list is sorted: its key and text are the search's kept ones.
struct SortRow {
    FTSource* source;
    const QString* key;
    const QString* value;
    int rank; // the place of the row's fold among the folds, or the number of citations
    int number;
};

// The rows of one fold.
struct FoldGroup {
    const QString* key;
    const QString* value; // its first row's text
    bool oneText;
};

// Gives each row the place of its fold among the rows' folds, and `groups` in that order, each saying whether its
// rows hold one text. False as soon as the folds are too many for that to pay: `groups` is then empty, and the rows'
// ranks are not to be read.
bool groupByFold(std::vector<SortRow>& rows, std::vector<FoldGroup>& groups)
{
    // Beyond this, finding the groups costs more than sorting the rows by their folds saves (measured on 10,000
    // sources: 500 authors gain by half, 10,000 titles lose).
    const size_t most = std::max<size_t>(640, rows.size() / 16);
    QHash<QStringView, int> groupOfKey;
    groupOfKey.reserve(qsizetype(std::min(rows.size(), most + 1)));
    for (SortRow& r : rows) {
        // The group's index and one; 0 for a fold not met yet.
        int& slot = groupOfKey[QStringView(*r.key)];
        if (slot == 0) {
            if (groups.size() == most) {
                groups.clear();
                return false;
            }
            groups.push_back({ r.key, r.value, true });
            slot = int(groups.size());
        } else if (FoldGroup& g = groups[size_t(slot - 1)]; g.oneText && *r.value != *g.value) {
            g.oneText = false;
        }
        r.rank = slot - 1;
    }
    std::vector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&](int a, int b) { return groups[size_t(a)].key->compare(*groups[size_t(b)].key) < 0; });
    std::vector<int> rankOf(groups.size());
    std::vector<FoldGroup> sorted;
    sorted.reserve(groups.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rankOf[size_t(order[i])] = int(i);
        sorted.push_back(groups[size_t(order[i])]);
    }
    groups = std::move(sorted);
    for (SortRow& r : rows)
        r.rank = rankOf[size_t(r.rank)];
    return true;
}
}

SourceListModel::SourceListModel(FTMoc* moc, QObject* parent)
    : QAbstractTableModel(parent)
    , m_moc(moc)
{
}

void SourceListModel::loadSources()
{
    m_sources = m_moc ? m_moc->fetch<FTSource>() : QList<FTSource*>();
    rearrange();
}

void SourceListModel::setMoc(FTMoc* moc)
{
    m_moc = moc;
    m_search.clear();
    m_active = nullptr;
    loadSources();
}

void SourceListModel::setSourcesArray(const QList<FTSource*>& sources)
{
    m_sources = sources;
    rearrange();
}

FTSource* SourceListModel::sourceAt(int row) const
{
    return row >= 0 && row < m_arranged.size() ? m_arranged[row] : nullptr;
}

int SourceListModel::rowOfSource(const FTSource* source) const
{
    return source ? int(m_arranged.indexOf(const_cast<FTSource*>(source))) : -1;
}

void SourceListModel::setFilter(SourceSearch::Option option, const QString& text)
{
    m_filterOption = option;
    m_filterText = text;
    rearrange();
}

void SourceListModel::sortByNumber()
{
    sort(NumberColumn, Qt::AscendingOrder);
}

void SourceListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_mergeOrder = false;
    rearrange();
}

void SourceListModel::sortForMerge()
{
    m_mergeOrder = true;
    rearrange();
}

void SourceListModel::addSource(FTSource* source)
{
    if (!source || m_sources.contains(source))
        return;
    m_sources << source;
    rearrange();
}

void SourceListModel::removeDeletedSources()
{
    m_sources.removeIf([](const FTSource* s) { return s->isDeleted(); });
    rearrange();
}

void SourceListModel::sourcesEdited(const QList<FTSource*>& sources)
{
    for (const FTSource* s : sources)
        if (const int row = rowOfSource(s); row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SourceListModel::allSourcesEdited()
{
    if (!m_arranged.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void SourceListModel::activeSourceChanged()
{
    const FTSource* before = m_active;
    m_active = m_moc ? m_moc->activeSource() : nullptr;
    for (const FTSource* s : { before, m_active })
        if (const int row = rowOfSource(s); row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SourceListModel::rearrange()
{
    beginResetModel();
    m_active = m_moc ? m_moc->activeSource() : nullptr;
    const QList<FTSource*>& base = m_sources;
    if (!isFiltered()) {
        m_arranged = base;
    } else {
        const QString folded = TextMatch::fold(m_filterText);
        m_arranged.clear();
        for (FTSource* s : base)
            if (m_search.matchesFolded(s, m_filterOption, folded))
                m_arranged << s;
    }
    if (m_mergeOrder) {
        std::stable_sort(m_arranged.begin(), m_arranged.end(), SourceCatalogue::mergeLess);
    } else {
        // Texts go in the one order of names (TextMatch::SortName), made cheaply: first by the first part of their
        // sort key, the search's kept fold with its blanks made single; then, within a run of one such fold, by their
        // whole keys and texts, made only for runs that hold different texts ("Census" and "census"); ties by number,
        // so that a list reads the same every time it is shown. The rows point at the search's kept texts, which stay
        // where they are.
        const SourceSearch::Option field = fieldOfColumn(m_sortColumn);
        const bool byText = field != SourceSearch::None;
        const size_t count = size_t(m_arranged.size());
        // The keys of the few folds with blanks to make single.
        std::vector<QString> ownKeys;
        ownKeys.reserve(byText ? count : 0);
        std::vector<SortRow> rows;
        rows.reserve(count);
        for (FTSource* s : std::as_const(m_arranged)) {
            SortRow r { s, nullptr, nullptr, 0, s->numericId() };
            if (byText) {
                const SourceSearch::KeptField kept = m_search.keptField(s, field);
                r.value = kept.value;
                r.key = kept.foldIsName ? kept.folded : &ownKeys.emplace_back(TextMatch::foldedName(*kept.folded));
            } else {
                r.rank = m_sortColumn == CitationsColumn ? s->numSourceRels() : r.number;
            }
            rows.push_back(r);
        }
        // A column of a few texts many times over ("Census", a few hundred clerks) is sorted fastest by its folds,
        // each fold sorted once and the rows by its place: the rows of one fold make a group. Where most texts
        // differ (titles), that is only work on top, and the rows are sorted by their folds themselves; grouping
        // stops as soon as it meets that many.
        std::vector<FoldGroup> groups;
        const bool grouped = byText && groupByFold(rows, groups);
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        const auto inOrder = [descending](const SortRow& a, const SortRow& b, int c) {
            if (c == 0)
                c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
            return descending ? c > 0 : c < 0;
        };
        if (byText && !grouped) {
            std::sort(rows.begin(), rows.end(),
                [&](const SortRow& a, const SortRow& b) { return inOrder(a, b, a.key->compare(*b.key)); });
        } else {
            std::sort(rows.begin(), rows.end(), [&](const SortRow& a, const SortRow& b) {
                return inOrder(a, b, a.rank < b.rank ? -1 : a.rank > b.rank ? 1 : 0);
            });
        }
        std::vector<std::pair<QString, SortRow>> run;
        for (auto first = rows.begin(); byText && first != rows.end();) {
            auto last = first + 1;
            bool oneText = true;
            if (grouped) {
                while (last != rows.end() && last->rank == first->rank)
                    ++last;
                oneText = groups[size_t(first->rank)].oneText;
            } else {
                for (; last != rows.end() && *last->key == *first->key; ++last)
                    oneText = oneText && *last->value == *first->value;
            }
            if (!oneText) {
                run.clear();
                for (auto r = first; r != last; ++r)
                    run.emplace_back(TextMatch::sortKey(*r->value), *r);
                std::sort(run.begin(), run.end(), [&](const auto& a, const auto& b) {
                    const int c = a.first.compare(b.first);
                    return inOrder(a.second, b.second, c != 0 ? c : a.second.value->compare(*b.second.value));
                });
                for (size_t i = 0; i < run.size(); ++i)
                    first[qsizetype(i)] = run[i].second;
            }
            first = last;
        }
        for (size_t i = 0; i < count; ++i)
            m_arranged[qsizetype(i)] = rows[i].source;
    }
    endResetModel();
}

int SourceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_arranged.size());
}

int SourceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SourceListModel::cellText(const FTSource* source, int column) const
{
    switch (column) {
    case NumberColumn:
        return QString::number(source->numericId());
    case TypeColumn:
        return oneLine(source->type());
    case TitleColumn:
        return oneLine(source->title());
    case ShortTitleColumn:
        return oneLine(source->abbreviatedTitle());
    case AuthorColumn:
        return oneLine(source->author());
    case CitationsColumn:
        return QString::number(source->numSourceRels());
    default:
        return QString();
    }
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const
{
    const FTSource* source = sourceAt(index.row());
    if (!source || source->isDeleted())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(source, index.column());
    case Qt::ToolTipRole:
        return index.column() == TitleColumn ? QVariant(source->title()) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == NumberColumn || index.column() == CitationsColumn
            ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
            : QVariant();
    case Qt::FontRole:
        if (source == m_active) {
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // A selected row keeps the table's own text colour: the view draws selected text in its highlight colours.
        return source == m_active ? QVariant(QColor(255, 0, 0)) : QVariant();
    default:
        return {};
    }
}

QVariant SourceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const keys[] = { "SourcesColumnNumber", "SourceFieldType", "SourceFieldTitle",
        "SourceFieldShTit", "SourceFieldAuth", "SourcesColumnCitations" };
    return section >= 0 && section < ColumnCount ? LocalizedString(QString::fromLatin1(keys[section])) : QString();
}
