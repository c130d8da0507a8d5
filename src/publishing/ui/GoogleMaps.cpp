/*
 * Shows the map for an event's place in a web view and lets the user save the address and a
 * picture of what is shown. The page's loading signals steer m_loaded, the Save button and the
 * status line. Saving goes in steps that each return to the event loop: ask the page for its
 * address, wait until the view has drawn, then open the save sheet with both. m_saving marks a
 * save under way and is cleared when a new page begins to load, which makes the later steps give
 * up. m_closed does the same once the window has closed.
 */
#include "publishing/ui/GoogleMaps.h"

#include "publishing/GoogleMapsSave.h"
#include "publishing/MapLookup.h"
#include "publishing/MapProvider.h"
#include "publishing/ui/GoogleMapsSaveController.h"

#include "model/FTEvent.h"
#include "model/HtmlEscape.h"
#include "model/PlaceParts.h"

#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const QString kUseSavedMap = QStringLiteral("useGeocodeToInitialise");
// How long Save waits for the view to show its page; a page that draws nothing is then taken as it shows.
constexpr int kDrawnWithinMs = 3000;
// How often Save looks again meanwhile: a frame of the screen.
constexpr int kFrameMs = 16;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Whether the view shows no frame of its page yet: only the page's background colour, all over.
bool showsNoFrame(const QImage& shown, const QColor& background)
{
    // In this format a pixel is one 32-bit value, which is what allows a scan line to be read as
    // an array of QRgb below.
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    // The mask drops the alpha byte on both sides: opaque white 0xffffffff is compared as
    // 0x00ffffff, so only the colour counts.
    const QRgb fill = background.rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) != fill)
                return false;
    }
    // An image without pixels also ends here and counts as no frame.
    return true;
}

// A page that opens the links meant for a new window in itself: the map stays the one thing the window shows.
class MapPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // The engine loads the link into the page returned here; returning this page replaces the map
    // instead of opening a window.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};
}

// Also the key in the user defaults under which done() stores the window's geometry and the
// constructor looks for it.
const QString GoogleMaps::kFrameName = QStringLiteral("GoogleMapsWindow");

// Opens the window and returns at once; didEnd, if given, is called when it closes. The window
// deletes itself afterwards, so the caller must neither delete the returned pointer nor keep it
// beyond didEnd. The event is held by pointer and has to outlive the window.
GoogleMaps* GoogleMaps::beginSheet(FTEvent& event, QWidget* window, std::function<void()> didEnd)
{
    auto* sheet = new GoogleMaps(&event, window);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    connect(sheet, &QDialog::finished, sheet, [sheet, didEnd = std::move(didEnd)] {
        if (didEnd)
            didEnd();
        // Deleted later and not here, because the window is still in the middle of sending its own
        // finished signal.
        sheet->deleteLater();
    });
    sheet->open();
    return sheet;
}

