/*
 * Runs the dialog that copies one person, and on request the people in an outline, through a
 * PersonCopier. The copier holds the choices: the check boxes write to it as they are toggled, and
 * selectionDidChange() mirrors the tree's selection into its outline, so copy() has nothing to
 * pass on. Once a copy succeeds, its report takes the place of the choices and the Copy button
 * stays disabled.
 */
#include "merge/ui/CopyPersonFromOtherModel.h"

#include "merge/PersonCopier.h"
#include "merge/ui/CopyOutlineModel.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/FileOpener.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/Hierarchy.h"

#include "platform/Localizer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int kOutlineFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

CopyPersonFromOtherModel::CopyPersonFromOtherModel(FTPerson* sourcePerson, FTPerson* owner, long ancLevel,
                                                   int pcRelType, QWidget* parent)
    : QDialog(parent)
    , m_copier(std::make_unique<PersonCopier>(sourcePerson, owner, ancLevel, pcRelType))
{
    setObjectName(QStringLiteral("CopyPersonFromOtherModel"));
    setWindowTitle(m_copier->windowTitle());
    // Needs the copier made above: the texts, the outline and the backup choice all come from it.
    // The calls that follow work on the widgets made here.
    buildWindow();
    SourcesWindowHelpers::usePanelColour(this);
    expandAll();
    // Called outright, because the box is already unticked and would send no toggled signal. The
    // rows selected by expandAll() stay selected while hidden, so ticking the box later starts
    // with everyone chosen.
    setIncludeAncestors(false);
}

CopyPersonFromOtherModel::~CopyPersonFromOtherModel()
{
    // Takes back the pointer given in buildWindow(). The progress object belongs to this window
    // and goes with it, so the copier must not be left holding it.
    m_copier->setProgress(nullptr);
}

void CopyPersonFromOtherModel::setBackupPanel(BackupPanel* panel)
{
    m_copier->setBackupPanel(panel);
}

