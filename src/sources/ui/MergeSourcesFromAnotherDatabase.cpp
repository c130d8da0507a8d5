/*
 * Puts the sources of another database beside those of the open one and merges a selected source
 * of the first into its counterpart in the second. Selecting on side 1 looks for a match and
 * selects it on side 2; either selection ends in highlightDifferences, which fills the field
 * labels, colours and verdict from m_m1Source and m_m2Source. These two pointers are the shared
 * state, and the merge works on them too. m_m1Source belongs to the other database, so it is
 * cleared whenever that database changes or closes.
 */
#include "sources/ui/MergeSourcesFromAnotherDatabase.h"

#include "sources/SourceListModel.h"
#include "sources/ui/OtherDatabaseChooser.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/Localizer.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Both sides are built here so that their columns match; the caller adds the object name and the
// accessible name.
QTableView* makeSide(SourceListModel* model)
{
    QTableView* table = SourcesWindowHelpers::makeListTable(QString(), model, false, kFontSize);
    model->setFont(table->font());
    QHeaderView* header = table->horizontalHeader();
    // Number, type and title: the sides stand next to each other.
    for (int column : { int(SourceListModel::ShortTitleColumn), int(SourceListModel::AuthorColumn),
             int(SourceListModel::CitationsColumn) })
        table->hideColumn(column);
    header->resizeSection(SourceListModel::NumberColumn, 56);
    header->resizeSection(SourceListModel::TypeColumn, 110);
    header->setStretchLastSection(true);
    // The types of the database shown are read whole, while the title keeps most of the width.
    QObject::connect(model, &QAbstractItemModel::modelReset, table, [table] {
        table->resizeColumnToContents(SourceListModel::TypeColumn);
        const int fit = table->columnWidth(SourceListModel::TypeColumn);
        // The type column takes the width of its contents, between 110 and a third of the table.
        // With a viewport of 600 the limit is 200, so contents of 250 get 200 and contents of 80
        // get 110. With a viewport of 240 a third is only 80; the max raises the limit to 110, as
        // std::clamp needs an upper bound no lower than the lower one.
        const int room = std::max(110, table->viewport()->width() / 3);
        table->setColumnWidth(SourceListModel::TypeColumn, std::clamp(fit, 110, room));
    });
    return table;
}
}

MergeSourcesFromAnotherDatabase::MergeSourcesFromAnotherDatabase(FTMoc* targetMoc, QWidget* parent)
    : QDialog(parent)
    , m_moc2(targetMoc)
{
    setObjectName(QStringLiteral("MergeSourcesFromAnotherDatabase"));
    setWindowTitle(L("MergeSourcesFromDbTitle"));
    auto* layout = new QVBoxLayout(this);
    m_chooser = new OtherDatabaseChooser(targetMoc);
    layout->addWidget(m_chooser);

    m_m1Sources = new SourceListModel(nullptr, this);
    m_m2Sources = new SourceListModel(targetMoc, this);
    m_tv1 = makeSide(m_m1Sources);
    m_tv1->setObjectName(QStringLiteral("tv1"));
    // Both lists show sources alike: a reader is told whose each is.
    m_tv1->setAccessibleName(L("MergeSourcesOtherSaid"));
    m_tv2 = makeSide(m_m2Sources);
    m_tv2->setObjectName(QStringLiteral("tv2"));
    m_tv2->setAccessibleName(L("MergeSourcesOpenSaid"));
    // Side 2 shows the target database for as long as the dialog lives, so it is loaded once here,
    // while side 1 waits for the chooser.
    m_m2Sources->loadSources();
    m_m2Sources->sort(SourceListModel::TitleColumn);
    m_tv2->scrollToTop();

    auto* sides = new QHBoxLayout;
    const char* const titles[] = { "MergeSourcesSide1", "MergeSourcesSide2" };
    QTableView* tables[] = { m_tv1, m_tv2 };
    for (int side = 1; side <= 2; ++side) {
        auto* box = new QGroupBox(L(titles[side - 1]));
        auto* column = new QVBoxLayout(box);
        column->addWidget(tables[side - 1], 1);
        column->addWidget(buildFields(side));
        sides->addWidget(box, 1);
    }
    layout->addLayout(sides, 1);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("message"));
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("mergeTheSelectedSource"), L("MergeSelectedSource"), [this] { mergeTheSelectedSource(); },
        QStringLiteral("go-next")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    connect(m_chooser, &OtherDatabaseChooser::databaseChanged, this, [this](FTMoc* other) {
        // Resetting a model drops the table's selection without a selectionChanged signal, so
        // tv1SelectionDidChange cannot be relied on. The pointer into the former database is
        // cleared by hand, and the fields are refreshed at the end.
        m_m1Source = nullptr;
        m_m1Sources->setMoc(other);
        m_m1Sources->sort(SourceListModel::TitleColumn);
        m_tv1->scrollToTop();
        highlightDifferences();
    });
    connect(m_tv1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { tv1SelectionDidChange(); });
    connect(m_tv2->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { tv2SelectionDidChange(); });

    SourcesWindowHelpers::usePanelColour(this);
    resize(1000, 640);
    // With nothing selected yet this empties the labels and gives each field its black entry in
    // m_colours.
    highlightDifferences();
}

MergeSourcesFromAnotherDatabase::~MergeSourcesFromAnotherDatabase()
{
    // The list outlives this body as a child of the dialog, so it is detached from the other
    // database first.
    m_m1Sources->setMoc(nullptr);
}

