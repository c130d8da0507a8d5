#include "sources/WhereUsedModel.h"

#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "model/BidiText.h"
#include "model/FamilyNames.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <algorithm>
#include <vector>

namespace {
// The sort key beyond the columns: the family name of the citing person.
constexpr int kFamilyNameKey = WhereUsedModel::ColumnCount;

QString cellText(const FTSourceRel* citation, int column)
{
    switch (column) {
    case kFamilyNameKey:
        // Tom SMITH Jr. among the SMITHs.
        return citation->person() ? FamilyNames::listedUnder(*citation->person()) : QString();
    case WhereUsedModel::WhereUsedColumn:
        return citation->whereUsedString();
    case WhereUsedModel::PageRefColumn:
        return citation->reference();
    case WhereUsedModel::TopicColumn:
        return citation->itemDescribed();
    default:
        return QString();
    }
}
}

WhereUsedModel::WhereUsedModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void WhereUsedModel::setSource(FTSource* source)
{
    m_source = source;
    m_pageRefFilter.clear();
    m_sortColumn = -1;
    refresh();
}

void WhereUsedModel::refresh()
{
    m_citations = m_source && !m_source->isDeleted() ? m_source->sourceRels() : QList<FTSourceRel*>();
    rearrange();
}

void WhereUsedModel::setPageRefFilter(const QString& text)
{
    m_pageRefFilter = text;
    rearrange();
}

void WhereUsedModel::clearSortDescriptors()
{
    m_sortColumn = -1;
    rearrange();
}

void WhereUsedModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column >= 0 && column < ColumnCount ? column : -1;
    m_sortOrder = order;
    rearrange();
}

void WhereUsedModel::sortByFamilyName()
{
    m_sortColumn = kFamilyNameKey;
    m_sortOrder = Qt::AscendingOrder;
    rearrange();
}

void WhereUsedModel::rearrange()
{
    beginResetModel();
    if (m_pageRefFilter.isEmpty()) {
        m_arranged = m_citations;
    } else {
        const QString part = TextMatch::fold(m_pageRefFilter);
        m_arranged.clear();
        for (FTSourceRel* c : m_citations)
            if (TextMatch::fold(c->reference()).contains(part))
                m_arranged << c;
    }
    if (m_sortColumn >= 0) {
        // The where-used text is composed from the citing records: made once a row here, not at each comparison.
        // Its rows begin with names, and the family names are names: every column in the order of names, by each
        // text's whole sort key (made once a row, as rows may be tens of thousands), then as written; by family
        // name each family's people by their names.
        const size_t n = size_t(m_arranged.size());
        const bool byFamily = m_sortColumn == kFamilyNameKey;
        std::vector<QString> texts(n), keys(n);
        for (size_t i = 0; i < n; ++i) {
            texts[i] = cellText(m_arranged[qsizetype(i)], m_sortColumn);
            keys[i] = TextMatch::wholeSortKey(texts[i]);
        }
        const auto before = [&](quint32 a, quint32 b) {
            if (const int c = QStringView(keys[a]).compare(QStringView(keys[b])))
                return c < 0;
            return texts[a] < texts[b];
        };
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        std::vector<quint32> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = quint32(i);
        std::stable_sort(order.begin(), order.end(),
            [&](quint32 a, quint32 b) { return descending ? before(b, a) : before(a, b); });
        if (byFamily) {
            // The people of one family name (one text) by their names.
            for (size_t first = 0; first < n;) {
                size_t last = first + 1;
                while (last < n && texts[order[last]] == texts[order[first]])
                    ++last;
                if (last - first > 1) {
                    std::vector<quint32> run(order.begin() + qsizetype(first), order.begin() + qsizetype(last));
                    TextMatch::sortByName(run, [&](quint32 row) {
                        const FTPerson* p = m_arranged[qsizetype(row)]->person();
                        return p ? p->name() : QString();
                    });
                    if (descending)
                        std::reverse(run.begin(), run.end());
                    std::copy(run.begin(), run.end(), order.begin() + qsizetype(first));
                }
                first = last;
            }
        }
        const QList<FTSourceRel*> unsorted = m_arranged;
        for (size_t i = 0; i < n; ++i)
            m_arranged[qsizetype(i)] = unsorted[qsizetype(order[i])];
    }
    endResetModel();
}

FTSourceRel* WhereUsedModel::citationAt(int row) const
{
    return row >= 0 && row < m_arranged.size() ? m_arranged[row] : nullptr;
}

int WhereUsedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_arranged.size());
}

int WhereUsedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WhereUsedModel::data(const QModelIndex& index, int role) const
{
    const FTSourceRel* citation = citationAt(index.row());
    if (!citation || citation->isDeleted())
        return {};
    // The names in the where-used text keep to themselves on screen; sorting reads the plain text.
    if (index.column() == WhereUsedColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return citation->whereUsedString([](const QString& name) { return BidiText::shownName(name); });
    if (role == Qt::DisplayRole)
        return cellText(citation, index.column());
    return {};
}

QVariant WhereUsedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const keys[] = { "WhereUsedColumn", "WhereUsedPageRef", "WhereUsedTopic" };
    return section >= 0 && section < ColumnCount ? LocalizedString(QString::fromLatin1(keys[section])) : QString();
}
