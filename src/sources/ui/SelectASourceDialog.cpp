/*
 * Shows the candidate sources in a table, narrows them as the user types, and leaves the chosen
 * one in m_selectedSource for the owner to read once the dialog has ended. Typing and the search
 * menu both lead to changeSearchField(), which filters the list by the current option and text;
 * the choose button and a double click both lead to selectSource(). Each of these endings goes
 * through done(), which keeps the size in a variable shared by all dialogs of this class.
 */
#include "sources/ui/SelectASourceDialog.h"

#include "sources/SourceListModel.h"
#include "sources/SourceSearch.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "model/FTSource.h"

#include "platform/Localizer.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A default QSize is -1 by -1, which the constructor takes as nothing remembered yet.
QSize g_size;
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QSize SelectASourceDialog::rememberedSize()
{
    return g_size;
}

void SelectASourceDialog::setRememberedSize(const QSize& size)
{
    g_size = size;
}

SelectASourceDialog::SelectASourceDialog(FTMoc* moc, const QList<FTSource*>& sources, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("SelectASourceDialog"));
    setWindowTitle(L("SelectASourceTitle"));
    auto* layout = new QVBoxLayout(this);
    m_criteriaLabel = new QLabel;
    m_criteriaLabel->setObjectName(QStringLiteral("preselectionCriteria"));
    m_criteriaLabel->setWordWrap(true);
    layout->addWidget(m_criteriaLabel);

    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { changeSearchField(); });
    layout->addWidget(m_searchField);

    m_sources = new SourceListModel(moc, this);
    m_tv = SourcesWindowHelpers::makeListTable(QStringLiteral("tv"), m_sources, false, kFontSize);
    m_tv->setAccessibleName(L("SourcesToChooseSaid"));
    m_sources->setFont(m_tv->font());
    QHeaderView* header = m_tv->horizontalHeader();
    header->resizeSection(SourceListModel::NumberColumn, 60);
    header->resizeSection(SourceListModel::TypeColumn, 130);
    header->resizeSection(SourceListModel::TitleColumn, 300);
    header->setSectionResizeMode(SourceListModel::TitleColumn, QHeaderView::Stretch);
    connect(m_tv, &QTableView::doubleClicked, this, [this] { selectSource(); });
    layout->addWidget(m_tv, 1);

    auto* buttons = new QDialogButtonBox;
    QPushButton* choose = buttons->addButton(L("ChooseSourceButton"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("chooseButton"));
    QPushButton* cancel = buttons->addButton(L("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("closeButton"));
    connect(choose, &QPushButton::clicked, this, [this] { selectSource(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    layout->addWidget(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    // Read before the menu is made, which is given this title as its current option;
    // changeSearchField() later looks the filter's option up by the same title.
    m_currentSearchMenuOption = SourceSearch::storedOptionTitle();
    m_searchMenu = SourcesWindowHelpers::makeSearchMenu(
        m_searchField, this, m_currentSearchMenuOption, [this](QAction* option) { limitSearch(option); });

    m_sources->setSourcesArray(sources);
    // Until a size is remembered the width is -1 and 720 by 420 is used; after a dialog closed at
    // 900 by 500 the next one opens at 900 by 500.
    resize(g_size.width() > 0 ? g_size : QSize(720, 420));
    if (m_sources->rowCount() > 0)
        m_tv->selectRow(0);
}

SelectASourceDialog::~SelectASourceDialog() = default;

void SelectASourceDialog::setPreselectionCriteria(const QString& criteria)
{
    m_preselectionCriteria = criteria;
    m_criteriaLabel->setText(criteria);
}

// With no row or several rows selected, m_selectedSource stays null although the result is 1, so
// the owner has to test selectedSource() and not the result alone.
void SelectASourceDialog::selectSource()
{
    const QModelIndexList rows = m_tv->selectionModel()->selectedRows();
    if (rows.size() == 1)
        m_selectedSource = m_sources->sourceAt(rows.first().row());
    done(1);
}

void SelectASourceDialog::changeSearchField()
{
    const QString text = m_searchField->text();
    // An empty text means no filter at all; this path leaves the selection alone.
    if (text.isEmpty()) {
        m_sources->clearFilter();
        return;
    }
    m_sources->setFilter(SourceSearch::optionForTitle(m_currentSearchMenuOption), text);
    // Selecting the first match lets the choose button take it without a click in the list.
    if (m_sources->rowCount() > 0)
        m_tv->selectRow(0);
}

void SelectASourceDialog::limitSearch(QAction* option)
{
    if (!option)
        return;
    m_currentSearchMenuOption = SourcesWindowHelpers::chooseSearchOption(m_searchMenu, m_searchField, option);
    // The new option must be stored by now, because changeSearchField() reads it to filter again.
    changeSearchField();
    // Needed for an empty search field, where changeSearchField() returns before it selects a row.
    if (m_sources->rowCount() > 0)
        m_tv->selectRow(0);
}

void SelectASourceDialog::done(int result)
{
    // QDialog's accept() and reject() call the virtual done() too, so Escape also records the
    // size.
    g_size = size();
    QDialog::done(result);
}
