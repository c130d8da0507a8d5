/*
 * Shows the hierarchy diagram's options as switches, a number, a slider and colour wells, each
 * tied to one user default. A change by the user is written at once, then refreshArray() marks the
 * diagram for rebuilding and repaints it. syncControls() goes the other way, from the defaults to
 * the controls, with m_syncing set so that the handlers write nothing back. It runs at the end of
 * construction, after a set of defaults is restored, and whenever the window becomes active.
 * Restoring also updates the hierarchy window's own controls and frame.
 */
#include "diagrams/ui/HdCustomise.h"

#include "diagrams/HdOptions.h"
#include "diagrams/ui/AuthorsByline.h"
#include "diagrams/ui/HdView.h"
#include "diagrams/ui/HdWindowParts.h"
#include "diagrams/ui/HierarchyDiagram.h"

#include "shell/ui/ColourButtons.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

UserDefaults& defaults()
{
    return UserDefaults::standard();
}

const QString kByline = QStringLiteral("hdIncludeAuthorsByline");
const QString kGrandchildren = QStringLiteral("hdIncludeAllSiblingsGrandchildren");

// Moves a control of the group to the right, under the one it depends on.
void indent(QWidget* group, QWidget* control, int by = 20)
{
    // The cast relies on the vertical layout that group() installs. The index is taken before the
    // control is removed, as indexOf() would afterwards give -1 and the row would land at the end.
    auto* layout = static_cast<QVBoxLayout*>(group->layout());
    const int index = layout->indexOf(control);
    layout->removeWidget(control);
    auto* row = new QHBoxLayout;
    row->addSpacing(by);
    row->addWidget(control, 1);
    layout->insertLayout(index, row);
}

QGroupBox* group(const char* title)
{
    auto* box = new QGroupBox(L(title));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(3);
    layout->setContentsMargins(10, 6, 10, 8);
    return box;
}
}

