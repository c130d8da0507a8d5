/*
 * Shows the story's settings and writes each change to the user defaults at once, so closing the
 * dialog has nothing left to apply. The three build methods make the controls and enter them in
 * maps and lists, which readDefaults() then goes through to show the stored values. It does so
 * with the controls' signals blocked, because their handlers write to the same defaults. The page
 * is told when the mode changes and when a story is to be generated.
 */
#include "editor/ui/StoryGenerationOptions.h"

#include "editor/StoryOptions.h"
#include "editor/ui/InfoArea_Story.h"

#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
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

// The label of each relatives flag.
const char* flagLabel(const QString& flag)
{
    // The keys have to match the names in StoryOptions::scopeFlags(); a flag not listed here gets
    // an empty text key.
    static const QHash<QString, const char*> labels = {
        {QStringLiteral("bParents"), "Parents"},
        {QStringLiteral("bChildren"), "Children"},
        {QStringLiteral("bSiblings"), "Siblings"},
        {QStringLiteral("bGrandparents"), "Grandparents"},
        {QStringLiteral("bGrandchildren"), "Grandchildren"},
        {QStringLiteral("bGreatGrandchildren"), "GGrandchildren"},
        {QStringLiteral("bParentsInLaw"), "ParentsInLaw"},
        {QStringLiteral("bAuntsAndUncles"), "AuntsAndUncles"},
        {QStringLiteral("bCousins"), "Cousins"},
        {QStringLiteral("bSiblingsInLaw"), "SiblingsInLaw"},
        {QStringLiteral("bNephewsAndNieces"), "NephewsAndNieces"},
        {QStringLiteral("bStepRels"), "StoryStepRelatives"},
        {QStringLiteral("bAdoptedRels"), "StoryAdoptedRelatives"},
    };
    return labels.value(flag, "");
}

// The label of each of the story's switches.
const char* optionLabel(const QString& key)
{
    // Keyed by the names in StoryOptions::booleanKeys(), which are also the keys the switches are
    // stored under.
    static const QHash<QString, const char*> labels = {
        {QStringLiteral("soDefaultPicture"), "StoryOpt_soDefaultPicture"},
        {QStringLiteral("soDefaultPicturesOfChildren"), "StoryOpt_soDefaultPicturesOfChildren"},
        {QStringLiteral("soExcludeGoogleMaps"), "StoryOpt_soExcludeGoogleMaps"},
        {QStringLiteral("soCropTo4x3"), "StoryOpt_soCropTo4x3"},
        {QStringLiteral("soIncludeBirthsOfLiving"), "StoryOpt_soIncludeBirthsOfLiving"},
        {QStringLiteral("soTitleOrOccupation"), "StoryOpt_soTitleOrOccupation"},
        {QStringLiteral("soCauseOfDeath"), "StoryOpt_soCauseOfDeath"},
        {QStringLiteral("soIncludeSources"), "StoryOpt_soIncludeSources"},
        {QStringLiteral("soIncludeNotes"), "StoryOpt_soIncludeNotes"},
        {QStringLiteral("soIncludeComments"), "StoryOpt_soIncludeComments"},
        {QStringLiteral("soIncludeEvents"), "StoryOpt_soIncludeEvents"},
        {QStringLiteral("soIncludeOthersEvents"), "StoryOpt_soIncludeOthersEvents"},
        {QStringLiteral("soIncludeStepRels"), "StoryOpt_soIncludeStepRels"},
    };
    return labels.value(key, "");
}

