/*
 * Lists the main family beside the minor groups and deletes the people chosen among the groups.
 * The window opens empty; a timer started by the first show event runs loadDynasties, which fills
 * both lists. Rows are the link to the data: a row of the left list is an index into m_shownMain,
 * and a row of the right list is an index into m_dynasties.rows(), where a row without a person
 * shows its text instead. Selecting a group's header extends the selection to its group, and
 * deletion works from the selected rows, after which both lists are filled again.
 */
#include "tools/ui/PruneMinorDynasties.h"

#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/ui/QtBackupPanel.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;
// The window shows before the grouping starts.
constexpr int kLoadDelayMs = 1000;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

QTextEdit* makeDescription(const QString& objectName)
{
    auto* view = new QTextEdit;
    view->setObjectName(objectName);
    view->setReadOnly(true);
    QFont font = view->font();
    font.setPointSize(kFontSize);
    view->setFont(font);
    return view;
}
}

// Builds the widgets and their connections but reads no people: the lists stay empty until
// loadDynasties.
PruneMinorDynasties::PruneMinorDynasties(FTMoc* moc, const QString& databasePath, QWidget* parent)
    : QDialog(parent)
    , m_dynasties(moc)
    , m_databasePath(databasePath)
{
    setObjectName(QStringLiteral("PruneMinorDynasties"));
    setWindowTitle(L("PruneTitle"));
    auto* layout = new QVBoxLayout(this);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_search = ToolsWindowHelpers::makeSearchField(QStringLiteral("searchField"), L("FindInMainPlaceholder"));
    // Typing has no effect before the groups are loaded; showMain reads the field when they are.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { findPerson(text); });
    leftLayout->addWidget(m_search);
    m_mainModel = new TextListModel(L("MainDynastyHeader"), this);
    m_tv1 = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv1"), m_mainModel, false, kFontSize);
    m_tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection model comes into being when the table gets its model, so this must follow
    // makeTextTable. Giving the table another model later would replace the selection model and
    // lose the connection; new texts therefore go into the same model.
    connect(m_tv1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { mainSelectionChanged(); });
    // Each list is told by its column's heading, and the details under it as that list's.
    m_tv1->setAccessibleName(L("MainDynastyHeader"));
    m_textView1 = makeDescription(QStringLiteral("textView1"));
    m_textView1->setAccessibleName(L("DetailsOfSaid").arg(L("MainDynastyHeader")));
    auto* leftSplit = new QSplitter(Qt::Vertical);
    leftSplit->addWidget(m_tv1);
    leftSplit->addWidget(m_textView1);
    leftSplit->setStretchFactor(0, 3);
    leftSplit->setStretchFactor(1, 2);
    leftLayout->addWidget(leftSplit, 1);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("count"));
    // As high as the search field on the other side, so that the two lists start level.
    m_count->setMinimumHeight(m_search->sizeHint().height());
    rightLayout->addWidget(m_count);
    m_otherModel = new TextListModel(L("MinorDynastiesHeader"), this);
    m_tv2 = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv2"), m_otherModel, true, kFontSize);
    m_tv2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_tv2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected) {
            // The signal passes the newly selected rows, not the whole selection. Those with a
            // non-empty groupRows are headers, whose groups are still to be added.
            QList<int> headers;
            for (const QModelIndex& index : selected.indexes())
                if (!m_dynasties.groupRows(index.row()).isEmpty())
                    headers << index.row();
            // Once the list has done with the key or click: it sets its own selection after telling of it.
            if (!headers.isEmpty())
                QMetaObject::invokeMethod(this, [this, headers] { chooseGroupsOfHeaders(headers); },
                    Qt::QueuedConnection);
            // Runs at once for the rows selected so far, and again through this same signal when
            // the queued call adds the rest of a group.
            otherSelectionChanged();
        });
    // A click on a header that is highlighted already selects nothing anew, yet it chooses the group all the same.
    connect(m_tv2, &QAbstractItemView::clicked, this,
        [this](const QModelIndex& index) { chooseGroupsOfHeaders({index.row()}); });
    m_tv2->setAccessibleName(L("MinorDynastiesHeader"));
    m_textView2 = makeDescription(QStringLiteral("textView2"));
    m_textView2->setAccessibleName(L("DetailsOfSaid").arg(L("MinorDynastiesHeader")));
    auto* rightSplit = new QSplitter(Qt::Vertical);
    rightSplit->addWidget(m_tv2);
    rightSplit->addWidget(m_textView2);
    rightSplit->setStretchFactor(0, 3);
    rightSplit->setStretchFactor(1, 2);
    rightLayout->addWidget(rightSplit, 1);
    layout->addWidget(ToolsWindowHelpers::sideBySide(left, right, 1, 1), 1);

    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForPruneMinorDynasties"), [this] { helpForPruneMinorDynasties(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deleteSelectedPeople"),
        L("DeleteSelectedButton"), [this] { deleteSelectedPeople(); }, QStringLiteral("edit-delete")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(820, 560);
}

// Show events come again when a hidden window is shown once more; the flag keeps the grouping from
// being started a second time.
void PruneMinorDynasties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    // With this as the context, a dialog destroyed during the delay takes the pending call with
    // it.
    QTimer::singleShot(kLoadDelayMs, this, [this] { loadDynasties(); });
}

void PruneMinorDynasties::loadDynasties()
{
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    m_dynasties.loadDynasties(&progress);
    m_progressIndicator->hide();
    // From here on findPerson answers to typing. Text typed earlier is not lost, since showMain
    // reads the search field itself.
    m_loaded = true;
    showMain();
    showOthers();
}