GoogleMaps::GoogleMaps(FTEvent* event, QWidget* parent)
    : QDialog(parent)
    , m_event(event)
{
    setObjectName(QStringLiteral("GoogleMaps"));
    setWindowTitle(L("MapWindowTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(860, 640);
    // The geometry is stored as Base64 text. With nothing stored yet the size set above stands.
    if (const QString frame = UserDefaults::standard().stringForKey(kFrameName); !frame.isEmpty())
        restoreGeometry(QByteArray::fromBase64(frame.toLatin1()));

    m_eventDescription = event ? MapLookup::eventDescription(*event) : QString();
    // The label shows rich text, so both parts are escaped before they go between the tags. Both
    // are filled in by one arg() call, so a "%2" inside the description is not taken for a
    // placeholder.
    auto* description = new QLabel(QStringLiteral("<b>%1</b> %2").arg(HtmlEscape::shown(m_eventDescription),
                                                                      HtmlEscape::shown(PlaceParts::shownOf(event))));
    description->setObjectName(QStringLiteral("eventDescription"));
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);

    m_webView = new QWebEngineView;
    m_webView->setObjectName(QStringLiteral("webView"));
    // The page must be replaced before the signals are connected further down; connections to the
    // view's first page would never hear of this one's loading.
    m_webView->setPage(new MapPage(m_webView));
    m_webView->setMinimumSize(480, 320);

    m_statusField = new QLabel;
    m_statusField->setObjectName(QStringLiteral("statusField"));
    m_statusField->setWordWrap(true);
    m_statusField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_mapSizeField = new QLabel;
    m_mapSizeField->setObjectName(QStringLiteral("mapSize"));
    m_mapSizeField->setForegroundRole(QPalette::PlaceholderText);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_statusField, 1);
    statusRow->addWidget(m_mapSizeField, 0, Qt::AlignRight | Qt::AlignTop);

    m_useSavedMap = new QCheckBox(L("MapUseSavedMap"));
    m_useSavedMap->setObjectName(QStringLiteral("useGeocodeToInitialise"));
    m_useSavedMap->setChecked(UserDefaults::standard().boolForKey(kUseSavedMap));
    // Connected after the stored state is set, so that opening the window does not write the
    // setting back.
    connect(m_useSavedMap, &QCheckBox::toggled, this,
            [](bool on) { UserDefaults::standard().setBool(kUseSavedMap, on); });
    auto* help = new QToolButton;
    help->setObjectName(QStringLiteral("helpForInitialseWithGeocode"));
    help->setIcon(themeIcon(QStringLiteral("help-browser")));
    help->setAutoRaise(true);
    connect(help, &QToolButton::clicked, this, [this] { helpForInitialseWithGeocode(); });

    m_closeButton = new QPushButton(L("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    m_saveButton = new QPushButton(themeIcon(QStringLiteral("document-save")), L("MapSaveButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setAutoDefault(false);
    // Off until a page has loaded successfully; the loading signals below switch it from then on.
    m_saveButton->setEnabled(false);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveGeocodeAndImage(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_useSavedMap);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addWidget(m_webView, 1);
    layout->addLayout(statusRow);
    layout->addLayout(buttons);

    QWebEnginePage* page = m_webView->page();
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_loaded = false;
            m_saving = false; // the address read is no longer the page's
            m_saveButton->setEnabled(false);
            m_frameStatus = L("Loading");
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_loaded = true;
            m_saveButton->setEnabled(true);
            m_frameStatus.clear();
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            m_loaded = false;
            m_saveButton->setEnabled(false);
            // The message names the error, or the address when the engine gives no error text.
            m_frameStatus = L("MapNoNetwork").arg(info.errorString().isEmpty() ? info.url().toDisplayString()
                                                                                : info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            m_loaded = false;
            m_saveButton->setEnabled(false);
            m_frameStatus.clear();
            break;
        }
        displayStatusMessage();
    });
    connect(page, &QWebEnginePage::titleChanged, this, [this] { displayStatusMessage(); });

    if (event) {
        // Comes last because initialUrl() may put a question to the user through this callback,
        // and because loading must not start before the signals are connected. Without an event no
        // page is loaded and Save stays off.
        const QUrl url = MapLookup::initialUrl(*event, MapProvider::current(), [](const QString& question) {
            return Alerts::displayYesNoQuery(question, L("GeocodeQueryYes"), L("GeocodeQueryNo"));
        });
        loadURL(url);
    }
}

GoogleMaps::~GoogleMaps()
{
    FTLog(QStringLiteral("GoogleMaps dealloc"));
}

QString GoogleMaps::statusMessage() const
{
    return m_frameStatus;
}

void GoogleMaps::displayStatusMessage()
{
    m_statusField->setText(m_frameStatus);
    // Draws the text at once instead of at the next turn of the event loop, so it shows even if
    // work follows directly.
    m_statusField->repaint();
}

void GoogleMaps::loadURL(const QUrl& url)
{
    m_webView->load(url);
}

void GoogleMaps::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each number is padded to at least four places, and simplified() takes the extra blanks out
    // for the label: " 840 x  455" is shown as "840 x 455".
    m_mapSize = QString::asprintf("%4.0f x %4.0f", double(m_webView->width()), double(m_webView->height()));
    m_mapSizeField->setText(m_mapSize.simplified());
}

