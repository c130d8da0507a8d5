/*
 * Runs the window in which a picture's transcription is typed beside the picture and linked to
 * rectangles on it. beginSheet() builds the window, fills it through setPicture() and opens it;
 * the first showEvent() then divides the panes and fits the picture, which needs their real sizes.
 * The edited text lives in the text view's document until closeTranscription() compares it with
 * the text as loaded and stores it. m_scale is the scale in force, and the slider and label merely
 * show it, rounded to whole per cents.
 */
#include "pictures/ui/TranscriptionController.h"

#include "pictures/ui/DocumentImage.h"
#include "pictures/ui/PictureWindowParts.h"

#include "pictures/TranscriptionLinks.h"

#include "platform/AlertStyle.h"
#include "shell/DisplayMsg.h"
#include "shell/ui/ElidedLabel.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// True puts the panes side by side, which is Qt::Horizontal for the splitter: Qt names the
// direction of the panes, not of the dividing line.
const QString kSplitVertically = QStringLiteral("transcriptionSplitVertically");
// The slider's range, in per cent of the picture's size.
constexpr int kMinPercent = 1;
constexpr int kMaxPercent = 400;
constexpr QSize kFirstContentSize(850, 600);

// Shared by all transcription windows and kept in memory only, so it starts again at the first
// size with each run of the program.
QSize s_contentSize = kFirstContentSize;
}

QSize TranscriptionController::rememberedContentSize()
{
    return s_contentSize;
}

void TranscriptionController::setRememberedContentSize(const QSize& size)
{
    // A default-constructed size is invalid (-1 by -1) and brings back 850 by 600. A size of 0 by
    // 0 counts as valid and is kept.
    s_contentSize = size.isValid() ? size : kFirstContentSize;
}

TranscriptionController::TranscriptionController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TranscriptionController"));
    preparePictureWindow(this, L("TranscriptionTitle"));
    buildWindow();
    resize(s_contentSize);
}

TranscriptionController::~TranscriptionController() = default;

TranscriptionController* TranscriptionController::beginSheet(
    QWidget* window, FTPicture* picture, FTManagedObject* owner, std::function<void()> didEnd)
{
    auto* controller = new TranscriptionController(window);
    controller->setPicture(picture);
    controller->setOwner(owner);
    controller->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The caller's callback runs while the controller still exists. The deletion is deferred
    // because this runs inside the controller's own signal, and the returned pointer must not be
    // used after that.
    connect(controller, &QDialog::finished, controller, [controller, didEnd] {
        if (didEnd)
            didEnd();
        controller->deleteLater();
    });
    controller->open();
    return controller;
}

// ---- The window ------------------------------------------------------------------------------------------------

