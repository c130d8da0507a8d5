/*
 * Asks the user where a map's address and picture should go and passes the answer on. The
 * constructor fills its controls from the GoogleMapsSave it owns, and the choices then live in the
 * widgets alone until save() copies them back into that object and calls its save(). cancel()
 * copies nothing back. Both end in done(0), so the dialog's result does not tell which button was
 * pressed.
 */
#include "publishing/ui/GoogleMapsSaveController.h"

#include "publishing/GoogleMapsSave.h"

#include "model/FTEvent.h"
#include "model/HtmlEscape.h"
#include "model/PlaceParts.h"

#include "shell/Alerts.h"
#include "shell/InterfaceColours.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// Returns as soon as the sheet is open, not when it closes. Closing deletes the sheet, so a caller
// that keeps the pointer needs something like the QPointer in GoogleMaps.
GoogleMapsSaveController* GoogleMapsSaveController::beginSheet(std::unique_ptr<GoogleMapsSave> saving, QWidget* window)
{
    auto* sheet = new GoogleMapsSaveController(std::move(saving), window);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// `saving` must not be null: its members are read straight away.
GoogleMapsSaveController::GoogleMapsSaveController(std::unique_ptr<GoogleMapsSave> saving, QWidget* parent)
    : QDialog(parent)
    , m_saving(std::move(saving))
{
    setObjectName(QStringLiteral("GoogleMapsSave"));
    setWindowTitle(L("MapSaveTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    // The bold tag makes the label rich text, so both texts are escaped; a bare < in an event
    // would otherwise start a tag. The two-argument arg() fills both places in one pass, so a %2
    // inside the description stays as it is.
    const QString place = PlaceParts::shownOf(m_saving->event());
    auto* description = new QLabel(QStringLiteral("<b>%1</b> %2").arg(HtmlEscape::shown(m_saving->eventDescription),
                                                                      HtmlEscape::shown(place)));
    description->setObjectName(QStringLiteral("eventDescription"));
    description->setWordWrap(true);

    auto* preview = new QLabel;
    preview->setObjectName(QStringLiteral("mapPicture"));
    // Data that cannot be decoded gives a null image, and the frame then stays empty. Scaling
    // keeps the proportions, so 800 x 400 becomes 240 x 120; only the preview shrinks, not
    // bitmapData.
    const QImage picture = QImage::fromData(m_saving->bitmapData);
    if (!picture.isNull())
        preview->setPixmap(QPixmap::fromImage(picture.scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setAlignment(Qt::AlignCenter);

    auto* addressBox = new QGroupBox(L("MapSaveAddress"));
    m_allEvents = new QCheckBox(m_saving->allEventsCheckBoxTitle());
    m_allEvents->setObjectName(QStringLiteral("applyToAllEvents"));
    // The tick is set even when the box is disabled below, and save() reads it either way.
    m_allEvents->setChecked(m_saving->applyToAllEvents);
    // With one event at the place there is no other to give the address to.
    m_allEvents->setEnabled(m_saving->allEventsArray().size() > 1);
    auto* addressLayout = new QVBoxLayout(addressBox);
    addressLayout->addWidget(m_allEvents);

    auto* pictureBox = new QGroupBox(L("MapSavePicture"));
    m_saveImageMatrix = new QButtonGroup(this);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    // The position of a row is its button id and the value kept in applyToAllPeople: 0 all people,
    // 1 the owner, 2 nobody. Reordering the rows changes what a saved choice means.
    const QString rows[] = {m_saving->allPeopleCheckBoxTitle(), L("MapImageOwner"), L("MapImageNobody")};
    for (int row = 0; row < 3; ++row) {
        auto* radio = new QRadioButton(rows[row]);
        radio->setObjectName(QStringLiteral("saveImageRow%1").arg(row));
        m_saveImageMatrix->addButton(radio, row);
        pictureLayout->addWidget(radio);
    }
    // A value without a row finds no button, and no radio button starts checked.
    if (QAbstractButton* chosen = m_saveImageMatrix->button(m_saving->applyToAllPeople))
        chosen->setChecked(true);

    auto* choices = new QVBoxLayout;
    choices->addWidget(addressBox);
    choices->addWidget(pictureBox);
    choices->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(preview, 0, Qt::AlignTop);
    middle->addLayout(choices, 1);

    auto* showMeButton = new QPushButton(L("MapShowMe"));
    showMeButton->setObjectName(QStringLiteral("showMeButton"));
    // Buttons in a dialog are auto-default unless told otherwise and would take Enter when
    // focused; this one and Cancel leave it to Save.
    showMeButton->setAutoDefault(false);
    connect(showMeButton, &QPushButton::clicked, this, [this] { showMe(); });
    m_cancelButton = new QPushButton(L("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    m_saveButton = new QPushButton(L("MapSaveSheetButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showMeButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addLayout(middle);
    layout->addLayout(buttons);
}

GoogleMapsSaveController::~GoogleMapsSaveController()
{
    FTLog(QStringLiteral("GoogleMaps dealloc"));
}

void GoogleMapsSaveController::save()
{
    // Both choices have to be in m_saving before its save() runs, as that call is given no
    // arguments.
    m_saving->applyToAllEvents = m_allEvents->isChecked();
    // checkedId() is -1 when no row is checked; max turns that into 0, the first row.
    m_saving->applyToAllPeople = std::max(0, m_saveImageMatrix->checkedId());
    m_saving->save();
    done(0);
}

void GoogleMapsSaveController::cancel()
{
    done(0);
}

// Shows one message per listing and leaves the sheet open with its choices untouched; with no
// listings nothing appears.
void GoogleMapsSaveController::showMe()
{
    for (const GoogleMapsSave::Listing& listing : m_saving->showMeTexts())
        Alerts::displayMsgWithTitle(listing.title, listing.text);
}
