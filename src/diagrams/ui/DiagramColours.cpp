/*
 * Edits the colours, shading and shadow settings held in the user defaults, with no separate step
 * to apply them. A user's change runs through its control's handler to a write, and then the
 * diagram is marked for a new layout; colour and scheme changes also pass through changeColour(),
 * which recolours this window and the open documents. reload() runs the other way, from the
 * defaults to the controls, and m_loading keeps the handlers quiet meanwhile. The diagram is held
 * by a QPointer, so a null or deleted one is skipped.
 */
#include "diagrams/ui/DiagramColours.h"

#include "shell/InterfaceColours.h"
#include "shell/ui/ColourButtons.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/FamilyDiagramPane.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString text(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The label of each colour key, in the order of DiagramColourSchemes::colourKeys().
const char* const kColourLabels[] = {"PrefsColourDiagramBg", "PrefsColourSelectedPerson", "PrefsColourSpouse",
                                     "PrefsColourOtherPerson", "PrefsColourAncestralView", "PrefsColourPanels",
                                     "PrefsColourMainWindow"};

// A shading strength 0 to 1 as a slider of hundredths.
QSlider* strengthSlider()
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setPageStep(10);
    slider->setMinimumWidth(160);
    return slider;
}
}

DiagramColours::DiagramColours(FamilyDiagramPane* pcd, QWidget* parent)
    : QDialog(parent)
    , m_pcd(pcd)
{
    setObjectName(QStringLiteral("DiagramColours"));
    setWindowTitle(text("DiagramColoursTitle"));
    setAutoFillBackground(true);

    auto* colours = new QGroupBox(text("DiagramColoursColours"));
    auto* colourForm = new QFormLayout(colours);
    colourForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QStringList keys = DiagramColourSchemes::colourKeys();
    // The index pairs keys[i] with kColourLabels[i], so a key added to colourKeys() needs its
    // label at the same position; without one the read runs past the end of the array.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        QPushButton* button = ColourButtons::makeButton();
        button->setObjectName(key);
        // The key is captured by value because the loop's own copy is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, key] { selectColour(key); });
        m_colourButtons.insert(key, button);
        colourForm->addRow(text(kColourLabels[i]), button);
    }

    auto* shading = new QGroupBox(text("DiagramColoursShading"));
    auto* shadingForm = new QFormLayout(shading);
    shadingForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_diagramShading = strengthSlider();
    m_diagramShading->setObjectName(QStringLiteral("cdColourGradient"));
    m_boxShading = strengthSlider();
    m_boxShading->setObjectName(QStringLiteral("cdPersonColourGradient"));
    m_shadows = new QCheckBox(text("PrefsShowShadows"));
    m_shadows->setObjectName(QStringLiteral("showShadows"));
    m_shadowSize = new QDoubleSpinBox;
    m_shadowSize->setObjectName(QStringLiteral("cdShadowSize"));
    m_shadowSize->setRange(0, 30);
    m_shadowSize->setDecimals(0);
    shadingForm->addRow(text("DiagramColoursDiagramShading"), m_diagramShading);
    shadingForm->addRow(text("DiagramColoursBoxShading"), m_boxShading);
    shadingForm->addRow(QString(), m_shadows);
    shadingForm->addRow(text("DiagramColoursShadowSize"), m_shadowSize);
    // Shared by both sliders: position 35 is stored as 0.35. While reload() sets the sliders
    // nothing is written, so rounding for display never alters a stored value.
    auto strength = [this](const QString& key, int hundredths) {
        if (m_loading)
            return;
        UserDefaults::standard().setDouble(key, hundredths / 100.0);
        refreshDiagram();
    };
    connect(m_diagramShading, &QSlider::valueChanged, this,
            [strength](int v) { strength(QStringLiteral("cdColourGradient"), v); });
    connect(m_boxShading, &QSlider::valueChanged, this,
            [strength](int v) { strength(QStringLiteral("cdPersonColourGradient"), v); });
    connect(m_shadows, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        UserDefaults::standard().setBool(QStringLiteral("showShadows"), on);
        m_shadowSize->setEnabled(on);
        refreshDiagram();
    });
    connect(m_shadowSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (m_loading)
            return;
        UserDefaults::standard().setDouble(QStringLiteral("cdShadowSize"), size);
        refreshDiagram();
    });

    auto* schemes = new QHBoxLayout;
    auto schemeButton = [&](const char* label, const char* name, void (DiagramColours::*action)()) {
        auto* button = new QPushButton(text(label));
        button->setObjectName(QString::fromLatin1(name));
        // Keeps Return, pressed elsewhere in the dialog, from triggering a scheme button and
        // replacing the user's colours.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        schemes->addWidget(button);
    };
    schemeButton("DiagramColoursDefaults", "setDefaults", &DiagramColours::setDefaults);
    schemeButton("DiagramColoursClassic", "setClassicColours", &DiagramColours::setClassicColours);
    schemeButton("DiagramColoursDemo", "setDemoColours", &DiagramColours::setDemoColours);
    schemes->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(text("DiagramColoursClose"));
    // The Close button has the reject role, so its click arrives as rejected(). There is nothing
    // to undo by then, as each change has already been stored.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    auto* columns = new QHBoxLayout;
    columns->addWidget(colours);
    columns->addWidget(shading, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(columns);
    layout->addLayout(schemes);
    layout->addWidget(buttons);

    reload();
    changeColour();
    // Comes last, since the size hint counts only the controls already in the layout.
    setFixedSize(sizeHint());
}