// As a Qt::Tool child the window stays above the hierarchy window and is destroyed with it. The
// switches of a group are made first and rearranged afterwards, because the rearranging looks them
// up by key.
HdCustomise::HdCustomise(HdView* view, HierarchyDiagram* hierarchyWindow)
    : QWidget(hierarchyWindow, Qt::Tool)
    , m_view(view)
    , m_hierarchyWindow(hierarchyWindow)
{
    setObjectName(QStringLiteral("HdCustomise"));
    setWindowTitle(L("HdCustomiseTitle"));
    HdWindowParts::applyPanelColour(this);

    QWidget* contents = makeSwitches("HdBoxContents",
        { { "hdFullName", "HdFullName" }, { "hdTitle", "HdTitles" }, { "hdIdNo", "HdIdNo" },
            { "hdBirthInfo", "HdBirthInfo" }, { "hdDeathInfo", "HdDeathInfo" }, { "hdSpouses", "HdSpouses" },
            { "hdNotes", "HdNotes" }, { "hdTruncateNotes", "HdTruncateNotes" }, { "hdNameOnly", "HdNameOnly" },
            { "hdShowGender", "HdShowGender" }, { "hdNameBold", "HdNameBold" },
            { "hdExcludeBirthDatesOfLiving", "HdExcludeBirthDatesOfLiving" },
            { "hdShowConsanguinity", "HdShowConsanguinity" } });
    // The blood relationship's switch comes with its help.
    auto* consanguinityHelp = new QToolButton;
    consanguinityHelp->setObjectName(QStringLiteral("consanguinityHelp"));
    consanguinityHelp->setIcon(themeIcon(QStringLiteral("help-browser")));
    consanguinityHelp->setAutoRaise(true);
    consanguinityHelp->setToolTip(LocalizedHelpString(QStringLiteral("ConsanguinityHelpTitle")));
    connect(consanguinityHelp, &QToolButton::clicked, this, [this] { helpForConsanguinity(); });
    {
        auto* layout = static_cast<QVBoxLayout*>(contents->layout());
        QCheckBox* consanguinity = switchFor(QStringLiteral("hdShowConsanguinity"));
        auto* row = new QHBoxLayout;
        // Taking the switch out of the layout does not delete it; it moves into a row with the
        // help button. The row is appended at the end, which keeps the switch's place because it
        // was the last one in its group.
        layout->removeWidget(consanguinity);
        row->addWidget(consanguinity);
        row->addWidget(consanguinityHelp);
        row->addStretch(1);
        layout->addLayout(row);
    }
    QWidget* pictures = makeSwitches("HdPicturesGroup",
        { { "hdPictures", "HdPictures" }, { "hdExcludeMaps", "HdExcludeMaps" },
            { "hdSpousePictures", "HdSpousePictures" } });
    QWidget* relatives = makeSwitches("HdRelativesGroup",
        { { "hdRootsSiblings", "HdRootsSiblings" }, { "hdIncludeAllSiblings", "HdIncludeAllSiblings" },
            { "hdIncludeAllSiblingsChildren", "HdIncludeAllSiblingsChildren" },
            { "hdIncludeAllSiblingsGrandchildren", "HdIncludeAllSiblingsGrandchildren" },
            { "hdIncludeAdoptedChildren", "HdIncludeAdoptedChildren" },
            { "hdIncludeStepChildren", "HdIncludeStepChildren" },
            { "hdIncludeSpousesAncestors", "HdIncludeSpousesAncestors" } });
    {
        // How many generations of the siblings' descendants, once their grandchildren are listed.
        m_maxSiblingsDescendants = new QSpinBox;
        m_maxSiblingsDescendants->setObjectName(QStringLiteral("hdMaxSiblingsDescendants"));
        m_maxSiblingsDescendants->setRange(2, 20);
        // The number is reported only when it is finished (Return, leaving the field or the
        // arrows). Otherwise typing 20 would first store 2 and rebuild the diagram for it.
        m_maxSiblingsDescendants->setKeyboardTracking(false);
        auto* label = new QLabel(L("HdMaxSiblingsDescendants"));
        label->setBuddy(m_maxSiblingsDescendants);
        auto* row = new QHBoxLayout;
        // Two steps of indent()'s 20: the grandchildren's switch moves in by one, and the number
        // that depends on it by another.
        row->setContentsMargins(40, 0, 0, 0);
        row->addWidget(label);
        row->addWidget(m_maxSiblingsDescendants);
        row->addStretch(1);
        auto* layout = static_cast<QVBoxLayout*>(relatives->layout());
        // Must come before the switch is indented below. Once the switch sits in a nested row,
        // indexOf() on this layout gives -1, and the number would be inserted at index 0, at the
        // top of the group.
        layout->insertLayout(layout->indexOf(switchFor(kGrandchildren)) + 1, row);
        // Children and grandchildren are of the ancestors' brothers and sisters.
        indent(relatives, switchFor(QStringLiteral("hdIncludeAllSiblingsChildren")));
        indent(relatives, switchFor(kGrandchildren));
        connect(m_maxSiblingsDescendants, &QSpinBox::valueChanged, this, [this](int value) {
            if (m_syncing)
                return;
            defaults().setInteger(QStringLiteral("hdMaxSiblingsDescendants"), value);
            refreshArray();
        });
    }
    QWidget* layoutGroup = makeSwitches("HdLayoutGroup",
        { { "hdScrunched", "HdScrunched" }, { "hdCascaded", "HdCascaded" }, { "hdSizeToWidth", "HdSizeToWidth" },
            { "hdShowRootPath", "HdShowRootPath" }, { "hdShowContinuationLines", "HdShowContinuationLines" },
            { "hdDisplayTimeline", "HdDisplayTimeline" }, { "hdBlackAndWhite", "HdBlackAndWhite" } });
    {
        // The strength of the shading behind the selected box, 0 to 1 in tenths.
        m_colourGradient = new QSlider(Qt::Horizontal);
        m_colourGradient->setObjectName(QStringLiteral("hdColourGradient"));
        m_colourGradient->setRange(0, 10);
        m_colourGradient->setPageStep(1);
        m_colourGradient->setTickPosition(QSlider::TicksBelow);
        auto* label = new QLabel(L("HdColourGradient"));
        label->setBuddy(m_colourGradient);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(m_colourGradient, 1);
        static_cast<QVBoxLayout*>(layoutGroup->layout())->addLayout(row);
        // Position 7 is stored as 0.7. As with the number above, a change made by syncControls()
        // is neither stored nor followed by a rebuild.
        connect(m_colourGradient, &QSlider::valueChanged, this, [this](int value) {
            if (m_syncing)
                return;
            defaults().setDouble(QStringLiteral("hdColourGradient"), value / 10.0);
            refreshArray();
        });
    }
    QWidget* title = makeSwitches("HdTitleGroup",
        { { "hdIncludeAuthorsByline", "HdIncludeAuthorsByline" },
            { "hdIncludeKinloomFooter", "HdIncludeKinloomFooter" } });
    // This group has a grid layout, so it stays out of the loop below, which casts each layout to
    // QVBoxLayout.
    QWidget* colours = makeColours();
    // Each group's controls stay together at its top.
    for (QWidget* g : { contents, pictures, relatives, layoutGroup, title })
        static_cast<QVBoxLayout*>(g->layout())->addStretch(1);

    auto* columns = new QGridLayout;
    columns->setHorizontalSpacing(10);
    columns->setVerticalSpacing(8);
    columns->addWidget(contents, 0, 0);
    columns->addWidget(pictures, 1, 0);
    columns->addWidget(relatives, 0, 1);
    columns->addWidget(title, 1, 1);
    columns->addWidget(layoutGroup, 0, 2);
    // The colours span rows 1 and 2. Row 2 holds nothing else and takes the spare height, so the
    // groups in the other columns are not stretched when the window grows.
    columns->addWidget(colours, 1, 2, 2, 1);
    columns->setRowStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HdWindowParts::makeButton(
        "HdHelpButton", [this] { displayHelp(); }, QStringLiteral("help-browser")));
    buttons->addStretch(1);
    buttons->addWidget(HdWindowParts::makeButton("HdFactoryDefaults", [this] { setFactoryDefaults(); }));
    buttons->addWidget(HdWindowParts::makeButton("HdRestoreMyDefaults", [this] { restoreUserDefaults(); }));
    buttons->addWidget(HdWindowParts::makeButton("HdSetAsMyDefaults", [this] { setAsDefaults(); }));
    buttons->addSpacing(12);
    buttons->addWidget(HdWindowParts::makeButton("Close", [this] { close(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Last, because it sets the switches, the number, the slider and the wells, which must all
    // exist by now.
    syncControls();
}

// Makes one checkbox per pair of default key and label key. The default key serves three times, as
// object name, as index in m_switches and as the default that the handler writes, so a new option
// needs only a new pair in the constructor's list.
QWidget* HdCustomise::makeSwitches(
    const char* title, std::initializer_list<std::pair<const char*, const char*>> switches)
{
    QGroupBox* box = group(title);
    for (const auto& [key, label] : switches) {
        auto* check = new QCheckBox(L(label));
        const QString k = QString::fromLatin1(key);
        check->setObjectName(k);
        box->layout()->addWidget(check);
        m_switches.insert(k, check);
        connect(check, &QCheckBox::toggled, this, [this, k, check](bool on) {
            // Also protects the next lines: m_maxSiblingsDescendants is created after this switch,
            // and the first setChecked() comes from syncControls(), when the field exists.
            if (m_syncing)
                return;
            defaults().setBool(k, on);
            // Only enables or disables the number; its value is kept for when the switch is turned
            // on again.
            if (k == kGrandchildren)
                m_maxSiblingsDescendants->setEnabled(on);
            refreshDisplay(check);
        });
    }
    return box;
}

// Works like makeSwitches(): the key is the object name, the index in m_colours and the default
// that chooseColour() writes. The swatches are not drawn here but in syncControls().
QWidget* HdCustomise::makeColours()
{
    static const std::pair<const char*, const char*> wells[] = {
        { "hdBgColour", "HdColourBackground" },
        { "hdFrameColour", "HdColourFrame" },
        { "hdHighlightColour", "HdColourHighlight" },
        { "hdNameColour", "HdColourNames" },
        { "hdTitleColour", "HdColourTitles" },
        { "hdIdNoColour", "HdColourIdNo" },
        { "hdBirthColour", "HdColourBirths" },
        { "hdDeathColour", "HdColourDeaths" },
        { "hdSpouseColour", "HdColourSpouses" },
        { "hdNotesColour", "HdColourNotes" },
        { "hdSiblingsColour", "HdColourSiblings" },
        { "hdSpousesAncestorsColour", "HdColourSpousesAncestors" },
    };
    auto* box = new QGroupBox(L("HdColoursGroup"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(10, 6, 10, 8);
    int i = 0;
    for (const auto& [key, label] : wells) {
        const QString k = QString::fromLatin1(key);
        auto* well = new QPushButton(L(label));
        well->setObjectName(k);
        // Its text is the option's it colours, which the option's own box shows too.
        well->setAccessibleName(L("ColourButtonSaid").arg(L(label)));
        well->setAutoDefault(false);
        well->setFlat(true);
        well->setIconSize(QSize(36, 16));
        well->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
        connect(well, &QPushButton::clicked, this, [this, k] { chooseColour(k); });
        m_colours.insert(k, well);
        // Fills two columns row by row: the well with index 5 goes to row 2, column 1.
        grid->addWidget(well, i / 2, i % 2);
        ++i;
    }
    return box;
}

void HdCustomise::syncControls()
{
    m_syncing = true;
    const UserDefaults& d = defaults();
    // An option never written shows its factory value, as the diagram reads it.
    const HdOptions o = HdOptions::fromUserDefaults();
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(d.boolForKey(it.key()));
    m_maxSiblingsDescendants->setValue(o.maxSiblingsDescendants);
    // Set here too, since the switch's handler returns early while m_syncing is set.
    m_maxSiblingsDescendants->setEnabled(o.includeAllSiblingsGrandchildren);
    // The slider takes the nearest tenth: 0.26 shows as 3, and 0.26 stays stored until the user
    // moves the slider.
    m_colourGradient->setValue(int(std::lround(o.colourGradient * 10)));
    for (auto it = m_colours.cbegin(); it != m_colours.cend(); ++it)
        it.value()->setIcon(ColourButtons::swatch(d.colorForKey(it.key())));
    m_syncing = false;
}

void HdCustomise::chooseColour(const QString& key)
{
    ColourButtons::chooseColour(this, key, [this, key](const QColor& colour) {
        // An invalid colour leaves the default, the swatch and the diagram as they were.
        if (!colour.isValid())
            return;
        defaults().setColor(key, colour);
        m_colours.value(key)->setIcon(ColourButtons::swatch(colour));
        // The frame colour concerns the hierarchy window as well as the diagram, so the window is
        // told after the new value has been stored.
        if (key == QLatin1String("hdFrameColour"))
            m_hierarchyWindow->setFrameColour(true);
        refreshArray();
    });
}

void HdCustomise::setAsDefaults()
{
    // Needs nothing from the controls, because their handlers write to the user defaults as they
    // change.
    HdOptions::saveAsUserDefaults();
}

// The stored options are replaced first; only then do both windows read their controls again, or
// they would show the old values. The frame is coloured separately because syncing the controls
// here sets swatches only.
void HdCustomise::restoreUserDefaults()
{
    m_view->commands().setUserDefaults();
    syncControls();
    m_hierarchyWindow->syncControls();
    m_hierarchyWindow->setFrameColour(true);
}

void HdCustomise::setFactoryDefaults()
{
    // Same order as in restoreUserDefaults(): replace the options, then let both windows read
    // them.
    m_view->commands().setFactoryDefaults();
    syncControls();
    m_hierarchyWindow->syncControls();
    m_hierarchyWindow->setFrameColour(true);
}

void HdCustomise::refreshArray()
{
    // The mark comes before the repaint request, so that the next paint finds the diagram due for
    // rebuilding.
    m_view->commands().markForRebuild();
    m_view->update();
}

void HdCustomise::refreshDisplay(QAbstractButton* sender)
{
    // The byline window opens only when its switch is turned on, not when it is turned off. exec()
    // returns once that window is closed, so the rebuild below comes after the user has finished
    // there.
    if (sender == bylineSwitch() && sender->isChecked()) {
        AuthorsByline byline(this);
        byline.exec();
    }
    refreshArray();
}

void HdCustomise::displayHelp()
{
    m_hierarchyWindow->displayHelp();
}

void HdCustomise::helpForConsanguinity()
{
    // Purely informative: there is a single button, so the answer is not looked at.
    Prompts::current().chooseWithTitle(LocalizedHelpString(QStringLiteral("ConsanguinityHelpTitle")),
        LocalizedHelpString(QStringLiteral("ConsanguinityHelpHeading")),
        LocalizedHelpString(QStringLiteral("ConsanguinityHelp")), { L("Close") });
}

// With keyboard tracking off, the spin box holds back a half-typed number until it loses the
// focus. Clearing the focus makes it report the value, so its handler stores the number before the
// window disappears.
void HdCustomise::closeEvent(QCloseEvent* event)
{
    // A number being typed counts; the window is kept for the next time.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    event->accept();
}

// Qt sends ActivationChange both when a window gains and when it loses activation; the
// isActiveWindow() test limits the reading to the first case.
void HdCustomise::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The hierarchy window's own controls may have changed an option meanwhile (the cascade follows them).
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        syncControls();
}
