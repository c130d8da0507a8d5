/*
 * Serves a list of texts to Qt views as a one-column model. setTexts replaces the whole list; an
 * edit goes out through `rename`, and its result comes back by another setTexts.
 */
#include "tools/TextListModel.h"

TextListModel::TextListModel(const QString& header, QObject* parent)
    : QAbstractListModel(parent)
    , m_header(header)
{
}

void TextListModel::setTexts(const QStringList& texts)
{
    // The texts must change between these two calls: views drop their selection and indexes and
    // read everything anew.
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

// A valid parent is a row of this flat list, and rows have no children.
int TextListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_texts.size()); }

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    if (role == Qt::EditRole)
        return m_texts[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shown ? shown(m_texts[index.row()]) : m_texts[index.row()];
    return {};
}

bool TextListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!rename || role != Qt::EditRole || !index.isValid() || index.row() >= m_texts.size())
        return false;
    // No dataChanged here: m_texts is untouched until the owner sets the texts again.
    return rename(index.row(), value.toString());
}

Qt::ItemFlags TextListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (rename && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TextListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_header;
    return QAbstractListModel::headerData(section, orientation, role);
}
