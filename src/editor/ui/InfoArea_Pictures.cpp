/*
 * Shows the selected person's pictures as a scrolling grid of thumbnails with titles, and runs the
 * commands on them from buttons, keys, a menu, the clipboard and drag and drop. The inner View
 * forwards its events to the page, which holds the picture list, the cell rectangles and a cache
 * of thumbnails. A change to the list has to be followed by listChanged, which lays out and
 * repaints at once, or by refreshDisplay, which queues a reload. Presses, keys, paste and entering
 * drags run a pending reload first, so that they act on a current list. The picture editor and the
 * transcription window report back through callbacks that check whether the page still exists.
 */
#include "editor/ui/InfoArea_Pictures.h"

#include "editor/PictureClipboard.h"
#include "editor/PicturesGrid.h"
#include "editor/PicturesMenuBuilder.h"
#include "editor/ui/EditorHooks.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/FileOpener.h"
#include "shell/SystemFlags.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/ModelPopupMenu.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/PicturePlist.h"
#include "model/UtilsPics.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const QString kRowSpacingKey = QStringLiteral("picturesRowSpacing");
const QColor kSelectionColour(60, 160, 255);
// The scroll view moves this far a step, also while a drag scrolls it.
constexpr int kLineScroll = 5;
// Titles keep this far from the cell's sides.
constexpr double kTitlePadding = 2;
// A drag this close to the visible grid's top or bottom scrolls it.
constexpr double kAutoScrollMargin = 12;

const QString kHelpText = QStringLiteral(
    "Right Click to activate the popup menu for Add, Edit, Remove and Default\nYou may drag/drop or copy/paste "
    "images, documents, PDF and RTF files and other media such as sound and movie files into this pane.");

// The title wrapped within its box: as many whole lines as fit in `height` (one at least), the last one ending in
// an ellipsis when text remains.
void drawTitleText(QPainter& painter, const QString& title, const QRectF& box, double height)
{
    const double width = box.width() - 2 * kTitlePadding;
    // The whole title is laid out before anything is painted, because the number of lines decides
    // whether the last visible one needs an ellipsis.
    QTextLayout layout(title, painter.font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines << line;
    }
    layout.endLayout();
    if (lines.isEmpty())
        return;
    const QPointF origin = box.topLeft() + QPointF(kTitlePadding, 0);
    const qsizetype fit = std::max<qsizetype>(1, qsizetype(height / lines.first().height()));
    if (lines.size() <= fit) {
        layout.draw(&painter, origin);
        return;
    }
    for (qsizetype i = 0; i < fit - 1; ++i)
        lines[i].draw(&painter, origin);
    const QTextLine& last = lines[fit - 1];
    const QString rest = title.mid(last.textStart()).simplified();
    const QString shown = QFontMetricsF(painter.font()).elidedText(rest, Qt::ElideRight, width);
    painter.drawText(QRectF(origin.x(), origin.y() + last.y(), width, last.height()), Qt::AlignHCenter | Qt::AlignTop,
        shown);
}

QString pathToOpen(const FTPicture* picture)
{
    // A link in the pictures folder stands for its target.
    return UtilsPics::resolveAliasedPath(picture->filename());
}
}