void DiagramColours::showColoursPanel(FamilyDiagramPane& pcd, QWidget* parent)
{
    // The panel lives on the stack: exec() returns when the user closes it, and it is destroyed
    // right after.
    DiagramColours panel(&pcd, parent ? parent : pcd.window());
    panel.exec();
}

void DiagramColours::selectColour(const QString& key)
{
    ColourButtons::chooseColour(this, key, [this, key](const QColor& colour) { setColour(key, colour); });
}

void DiagramColours::setColour(const QString& key, const QColor& colour)
{
    // An invalid colour changes nothing, neither the stored value nor the display.
    if (!colour.isValid())
        return;
    // The background is handed to the diagram when there is one; if m_pcd is null it is written to
    // the defaults like the other colours.
    if (key == QLatin1String("cdBgColour") && m_pcd)
        m_pcd->setCdBgColour(colour);
    else
        UserDefaults::standard().setColor(key, colour);
    changeColour();
}

void DiagramColours::setDefaults()
{
    applyScheme(DiagramColourSchemes::Defaults);
}

void DiagramColours::setClassicColours()
{
    applyScheme(DiagramColourSchemes::Classic);
}

void DiagramColours::setDemoColours()
{
    applyScheme(DiagramColourSchemes::Demo);
}

void DiagramColours::applyScheme(DiagramColourSchemes::Scheme scheme)
{
    // The classic panels are the desktop's own window colour.
    DiagramColourSchemes::apply(scheme, QApplication::palette().color(QPalette::Window));
    // The scheme has replaced the stored values behind the controls, so they are read again here
    // along with the redraw.
    changeColour();
}

void DiagramColours::changeColour()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    repaint();
    // The open documents are all told, not just the one this window was run for. The flag says
    // whether the document's window is active; a document without a window counts as inactive.
    for (DOvurDocument* document : DocumentController::shared().documents())
        document->setBgColour(document->dovurWindow() && document->dovurWindow()->isActiveWindow());
    refreshDiagram();
    reload();
}

void DiagramColours::refreshDiagram()
{
    // The boxes take their colours and shading as they are laid out.
    if (m_pcd) {
        // The flag is set before the update is requested, so that the coming repaint lays the
        // boxes out anew instead of drawing them with their old colours.
        m_pcd->setRefreshArray(true);
        m_pcd->update();
    }
}

void DiagramColours::reload()
{
    const UserDefaults& d = UserDefaults::standard();
    // Setting a control emits its change signal; the flag makes the handlers return early. A
    // stored value outside a control's range is therefore only shown clamped: a shadow size of 40
    // shows as 30 and stays 40 in the defaults.
    m_loading = true;
    for (auto it = m_colourButtons.cbegin(); it != m_colourButtons.cend(); ++it)
        it.value()->setIcon(ColourButtons::swatch(d.colorForKey(it.key())));
    // Rounded, not truncated: 0.29 * 100 comes out just under 29 in floating point, and a plain
    // cast would put the slider at 28.
    m_diagramShading->setValue(int(std::lround(d.doubleForKey(QStringLiteral("cdColourGradient")) * 100)));
    m_boxShading->setValue(int(std::lround(d.doubleForKey(QStringLiteral("cdPersonColourGradient")) * 100)));
    m_shadows->setChecked(d.boolForKey(QStringLiteral("showShadows")));
    m_shadowSize->setValue(d.doubleForKey(QStringLiteral("cdShadowSize")));
    // Done here as well because the checkbox's handler, which otherwise enables the field, returns
    // early during loading.
    m_shadowSize->setEnabled(m_shadows->isChecked());
    m_loading = false;
}