void PruneMinorDynasties::showMain()
{
    // Kept in the order of the model's rows, so that mainSelectionChanged can find the person by
    // row number.
    m_shownMain = m_dynasties.findPerson(m_search->text());
    QStringList names;
    names.reserve(m_shownMain.size());
    for (const FTPerson* p : std::as_const(m_shownMain))
        names << BidiText::shownNameWithYears(p);
    m_mainModel->setTexts(names);
    // The description belonged to a row of the list just replaced.
    m_textView1->clear();
}

void PruneMinorDynasties::showOthers()
{
    QStringList texts;
    // One text for each row, headers included: leaving any out would shift the row numbers that
    // selection and deletion pass to m_dynasties.
    for (const MinorDynasties::Row& row : m_dynasties.rows())
        texts << (row.person ? BidiText::shownNameWithYears(row.person) : row.text);
    m_otherModel->setTexts(texts);
    m_count->setText(QStringLiteral("%1 %2").arg(L("MinorPeopleCount")).arg(m_dynasties.numOtherPeople()));
    m_textView2->clear();
    // Row 0 is chosen with its group if it is a header: with groupRows(0) giving 1, 2 and 3, rows
    // 0 to 3 end up selected. An empty list has no row to choose.
    if (!texts.isEmpty())
        selectRows({0});
}

// The argument only tells that the text changed; the name searched for is taken from m_search, so
// a caller must set the field.
void PruneMinorDynasties::findPerson(const QString&)
{
    if (m_loaded)
        showMain();
}

void PruneMinorDynasties::selectRows(const QList<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows)
        selection.select(m_otherModel->index(row, 0), m_otherModel->index(row, 0));
    QItemSelectionModel* model = m_tv2->selectionModel();
    // NoUpdate moves the current row without touching the selection, which the next step sets as a
    // whole. An empty list of rows leaves the current row alone and clears the selection.
    if (!rows.isEmpty())
        model->setCurrentIndex(m_otherModel->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Done directly as well as through the queued call from selectionChanged, so that the groups
    // are complete when this method returns. Selecting the same rows again changes nothing.
    chooseGroupsOfHeaders(rows);
}

void PruneMinorDynasties::chooseGroupsOfHeaders(const QList<int>& rows)
{
    // A group's header row stands for the group: however it came to be highlighted (a click, the keys, the first
    // row when the list fills), it chooses everybody under it, so that what is highlighted is what is deleted.
    QItemSelection group;
    // A queued call can arrive after the selection has changed, and a Ctrl-click can switch a
    // header off; a header that is no longer selected must not bring its group back.
    for (const int row : rows)
        if (m_tv2->selectionModel()->isRowSelected(row))
            for (const int member : m_dynasties.groupRows(row))
                group.select(m_otherModel->index(member, 0), m_otherModel->index(member, 0));
    // Select adds to what is highlighted already, so other groups and single people stay chosen.
    if (!group.isEmpty())
        m_tv2->selectionModel()->select(group, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void PruneMinorDynasties::mainSelectionChanged()
{
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv1);
    // Several rows give no single person to describe. value() returns null for a row past the end,
    // which matters because showMain replaces m_shownMain before the model's texts.
    const FTPerson* person = rows.size() == 1 ? m_shownMain.value(rows.first()) : nullptr;
    m_textView1->setHtml(BidiText::shownAttributedDescriptionOf(person, FTPerson::SummaryAll));
}

// Several rows get a summary, one person gets a description, and a single row without a person
// leaves the text blank.
void PruneMinorDynasties::otherSelectionChanged()
{
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv2);
    if (rows.size() > 1) {
        m_textView2->setPlainText(m_dynasties.selectionSummary(rows));
        return;
    }
    m_textView2->clear();
    // The bound guards against a selection signal that arrives when m_dynasties has fewer rows
    // than the list still shows.
    if (rows.size() == 1 && rows.first() < m_dynasties.rows().size())
        if (const FTPerson* person = m_dynasties.rows()[rows.first()].person)
            m_textView2->setHtml(BidiText::shownAttributedDescriptionOf(person, FTPerson::SummaryAll));
}

void PruneMinorDynasties::deleteSelectedPeople()
{
    // Taken before anything is deleted, while the row numbers still match m_dynasties.rows().
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv2);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    // Lives until the deletion returns, and is passed on unless setBackupPanel has supplied
    // another panel.
    QtBackupPanel panel;
    const int deleted = m_dynasties.deleteSelectedPeople(
        rows, m_databasePath, m_backupPanel ? m_backupPanel : &panel, &progress);
    m_progressIndicator->hide();
    // With nobody deleted, the lists and the selection stay as they were. Otherwise both are
    // rebuilt, since the old row numbers no longer apply.
    if (deleted > 0) {
        showMain();
        showOthers();
    }
}

void PruneMinorDynasties::helpForPruneMinorDynasties()
{
    Alerts::displayMsgWithTitle(LocalizedHelpString(QStringLiteral("PruneDynastiesTitle")),
        LocalizedHelpString(QStringLiteral("PruneDynastiesHelp")));
}

// Saves before the dialog ends; a missing database skips the save but still closes the window.
void PruneMinorDynasties::close()
{
    if (FTMoc* moc = m_dynasties.moc())
        moc->saveMoc();
    done(0);
}

void PruneMinorDynasties::reject() { close(); }