// The grid inside the scroll view: it paints and passes the mouse, keys and drags to the page.
class InfoArea_Pictures::View : public QWidget {
public:
    explicit View(InfoArea_Pictures* page)
        : m_page(page)
    {
        setObjectName(QStringLiteral("picturesView"));
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
        // Qt then leaves the background unpainted, so the page's paint has to fill the whole dirty
        // area itself, which it does first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_page->paint(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // Taken by hand so that the arrow keys, Delete and Return work on the grid after a click.
        setFocus(Qt::MouseFocusReason);
        m_page->mousePressed(event->position(), event->button(), event->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_page->mouseDragged(event->position());
    }
    // A release without a drag forgets the pressed picture, so later moves cannot start one.
    void mouseReleaseEvent(QMouseEvent*) override { m_page->m_pressPicture = nullptr; }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // With Control held, the press has already opened the picture editor through mousePressed,
        // so the double click must not open the file as well.
        if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier))
            m_page->doubleClicked(event->position());
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        setFocus(Qt::PopupFocusReason);
        // The reason tells whether the menu came from the mouse, which picks the picture under the
        // pointer, or from the keyboard, which keeps the selected one.
        m_page->contextMenu(event->pos(), event->globalPos(), event->reason() == QContextMenuEvent::Mouse);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Paste is matched as a key sequence and so follows the platform's shortcut. Keys that the
        // page does not know go on to the base class.
        if (event->matches(QKeySequence::Paste))
            m_page->paste();
        else if (!m_page->keyPressed(event->key(), event->modifiers()))
            QWidget::keyPressEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (m_page->draggingEntered(*event->mimeData())) {
            // Moving a picture within the page also runs as a copy, since mouseDragged offers no
            // other action.
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // Runs before the answer is worked out, so the grid scrolls near its edges even where a
        // drop would be refused.
        autoScroll(event->position());
        if (m_page->draggingUpdated(*event->mimeData(), event->position())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { m_page->draggingExited(); }
    void dropEvent(QDropEvent* event) override
    {
        m_page->performDragOperation(*event->mimeData(), event->position());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

private:
    void autoScroll(const QPointF& point)
    {
        QScrollBar* bar = m_page->m_scroll->verticalScrollBar();
        // The part of the tall view now showing, in the same coordinates as the pointer. If it
        // starts at 200, a pointer at 210 lies within the margin of 12 and the grid moves up one
        // step of 5.
        const QRect visible = visibleRegion().boundingRect();
        if (point.y() < visible.top() + kAutoScrollMargin)
            bar->setValue(bar->value() - bar->singleStep());
        else if (point.y() > visible.bottom() - kAutoScrollMargin)
            bar->setValue(bar->value() + bar->singleStep());
    }

    InfoArea_Pictures* m_page;
};

InfoArea_Pictures::InfoArea_Pictures(QWidget* parent)
    : EditorPage(parent)
{
    m_view = new View(this);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("picturesScrollView"));
    // The view's size is set by layoutPictures; a resizable scroll area would override it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page is always taller than the scroll view, so the bar always shows and the width never jumps.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_view);
    m_scroll->verticalScrollBar()->setSingleStep(kLineScroll);
    // Brings the viewport's resizes to eventFilter, which lays out the pictures again for the new
    // width.
    m_scroll->viewport()->installEventFilter(this);

    m_info = new QLabel(QStringLiteral(" "));
    m_info->setObjectName(QStringLiteral("pictureInfoTextField"));
    m_info->setTextFormat(Qt::PlainText);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long description cannot widen the page, since the label's own width is ignored; the fixed
    // height keeps two lines of room whatever the text.
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_info->setFixedHeight(2 * m_info->fontMetrics().lineSpacing() + 4);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Builds a button and records it in m_controls, the list that setSelectedPerson switches on
    // and off as one.
    auto button = [this](const char* name, const char* key, const char* icon, std::function<void()> run) {
        auto* b = new QPushButton(themeIcon(QString::fromLatin1(icon)), L(key));
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Return in a dialog from pressing the button that has the focus by way of the
        // default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(run));
        m_controls << b;
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(button("pictureAdd", "PicturesAddButton", "list-add", [this] { pictureAdd(); }));
    // Null stands for the selected picture; the command asks the user to select one if there is
    // none.
    buttons->addWidget(
        button("pictureEdit", "PicturesEditButton", "document-properties", [this] { pictureEdit(nullptr); }));
    buttons->addWidget(
        button("pictureRemove", "PicturesRemoveButton", "list-remove", [this] { pictureRemove(nullptr); }));
    buttons->addWidget(button(
        "pictureMakeDefault", "PicturesMakeDefaultButton", "starred", [this] { pictureMakeDefault(nullptr); }));
    buttons->addWidget(
        button("addPlaceHolder", "PicturesPlaceholderButton", "image-x-generic", [this] { addPlaceHolder(); }));
    buttons->addStretch();
    auto* spacingLabel = new QLabel(L("PicturesRowSpacing"));
    m_rowSpacing = new QSpinBox;
    m_rowSpacing->setObjectName(kRowSpacingKey);
    m_rowSpacing->setRange(0, PicturesGrid::kMaxRowSpacing);
    // Set before the signal is connected, so restoring the stored value does not write it back or
    // lay out the grid.
    m_rowSpacing->setValue(int(UserDefaults::standard().integerForKey(kRowSpacingKey)));
    spacingLabel->setBuddy(m_rowSpacing);
    connect(m_rowSpacing, &QSpinBox::valueChanged, this, [this](int value) { setRowSpacing(value); });
    buttons->addWidget(spacingLabel);
    buttons->addWidget(m_rowSpacing);
    buttons->addSpacing(12);
    m_transcribe = button(
        "transcribeButton", "PicturesTranscribeButton", "accessories-text-editor", [this] { pictureTranscribe(nullptr); });
    buttons->addWidget(m_transcribe);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 4, 0, 0);
    bottom->setSpacing(4);
    bottom->addWidget(m_info);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(bottom);
    // No person is shown yet. This covers the transcribe button too, as it was made by the same
    // helper.
    for (QWidget* w : std::as_const(m_controls))
        w->setEnabled(false);
    listChanged();
}

InfoArea_Pictures::~InfoArea_Pictures()
{
    // The scroll view outlives the page's own members while the page's children are deleted.
    m_scroll->viewport()->removeEventFilter(this);
    FTLog(QStringLiteral("dealloc InfoArea_Pictures"));
}

QWidget* InfoArea_Pictures::view() const
{
    return m_view;
}

FTMoc* InfoArea_Pictures::moc() const
{
    return m_list.person() ? m_list.person()->moc() : nullptr;
}

// ---- The page protocol -----------------------------------------------------------------------------------------

void InfoArea_Pictures::setSelectedPerson(FTPerson* person)
{
    if (person == m_list.person())
        return;
    // A new person starts at the top of the grid; setting the same person again returns above and
    // keeps the scroll position.
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->horizontalScrollBar()->setValue(0);
    m_thumbnails.clear();
    m_list.setPerson(person);
    // setPerson has just given the list its new person, so a reload still in the queue finds
    // nothing to do.
    m_refreshArray = false;
    for (QWidget* w : std::as_const(m_controls))
        w->setEnabled(person != nullptr);
    listChanged();
}

void InfoArea_Pictures::refreshDisplay()
{
    const int spacing = int(UserDefaults::standard().integerForKey(kRowSpacingKey));
    // A different value goes through valueChanged to setRowSpacing, which lays out the grid with
    // it.
    if (m_rowSpacing->value() != spacing)
        m_rowSpacing->setValue(spacing);
    setRefreshArray(true);
}

void InfoArea_Pictures::setRefreshArray(bool refresh)
{
    // Passing false cancels a pending reload: the queued call still runs but finds the flag down.
    m_refreshArray = refresh;
    if (!refresh)
        return;
    // Reloaded after what is queued now has run: a command that posts while it reorders finishes first.
    if (!m_reloadQueued) {
        // However many requests come before the event loop runs, one call is queued.
        m_reloadQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Lowered before the reload, so that a request made while it runs can queue
                // another.
                m_reloadQueued = false;
                reloadIfNeeded();
            },
            Qt::QueuedConnection);
    }
    m_view->update();
}