// A choice that only matters while another is on: shown under it, and off-limits while it is off.
const QHash<QString, QString>& dependsOn()
{
    // Each pair is a dependent switch, then the one it needs. Both must be among
    // StoryOptions::booleanKeys(), as readDefaults() uses their boxes without a null check. The
    // pairs can chain: soIncludeStepRels needs soIncludeOthersEvents, which needs soIncludeEvents.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("soDefaultPicturesOfChildren"), QStringLiteral("soDefaultPicture")},
        {QStringLiteral("soExcludeGoogleMaps"), QStringLiteral("soDefaultPicture")},
        {QStringLiteral("soCropTo4x3"), QStringLiteral("soDefaultPicture")},
        {QStringLiteral("soIncludeOthersEvents"), QStringLiteral("soIncludeEvents")},
        {QStringLiteral("soIncludeStepRels"), QStringLiteral("soIncludeOthersEvents")},
    };
    return keys;
}

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    // A translucent black edge keeps a pale colour visible against the panel.
    painter.setPen(QColor(0, 0, 0, 90));
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's size, so 28 by 14 is
    // cut to 27 by 13 to keep the right and bottom edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
}

StoryGenerationOptions::StoryGenerationOptions(InfoArea_Story* page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("GenerateStory"));
    setWindowTitle(L("StoryOptionsTitle"));
    // Blocks the window it belongs to, not the whole program.
    setWindowModality(Qt::WindowModal);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildContents(), 1);
    columns->addWidget(buildRelatives(), 1);

    auto* factory = new QPushButton(themeIcon(QStringLiteral("edit-undo")), L("StoryFactorySettings"));
    factory->setObjectName(QStringLiteral("setDefaults"));
    // Without autoDefault this button does not take over Return when it has the focus; Generate
    // remains the default. The Close button is set the same way.
    factory->setAutoDefault(false);
    connect(factory, &QPushButton::clicked, this, &StoryGenerationOptions::setDefaults);
    auto* generate = new QPushButton(themeIcon(QStringLiteral("document-new")), L("Generate"));
    generate->setObjectName(QStringLiteral("generate"));
    generate->setDefault(true);
    connect(generate, &QPushButton::clicked, this, &StoryGenerationOptions::generate);
    auto* close = new QPushButton(L("Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(factory);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(generate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buildOutput());
    layout->addLayout(buttons);
    // Comes after all three build methods, since it needs the boxes, mode buttons and colour
    // buttons they have registered.
    readDefaults();
}

StoryGenerationOptions::~StoryGenerationOptions()
{
    FTLog(QStringLiteral("dealloc StoryGenerationOptions"));
}

QWidget* StoryGenerationOptions::buildContents()
{
    auto* box = new QGroupBox(L("StoryContents"));
    auto* layout = new QVBoxLayout(box);
    for (const QString& key : StoryOptions::booleanKeys()) {
        auto* check = new QCheckBox(L(optionLabel(key)));
        // The object name is the defaults key itself, by which control() finds the box.
        check->setObjectName(key);
        m_checks.insert(key, check);
        if (dependsOn().contains(key)) {
            auto* row = new QHBoxLayout;
            // Indents by depth: 20 pixels for a switch under another, 40 for soIncludeStepRels,
            // which stands two levels down.
            row->addSpacing(20 * (key == QLatin1String("soIncludeStepRels") ? 2 : 1));
            row->addWidget(check);
            layout->addLayout(row);
        } else {
            layout->addWidget(check);
        }
        connect(check, &QCheckBox::toggled, this, [this, key](bool on) {
            // Stored first, because readDefaults() sets the boxes from the defaults and would
            // otherwise put this one back. Switching soDefaultPicture off, for instance, stores
            // false, and the second step then disables the three boxes that depend on it. Their
            // own stored values are untouched and return with it.
            defaults().setBool(key, on);
            readDefaults();
        });
    }
    layout->addStretch();
    return box;
}

QWidget* StoryGenerationOptions::buildRelatives()
{
    auto* box = new QGroupBox(L("StoryRelatives"));
    auto* layout = new QVBoxLayout(box);
    for (const StoryOptions::ScopeFlag& f : StoryOptions::scopeFlags()) {
        const QString name = QString::fromLatin1(f.name);
        auto* check = new QCheckBox(L(flagLabel(name)));
        check->setObjectName(name);
        // Entered before the toggled connection below, as changeScope() looks up the box of every
        // flag.
        m_flags.insert(name, check);
        layout->addWidget(check);
        // The box's state, however it changed: a click, the keyboard, or a screen reader's toggle.
        connect(check, &QCheckBox::toggled, this, &StoryGenerationOptions::changeScope);
    }
    layout->addStretch();
    return box;
}

QWidget* StoryGenerationOptions::buildOutput()
{
    auto* box = new QGroupBox(L("StoryOutput"));
    auto* form = new QFormLayout(box);

    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(box);
    // readDefaults() compares a button's position in m_modes with the stored mode, so this order
    // has to agree with the modes' numeric values.
    for (int mode : {StoryOptions::Prepend, StoryOptions::Append, StoryOptions::Replace}) {
        const QString name = StoryOptions::modeName(mode);
        auto* radio = new QRadioButton(LocalizedString(name));
        radio->setObjectName(QStringLiteral("mode") + name);
        // The mode serves as the button's id, which idToggled hands to the handler below.
        group->addButton(radio, mode);
        modes->addWidget(radio);
        m_modes << radio;
    }
    modes->addStretch();
    // The group passes on a button's toggle even while the button's own signals are blocked: a mode shown again
    // from the defaults is no change.
    connect(group, &QButtonGroup::idToggled, this, [this](int mode, bool on) {
        const QString key = QStringLiteral("soPrependAppendReplace");
        // A switch of mode toggles two buttons, one off and one on; only the one going on counts,
        // and only when it differs from the stored mode.
        if (!on || defaults().integerForKey(key) == mode)
            return;
        // Written before the page is told, so that the page finds the new mode in the defaults.
        defaults().setInteger(key, mode);
        changeMode();
    });
    form->addRow(L("StoryModeChoice"), modes);

    auto* colours = new QHBoxLayout;
    // Runs parallel to StoryOptions::colourKeys(): a key added there needs its label here at the
    // same position.
    const char* colourLabels[] = {"Notes", "Comments", "Sources", "StoryEvents"};
    for (qsizetype i = 0; i < StoryOptions::colourKeys().size(); ++i) {
        const QString key = StoryOptions::colourKeys()[i];
        auto* button = new QPushButton(L(colourLabels[i]));
        button->setObjectName(key);
        // Its text is the option's it colours, which the option's own box shows too.
        button->setAccessibleName(L("ColourButtonSaid").arg(L(colourLabels[i])));
        button->setAutoDefault(false);
        button->setIconSize(QSize(28, 14));
        connect(button, &QPushButton::clicked, this, [this, key] { chooseColour(key); });
        // readDefaults() paints the swatches through this map; until then the button has no icon.
        m_colours.insert(key, button);
        colours->addWidget(button);
    }
    colours->addStretch();
    form->addRow(L("StoryColours"), colours);

    m_rtfApplication = new QComboBox;
    m_rtfApplication->setObjectName(QStringLiteral("soRtfApplication"));
    // The default entry carries an empty identifier, which is what gets stored when the user picks
    // it.
    m_rtfApplication->addItem(L("StoryDefaultRtfApplication"), QString());
    for (const QString& id : FileOpener::rtfApplications()) {
        const auto app = Workspace::shared().application(id);
        // An application without a known name is listed by its identifier, and the identifier is
        // kept as the item's data in either case.
        m_rtfApplication->addItem(app && !app->name.isEmpty() ? app->name : id, id);
    }
    const QString chosen = defaults().stringForKey(QStringLiteral("soRtfApplication"));
    // A stored application that is not among those found is added under its identifier, so that
    // the box still shows the choice instead of going blank.
    if (m_rtfApplication->findData(chosen) < 0)
        m_rtfApplication->addItem(chosen, chosen);
    m_rtfApplication->setCurrentIndex(m_rtfApplication->findData(chosen));
    // activated comes from the user's choice, not from setCurrentIndex(), so filling the box
    // writes nothing to the defaults.
    connect(m_rtfApplication, &QComboBox::activated, this, [this](int index) {
        defaults().setString(QStringLiteral("soRtfApplication"), m_rtfApplication->itemData(index).toString());
    });
    form->addRow(L("StoryWordProcessor"), m_rtfApplication);
    return box;
}

void StoryGenerationOptions::readDefaults()
{
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        // Unblocked, setChecked() would run the toggled handler, which writes the default and
        // calls readDefaults() again from inside this loop.
        const QSignalBlocker block(it.value());
        it.value()->setChecked(defaults().boolForKey(it.key()));
    }
    for (auto it = dependsOn().cbegin(); it != dependsOn().cend(); ++it) {
        QCheckBox* check = m_checks.value(it.key());
        QCheckBox* parent = m_checks.value(it.value());
        check->setEnabled(parent->isChecked() && parent->isEnabled());
    }
    setScopeOptions();
    const qlonglong mode = defaults().integerForKey(QStringLiteral("soPrependAppendReplace"));
    for (qsizetype i = 0; i < m_modes.size(); ++i) {
        const QSignalBlocker block(m_modes[i]);
        // The checked button of an exclusive group ignores setChecked(false). It is released when
        // the stored mode's button is checked, so the loop works whichever of them comes first.
        m_modes[i]->setChecked(i == mode);
    }
    for (auto it = m_colours.cbegin(); it != m_colours.cend(); ++it)
        it.value()->setIcon(swatch(defaults().colorForKey(it.key())));
}