void TranscriptionController::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    auto* names = new QHBoxLayout;
    auto* titleLabel = new QLabel(L("PictureTitleLabel"));
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setReadOnly(true);
    auto* fileLabel = new QLabel(L("TranscriptionFileLabel"));
    // A long path is shortened in the middle, keeping the file's name in sight.
    m_fileName = new ElidedLabel(Qt::ElideMiddle);
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fileName->setMinimumWidth(80);
    m_loadError = new QLabel;
    m_loadError->setObjectName(QStringLiteral("loadError"));
    m_loadError->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_loadError->setWordWrap(true);
    m_loadError->hide();
    names->addWidget(titleLabel);
    names->addWidget(m_title, 2);
    names->addSpacing(12);
    names->addWidget(fileLabel);
    names->addWidget(m_fileName, 3);
    layout->addLayout(names);
    layout->addWidget(m_loadError);

    m_splitView = new QSplitter;
    m_splitView->setObjectName(QStringLiteral("splitView"));
    m_splitView->setChildrenCollapsible(false);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("pictureScrollView"));
    m_scroll->setMinimumSize(160, 120);
    m_documentImage = new DocumentImage(m_scroll);
    m_splitView->addWidget(m_scroll);

    m_transcription = new QTextEdit;
    m_transcription->setObjectName(QStringLiteral("transcription"));
    m_transcription->setAccessibleName(L("TranscriptionTextSaid"));
    m_transcription->setAcceptRichText(true);
    m_transcription->setMinimumSize(160, 120);
    // The text is written black (links blue): on a paper-white page whatever the desktop's colours.
    QPalette page = m_transcription->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    m_transcription->setPalette(page);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Somewhat larger than the window's own text: the eye goes between the picture and what is typed from it.
    font.setPointSize(12);
    m_transcription->setFont(font);
    // Mouse events of a scrolling text view go to its viewport, so a filter on the view itself
    // would miss the clicks on links.
    m_transcription->viewport()->installEventFilter(this);
    m_splitView->addWidget(m_transcription);
    m_splitView->setStretchFactor(0, 1);
    m_splitView->setStretchFactor(1, 1);
    m_splitView->setOrientation(
        UserDefaults::standard().boolForKey(kSplitVertically) ? Qt::Horizontal : Qt::Vertical);
    layout->addWidget(m_splitView, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(L("TranscriptionScale")));
    m_scaleSlider = new QSlider(Qt::Horizontal);
    m_scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    // Set before the signal is connected: raising the minimum to 1 moves the slider off its
    // initial 0, and that change would otherwise reach changeScale() as a scale of 0.01.
    m_scaleSlider->setRange(kMinPercent, kMaxPercent);
    m_scaleSlider->setFixedWidth(160);
    connect(m_scaleSlider, &QSlider::valueChanged, this, [this](int percent) { changeScale(percent / 100.0); });
    bottom->addWidget(m_scaleSlider);
    m_scaleLabel = new QLabel;
    m_scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    // Room for the slider's widest value, so that the controls to the right stay put while the
    // scale changes.
    m_scaleLabel->setMinimumWidth(QFontMetrics(m_scaleLabel->font()).horizontalAdvance(QStringLiteral("400 %")) + 4);
    bottom->addWidget(m_scaleLabel);
    bottom->addSpacing(12);
    m_sideBySide = new QCheckBox(L("TranscriptionSideBySide"));
    m_sideBySide->setObjectName(QStringLiteral("sideBySide"));
    // Also set before connecting, or restoring the preference would write it back and run
    // changeSplitOrientation() on a half-built window.
    m_sideBySide->setChecked(UserDefaults::standard().boolForKey(kSplitVertically));
    connect(m_sideBySide, &QCheckBox::toggled, this, [this](bool on) {
        // Stored first, because changeSplitOrientation() reads the orientation from the preference
        // and not from the check box.
        UserDefaults::standard().setBool(kSplitVertically, on);
        changeSplitOrientation();
    });
    bottom->addWidget(m_sideBySide);
    bottom->addStretch();
    auto* create = pictureWindowButton("CreateLink", "insert-link", "createLink");
    connect(create, &QPushButton::clicked, this, [this] { createLink(); });
    auto* remove = pictureWindowButton("RemoveLink", "edit-clear", "removeLink");
    connect(remove, &QPushButton::clicked, this, [this] { removeLink(); });
    auto* close = pictureWindowButton("Close", "window-close", "close");
    connect(close, &QPushButton::clicked, this, [this] { closeTranscription(); });
    bottom->addWidget(create);
    bottom->addWidget(remove);
    bottom->addSpacing(12);
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

void TranscriptionController::setPicture(FTPicture* picture)
{
    m_picture = picture;
    m_title->setText(picture ? picture->name() : QString());
    m_fileName->setText(picture ? picture->filename() : QString());
    m_fileName->setToolTip(m_fileName->text());
    m_documentImage->setPicture(picture);
    m_loadError->setText(m_documentImage->loadError());
    m_loadError->setVisible(!m_documentImage->loadError().isEmpty());
    m_scale = 1.0;
    m_documentImage->setScale(m_scale);
    // A hidden window has no final pane sizes to fit the picture to, so the fitting waits for
    // showEvent(). That is the usual case, as beginSheet() sets the picture before opening.
    if (isVisible())
        fillWidth();
    else
        m_fillPending = true;
    showScale();
    loadTranscription();
}

void TranscriptionController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_fillPending)
        return;
    // Cleared so that showing the window again keeps the user's scale and division of the panes.
    m_fillPending = false;
    // The panes share the window, and the picture fills its pane's width, once the window is laid out.
    if (QLayout* l = layout())
        l->activate();
    shareSplitView();
    fillWidth();
}