void InfoArea_Pictures::reloadIfNeeded()
{
    // Besides the queued call, input handlers and several commands come through here to bring a
    // waiting reload forward. Without a request it costs nothing and keeps the cached thumbnails.
    if (!m_refreshArray)
        return;
    m_refreshArray = false;
    m_thumbnails.clear();
    m_list.reload();
    listChanged();
}

void InfoArea_Pictures::freeMemory()
{
    setSelectedPerson(nullptr);
}

void InfoArea_Pictures::personToBeDeleted(const Notification& n)
{
    // Without the test for null, a notification with no object would match a page that shows no
    // person.
    if (n.object && n.object == m_list.person())
        setSelectedPerson(nullptr);
}

void InfoArea_Pictures::prepareForPrinting()
{
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->horizontalScrollBar()->setValue(0);
}

bool InfoArea_Pictures::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the viewport and not the page, because its width is what the columns of the grid
    // have to fit. The event is still passed on.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutPictures();
    return EditorPage::eventFilter(watched, event);
}

// ---- Layout and selection --------------------------------------------------------------------------------------

void InfoArea_Pictures::listChanged()
{
    // Comes first, because painting and hit testing pair the pictures with the cells by index.
    layoutPictures();
    // What the intake said stays until a picture is selected.
    if (!m_infoIsMessage || m_list.selected())
        displaySelectedPictureInfo();
    m_view->update();
}

void InfoArea_Pictures::showMessage(const QString& text)
{
    m_info->setText(text);
    // Tells listChanged to leave this text in place. displaySelectedPictureInfo lowers the flag
    // again when a picture or an empty place is clicked.
    m_infoIsMessage = true;
}

void InfoArea_Pictures::layoutPictures()
{
    // Recomputes the row height, the cells and the size of the view from the picture count and the
    // visible area. Until it has run after a change, the cells may be fewer or more than the
    // pictures, so other methods check both counts.
    const QSize content = m_scroll->viewport()->size();
    m_rowHeight = PicturesGrid::rowHeight();
    m_cells = PicturesGrid::cells(m_list.count(), content.width(), m_rowHeight);
    const double height = PicturesGrid::viewHeight(m_list.count(), content.width(), content.height(), m_rowHeight);
    // Rounded up so that a fraction is not cut off the bottom: 640.2 becomes 641.
    m_view->resize(content.width(), int(std::ceil(height)));
}

void InfoArea_Pictures::setRowSpacing(int spacing)
{
    UserDefaults::standard().setInteger(kRowSpacingKey, spacing);
    listChanged();
}

QImage InfoArea_Pictures::thumbnailAt(int index)
{
    // value gives null for an index out of range, so -1 for no picture yields an empty image.
    FTPicture* picture = m_list.pictures().value(index);
    if (!picture || picture->isDeleted())
        return {};
    // Thumbnails are made on first use and kept by picture pointer. An empty result is kept as
    // well, so a picture without a thumbnail is not tried again at each paint. Code that changes
    // or removes a picture has to drop its entry.
    auto it = m_thumbnails.find(picture);
    if (it == m_thumbnails.end())
        it = m_thumbnails.insert(picture, picture->thumbnailImage());
    return it.value();
}

QRectF InfoArea_Pictures::drawingRectAt(int index)
{
    // Both counts are checked, because the list may have changed since the last layout.
    if (index < 0 || index >= m_cells.size() || index >= m_list.count())
        return {};
    // The rectangle depends on the thumbnail's size, so asking for it can load the image. It is
    // also stored in the picture, which means that painting and hit testing both update it.
    const QRectF rect = PicturesGrid::drawingRect(m_cells[index], thumbnailAt(index).size());
    m_list.pictures()[index]->setDrawingRect(rect);
    return rect;
}

FTPicture* InfoArea_Pictures::pictureAt(const QPointF& point)
{
    // The grid decides which index lies under the point, using drawing rectangles handed out on
    // request. A point that hits nothing ends as null, which callers treat as empty space.
    const int index = PicturesGrid::pictureAt(m_cells, point, [this](int i) { return drawingRectAt(i); });
    return m_list.pictures().value(index);
}

void InfoArea_Pictures::setSelectedPicture(FTPicture* picture)
{
    m_list.select(picture);
    displaySelectedPictureInfo();
    m_view->update();
}

void InfoArea_Pictures::displaySelectedPictureInfo()
{
    FTPicture* selected = m_list.selected();
    // Replaces a message from the intake, so the flag is lowered with it.
    m_info->setText(PersonPictures::description(selected));
    m_infoIsMessage = false;
    // Without a selection the button keeps its state: pressing it asks for a picture.
    if (selected)
        m_transcribe->setEnabled(PersonPictures::canTranscribeFromButton(selected));
}

FTPicture* InfoArea_Pictures::selectedOrAsk(const QString& message) const
{
    // Used by commands started from a button, which carry no picture. Null means the user has been
    // asked to select one, and the caller just returns.
    if (FTPicture* selected = m_list.selected())
        return selected;
    DisplayAlert(AlertStyle::Warning, message);
    return nullptr;
}

// ---- Drawing ---------------------------------------------------------------------------------------------------