void CopyPersonFromOtherModel::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    // Who is copied, and into which box.
    FTPerson* person = m_copier->initialSourcePerson();
    auto* personField = new QLabel(BidiText::shownNameWithYears(person), this);
    personField->setObjectName(QStringLiteral("personField"));
    QFont bold = personField->font();
    bold.setBold(true);
    personField->setFont(bold);
    layout->addWidget(personField);
    m_targetField = new QLabel(m_copier->targetText(), this);
    m_targetField->setObjectName(QStringLiteral("targetField"));
    m_targetField->setWordWrap(true);
    layout->addWidget(m_targetField);
    layout->addSpacing(6);

    m_includeButton = new QCheckBox(m_copier->includeTitle(), this);
    m_includeButton->setObjectName(QStringLiteral("includeButton"));
    connect(m_includeButton, &QCheckBox::toggled, this, &CopyPersonFromOtherModel::setIncludeAncestors);
    layout->addWidget(m_includeButton);

    m_descendantsOfAncestorsButton = new QCheckBox(L("CopyIncludeDescendantsOfAncestors"), this);
    m_descendantsOfAncestorsButton->setObjectName(QStringLiteral("includeDescendantsOfAncestors"));
    connect(m_descendantsOfAncestorsButton, &QCheckBox::toggled, this,
            [this](bool on) { m_copier->includeDescendantsOfAncestors = on; });
    layout->addWidget(m_descendantsOfAncestorsButton);

    m_backupButton = new QCheckBox(L("CopyBackupFirst"), this);
    m_backupButton->setObjectName(QStringLiteral("backupBeforeCopy"));
    // Set before the connection is made, so the copier's own value is not written straight back to
    // it.
    m_backupButton->setChecked(m_copier->backupBeforeCopy);
    connect(m_backupButton, &QCheckBox::toggled, this, [this](bool on) { m_copier->backupBeforeCopy = on; });
    layout->addWidget(m_backupButton);

    auto* labelRow = new QHBoxLayout;
    m_olvLabel = new QLabel(L("SelCopyPeople"), this);
    m_olvLabel->setWordWrap(true);
    labelRow->addWidget(m_olvLabel, 1);
    m_expandButton = SourcesWindowHelpers::makeButton(QStringLiteral("expandAll"), L("CopyExpandAll"),
                                                      [this] { expandAll(); }, QStringLiteral("go-down"));
    labelRow->addWidget(m_expandButton);
    layout->addLayout(labelRow);

    m_model = new CopyOutlineModel(m_copier->outline(), this);
    m_olv = new QTreeView(this);
    m_olv->setObjectName(QStringLiteral("olv"));
    m_olv->setModel(m_model);
    m_olv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_olv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_olv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row is a single line in one point size, so the view may measure one row and use its
    // height for the rest, which keeps a long outline quick.
    m_olv->setUniformRowHeights(true);
    m_olv->setAlternatingRowColors(true);
    QFont small = m_olv->font();
    small.setPointSize(kOutlineFontSize);
    m_olv->setFont(small);
    m_olv->setIndentation(14);
    // A long line of generations is wider than the window: it scrolls rather than cutting names short.
    m_olv->header()->setStretchLastSection(false);
    // Sized once the rows are open (expandAll): sizing to the contents at every change would measure every row
    // each time a row opens.
    m_olv->header()->setSectionResizeMode(QHeaderView::Interactive);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_olv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CopyPersonFromOtherModel::selectionDidChange);
    layout->addWidget(m_olv, 1);

    m_personsDetails = new QTextEdit(this);
    m_personsDetails->setObjectName(QStringLiteral("personsDetails"));
    m_personsDetails->setReadOnly(true);
    // A line that names who was left behind and why runs longer than any window is wide.
    m_personsDetails->setLineWrapMode(QTextEdit::WidgetWidth);
    m_personsDetails->hide();
    layout->addWidget(m_personsDetails, 1);

    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    // The copy redraws the bar as it goes.
    m_progress = std::make_unique<WindowProgress>(nullptr, m_progressIndicator);
    m_copier->setProgress(m_progress.get());

    auto* buttons = new QHBoxLayout;
    m_printButton = SourcesWindowHelpers::makeButton(QStringLiteral("printButton"), L("CopyOpenReport"),
                                                     [this] { print(); }, QStringLiteral("document-open"));
    m_printButton->hide();
    buttons->addWidget(m_printButton);
    buttons->addStretch(1);
    // Ends in reject() after a copy as well as before one, so the dialog's result does not tell
    // whether anything was copied.
    QPushButton* close = SourcesWindowHelpers::makeButton(QStringLiteral("closeButton"), L("Close"),
                                                          [this] { reject(); }, QStringLiteral("window-close"));
    buttons->addWidget(close);
    m_copyButton = SourcesWindowHelpers::makeButton(QStringLiteral("copyButton"), L("Copy"), [this] { copy(); },
                                                    QStringLiteral("edit-copy"));
    m_copyButton->setDefault(true);
    buttons->addWidget(m_copyButton);
    layout->addLayout(buttons);

    setMinimumWidth(560);
}

void CopyPersonFromOtherModel::expandAll()
{
    // Every row opens: a repeated person's row has nothing under it, so this ends however collapsed the pedigree.
    m_olv->collapseAll();
    m_olv->expandAll();
    m_olv->resizeColumnToContents(CopyOutlineModel::NameColumn);
    m_olv->resizeColumnToContents(CopyOutlineModel::LevelColumn);
    // Opening the rows also resets the choice: rows the user had deselected are selected again.
    selectAllRows();
}

void CopyPersonFromOtherModel::selectAllRows()
{
    // A selection range cannot span different parents, so there is one range for the top row and
    // one for each group of rows under a node. A node with 3 rows under it adds rows 0 to 2,
    // across both columns. Collecting them first means a single change of selection instead of one
    // for each group.
    QItemSelection all;
    const QModelIndex root = m_model->index(0, 0);
    all.select(root, m_model->index(0, CopyOutlineModel::ColumnCount - 1));
    for (Hierarchy* node : m_copier->outline().rows()) {
        const int under = m_model->rowCount(m_model->indexOf(node));
        if (under == 0)
            continue;
        const QModelIndex parent = m_model->indexOf(node);
        all.select(m_model->index(0, 0, parent), m_model->index(under - 1, CopyOutlineModel::ColumnCount - 1, parent));
    }
    m_olv->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
    // The signal sent by select() reports only rows whose state changed. This sets the outline
    // outright, so it agrees with the view whatever it held before.
    m_copier->outline().setAllSelected(true);
}

