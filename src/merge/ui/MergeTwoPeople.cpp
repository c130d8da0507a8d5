#include "merge/ui/MergeTwoPeople.h"

#include "merge/MergeLists.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/TwoPeopleMerge.h"
#include "merge/ui/MergeFieldsPanel.h"
#include "merge/ui/MergeListsPanel.h"
#include "merge/ui/MergeStepFocus.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/DisplayMsg.h"
#include "shell/ui/WindowPlacement.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"
#include "platform/ui/WindowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The size the last window had, for the next one in this run of the program.
QSize g_lastContentSize;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

MergeTwoPeople::MergeTwoPeople(FTMoc* moc, const QList<FTPerson*>& candidates, QWidget* parent)
    : RelationshipDialog(parent)
    , m_merge(std::make_unique<TwoPeopleMerge>(moc, candidates))
{
    setObjectName(QStringLiteral("MergeTwoPeople"));
    setWindowTitle(L("MergeTwoPeopleTitle"));
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(L("MergeDuplicateLabel")));
    m_comboBox = new QComboBox;
    m_comboBox->setObjectName(QStringLiteral("mergeFromComboBox"));
    for (const FTPerson* p : candidates)
        m_comboBox->addItem(BidiText::shownNameWithIdAndYears(p));
    m_comboBox->setMaxVisibleItems(int(candidates.size()) + 3);
    m_comboBox->setCurrentIndex(-1);
    // Until one is chosen the box would be blank, and the lists below it empty, with no word why.
    m_comboBox->setPlaceholderText(Counted::text(candidates.size(), "MergeChooseDuplicate"));
    m_comboBox->setMinimumContentsLength(30);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, [this](int index) { chooseCandidate(index); });
    // Qt's own search of the box matches the start of what it shows, the record number: a name typed found nothing.
    m_list = m_comboBox->view();
    m_list->installEventFilter(this);
    m_comboBox->installEventFilter(this);
    choice->addWidget(m_comboBox, 1);
    choice->addSpacing(16);
    choice->addWidget(new QLabel(L("MergeFocalLabel")));
    m_focal = new QLabel;
    m_focal->setObjectName(QStringLiteral("focalPerson"));
    QFont bold = m_focal->font();
    bold.setBold(true);
    m_focal->setFont(bold);
    choice->addWidget(m_focal, 1);
    layout->addLayout(choice);
    layout->addSpacing(6);

    m_fields = new MergeFieldsPanel([this](int tag) { mergeField(tag); });
    // The fields scroll on a small screen, so that the lists and the buttons below them stay in sight.
    layout->addWidget(WindowPlacement::scrollingWhenSmall(m_fields), 2);
    layout->addSpacing(6);
    m_lists = new MergeListsPanel(
        L("MergeMoveEventButton"), [this] { mergeField(MergeTag::Relative); }, [this] { mergeField(MergeTag::Event); });
    layout->addWidget(m_lists, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeHelpButton(QStringLiteral("help"), [this] { help(); }));
    m_citationsButton = makeButton(
        "go-next", "MergeCitationsButton", QStringLiteral("mergeSourceReferences"), [this] { mergeSourceReferences(); });
    buttons->addWidget(m_citationsButton);
    // The window is modal: Edit > Undo cannot be reached while it is open, so it takes back its own steps.
    m_undoButton = makeButton("edit-undo", "MergeUndoStep", QStringLiteral("undoButton"), [this] { undoStep(); });
    m_undoButton->setToolTip(L("MergeUndoStepTip"));
    buttons->addWidget(m_undoButton);
    // Ctrl+Z takes back the window's own last step, and Ctrl+Shift+Z brings it back, whichever of its widgets has
    // the keyboard: the duplicate's box, which the window gives the keyboard back to after a question, would take
    // them for letters typed to find a name.
    WindowKeys::setOwnSteps(this, [this](bool redo) {
        if (redo)
            redoStep();
        else if (m_undoButton->isEnabled())
            undoStep();
    });
    m_undoAllButton = makeButton("", "MergeUndoAll", QStringLiteral("undoAllButton"), [this] { undoAll(); });
    buttons->addWidget(m_undoAllButton);
    buttons->addStretch(1);
    buttons->addWidget(makeButton(
        "edit-delete", "MergeDeleteButton", QStringLiteral("deleteMergedPerson"), [this] { deleteMergedPerson(); }));
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);

    resize(1000, 860);
    keepSizeIn(&g_lastContentSize);
    reload();
}

MergeTwoPeople::~MergeTwoPeople() = default;