void InfoArea_Pictures::paint(QPainter& painter, const QRectF& dirty)
{
    // Fills the dirty area before all else, since the view is marked as opaque.
    painter.fillRect(dirty, Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<FTPicture*>& pictures = m_list.pictures();
    // The smaller of both counts, so that a list changed since the last layout cannot index past
    // either end.
    const int n = int(std::min(pictures.size(), m_cells.size()));
    // The flag holds for one paint only; it is lowered afterwards, so the next paint draws the
    // screen again with selection and markers.
    if (gPrinting) {
        drawThePicturesForPrinting(painter, dirty);
        gPrinting = false;
    } else {
        // Works in two passes. The first draws pictures whose cells touch the dirty area. The
        // second looks one row further down for titles: with a row height of 150, a cell ending at
        // 150 is tested down to 300, so a long title is repaired when the row below it is redrawn.
        for (int i = 0; i < n; ++i)
            if (!pictures[i]->isDeleted() && m_cells[i].intersects(dirty))
                drawPicture(painter, i, drawingRectAt(i));
        // Titles after every thumbnail: a long one may reach into the row below.
        for (int i = 0; i < n; ++i)
            if (!pictures[i]->isDeleted() && m_cells[i].adjusted(0, 0, 0, m_rowHeight).intersects(dirty))
                drawTitle(painter, pictures[i], drawingRectAt(i), dirty);
        const int selected = m_list.selectedIndex();
        if (selected >= 0 && selected < n) {
            // Pulled in by 1 below because the pen is 2 wide and half of it falls outside the
            // rectangle it follows.
            const QRectF frame = PicturesGrid::selectionRect(drawingRectAt(selected), thumbnailAt(selected).size());
            painter.setPen(QPen(kSelectionColour, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        }
        // The marker appears while one of the page's own pictures is being moved, not for files
        // brought from elsewhere.
        if (m_bDraggingInfoAreaPicture && !m_rclDrop.isEmpty()) {
            painter.setPen(QPen(Qt::blue, 1));
            painter.drawRect(m_rclDrop);
            const QRectF rowEnd = PicturesGrid::rowEndMarker(m_rclDrop, m_view->width(), m_rowHeight);
            if (!rowEnd.isEmpty()) {
                painter.setPen(QPen(Qt::blue, 10));
                painter.drawRect(rowEnd);
            }
        }
    }
    // An empty grid shows the help text, but a page without a person stays blank.
    if (pictures.isEmpty() && m_list.person()) {
        painter.setPen(Qt::black);
        painter.setFont(m_view->font());
        painter.drawText(QRectF(5, 5, m_view->width() - 10, m_view->height() - 10),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kHelpText);
    }
    // Each paint asks for a deferred save as long as the moc has unsaved changes.
    if (FTMoc* m = moc(); m && m->hasChanges())
        m->deferredSave();
}

void InfoArea_Pictures::drawPicture(QPainter& painter, int index, const QRectF& drawingRect)
{
    const QImage thumbnail = thumbnailAt(index);
    // Sounds, movies, documents and unreadable images have no thumbnail: their icon shows what the cell holds.
    if (!thumbnail.isNull())
        painter.drawImage(drawingRect, thumbnail);
    else
        themeIcon(PersonPictures::iconNameFor(m_list.pictures()[index])).paint(&painter, drawingRect.toAlignedRect());
    if (PersonPictures::isFramed(m_list.pictures()[index])) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards puts the line of width 1 on pixel centres, so it stays sharp and
        // within the rectangle.
        painter.drawRect(drawingRect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void InfoArea_Pictures::drawTitle(
    QPainter& painter, const FTPicture* picture, const QRectF& drawingRect, const QRectF& dirty)
{
    const QString title = picture->name();
    const QRectF box = PicturesGrid::titleRect(drawingRect);
    // Only the title box is tested here, so a thumbnail in the dirty area does not by itself cause
    // its title to be drawn.
    if (title.isEmpty() || !box.intersects(dirty))
        return;
    // Down to where the thumbnails of the next row begin.
    const double cellTop = drawingRect.center().y() - 60;
    // With the drawing centred at 70 the cell top is 10; a row height of 150 and a title box
    // starting at 135 then leave 10 + 150 + 10 - 135 = 35 for the text.
    const double height = cellTop + m_rowHeight + 10 - box.top();
    painter.setPen(Qt::black);
    painter.setFont(m_view->font());
    drawTitleText(painter, title, box, height);
}

void InfoArea_Pictures::drawThePicturesForPrinting(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    const QList<FTPicture*>& pictures = m_list.pictures();
    // The cells are laid out for the printed rectangle and not taken from m_cells. The drawing
    // rectangle is computed directly too, so printing does not overwrite the screen positions
    // stored in the pictures.
    for (const PicturesGrid::PrintedCell& printed : PicturesGrid::printedCells(m_list.count(), rect, m_rowHeight)) {
        if (pictures[printed.index]->isDeleted())
            continue;
        const QRectF drawn = PicturesGrid::drawingRect(printed.cell, thumbnailAt(printed.index).size());
        drawPicture(painter, printed.index, drawn);
        drawTitle(painter, pictures[printed.index], drawn, rect);
    }
}

// ---- Mouse, keys and the menu ----------------------------------------------------------------------------------

void InfoArea_Pictures::mousePressed(const QPointF& point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A reload may replace the list, so it has to run before the point is matched with a picture.
    reloadIfNeeded();
    m_pressPicture = nullptr;
    if (button != Qt::LeftButton)
        return;
    FTPicture* picture = pictureAt(point);
    // A press on empty space gives null and so clears the selection.
    setSelectedPicture(picture);
    // Control and click opens the editor. It returns before m_pressPicture is set, so no drag can
    // follow from this press.
    if (modifiers & Qt::ControlModifier) {
        if (picture)
            pictureEdit(picture);
        return;
    }
    m_pressPoint = point;
    m_pressPicture = picture;
}

void InfoArea_Pictures::mouseDragged(const QPointF& point)
{
    FTPicture* picture = m_pressPicture;
    // The distance is the sum of both directions: with a threshold of 10, a move of 6 across and 5
    // down gives 11 and starts the drag. Smaller movements remain a click.
    if (!picture || (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // One press starts at most one drag, even if more moves arrive.
    m_pressPicture = nullptr;
    const int index = m_list.indexOf(picture);
    // The picture may have left the list since the press.
    if (index < 0)
        return;
    const QRectF drawn = drawingRectAt(index);
    auto* mime = new QMimeData;
    PicturePlist::writeDraggedPicture(*mime, *picture);
    QPixmap image(drawn.size().toSize());
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // The thumbnail is drawn slightly see-through so that the grid shows beneath it; the frame
        // after it is opaque. A picture without a thumbnail drags as the frame alone.
        p.setOpacity(0.8);
        if (const QImage thumbnail = thumbnailAt(index); !thumbnail.isNull())
            p.drawImage(QRectF(image.rect()), thumbnail);
        p.setOpacity(1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    auto* drag = new QDrag(m_view);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    // Where in the picture the pointer took hold. dragProbe needs it later to find the centre of
    // the dragged image.
    m_hotSpot = m_pressPoint - drawn.topLeft();
    drag->setHotSpot(m_hotSpot.toPoint());
    // Must be set before the drag runs: exec returns only after the drop, and isOwnDrag recognises
    // the page's own picture by this pointer in the meantime.
    m_dragged = picture;
    // A runner, when set, takes the place of the blocking exec and receives the prepared drag.
    if (m_dragRunner)
        m_dragRunner(*drag);
    else
        drag->exec(Qt::CopyAction);
    // Cleared whatever the outcome, including a drag that was cancelled or dropped elsewhere.
    m_dragged = nullptr;
    m_bDraggingInfoAreaPicture = false;
    setDropMarker({});
}

void InfoArea_Pictures::doubleClicked(const QPointF& point)
{
    reloadIfNeeded();
    if (FTPicture* picture = pictureAt(point))
        openPicture(picture);
}

void InfoArea_Pictures::contextMenu(const QPointF& point, const QPoint& globalPos, bool fromMouse)
{
    reloadIfNeeded();
    FTPicture* picture = m_list.selected();
    if (fromMouse) {
        picture = pictureAt(point);
        // Selects the picture under the pointer, so the menu and the info line speak of the same
        // one; empty space clears the selection and gives the general menu.
        setSelectedPicture(picture);
    }
    // A menu closed without a choice gives no item, and nothing is done.
    if (auto chosen = ModelPopupMenu<PicturesMenuItem>::exec(
            menuFor(picture), globalPos, m_view, QStringLiteral("PicturesPopupMenu")))
        perform(*chosen);
}

bool InfoArea_Pictures::keyPressed(int key, Qt::KeyboardModifiers)
{
    // Returns whether the key was used. Return, Delete and the arrows count as used even when
    // nothing is selected or there is nowhere to go, so they do not travel on to the parent
    // widget.
    reloadIfNeeded();
    FTPicture* selected = m_list.selected();
    using Move = PicturesGrid::Move;
    std::optional<Move> move;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected)
            pictureEdit(selected);
        return true;
    case Qt::Key_Delete:
        if (selected)
            pictureRemove(selected);
        return true;
    case Qt::Key_Left:
        move = Move::Left;
        break;
    case Qt::Key_Right:
        move = Move::Right;
        break;
    case Qt::Key_Up:
        move = Move::Up;
        break;
    case Qt::Key_Down:
        move = Move::Down;
        break;
    default:
        return false;
    }
    // The grid works out the neighbour from the cells and drawing rectangles; a negative result
    // means there is no move to make.
    const int to = PicturesGrid::moved(
        m_cells, m_list.selectedIndex(), *move, m_rowHeight, [this](int i) { return drawingRectAt(i); });
    if (to >= 0) {
        setSelectedPicture(m_list.pictures()[to]);
        const QPointF centre = drawingRectAt(to).center();
        // The vertical margin comes to the row height less 60: with rows 150 high, 90 above and
        // below the centre are brought into view, which leaves room for the title as well as the
        // thumbnail.
        m_scroll->ensureVisible(int(centre.x()), int(centre.y()), 60, 60 + int(m_rowHeight) - 120);
    }
    return true;
}

PicturesMenu InfoArea_Pictures::menuFor(FTPicture* picture) const
{
    if (!m_list.person())
        return {};
    if (picture)
        return PicturesMenuBuilder::pictureMenu(picture, m_list.pictures(), m_list.person());
    int offered = 0;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // The clipboard is examined by a hook that may be unset; the number offered then stays 0.
    if (const auto& count = EditorHooks::shared().imagesInPasteboard; count && mime)
        offered = count(*mime, moc());
    return PicturesMenuBuilder::emptySpaceMenu(m_list.count(), offered);
}

void InfoArea_Pictures::perform(const PicturesMenuItem& item)
{
    using A = PicturesMenuItem::Action;
    // The picture travels with the menu item and not with the selection, so a command acts on the
    // picture the menu was opened for.
    FTPicture* picture = item.picture;
    // Each command of a picture acts only on the picture its item carries.
    const bool needsPicture = item.action != A::PictureAdd && item.action != A::Paste && item.action != A::SortByDate
        && item.action != A::SortByTitle && item.action != A::RemoveDuplicates;
    // Null must stop here: pictureEdit and its like would take it to mean the selected picture.
    if (needsPicture && !picture)
        return;
    switch (item.action) {
    case A::None:
    case A::DoNothing:
        break;
    case A::OpenPictureWith:
        openPictureWith(picture, item.application);
        break;
    case A::PictureEdit:
        pictureEdit(picture);
        break;
    case A::PictureRemove:
        pictureRemove(picture);
        break;
    case A::PictureMakeDefault:
        pictureMakeDefault(picture);
        break;
    case A::PictureTranscribe:
        pictureTranscribe(picture);
        break;
    case A::AttachPictureToActiveSource:
        attachPictureToActiveSource(picture);
        break;
    case A::CopyOriginalImage:
        copyOriginalImage(picture);
        break;
    case A::CopyThumbNailImage:
        copyThumbNailImage(picture);
        break;
    case A::SelectPersonOrPictureEdit:
        selectPersonOrPictureEdit(picture);
        break;
    case A::PictureAdd:
        pictureAdd();
        break;
    case A::Paste:
        paste();
        break;
    case A::SortByDate:
        sortByDate();
        break;
    case A::SortByTitle:
        sortByTitle();
        break;
    case A::RemoveDuplicates:
        removeDuplicates();
        break;
    }
}

// ---- Commands --------------------------------------------------------------------------------------------------

void InfoArea_Pictures::pictureAdd()
{
    reloadIfNeeded();
    FTPerson* person = m_list.person();
    if (!person)
        return;
    // The editor may report back after the page is gone; the QPointer is null by then.
    QPointer<InfoArea_Pictures> self(this);
    EditorHooks::run(EditorHooks::shared().pictureEditor, "PictureEditorWindow", window(),
        static_cast<FTManagedObject*>(person), static_cast<FTPicture*>(nullptr),
        [self, person](FTPicture* added, bool changed) {
            // The page may have moved on to another person while the editor was open, and the new
            // picture must not be added to that person's list.
            if (!self || self->m_list.person() != person)
                return;
            // The picture may have been deleted or given another owner in the editor, so both are
            // checked before it joins the list.
            if (added && !added->isDeleted() && added->owner() == person)
                self->m_list.append({added});
            if (changed || added)
                self->listChanged();
        });
}

void InfoArea_Pictures::pictureEdit(FTPicture* picture)
{
    if (!picture)
        picture = selectedOrAsk(QStringLiteral("Please select a picture and try again"));
    if (!picture)
        return;
    // A picture that belongs to no person is edited on behalf of its source.
    FTManagedObject* owner = picture->owner();
    if (!owner)
        owner = picture->source();
    QPointer<InfoArea_Pictures> self(this);
    EditorHooks::run(EditorHooks::shared().pictureEditor, "PictureEditorWindow", window(), owner, picture,
        [self](FTPicture* edited, bool changed) {
            // An edit closed without changes leaves the cached thumbnail and the layout alone.
            if (!self || !changed)
                return;
            // Its crop, and with it the thumbnail, may have changed.
            self->m_thumbnails.remove(edited);
            self->listChanged();
        });
}

void InfoArea_Pictures::pictureRemove(FTPicture* picture)
{
    if (!picture)
        picture = selectedOrAsk(QStringLiteral("Please select a picture and try again"));
    if (!picture)
        return;
    // The cache is keyed by pointer, so the entry goes before the picture does; a leftover entry
    // could later be found for a different picture at the same address.
    m_thumbnails.remove(picture);
    m_list.remove(picture);
    listChanged();
}

void InfoArea_Pictures::pictureMakeDefault(FTPicture* picture)
{
    if (!picture)
        picture = selectedOrAsk(QStringLiteral("Please select a picture and try again"));
    // Lays out again only if the list reports a change.
    if (picture && m_list.makeDefault(picture))
        listChanged();
}

void InfoArea_Pictures::pictureTranscribe(FTPicture* picture)
{
    if (!picture)
        picture = selectedOrAsk(QStringLiteral("Please select a document/picture and try again."));
    if (!picture)
        return;
    QPointer<InfoArea_Pictures> self(this);
    // The description and the state of the transcribe button may differ after the window has been
    // used, and listChanged brings both up to date.
    EditorHooks::run(EditorHooks::shared().transcription, "TranscriptionWindow", window(), picture,
        static_cast<FTManagedObject*>(m_list.person()), [self] {
            if (self)
                self->listChanged();
        });
}

void InfoArea_Pictures::addPlaceHolder()
{
    reloadIfNeeded();
    // No layout follows when the list adds nothing.
    if (m_list.addPlaceholder())
        listChanged();
}

void InfoArea_Pictures::sortByDate()
{
    reloadIfNeeded();
    m_list.sortByDate();
    // The new order is read back by the queued reload, which runs after the notifications already
    // waiting. The same holds for sorting by title and removing duplicates.
    refreshDisplay();
}

void InfoArea_Pictures::sortByTitle()
{
    reloadIfNeeded();
    m_list.sortByTitle();
    refreshDisplay();
}

void InfoArea_Pictures::removeDuplicates()
{
    reloadIfNeeded();
    m_list.removeDuplicates();
    refreshDisplay();
}

void InfoArea_Pictures::attachPictureToActiveSource(FTPicture* picture)
{
    FTMoc* m = picture ? picture->moc() : nullptr;
    if (!m)
        return;
    if (FTSource* source = m->activeSource()) {
        // Attaches at once when a source is active.
        picture->addReferenceToSource(source);
        return;
    }
    // Agreeing only opens the sources window. The picture is not attached by this call, and the
    // command has to be chosen again once a source is active.
    if (Alerts::askToActivateSource())
        EditorHooks::run(EditorHooks::shared().sourcesEditor, "Sources", window());
}

void InfoArea_Pictures::openPictureWith(FTPicture* picture, const QString& application)
{
    // A picture that has no file name is passed over without a word, while a named file that is
    // missing gets an alert.
    if (!picture || picture->filename().isEmpty())
        return;
    const QString path = pathToOpen(picture);
    // The check is made on the resolved path, but the alert names the path stored in the picture,
    // which is the one the user knows.
    if (!QFileInfo::exists(path)) {
        DisplayAlert(
            AlertStyle::Critical, QStringLiteral("Unable to find the original file: %1").arg(picture->filename()));
        return;
    }
    FileOpener::displayFile(path, application);
}

void InfoArea_Pictures::openPicture(FTPicture* picture)
{
    if (!picture || picture->filename().isEmpty())
        return;
    const QString path = pathToOpen(picture);
    if (!QFileInfo::exists(path)) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("Unable to find the file: %1").arg(picture->filename()));
        return;
    }
    FileOpener::displayFile(path, QString());
}

void InfoArea_Pictures::selectPersonOrPictureEdit(FTPicture* picture)
{
    FTPerson* owner = picture ? picture->owner() : nullptr;
    FTMoc* m = owner ? owner->moc() : nullptr;
    // Without an owner there is no one to select, so a sound is the only answer.
    if (!m) {
        Alerts::glassSound();
        return;
    }
    FTPerson* focal = m->focalPerson();
    FTPerson* shown = m_list.person();
    // The owner is already both focal and shown, which leaves editing as the only choice, so no
    // question is asked.
    if (owner == focal && owner == shown) {
        pictureEdit(picture);
        return;
    }
    FamilyDiagramPane* pcd = nullptr;
    // Finds the diagram of the document that works on the same moc as the owner, as its contents
    // decide which choice is offered.
    for (DOvurDocument* doc : DocumentController::shared().documents())
        if (doc->moc() == m)
            pcd = doc->pcd();
    if (!pcd) {
        Alerts::glassSound();
        return;
    }
    const QString name = BidiText::shownNameWithYears(owner);
    QStringList buttons {QStringLiteral("Picture Editor")};
    QString text;
    enum class Second { None, Select, Focus } second = Second::None;
    // A person visible in the diagram can simply be selected. Anyone else has to become the focal
    // person to be brought in, unless the owner is focal already.
    if (pcd->findPerson(owner) && owner != shown) {
        buttons << QStringLiteral("Make Selected Person");
        text = QStringLiteral("Do you want to make %1 the Selected Person in the diagram or to invoke the Picture "
                              "Editor for his/her link to this picture?")
                   .arg(name);
        second = Second::Select;
    } else if (owner != focal) {
        buttons << QStringLiteral("Make Focal Person");
        text = QStringLiteral("Do you want to make %1 the Focal Person in the diagram or to invoke the Picture Editor "
                              "for his/her link to this picture?")
                   .arg(name);
        second = Second::Focus;
    }
    buttons << L("Cancel");
    // The answer is the position of the button. For a focal owner who is neither shown here nor
    // found in the diagram, the buttons are just Picture Editor and Cancel, so 1 means Cancel;
    // that is why the branches below also test which second choice was offered.
    const int answer = Prompts::current().chooseWithTitle(name, text, QString(), buttons);
    if (answer == 0)
        pictureEdit(picture);
    else if (answer == 1 && second == Second::Select)
        m->setSelectedPerson(owner);
    else if (answer == 1 && second == Second::Focus)
        m->setFocalPerson(owner);
}

void InfoArea_Pictures::copyOriginalImage(FTPicture* picture)
{
    // The clipboard takes ownership of the data, hence release. If no data could be made, the
    // clipboard keeps what it had.
    if (auto data = PictureClipboard::originalImage(picture))
        QGuiApplication::clipboard()->setMimeData(data.release());
}

void InfoArea_Pictures::copyThumbNailImage(FTPicture* picture)
{
    if (auto data = PictureClipboard::thumbnailImage(picture))
        QGuiApplication::clipboard()->setMimeData(data.release());
}

void InfoArea_Pictures::paste()
{
    reloadIfNeeded();
    FTPerson* person = m_list.person();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const auto& intake = EditorHooks::shared().addPicturesFromPasteboard;
    // Three outcomes are told apart: no value when there was nothing to take or no one to take it,
    // an empty list when all was refused, and otherwise the new pictures.
    std::optional<QList<FTPicture*>> added;
    if (person && mime && intake)
        added = intake(*mime, person, [this](const QString& text) { showMessage(text); });
    if (!added) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("No images found in clipboard."));
        return;
    }
    // All refused: the user has been told why, once.
    if (added->isEmpty())
        return;
    // The intake returns the pictures, and they are put in the list here without a reload.
    m_list.append(*added);
    listChanged();
    // A picture that is alone in the list after the paste is announced as the person's new
    // default.
    if (m_list.count() == 1)
        NotificationCenter::defaultCenter().post(QStringLiteral("DefaultPictureChanged"), person, person->moc());
}

// ---- Drag and drop ---------------------------------------------------------------------------------------------

bool InfoArea_Pictures::isOwnDrag(const QMimeData& mime) const
{
    // A picture dragged from another page of the program is not this page's own, because m_dragged
    // is set only where the drag began. With no drag running the answer is false.
    return m_dragged && PicturePlist::draggedPicture(mime, moc()) == m_dragged;
}

bool InfoArea_Pictures::draggingEntered(const QMimeData& mime)
{
    reloadIfNeeded();
    // Holds the verdict for the whole drag, 1 for accepted and 0 for refused. draggingUpdated
    // gives it back for foreign data, so the contents are not counted again at each move.
    m_gDragOp = 0;
    if (PicturePlist::isDraggedPicture(mime)) {
        // A picture dragged from this page moves within it; one from anywhere else is not taken here.
        if (isOwnDrag(mime)) {
            m_gDragOp = 1;
            m_bDraggingInfoAreaPicture = true;
        }
    } else if (const auto& count = EditorHooks::shared().imagesInPasteboard; count && m_list.person()) {
        // Data from elsewhere is taken if a person is shown and the hook finds at least one usable
        // item in it.
        m_gDragOp = count(mime, moc()) > 0 ? 1 : 0;
    }
    if (m_gDragOp == 1)
        m_scroll->verticalScrollBar()->setSingleStep(kLineScroll);
    return m_gDragOp == 1;
}

bool InfoArea_Pictures::draggingUpdated(const QMimeData& mime, const QPointF& point)
{
    // Foreign data has no position in the grid, so the answer from draggingEntered stands and no
    // marker is shown.
    if (!isOwnDrag(mime))
        return m_gDragOp == 1;
    m_bDraggingInfoAreaPicture = true;
    return setDropIndication(point);
}

void InfoArea_Pictures::draggingExited()
{
    // The drag may come back, in which case draggingEntered decides afresh.
    m_gDragOp = 0;
    m_bDraggingInfoAreaPicture = false;
    setDropMarker({});
}

void InfoArea_Pictures::performDragOperation(const QMimeData& mime, const QPointF& point)
{
    if (QWidget* w = window())
        w->activateWindow();
    // An own drag reorders the list; all else goes to the intake.
    const bool own = isOwnDrag(mime);
    m_bDraggingInfoAreaPicture = false;
    setDropMarker({});
    if (own) {
        resetPictureSequence(point);
    } else if (FTPerson* person = m_list.person()) {
        // The added pictures are not appended here as in paste; refreshDisplay below reads the
        // list again instead.
        if (const auto& intake = EditorHooks::shared().addPicturesFromPasteboard)
            intake(mime, person, [this](const QString& text) { showMessage(text); });
    }
    m_gDragOp = 0;
    // An own drag has been laid out by resetPictureSequence already.
    if (!own)
        refreshDisplay();
    m_view->update();
}

QPointF InfoArea_Pictures::dragProbe(const QPointF& point)
{
    // The centre of the dragged image, which the pointer holds at the hot spot.
    const QRectF drawn = drawingRectAt(m_list.indexOf(m_dragged));
    // Steps from the pointer back to the image's corner and then to its middle. With the pointer
    // at (200, 100), a hot spot of (10, 20) and a picture of 100 by 80, the probe is (240, 120).
    return point - m_hotSpot + QPointF(drawn.width() * 0.5, drawn.height() * 0.5);
}

bool InfoArea_Pictures::setDropIndication(const QPointF& point)
{
    const int dragged = m_list.indexOf(m_dragged);
    // A single picture has nowhere to go, and a picture no longer in the list cannot be moved.
    if (m_list.count() < 2 || dragged < 0) {
        setDropMarker({});
        return false;
    }
    PicturesGrid::Marker marker;
    // Only the marker is wanted here; the index is worked out again at the drop.
    PicturesGrid::insertionIndex(m_cells, dragProbe(point), m_rowHeight, m_view->width(), &marker, dragged);
    setDropMarker(PicturesGrid::dropMarker(marker));
    // An x of -1 means the probe names no place to insert, and the drag is then shown as refused.
    return marker.x != -1;
}

void InfoArea_Pictures::resetPictureSequence(const QPointF& point)
{
    const int from = m_list.indexOf(m_dragged);
    if (from < 0)
        return;
    const QPointF probe = dragProbe(point);
    // The image's centre is still within its old place, so the order stays as it is and a short
    // slip of the mouse changes nothing.
    if (PicturesGrid::holds(drawingRectAt(from), probe))
        return;
    // Uses the same probe as the marker did, so the position follows from where the image's centre
    // was let go.
    const int to = PicturesGrid::insertionIndex(m_cells, probe, m_rowHeight, m_view->width());
    m_list.reorder(m_dragged, to);
    listChanged();
}

void InfoArea_Pictures::setDropMarker(const QRectF& marker)
{
    // Moves that leave the marker where it is cause no repaint.
    if (marker == m_rclDrop)
        return;
    // The row-end mark is drawn 10 wide about its rectangle.
    for (const QRectF& old : {m_rclDrop, marker}) {
        if (old.isEmpty())
            continue;
        // Both the old and the new place are repainted, one to erase and one to draw. The margin
        // covers the pen's width outside the rectangle: 2 for the thin marker, and 6 for the
        // row-end mark, whose pen reaches 5 beyond it.
        m_view->update(old.adjusted(-2, -2, 2, 2).toAlignedRect());
        const QRectF rowEnd = PicturesGrid::rowEndMarker(old, m_view->width(), m_rowHeight);
        if (!rowEnd.isEmpty())
            m_view->update(rowEnd.adjusted(-6, -6, 6, 6).toAlignedRect());
    }
    // Stored after the loop, which still needs the old rectangle to erase it.
    m_rclDrop = marker;
}
