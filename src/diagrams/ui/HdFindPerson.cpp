/*
 * Lists the people of the diagram in a table and turns a chosen row into a selection in the
 * diagram. The constructor builds the controls and then loads the list. Loading first brings the
 * view's tree up to date, then fills m_peopleArray and the table in the same order, so that a row
 * number is enough to find its person. A change of selection in the table looks up that person's
 * box in the view's layout and hands it to the view's commands.
 */
#include "diagrams/ui/HdFindPerson.h"

#include "diagrams/ui/HdView.h"
#include "diagrams/ui/HdWindowParts.h"

#include "model/BidiText.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/WholeNote.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/ResultReads.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}
}

HdFindPerson::HdFindPerson(HdView* view, QWidget* hierarchyWindow)
    : QDialog(hierarchyWindow)
    , m_view(view)
{
    setObjectName(QStringLiteral("HdFindPerson"));
    setWindowTitle(L("HdFindPersonTitle"));
    HdWindowParts::applyPanelColour(this);

    auto* heading = new QLabel(L("HdFindPersonHeading"));
    heading->setWordWrap(true);
    m_tv = new QTableWidget(0, 3);
    m_tv->setObjectName(QStringLiteral("peopleTable"));
    m_tv->setHorizontalHeaderLabels({ L("HdFindPersonNumber"), L("HdFindPersonName"), L("HdFindPersonBorn") });
    m_tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setAlternatingRowColors(true);
    m_tv->setShowGrid(false);
    m_tv->verticalHeader()->hide();
    // The name column takes the width left by the other two, which loadPeopleArray() fits to their
    // contents.
    m_tv->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tv->horizontalHeader()->setHighlightSections(false);
    // The tables' type size; 11 points until the preferences have one.
    const double fontSize = UserDefaults::standard().doubleForKey(QStringLiteral("fontSize"));
    // A size under 6 counts as none and a fraction is cut off: 5.5 gives 11 and 12.7 gives 12.
    SetFontSize(m_tv, fontSize >= 6 ? int(fontSize) : 11);
    connect(m_tv, &QTableWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
    // The first click of the pair has already selected the row, so closing is all that is left to
    // do.
    connect(m_tv, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* close = HdWindowParts::makeButton("Close", [this] { accept(); });
    close->setDefault(true);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    m_wholeNote = newWholeNote(this);
    layout->addWidget(m_wholeNote);
    layout->addWidget(heading);
    layout->addWidget(m_tv, 1);
    layout->addLayout(buttons);
    resize(440, 460);
    HdWindowParts::placeBesideHierarchyWindow(this, hierarchyWindow);
    // Comes last because it fills m_tv and m_wholeNote, which must exist by then.
    loadPeopleArray();
}

void HdFindPerson::loadPeopleArray()
{
    // Opened before prepare(), so that reads refused while the tree is rebuilt or the list is
    // gathered count against this list.
    const ResultReads reads(m_view->commands().moc());
    m_view->prepare();
    m_peopleArray = m_view->layout().loadPeopleArray();
    // Signals stay blocked until the method returns: emptying the table could otherwise run
    // tableViewSelectionDidChange() with the rows half replaced.
    const QSignalBlocker quiet(m_tv);
    m_tv->clearContents();
    m_tv->setRowCount(int(m_peopleArray.size()));
    const LivingBirths births = m_view->layout().options().livingBirths();
    for (int row = 0; row < m_peopleArray.size(); ++row) {
        const FTPerson* p = m_peopleArray[row];
        // Year 0 stands for no year to show and leaves the cell empty.
        const int year = births.shownBirthYear(p);
        m_tv->setItem(row, 0, cell(QString::number(p->numericId()), Qt::AlignRight | Qt::AlignVCenter));
        m_tv->setItem(row, 1, cell(BidiText::shownName(p->name())));
        m_tv->setItem(row, 2, cell(year ? QString::number(year) : QString(), Qt::AlignRight | Qt::AlignVCenter));
    }
    m_tv->resizeColumnToContents(0);
    m_tv->resizeColumnToContents(2);
    // A refusal among this list's own reads is told first; otherwise the note is the one the tree
    // got when it was built, which may be empty.
    showWholeNote(m_wholeNote, reads.whole() ? m_view->wholeNote() : reads.note());
}

void HdFindPerson::tableViewSelectionDidChange()
{
    const QList<QTableWidgetSelectionRange> ranges = m_tv->selectedRanges();
    // Losing the table's selection leaves the diagram's selection as it was.
    if (ranges.isEmpty())
        return;
    const int row = ranges.first().topRow();
    if (row < 0 || row >= m_peopleArray.size())
        return;
    HierarchyLayout& layout = m_view->layout();
    // A person no longer in the diagram clears the selection.
    m_view->commands().setSelectedHierarchy(layout.findFirstPerson(m_peopleArray[row], layout.rootHierarchy()));
}
