/*
 * Connects the diagram's commands, layout and painter to Qt's events, the scroll area, the printer
 * and the window. Events go to the commands, which call back through the host methods here; a
 * change that needs a new tree queues prepare(), which builds it, resizes the view and repaints.
 * Boxes belong to the tree built last, so handlers that work on them bring a stale tree up to date
 * first, and an open popup menu holds the rebuild back. Printing and PDF output share a check that
 * refuses a tree whose reads were not whole.
 */
#include "diagrams/ui/HdView.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"

#include "diagrams/HdPageGeometry.h"
#include "diagrams/HdPrinting.h"
#include "diagrams/ui/DiagramPopupMenu.h"

#include "shell/DataFolders.h"
#include "shell/FileOpener.h"
#include "shell/ui/SharedPrinter.h"

#include "model/FTPerson.h"
#include "model/Hierarchy.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

HdView::HdView(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background for this widget, so paintEvent() has to cover the whole
    // exposed area, also while the tree is stale.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, window());
        return dialog.exec() == QDialog::Accepted;
    };
    // Every new window starts with five generations.
    UserDefaults::standard().setInteger(QStringLiteral("hdGenerations"), 5);
    observeNotifications();
}

HdView::~HdView()
{
    // The callbacks hold this view and the centre is shared, so one left registered would run on a
    // destroyed view.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void HdView::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const char* name : { "PersonNameOrDateChanged", "BDMInfoChanged", "NotesOrCommentsChanged", "TitleChanged" })
        center.addObserver(QString::fromLatin1(name), nullptr,
            [this](const Notification& n) { m_commands.personalDataChanged(n); }, this);
}

