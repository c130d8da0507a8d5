/*
 * Builds a table of a person's links and keeps its check boxes and m_links in step. A tick reaches
 * m_links through itemChanged, the disconnect button hands the deletion to m_links, and showRows
 * then fills the table afresh from what is left. Table row r stands for relsArray()[r], so the
 * rows must be rebuilt whenever that list changes.
 */
#include "editor/ui/DisconnectPerson.h"

#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Outlives the sheet, so the address given to keepSizeIn stays valid; every DisconnectPerson
// shares this one size.
QSize g_keptSize;
}

DisconnectPerson::DisconnectPerson(FTPerson* person, QWidget* parent)
    : RelationshipDialog(parent)
    , m_links(person)
{
    setObjectName(QStringLiteral("DisconnectPerson"));
    setWindowTitle(
        QStringLiteral("%1 %2").arg(LocalizedString("DisconnectTitle"), BidiText::shownNameWithYears(person)));
    auto* caption = new QLabel(LocalizedString("DisconnectCaption"));
    caption->setWordWrap(true);

    m_tv = new QTableWidget(0, 3);
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setHorizontalHeaderLabels(
        {QString(), LocalizedString("DisconnectLinkColumn"), LocalizedString("DisconnectPersonColumn")});
    m_tv->verticalHeader()->hide();
    m_tv->setSelectionMode(QAbstractItemView::NoSelection);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setAlternatingRowColors(true);
    m_tv->setShowGrid(false);
    m_tv->setWordWrap(false);
    QHeaderView* columns = m_tv->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(0, QHeaderView::Fixed);
    columns->resizeSection(0, 28);
    columns->resizeSection(1, 150);
    columns->setStretchLastSection(true);
    // Only column 0 carries a check box; the row test keeps a change in a row past the end of
    // relsArray() from indexing outside it.
    connect(m_tv, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0 && item->row() < m_links.relsArray().size())
            m_links.relsArray()[item->row()].setChecked(item->checkState() == Qt::Checked);
    });

    QPushButton* close = makeCloseButton();
    QPushButton* disconnect = makeButton("edit-delete", "DisconnectButton", QStringLiteral("disconnectButton"),
                                         [this] { disconnectSelectedPeople(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(disconnect);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_tv, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    keepSizeIn(&g_keptSize);
    showRows();
}

void DisconnectPerson::showRows()
{
    // Placing items emits itemChanged, which would write each state straight back into m_links
    // while the table is half filled. The model's own signals still pass, so the view keeps up.
    const QSignalBlocker quiet(m_tv);
    const QList<Relative>& rows = m_links.relsArray();
    m_tv->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(rows[r].checked() ? Qt::Checked : Qt::Unchecked);
        m_tv->setItem(r, 0, box);
        m_tv->setItem(r, 1, new QTableWidgetItem(rows[r].relationship()));
        m_tv->setItem(
            r, 2, new QTableWidgetItem(rows[r].person() ? BidiText::shownNameWithYears(rows[r].person()) : QString()));
    }
}

void DisconnectPerson::setChecked(int row, bool checked)
{
    // The tick goes on to m_links by the itemChanged handler, as a click does; a row outside the
    // table has no item and is ignored.
    if (QTableWidgetItem* box = m_tv->item(row, 0))
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void DisconnectPerson::disconnectSelectedPeople()
{
    m_links.disconnectSelectedPeople();
    showRows();
}

void DisconnectPerson::close()
{
    done(QDialog::Accepted);
}