void StoryGenerationOptions::setScopeOptions()
{
    const qlonglong scope = defaults().integerForKey(QStringLiteral("storyScopeOptions"));
    for (const StoryOptions::ScopeFlag& f : StoryOptions::scopeFlags()) {
        QCheckBox* check = m_flags.value(QString::fromLatin1(f.name));
        // changeScope() gathers all the boxes, so a signal halfway through this loop would store a
        // mix of new and old ticks.
        const QSignalBlocker quiet(check);
        // A box is ticked when its flag's bit is set in the stored number.
        check->setChecked(scope & f.bit);
    }
}

void StoryGenerationOptions::changeScope()
{
    // Built afresh from all the boxes, so clearing one drops its bit without further work.
    qlonglong chosen = 0;
    for (const StoryOptions::ScopeFlag& f : StoryOptions::scopeFlags())
        if (m_flags.value(QString::fromLatin1(f.name))->isChecked())
            chosen |= f.bit;
    const QString key = QStringLiteral("storyScopeOptions");
    // The previous number goes in beside the ticked bits, and what scopeWithGroups() makes of the
    // two is stored. The boxes are not read back afterwards.
    defaults().setInteger(key, StoryOptions::scopeWithGroups(defaults().integerForKey(key), chosen));
}

void StoryGenerationOptions::changeMode()
{
    // The dialog also works without a page; the mode is then only stored.
    if (m_page)
        m_page->displayCurrentMode();
}