QScrollArea* HdView::scrollArea() const
{
    // Climbs the whole chain of parents, since a scroll area's widget is a child of the viewport
    // and not of the scroll area itself.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

QSize HdView::visibleSize() const
{
    const QScrollArea* area = scrollArea();
    return area ? area->viewport()->size() : size();
}

// ---- Rebuilding ----------------------------------------------------------------------------------------------

void HdView::setNeedsRebuild()
{
    // Requests made before the event loop comes round are merged: three in a row queue one
    // prepare().
    if (m_prepareQueued)
        return;
    m_prepareQueued = true;
    QMetaObject::invokeMethod(this, [this] { prepare(); }, Qt::QueuedConnection);
}

void HdView::prepare()
{
    // Cleared before anything else, so that a request made during the build can queue another
    // prepare().
    m_prepareQueued = false;
    // The menu's items point at boxes of this tree.
    if (m_popupMenuOpen)
        return;
    // A deleted root stops here with the old tree left in place; the window is told and decides
    // what follows.
    if (const FTPerson* root = m_commands.rootPerson(); root && root->isDeleted()) {
        if (onRootPersonGone)
            onRootPersonGone();
        return;
    }
    // Taken before the build, because the steps below must know whether this call made a new tree
    // or only measured the present one.
    const bool rebuild = m_commands.needsRebuild();
    const ResultReads made(m_commands.moc());
    const QSizeF frame = m_commands.prepare(QSizeF(visibleSize()), HdPrinting::paperSizeFromPoints(sharedPaperSize()));
    if (rebuild) {
        ++m_rebuildCount;
        // The tree keeps its own record of how it was read; print() and printAsPDF() consult it
        // later through refuseIncomplete().
        m_made = made;
        m_made.finish();
        m_wholeNote = made.note();
        if (onWholeNote)
            onWholeNote(m_wholeNote);
    }
    // Rounded up so that the last part of a pixel is not cut off: a width of 800.2 gives 801.
    const QSize wanted(int(std::ceil(frame.width())), int(std::ceil(frame.height())));
    if (wanted != size())
        resize(wanted);
    // A new tree shows its selected box.
    if (rebuild)
        m_commands.scrollSelectedPersonVisible();
    update();
}

// ---- Host --------------------------------------------------------------------------------------------------------

void HdView::redraw()
{
    m_lastRedrawRect = rect();
    update();
}

void HdView::redrawRect(const QRectF& area)
{
    // A null rectangle, with no width and no height, asks for the whole view.
    if (area.isNull())
        return redraw();
    m_lastRedrawRect = area;
    // Grows the area outwards to whole pixels: a span from 10.4 to 20.6 becomes 10 to 21, so the
    // edges of a box are repainted too.
    update(area.toAlignedRect());
}

void HdView::scrollRectToVisible(const QRectF& area)
{
    if (QScrollArea* scroll = scrollArea()) {
        // ensureVisible() takes a point and margins around it, so the area is given as its centre
        // and half its size. The extra 1 makes up for the cut fraction: a width of 101 gives a
        // margin of 51.
        const QPointF centre = area.center();
        scroll->ensureVisible(int(centre.x()), int(centre.y()), int(area.width() / 2) + 1,
            int(area.height() / 2) + 1);
    }
}

void HdView::scrollToOrigin()
{
    if (QScrollArea* scroll = scrollArea()) {
        scroll->horizontalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(0);
    }
}

void HdView::selectedPersonChanged(FTPerson* person, const QString& info)
{
    if (onSelectedPersonChanged)
        onSelectedPersonChanged(person, info);
}

void HdView::dialogTitleChanged(const QString& title)
{
    m_painter.dialogTitle = title;
    if (onTitleChanged)
        onTitleChanged(title);
    update();
}

void HdView::showMiniPersonalDetails(FTPerson* person)
{
    if (onShowMiniPersonalDetails)
        onShowMiniPersonalDetails(person);
}

void HdView::showPopupMenu(Hierarchy* node, const QPointF& at)
{
    // With a stale tree the node may be about to be replaced, so no menu is opened on it.
    if (m_popupMenuOpen || m_commands.needsRebuild())
        return;
    // The menu runs its own event loop, in which a queued prepare() can arrive. This flag makes
    // prepare() return early, so the node and the boxes the items point at outlive the menu.
    m_popupMenuOpen = true;
    const std::optional<DiagramMenuItem> chosen
        = DiagramPopupMenu::exec(m_commands.popupMenu(node), mapToGlobal(at.toPoint()), this);
    // Cleared before the chosen item is performed, so that a rebuild it asks for is not held back.
    m_popupMenuOpen = false;
    // A change that came while the menu was open has left the tree as it was: the chosen item's box still exists,
    // though its person may have been deleted meanwhile.
    const FTPerson* person = chosen ? chosen->person() : nullptr;
    // When the item has a box, the person in that box is the one checked, in place of the item's
    // own.
    if (chosen && chosen->node())
        person = chosen->node()->person();
    // An item with no person at all is still performed; only one whose person has been deleted is
    // dropped.
    if (chosen && !(person && person->isDeleted()))
        m_commands.perform(*chosen);
    // A prepare() that arrived during the menu returned without building and used up its request,
    // so a new one is queued.
    if (m_commands.needsRebuild())
        setNeedsRebuild();
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void HdView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Nothing is built here, as prepare() may resize the view, which must not happen in the middle
    // of painting.
    if (m_commands.needsRebuild()) {
        // The tree is being rebuilt from the event loop; until then only the background.
        painter.fillRect(event->rect(), m_layout.options().bgColour);
        return;
    }
    // Read at each painting, so that the breaks follow the shared printer's present paper.
    if (m_layout.showPageBreaks())
        m_painter.pageLayout = sharedPrinter().pageLayout();
    m_painter.paint(painter, QRectF(event->rect()), QSizeF(size()));
}

// ---- Paper -------------------------------------------------------------------------------------------------------

bool HdView::pagesFitPaper(const QSizeF& paper)
{
    if (HdPageGeometry::calculate(m_layout, paper).fitsPaper())
        return true;
    // Nothing could be shown of the pages either.
    if (m_layout.showPageBreaks()) {
        m_layout.setShowPageBreaks(false);
        m_commands.markForRebuild();
    }
    DisplayAlert(AlertStyle::Warning, L("HdColumnsWiderThanPaper"));
    return false;
}

bool HdView::refuseIncomplete(const ResultReads& output) const
{
    // Two records must both be whole: that of the tree when it was built, and that of the reads
    // since the print or file began.
    if (m_made.whole() && output.whole())
        return false;
    DisplayAlert(AlertStyle::Warning, ResultReads::notMade(m_made, output));
    return true;
}

void HdView::print()
{
    if (!m_commands.rootPerson())
        return;
    // Opened before prepare(), so that a rebuild started by this print is covered as well.
    const ResultReads output(m_commands.moc());
    prepare();
    if (refuseIncomplete(output))
        return;
    QPrinter& printer = sharedPrinter();
    // The page breaks shown for this print go again when it is cancelled.
    bool shownForThisPrint = false;
    // Undoes only what this print switched on: page breaks the user had already chosen stay. The
    // second test skips the work when pagesFitPaper() has turned them off itself.
    const auto cancelled = [&] {
        if (shownForThisPrint && m_layout.showPageBreaks()) {
            m_layout.setShowPageBreaks(false);
            m_commands.markForRebuild();
            prepare();
        }
    };
    if (!m_layout.showPageBreaks()) {
        // The first time, the user sees where the pages break before anything is printed.
        m_layout.setShowPageBreaks(true);
        shownForThisPrint = true;
        m_commands.markForRebuild();
        prepare();
        if (!pagesFitPaper(HdPrinting::paperSize(printer.pageLayout())))
            return;
        // Paints at once, where update() would wait for the event loop, so the breaks are on
        // screen when the question appears.
        repaint();
        const int answer = Prompts::current().chooseWithTitle(Prompts::kAlertTitle, L("PrintAsShown"),
            L("PrintNote"), { L("Print"), L("Cancel") });
        // The answer is the index of the button: 0 is Print, and anything else cancels.
        if (answer != 0)
            return cancelled();
    } else if (!pagesFitPaper(HdPrinting::paperSize(printer.pageLayout()))) {
        return;
    }
    // An empty runPrintDialog counts as a cancelled dialog.
    if (!runPrintDialog || !runPrintDialog(printer))
        return cancelled();
    // The dialog may have changed the paper: the pages break where it needs them.
    m_commands.markForRebuild();
    // Must come before the pages are calculated, since they are taken from the layout this builds.
    prepare();
    const QSizeF paper = HdPrinting::paperSize(printer.pageLayout());
    if (!pagesFitPaper(paper))
        return;
    // Asked a second time because the tree may have been rebuilt since the first check and its
    // reads may have been refused then.
    if (refuseIncomplete(output))
        return cancelled();
    const HdPageGeometry pages = HdPageGeometry::calculate(m_layout, paper);
    int first = 1;
    int last = pages.pageCount();
    // Without a chosen range all pages are printed. From 3 to 5 gives those three pages; an end
    // below the start, such as from 3 to 0, gives page 3 alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::max(first, printer.toPage());
    }
    // The printer measures in the diagram's own points while it prints.
    const int resolution = printer.resolution();
    printer.setResolution(HdPrinting::viewDpi());
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = HdPrinting::printPages(m_painter, printer, pages, first, last, &error);
    QApplication::restoreOverrideCursor();
    // The printer is shared, so its own resolution is put back whether or not the printing
    // succeeded.
    printer.setResolution(resolution);
    if (!printed)
        DisplayAlert(AlertStyle::Critical, L("HdNotPrinted").arg(error));
}