void MergeTwoPeople::enableMerging()
{
    // Until a duplicate is chosen there is nothing to merge; Delete says so. A field group the duplicate has
    // nothing in has nothing to give: Replace would only empty the focal person's.
    FTPerson* from = m_merge->mergeFromPerson();
    const bool chosen = from != nullptr;
    if (chosen)
        m_fields->setButtonsEnabled(
            [from](int tag) { return PersonFieldsMerge::gives(tag, from); },
            PersonFieldsMerge::nothingToGiveTip(PersonFieldsMerge::Giver::Duplicate));
    else
        m_fields->setButtonsEnabled(false);
    m_lists->setButtonsEnabled(chosen);
    // As the field buttons: with no citation of its own the duplicate has nothing to move.
    m_citationsButton->setEnabled(chosen && TwoPeopleMerge::citationsToMove(from) > 0);
    const bool steps = m_merge->stepsToUndo() > 0;
    m_undoButton->setEnabled(steps);
    m_undoAllButton->setEnabled(steps);
}

bool MergeTwoPeople::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = m_list;
    if (!list || (watched != m_comboBox && watched != list))
        return RelationshipDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Show && watched == list)
        m_typed.clear();
    if (event->type() != QEvent::KeyPress)
        return RelationshipDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool open = list->isVisible();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && open && list->currentIndex().isValid()) {
        const int row = list->currentIndex().row();
        m_comboBox->hidePopup();
        m_comboBox->setCurrentIndex(row);
        m_typed.clear();
        return true;
    }
    const QString text = key->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A space alone opens the list, as ever; within a name it is a letter of it.
    if (key->key() == Qt::Key_Backspace && open && !m_typed.isEmpty()) {
        m_typed.chop(1);
    } else if (!typing || (text == QLatin1String(" ") && (m_typed.isEmpty() || !open))) {
        return RelationshipDialog::eventFilter(watched, event);
    } else {
        if (!open) {
            m_comboBox->showPopup();
            m_typed.clear();
        }
        m_typed += text;
    }
    const QList<FTPerson*>& candidates = m_merge->peopleArray();
    for (int row = 0; row < candidates.size(); ++row)
        if (TextMatch::beginsWith(BidiText::shownNameWithYears(candidates[row]), m_typed)
            || TextMatch::beginsWith(m_comboBox->itemText(row), m_typed)) {
            list->setCurrentIndex(m_comboBox->model()->index(row, 0));
            break;
        }
    return true;
}

bool MergeTwoPeople::windowShouldClose()
{
    // However the window goes (Close, the close box, Escape, the duplicate deleted), the merge ends with it and
    // reaches the file whole.
    m_merge->close();
    return true;
}

void MergeTwoPeople::reload()
{
    FTPerson* from = m_merge->mergeFromPerson();
    FTPerson* into = m_merge->mergeIntoPerson();
    m_focal->setText(BidiText::shownNameWithIdAndYears(into));
    m_fields->setCaptions(BidiText::shownNameWithYears(from), BidiText::shownNameWithYears(into),
        L("MergeDuplicateLabel"), L("MergeFocalLabel"));
    m_lists->setColumns(m_fields->fromColumn(), m_fields->intoColumn());
    m_lists->setRelatives(MergeLists::relatives(from, into), MergeLists::relatives(into, into));
    m_lists->setEvents(MergeLists::otherEvents(from), MergeLists::otherEvents(into));
    m_fields->showPeople(from, into);
    enableMerging();
}

void MergeTwoPeople::chooseCandidate(int index)
{
    const QList<FTPerson*>& candidates = m_merge->peopleArray();
    if (index < 0 || index >= candidates.size())
        return;
    m_merge->setMergeFromPerson(candidates[index]);
    reload();
}

void MergeTwoPeople::mergeField(int tag)
{
    const MergeStepFocus keyboard(this);
    const QModelIndexList selected = m_lists->tvFromRels()->selectionModel()->selectedRows();
    const int relativeRow = selected.isEmpty() ? -1 : selected.first().row();
    if (!m_merge->mergeField(tag, m_lists->selectedFromRelative(), m_lists->selectedFromEvent()))
        return;
    reload();
    if (tag == MergeTag::Relative)
        m_lists->selectFromRelative(relativeRow);
}

void MergeTwoPeople::mergeSourceReferences()
{
    m_merge->mergeSourceReferences();
    enableMerging();
}

void MergeTwoPeople::deleteMergedPerson()
{
    if (m_merge->deleteMergedPerson())
        done(QDialog::Accepted);
}

void MergeTwoPeople::undoStep()
{
    if (m_merge->undoStep())
        reload();
}

void MergeTwoPeople::redoStep()
{
    if (m_merge->redoStep())
        reload();
}

void MergeTwoPeople::undoAll()
{
    if (m_merge->undoAll())
        reload();
}

void MergeTwoPeople::help()
{
    DisplayMsg(L("MergeHelp"));
}