QWidget* MergeSourcesFromAnotherDatabase::buildFields(int side)
{
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    // The labels are appended in the order of comparedFields(), and the other methods find a
    // field's label and colour by that same index. A field skipped here would shift all those
    // after it.
    const QStringList& keys = SourceFieldsMerge::comparedFields();
    for (int i = 0; i < keys.size(); ++i) {
        auto* value = new QLabel;
        // The side is part of the name, so the key "notes" gives "notes1" and "notes2".
        value->setObjectName(keys[i] + QString::number(side));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setMinimumWidth(120);
        if (keys[i] == QLatin1String("notes")) {
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            value->setMinimumHeight(value->fontMetrics().lineSpacing() * 3);
        }
        form->addRow(SourceFieldsMerge::label(keys[i]), value);
        m_fields[side - 1] << value;
    }
    return fields;
}

FTMoc* MergeSourcesFromAnotherDatabase::moc1() const
{
    return m_chooser->otherMoc();
}

QString MergeSourcesFromAnotherDatabase::message() const
{
    return m_message->text();
}

QColor MergeSourcesFromAnotherDatabase::fieldColour(const QString& key) const
{
    // An unknown key has index -1 and is reported as black, the colour of a field without a
    // difference.
    const qsizetype i = SourceFieldsMerge::comparedFields().indexOf(key);
    return i >= 0 && i < m_colours.size() ? m_colours[i] : QColor(Qt::black);
}

QLabel* MergeSourcesFromAnotherDatabase::fieldLabel(int side, const QString& key) const
{
    // The side is 1 or 2, as in buildFields, while the array counts from 0. An unknown key gives
    // null.
    const qsizetype i = SourceFieldsMerge::comparedFields().indexOf(key);
    return i >= 0 ? m_fields[side - 1].value(i) : nullptr;
}

QList<int> MergeSourcesFromAnotherDatabase::findMatchForM1Source() const
{
    // The rows returned are positions in side 2's list as it is sorted now, so they hold only
    // until that list is sorted or reloaded.
    return SourceFieldsMerge::findMatch(m_m2Sources->arrangedObjects(), m_m1Source);
}

void MergeSourcesFromAnotherDatabase::tv1SelectionDidChange()
{
    // No selection gives null. Of several matches the first is taken: rows 4 and 9 select row 4.
    // Without a match side 2 is cleared, so that a source left from an earlier search is not taken
    // for the counterpart.
    m_m1Source = SourcesWindowHelpers::selectedSources(m_tv1, m_m1Sources).value(0);
    const QList<int> rows = findMatchForM1Source();
    if (rows.isEmpty()) {
        m_tv2->clearSelection();
    } else {
        m_tv2->selectRow(rows.first());
        m_tv2->scrollTo(m_m2Sources->index(rows.first(), SourceListModel::TitleColumn));
    }
    // Selecting on side 2 has refreshed the display already, unless nothing changed there.
    tv2SelectionDidChange();
}

// Side 1 is left as it is, which lets the user pick another counterpart by hand when the match
// found is not the wanted one.
void MergeSourcesFromAnotherDatabase::tv2SelectionDidChange()
{
    m_m2Source = SourcesWindowHelpers::selectedSources(m_tv2, m_m2Sources).value(0);
    highlightDifferences();
}

void MergeSourcesFromAnotherDatabase::highlightDifferences()
{
    // This also runs with one or both sources null; the labels of that side are then emptied.
    const SourceFieldsMerge::Comparison c = SourceFieldsMerge::highlightDifferences(m_m1Source, m_m2Source);
    const QStringList& keys = SourceFieldsMerge::comparedFields();
    const FTSource* shown[] = { m_m1Source, m_m2Source };
    m_colours.clear();
    for (int i = 0; i < keys.size(); ++i) {
        const QColor colour = c.different.value(i) ? QColor(Qt::blue) : QColor(Qt::black);
        m_colours << colour;
        for (int side = 0; side < 2; ++side) {
            QLabel* label = m_fields[side][i];
            label->setText(shown[side] ? shown[side]->valueForKey(keys[i]).toString() : QString());
            QPalette palette = label->palette();
            // Only side 1 is coloured: blue marks a field that differs, and side 2 stays black
            // throughout. The colour is kept in m_colours for fieldColour().
            palette.setColor(QPalette::WindowText, side == 0 ? colour : QColor(Qt::black));
            label->setPalette(palette);
        }
    }
    // A verdict only once there are two sources to weigh: with one side empty there is nothing compared.
    m_message->setText(m_m1Source && m_m2Source ? c.message : QString());
}

void MergeSourcesFromAnotherDatabase::mergeTheSelectedSource()
{
    // False means there is nothing to show, and the lists stay as they are. After a merge side 2's
    // row is refreshed and the same pair compared again, so the fields and the verdict show the
    // merged values.
    if (!SourceFieldsMerge::merge(m_m1Source, m_m2Source))
        return;
    m_m2Sources->sourcesEdited({ m_m2Source });
    highlightDifferences();
}

void MergeSourcesFromAnotherDatabase::close()
{
    done(0);
}

void MergeSourcesFromAnotherDatabase::done(int result)
{
    // The source is let go before its database is closed, since the pointer would not outlast it.
    // The close button and Escape both come through here.
    m_m1Source = nullptr;
    m_chooser->closeDatabase();
    QDialog::done(result);
}