QString HdView::printAsPDF()
{
    if (!m_commands.rootPerson())
        return {};
    const ResultReads output(m_commands.moc());
    prepare();
    if (refuseIncomplete(output))
        return {};
    const QString folder = DataFolders::reportsDirectory();
    if (folder.isEmpty())
        return {};
    // The name depends on the root person and on whether the diagram shows ancestors or
    // descendants.
    const QString path = HdPrinting::pdfPath(folder, m_commands.rootPerson(), m_commands.bAncestors());
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The last argument is a callback, so the writer gets the state of both read records at the
    // moment it asks and not as they were before writing.
    const bool written = HdPrinting::writePdf(
        m_painter, QSizeF(size()), path, &error, [&] { return m_made.whole() && output.whole(); });
    QApplication::restoreOverrideCursor();
    // A failure that goes with refused reads has been explained by refuseIncomplete(); other
    // failures get the message with the path below.
    if (!written && refuseIncomplete(output))
        return {};
    if (!written) {
        DisplayAlert(AlertStyle::Critical, L("HdPdfNotWritten").arg(path, error));
        return {};
    }
    FileOpener::displayFile(path, QString());
    return path;
}

// ---- Keys and mouse ----------------------------------------------------------------------------------------------

void HdView::keyPressEvent(QKeyEvent* event)
{
    if (m_commands.needsRebuild())
        prepare();
    const int key = event->key();
    // Pressing a modifier alone does not end editing in the details window, as it is often only
    // the first half of a key combination.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    // A refused value keeps the selection where it is. The key is accepted all the same, so that
    // it does not travel on to a parent widget.
    if (!modifierOnly && endEditing && !endEditing()) {
        event->accept();
        return;
    }
    if (m_commands.keyDown(event->key(), event->text(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void HdView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The press is matched against boxes, so the tree has to be current before its position is
    // used.
    if (m_commands.needsRebuild())
        prepare();
    // Returns before m_dragging is set, so a refused press does not start a drag either.
    if (endEditing && !endEditing())
        return;
    m_commands.mouseDown(event->position(), false, event->modifiers());
    m_dragging = true;
    m_movedBox = false;
    // Screen positions are kept because scrolling moves the view under the pointer, which would
    // shift positions measured in the view.
    m_dragStart = m_dragLast = event->globalPosition().toPoint();
    if (const QScrollArea* scroll = scrollArea())
        m_scrollStart = QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
}

// Qt sends this in place of the second press, after the first has gone through mousePressEvent().
// It passes the double-click on and starts no drag.
void HdView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    if (endEditing && !endEditing())
        return;
    m_commands.mouseDown(event->position(), true, event->modifiers());
}

void HdView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint now = event->globalPosition().toPoint();
    if (now == m_dragLast)
        return;
    setCursor(Qt::OpenHandCursor);
    // The box moves by the step since the last event, while scrolling below is worked out from the
    // start of the drag, so rounding or a scroll limit does not add up.
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift moves the selected box along its row.
        m_commands.moveSelectedBoxSideways(now.x() - m_dragLast.x());
        m_movedBox = true;
    } else if (QScrollArea* scroll = scrollArea()) {
        // The diagram follows the pointer.
        scroll->horizontalScrollBar()->setValue(m_scrollStart.x() - (now.x() - m_dragStart.x()));
        // With a scroll value of 200 at the start and a pointer that went from 500 to 530, the new
        // value is 170: the diagram moves down with the pointer.
        scroll->verticalScrollBar()->setValue(m_scrollStart.y() - (now.y() - m_dragStart.y()));
    }
    // Updated in both branches, so pressing Shift in the middle of a drag moves the box from here
    // on and does not make it jump by the distance already scrolled.
    m_dragLast = now;
}

void HdView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag under way, as after a refused press, goes to the base class.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    unsetCursor();
    if (m_movedBox)
        m_commands.setSelectedHierarchy(m_commands.selectedHierarchy());
    m_movedBox = false;
}

void HdView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_commands.needsRebuild())
        prepare();
    if (endEditing && !endEditing())
        return;
    // Done after the editing check, so a refused value leaves the focus where it is.
    setFocus(Qt::MouseFocusReason);
    // With no box selected the menu key opens nothing.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: the selected box's menu at its centre.
        if (Hierarchy* selected = m_commands.selectedHierarchy())
            showPopupMenu(selected, selected->rclBox().center());
        return;
    }
    m_commands.rightMouseDown(event->pos());
}