void StoryGenerationOptions::setDefaults()
{
    StoryOptions::restoreFactoryValues();
    readDefaults();
    // readDefaults() shows the restored mode without reporting a change, so the page has to be
    // told here.
    changeMode();
}

void StoryGenerationOptions::generate()
{
    // The dialog is not closed by this, so the settings can be altered and a story generated
    // again.
    if (m_page)
        m_page->generateStory();
}

bool StoryGenerationOptions::flag(const QString& name) const
{
    // Answers from the box, not from the defaults; an unknown name counts as off.
    const QCheckBox* check = m_flags.value(name);
    return check && check->isChecked();
}

void StoryGenerationOptions::setFlag(const QString& name, bool on)
{
    if (QCheckBox* check = m_flags.value(name))
        check->setChecked(on);
}

QWidget* StoryGenerationOptions::control(const QString& name) const
{
    // Searches the whole dialog by object name: a defaults key, a flag's name, "mode" with the
    // mode's name, or a button's name such as "generate". Null when none matches.
    return findChild<QWidget*>(name);
}

void StoryGenerationOptions::chooseColour(const QString& key)
{
    const QColor colour = QColorDialog::getColor(defaults().colorForKey(key), this, L("StoryColours"));
    // Leaving the colour dialog without a choice gives an invalid colour, and the stored one is
    // kept.
    if (!colour.isValid())
        return;
    defaults().setColor(key, colour);
    // Repaints the button's swatch from the colour just stored.
    readDefaults();
}