void CopyPersonFromOtherModel::selectionDidChange(const QItemSelection& selected, const QItemSelection& deselected)
{
    CopyOutline& outline = m_copier->outline();
    // The signal carries only the changes; the outline keeps the state of the other rows. A row
    // arrives as one index per column, and column 0 stands for the whole row.
    for (const QModelIndex& index : deselected.indexes())
        if (index.column() == 0)
            outline.setSelected(m_model->node(index), false);
    for (const QModelIndex& index : selected.indexes())
        if (index.column() == 0)
            outline.setSelected(m_model->node(index), true);
    // A selected row brings its owner's row, so the selection always reaches back to the person copied. From the
    // last row up: an owner stands above its rows, so one pass carries a whole line.
    QItemSelection owners;
    const QList<Hierarchy*>& rows = outline.rows();
    // Take row 0, row 1 under it and row 2 under row 1, with only row 2 selected: at i = 2 row 1
    // is added, at i = 1 row 0. Counting upwards would test row 1 before it was added and leave
    // row 0 out. The same pass brings back a row deselected while a row under it is still
    // selected.
    for (qsizetype i = rows.size() - 1; i >= 1; --i) {
        Hierarchy* owner = rows[i]->owner();
        if (!owner || !outline.isSelected(rows[i]) || outline.isSelected(owner))
            continue;
        // Marked at once rather than through the signal, because the later steps of this loop test
        // it.
        outline.setSelected(owner, true);
        const QModelIndex o = m_model->indexOf(owner);
        owners.select(o, o.siblingAtColumn(CopyOutlineModel::ColumnCount - 1));
    }
    // Adds to the selection without clearing it. The change re-enters this method, but the owners
    // are already marked, so the inner pass finds none to add and the calls end there.
    if (!owners.isEmpty())
        m_olv->selectionModel()->select(owners, QItemSelectionModel::Select);
}

void CopyPersonFromOtherModel::setIncludeAncestors(bool on)
{
    m_copier->setIncludeAncestors(on);
    // The call can come from the box or from code. Setting the box only when it differs keeps the
    // two in step without a loop, as setChecked() sends toggled, which leads back here.
    if (m_includeButton->isChecked() != on)
        m_includeButton->setChecked(on);
    // The report and the outline share one place in the window, so the outline stays hidden once
    // the report is up.
    const bool showOutline = on && !m_personsDetails->isVisible();
    m_olvLabel->setVisible(showOutline);
    m_expandButton->setVisible(showOutline);
    m_olv->setVisible(showOutline);
    m_descendantsOfAncestorsButton->setVisible(m_copier->bAncestors());
    // Disabling the box leaves its tick as it was, so the choice returns when the outline does.
    m_descendantsOfAncestorsButton->setEnabled(on);
    // Only a low window grows: one 700 wide and 300 high becomes 700 by 520, while one already 480
    // high is left alone.
    if (showOutline && height() < 480)
        resize(qMax(width(), 620), 520);
    else if (!showOutline && !m_personsDetails->isVisible())
        adjustSize();
}

void CopyPersonFromOtherModel::copy()
{
    // Stays disabled after a success; only the branch for the other results enables it again.
    m_copyButton->setEnabled(false);
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    const PersonCopier::Result result = m_copier->copy();
    m_progressIndicator->hide();
    // Leaves the window open with its choices intact, so the copy can be started again.
    if (result != PersonCopier::Result::Copied) {
        m_copyButton->setEnabled(true);
        return;
    }
    // One copy per window: what it did is shown in place of the choices.
    for (QWidget* w : std::initializer_list<QWidget*> {m_includeButton, m_descendantsOfAncestorsButton,
                                                       m_backupButton, m_olvLabel, m_expandButton, m_olv})
        w->hide();
    m_personsDetails->setPlainText(m_copier->reportText());
    m_personsDetails->show();
    // The report is in its file only once the copy is saved: an earlier copy's report is never shown as this one's.
    m_printButton->setVisible(m_copier->reportWritten());
    // Without the outline the window was fitted tightly to its few controls, which is too low for
    // the report.
    if (height() < 480)
        resize(qMax(width(), 620), 520);
    // The report opens once by itself; the button is there to open it again.
    if (m_copier->reportWritten())
        print();
}

void CopyPersonFromOtherModel::print()
{
    // Opens the report's file. Both ways here, the end of copy() and the button it reveals, depend
    // on reportWritten(), so it is not tested again.
    FileOpener::displayFile(m_copier->reportPath(), QString());
}