void GoogleMaps::helpForInitialseWithGeocode()
{
    DisplayMsg(L("MapsGeocodeHelp"));
}

void GoogleMaps::saveGeocodeAndImage()
{
    // Save needs a loaded page and runs one at a time: a call is ignored while the save sheet is
    // up or an earlier save still waits for its address or picture.
    if (!m_loaded || m_saveSheet || m_saving)
        return;
    m_saving = true;
    // The address the page shows now: the map keeps the view the user moved it to in its own address.
    QPointer<GoogleMaps> self(this);
    // The answer arrives later, when the window may already be deleted; the guarded pointer is
    // then null. If a new page began to load meanwhile, m_saving is false and the answer is
    // dropped.
    m_webView->page()->runJavaScript(QStringLiteral("window.location.href"), [self](const QVariant& answer) {
        if (!self || !self->m_saving)
            return;
        // An answer that is not a string becomes an empty address and ends in the warning below.
        const QString address = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
        if (address.isEmpty()) {
            self->m_saving = false;
            DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 \"%2\"").arg(L("NoGeocodeFor"), answer.toString()));
            return;
        }
        self->m_savingUrl = address;
        // The time starts when the address is known, not when Save was pressed, so a slow answer
        // takes nothing from the wait for the picture.
        self->m_drawnBy = QDeadlineTimer(kDrawnWithinMs);
        self->takePictureWhenDrawn();
    });
}

// The view draws its page apart from this window, a little after the page has loaded, and just after its first
// frame it may show the page's background colour alone again for a moment. A grab taken then would save a blank
// picture, so the picture waits, without holding the window, until the view shows the page.
void GoogleMaps::takePictureWhenDrawn()
{
    if (!m_saving || m_closed)
        return; // a new page began to load, or the window closed
    const QImage shown = m_webView->grab().toImage();
    // A blank view is looked at again every 16 ms or so, at most about 187 times in the 3000 ms.
    // After that the picture is taken as it is, so a page that really is one plain colour can
    // still be saved. The timer belongs to this window and dies with it.
    if (showsNoFrame(shown, m_webView->page()->backgroundColor()) && !m_drawnBy.hasExpired()) {
        QTimer::singleShot(kFrameMs, this, &GoogleMaps::takePictureWhenDrawn);
        return;
    }
    // The waiting is over; from here the open save sheet, not this flag, holds off another save.
    m_saving = false;
    openSaveSheet(m_savingUrl, shown);
}

void GoogleMaps::openSaveSheet(const QString& pageUrl, const QImage& picture)
{
    // The event may have been deleted while the steps before ran, and then there is nothing to
    // save to.
    if (!m_event || m_event->isDeleted())
        return;
    // The provider turns the page's address into the one to keep; an empty result means it found
    // none, and the user is told instead of getting a save sheet.
    const QString kept = MapProvider::current().savedAddress(QUrl(pageUrl));
    if (kept.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 \"%2\"").arg(L("NoGeocodeFor"), pageUrl));
        return;
    }
    auto saving = std::make_unique<GoogleMapsSave>(m_event);
    saving->geocoding = kept;
    QByteArray jpeg;
    // The picture is encoded in memory, the buffer writing straight into jpeg; no file is made at
    // this point.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    saving->bitmapData = jpeg;
    saving->eventDescription = m_eventDescription;
    // The save data passes into the controller's ownership and must not be used here afterwards.
    // The signal follows once m_saveSheet is set, so a listener finds the sheet in place.
    m_saveSheet = GoogleMapsSaveController::beginSheet(std::move(saving), this);
    Q_EMIT saveSheetShown();
}

void GoogleMaps::closeSheet()
{
    if (m_saveSheet)
        return; // the save sheet ends first
    done(0);
}

void GoogleMaps::done(int result)
{
    // Close, Escape and the title bar all come through done(). The flag lets the geometry be
    // stored and the loading be stopped once only, and it ends a wait for the picture, since the
    // object lives on for a moment after closing.
    if (!m_closed) {
        m_closed = true;
        UserDefaults::standard().setString(kFrameName, QString::fromLatin1(saveGeometry().toBase64()));
        m_webView->stop();
    }
    QDialog::done(result);
}