void TranscriptionController::shareSplitView()
{
    const int whole = m_splitView->orientation() == Qt::Horizontal ? m_splitView->width() : m_splitView->height();
    // The second pane takes the odd point: 601 is divided into 300 and 301. The splitter itself
    // makes up for the width of its handle.
    m_splitView->setSizes({ whole / 2, whole - whole / 2 });
}

void TranscriptionController::fillWidth()
{
    const QSize image = m_documentImage->imageSize();
    if (image.width() > 1) {
        // The width without scroll bars; less the vertical one when the picture is then too high for its pane.
        const QSize pane = m_scroll->maximumViewportSize();
        // For an image of 800 by 1000 in a pane of 400 by 300 the scale is first 0.5. The height
        // of 500 then exceeds 300, so a scroll bar 16 wide leaves 384 and the scale becomes 0.48.
        m_scale = double(pane.width()) / image.width();
        if (m_scale * image.height() > pane.height())
            m_scale = double(pane.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / image.width();
        m_documentImage->setScale(m_scale);
    }
    showScale();
}

void TranscriptionController::showScale()
{
    // Without the blocker the rounded slider value would come back through changeScale() and
    // replace the exact scale: 0.537 shows as 54 and would turn into 0.54. A fitted scale above 4
    // stays in force too, with the slider at its end of 400 and the label giving the true figure.
    const QSignalBlocker blocker(m_scaleSlider);
    m_scaleSlider->setValue(int(std::lround(m_scale * 100)));
    m_scaleLabel->setText(QStringLiteral("%1 %").arg(std::lround(m_scale * 100)));
}

void TranscriptionController::loadTranscription()
{
    const QString html = m_picture ? m_picture->transcription() : QString();
    QTextDocument* document = m_transcription->document();
    if (html.isEmpty())
        m_transcription->clear();
    else
        m_transcription->setHtml(html);
    document->setModified(false);
    document->clearUndoRedoStacks();
    // Taken from the document rather than from the stored text, because Qt writes HTML in its own
    // form. Comparing with the stored string could report a change where nobody typed anything.
    m_htmlAsLoaded = document->toHtml();
    m_transcription->moveCursor(QTextCursor::Start);
}

// ---- Actions ---------------------------------------------------------------------------------------------------

void TranscriptionController::changeScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_documentImage->setScale(scale);
    showScale();
}

void TranscriptionController::changeSplitOrientation()
{
    // A picture shown smaller than its full size goes back to 100 per cent when the panes are
    // rearranged; larger scales are kept.
    if (m_scale < 1.0) {
        m_scale = 1.0;
        m_documentImage->setScale(1.0);
        m_documentImage->repaint();
        showScale();
    }
    const bool sideBySide = UserDefaults::standard().boolForKey(kSplitVertically);
    m_splitView->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    {
        // Brings the box in line with the preference without emitting toggled, which would call
        // this method again.
        const QSignalBlocker blocker(m_sideBySide);
        m_sideBySide->setChecked(sideBySide);
    }
    shareSplitView();
    DisplayMsg(L("TranscriptionVertical"));
}

void TranscriptionController::createLink()
{
    // Links the selected text to the rectangle now marked on the picture. A refusal is reported
    // and leaves cursor and typing format alone.
    QTextCursor cursor = m_transcription->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    QTextCharFormat typing;
    const TranscriptionLinks::Refusal refusal = TranscriptionLinks::createLink(
        *m_transcription->document(), start, length, m_documentImage->rclCrop(), &typing);
    if (refusal != TranscriptionLinks::Refusal::None) {
        DisplayAlert(AlertStyle::Warning, L("CreateLink"), LocalizedString(TranscriptionLinks::messageKey(refusal)));
        return;
    }
    // With characters 4 to 9 selected, start is 4 and length 5, so the cursor goes to 10, one past
    // the old end, and the selection is dropped.
    cursor.setPosition(start + length + 1);
    m_transcription->setTextCursor(cursor);
    // Has to follow setTextCursor(), since moving the cursor makes the view take its typing format
    // from the new position.
    m_transcription->setCurrentCharFormat(typing);
    m_transcription->setFocus();
}

void TranscriptionController::removeLink()
{
    const QTextCursor cursor = m_transcription->textCursor();
    const int start = cursor.selectionStart();
    QTextCharFormat typing;
    const TranscriptionLinks::Refusal refusal = TranscriptionLinks::removeLink(
        *m_transcription->document(), start, cursor.selectionEnd() - start, &typing);
    if (refusal != TranscriptionLinks::Refusal::None) {
        DisplayAlert(AlertStyle::Warning, L("CreateLink"), LocalizedString(TranscriptionLinks::messageKey(refusal)));
        return;
    }
    m_transcription->setCurrentCharFormat(typing);
}

bool TranscriptionController::clickedOnLink(const QString& link, int index)
{
    // A link that yields no rectangle changes nothing, neither the mark on the picture nor the
    // selection, but still counts as handled.
    const std::optional<QRectF> rectangle = TranscriptionLinks::rectangleOfLink(link);
    if (!rectangle)
        return true;
    m_documentImage->setRclCrop(*rectangle);
    if (const auto followed = TranscriptionLinks::followLink(*m_transcription->document(), index)) {
        QTextCursor cursor = m_transcription->textCursor();
        cursor.setPosition(followed->position);
        // Keeping the anchor at the first position selects the whole link text, so that
        // createLink() or removeLink() can then act on it.
        cursor.setPosition(followed->position + followed->length, QTextCursor::KeepAnchor);
        m_transcription->setTextCursor(cursor);
    }
    return true;
}

bool TranscriptionController::eventFilter(QObject* watched, QEvent* event)
{
    // A plain click on a link follows it; the text stays editable everywhere else.
    if (watched == m_transcription->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            // Press and release must lie close together, or it is a selection by dragging. With a
            // drag distance of 10, a move by 4 and 3 sums to 7 and is a click; one by 6 and 5 sums
            // to 11 and is not.
            if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier
                && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
                const QString link = m_transcription->anchorAt(at);
                if (!link.isEmpty()) {
                    // anchorAt() takes viewport coordinates, but the layout's hitTest() counts
                    // from the top of the document, so the scrolled distance is added.
                    const QPoint inDocument(at.x() + m_transcription->horizontalScrollBar()->value(),
                        at.y() + m_transcription->verticalScrollBar()->value());
                    const int index
                        = m_transcription->document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
                    // After the text view has placed its cursor for the click.
                    QMetaObject::invokeMethod(
                        this, [this, link, index] { clickedOnLink(link, index); }, Qt::QueuedConnection);
                }
            }
        }
    }
    // The event is passed on even when a link was hit, so the text view still handles the click as
    // usual.
    return QDialog::eventFilter(watched, event);
}

const void* TranscriptionController::storedValuesContext() const
{
    return m_picture ? m_picture->moc() : nullptr;
}

void TranscriptionController::showStored()
{
    // With the picture deleted there is nowhere to store the text. The window closes past
    // closeTranscription(), and m_closing keeps a later call of it from writing to the picture.
    if (m_picture && m_picture->isDeleted()) {
        m_closing = true;
        done(0);
        return;
    }
    m_title->setText(m_picture ? m_picture->name() : QString());
    // Text the user has changed is never replaced by the stored one; it wins when the window is
    // closed.
    if (!transcriptionChanged())
        loadTranscription();
}

bool TranscriptionController::transcriptionChanged() const
{
    const QTextDocument* document = m_transcription->document();
    // The flag is tested first because toHtml() writes out the whole document. The comparison then
    // catches edits that cancel out, such as a letter typed and deleted again, which leave the
    // flag set.
    return document->isModified() && document->toHtml() != m_htmlAsLoaded;
}

void TranscriptionController::closeTranscription()
{
    if (m_closing)
        return;
    // Set before anything is saved, so that a call arriving meanwhile neither stores the text nor
    // ends the dialog a second time.
    m_closing = true;
    s_contentSize = size();
    if (m_picture && transcriptionChanged()) {
        // A text emptied stores no transcription rather than the frame of an empty page.
        const QTextDocument* document = m_transcription->document();
        m_picture->setTranscription(document->isEmpty() ? QString() : document->toHtml());
    }
    // Saves whatever is pending in the picture's context, even if the transcription itself did not
    // change.
    if (FTMoc* moc = m_picture ? m_picture->moc() : nullptr; moc && moc->hasChanges())
        moc->saveMoc();
    done(0);
}

// Escape and the window's close button end here. QDialog's own version would close the window
// without storing the text.
void TranscriptionController::reject()
{
    closeTranscription();
}
