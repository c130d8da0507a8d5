/*
 * Builds a tool window of controls, each tied to one user default whose key is also the control's
 * object name. A change by the user is written to the defaults at once and then passed to the
 * generator's window, as a new preview or, for the relationship levels, as a new count. The other
 * way round, refresh() runs the list of small functions that the constructor collected, each
 * setting one control from the stored options with its signals blocked. The buttons for whole sets
 * of options write the defaults first, then refresh the controls and tell the generator's window
 * themselves. Closing only hides the panel, which keeps its state until the generator's window
 * deletes it.
 */
#include "publishing/ui/PublishAsHtml_Options.h"

#include "publishing/HtmlOptions.h"
#include "publishing/ui/PublishAsHtmlSheet.h"

#include "shell/Alerts.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowPlacement.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// One check box: the user default's key, the key of its localized label, and the HtmlOptions
// member that shows its state. Key and member must belong to the same option, since the box writes
// through the key but is refreshed from the member.
struct Switch {
    const char* key;
    const char* text;
    bool HtmlOptions::*member;
};

// The same for a whole number, with the field's limits. A stored value outside them is shown as
// the nearest limit, while the default itself stays as it is until the user changes the field: 120
// stored for a range of 0 to 99 appears as 99.
struct Number {
    const char* key;
    const char* text;
    int HtmlOptions::*member;
    int minimum;
    int maximum;
    int step;
};

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(120, 120, 120));
    // A one-pixel outline extends one pixel beyond the rectangle's width and height, so the 28 x
    // 14 pixmap needs a rectangle of 27 x 13 for its right and bottom edges to show. The grey
    // frame keeps a colour close to the button's own visible.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

QToolButton* helpButton(const char* name)
{
    auto* help = new QToolButton;
    help->setObjectName(QString::fromLatin1(name));
    help->setIcon(themeIcon(QStringLiteral("help-browser")));
    help->setAutoRaise(true);
    return help;
}
} // namespace

// The slots call m_parent without testing it, so the panel needs a live sheet, which is also its
// Qt parent and so outlives it.
PublishAsHtml_Options::PublishAsHtml_Options(FTMoc* moc, PublishAsHtmlSheet* parentController)
    : QDialog(parentController, Qt::Tool)
    , m_moc(moc)
    , m_parent(parentController)
    , m_availableFontFaces(QFontDatabase::families())
{
    setObjectName(QStringLiteral("PublishAsHtml_Options"));
    setWindowTitle(L("WebOptionsTitle"));
    // The sheet keeps its pointer to a closed panel and shows the same one again, so closing must
    // not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    // The slots below hold this reference long after the constructor has returned, so it has to
    // name the shared object and not a local copy.
    UserDefaults& defaults = UserDefaults::standard();

    // A check box bound to its user default.
    const auto check = [this, &defaults](QLayout* layout, const Switch& s) {
        const QString key = QString::fromLatin1(s.key);
        auto* box = new QCheckBox(L(s.text));
        box->setObjectName(key);
        layout->addWidget(box);
        // Copied out, because s is usually a temporary of the caller and the refresher outlives
        // it.
        const auto member = s.member;
        m_refreshers.push_back([box, member] {
            // Without the blocker, setting the box would emit toggled, write the default back and
            // start a preview for each box that changes during a refresh().
            const QSignalBlocker quiet(box);
            box->setChecked(HtmlOptions::fromUserDefaults().*member);
        });
        // The box's state, however it changed: a click, the keyboard, or a screen reader's toggle.
        connect(box, &QCheckBox::toggled, this, [this, key, &defaults](bool on) {
            defaults.setBool(key, on);
            generate();
        });
        return box;
    };
    // A number field bound to its user default; stored when the field is left or Return pressed.
    const auto number = [this, &defaults](QFormLayout* form, const Number& n, QWidget* beside = nullptr) {
        const QString key = QString::fromLatin1(n.key);
        auto* field = new QSpinBox;
        field->setObjectName(key);
        field->setRange(n.minimum, n.maximum);
        field->setSingleStep(n.step);
        // Otherwise each keystroke would count as a change: typing 120 would store 1, 12 and 120
        // and could start three previews.
        field->setKeyboardTracking(false);
        const auto member = n.member;
        m_refreshers.push_back([field, member] {
            const QSignalBlocker quiet(field);
            field->setValue(HtmlOptions::fromUserDefaults().*member);
        });
        connect(field, &QSpinBox::valueChanged, this, [this, key, &defaults](int value) {
            // A value already stored needs no new run. The contains() test still lets a value
            // through whose key has never been stored, even if integerForKey() happens to answer
            // with the same number for it.
            if (defaults.integerForKey(key) == value && defaults.contains(key))
                return;
            defaults.setInteger(key, value);
            // The relationship levels do not start a preview; the sheet only brings its texts up
            // to date. This happens whatever the automatic preview switch says, as it does not go
            // through generate().
            if (key == QLatin1String("htmlKinship"))
                m_parent->kinshipChanged();
            else
                generate();
        });
        // The extra widget, such as a help button, shares the field's row; the stretch after it
        // keeps both at the left.
        if (beside) {
            auto* row = new QHBoxLayout;
            row->addWidget(field);
            row->addWidget(beside);
            row->addStretch(1);
            form->addRow(L(n.text), row);
        } else {
            form->addRow(L(n.text), field);
        }
        return field;
    };
    // The choice is stored under the given key, but the swatch and the dialog's starting colour
    // come from bgColour, so a button for another colour would need its own member here. The slot
    // keeps text as a bare pointer, so a string literal has to be passed.
    const auto colourButton = [this, &defaults](QFormLayout* form, const char* keyName, const char* text) {
        const QString key = QString::fromLatin1(keyName);
        auto* button = new QPushButton;
        button->setObjectName(key);
        button->setAutoDefault(false);
        m_refreshers.push_back([button] { button->setIcon(swatch(HtmlOptions::fromUserDefaults().bgColour)); });
        connect(button, &QPushButton::clicked, this, [this, key, text, &defaults] {
            const QColor chosen = QColorDialog::getColor(HtmlOptions::fromUserDefaults().bgColour, this, L(text));
            // A cancelled colour dialog returns an invalid colour; the stored one then stays.
            if (!chosen.isValid())
                return;
            defaults.setColor(key, chosen);
            // The button holds no colour of its own, so its swatch changes only when the refresher
            // reads the new default.
            refresh();
            generate();
        });
        form->addRow(L(text), button);
    };

    // ---- Who is published ----
    auto* people = new QGroupBox(L("WebOptPeople"));
    auto* peopleForm = new QFormLayout;
    auto* kinshipHelp = helpButton("helpForKinship");
    connect(kinshipHelp, &QToolButton::clicked, this, [this] { m_parent->helpForKinship(); });
    number(peopleForm, {"htmlKinship", "WebOptKinship", &HtmlOptions::kinship, 0, 99, 1}, kinshipHelp);
    auto* peopleBox = new QVBoxLayout(people);
    peopleBox->addLayout(peopleForm);
    for (const Switch& s : {Switch {"htmlExcludeLivingPeople", "ExcludeLiving", &HtmlOptions::excludeLivingPeople},
                            Switch {"htmlExcludeRecentlyDeadPeople", "ExcludeRecentlyDeceased",
                                    &HtmlOptions::excludeRecentlyDeadPeople},
                            Switch {"htmlDepersonalizeLivingPeople", "WebOptDepersonalize",
                                    &HtmlOptions::depersonalizeLivingPeople}})
        check(peopleBox, s);
    auto* yearsForm = new QFormLayout;
    // The step of 5 applies to the arrows only; a number typed in between is accepted, and from 72
    // the next step up is 77.
    number(yearsForm, {"htmlYearsSinceDeath", "WebOptYearsSinceDeath", &HtmlOptions::yearsSinceDeath, 0, 200, 5});
    peopleBox->addLayout(yearsForm);

    // ---- Context diagram ----
    auto* diagram = new QGroupBox(L("WebOptContextDiagram"));
    auto* diagramBox = new QVBoxLayout(diagram);
    for (const Switch& s :
         {Switch {"htmlIncludeContextDiagram", "WebOptIncludeContextDiagram", &HtmlOptions::includeContextDiagram},
          Switch {"htmlTabularContextDiagram", "WebOptTabular", &HtmlOptions::tabularContextDiagram},
          Switch {"htmlCdBorder", "WebOptCdBorder", &HtmlOptions::cdBorder},
          Switch {"htmlAncestorsTables", "WebOptAncestorsTables", &HtmlOptions::ancestorsTables}})
        check(diagramBox, s);
    auto* diagramForm = new QFormLayout;
    number(diagramForm, {"htmlCdDiagramWidth", "WebOptDiagramWidth", &HtmlOptions::cdDiagramWidth, 320, 2000, 20});
    number(diagramForm,
           {"htmlCdDiagramGenerations", "WebOptGenerations", &HtmlOptions::cdDiagramGenerations, 1, 6, 1});
    {
        // Built by hand because Number describes whole numbers only. The field keeps one decimal,
        // so a stored 0.42 is shown as 0.4, and the blocked signals leave the default at 0.42
        // until the user changes it.
        const QString key = QStringLiteral("htmlColourGradient");
        auto* gradient = new QDoubleSpinBox;
        gradient->setObjectName(key);
        gradient->setRange(0, 1);
        gradient->setSingleStep(0.1);
        gradient->setDecimals(1);
        gradient->setKeyboardTracking(false);
        m_refreshers.push_back([gradient] {
            const QSignalBlocker quiet(gradient);
            gradient->setValue(HtmlOptions::fromUserDefaults().colourGradient);
        });
        connect(gradient, &QDoubleSpinBox::valueChanged, this, [this, key, &defaults](double value) {
            defaults.setDouble(key, value);
            generate();
        });
        diagramForm->addRow(L("WebOptGradient"), gradient);
    }
    diagramBox->addLayout(diagramForm);

    // ---- Pictures ----
    auto* pictures = new QGroupBox(L("WebOptPictures"));
    auto* picturesBox = new QVBoxLayout(pictures);
    for (const Switch& s :
         {Switch {"htmlDefaultPictureOfPerson", "WebOptDefaultPicture", &HtmlOptions::defaultPictureOfPerson},
          Switch {"htmlPicturesOfSpouses", "WebOptSpousesPictures", &HtmlOptions::picturesOfSpouses},
          Switch {"htmlPicturesOfChildren", "WebOptChildrensPictures", &HtmlOptions::picturesOfChildren},
          Switch {"htmlAllPicturesOfPerson", "WebOptAllPictures", &HtmlOptions::allPicturesOfPerson},
          Switch {"htmlIncludeNotesForPictures", "WebOptPictureNotes", &HtmlOptions::includeNotesForPictures},
          Switch {"htmlCopyMediaFiles", "WebOptCopyMedia", &HtmlOptions::copyMediaFiles}})
        check(picturesBox, s);
    auto* compressRow = new QHBoxLayout;
    // The box goes into a row of its own instead of straight into the group, so that its help
    // button can stand beside it.
    check(compressRow, {"htmlCompressMediaFiles", "WebOptCompressMedia", &HtmlOptions::compressMediaFiles});
    auto* compressHelp = helpButton("helpForCompressedOriginals");
    connect(compressHelp, &QToolButton::clicked, this, [this] { helpForCompressedOriginals(); });
    compressRow->addWidget(compressHelp);
    compressRow->addStretch(1);
    picturesBox->addLayout(compressRow);

    // ---- What a page tells ----
    auto* contents = new QGroupBox(L("WebOptContents"));
    auto* contentsGrid = new QGridLayout(contents);
    {
        const std::vector<Switch> switches = {
            {"htmlIncludeBDMInfo", "WebOptBDMInfo", &HtmlOptions::includeBDMInfo},
            {"htmlTitleOrOccupation", "WebOptTitleOrOccupation", &HtmlOptions::titleOrOccupation},
            {"htmlCauseOfDeath", "WebOptCauseOfDeath", &HtmlOptions::causeOfDeath},
            {"htmlIncludePersonalEvents", "WebOptPersonalEvents", &HtmlOptions::includePersonalEvents},
            {"htmlIncludeEventNotes", "WebOptEventNotes", &HtmlOptions::includeEventNotes},
            {"htmlIncludeBirthNotes", "WebOptBirthNotes", &HtmlOptions::includeBirthNotes},
            {"htmlIncludeDeathNotes", "WebOptDeathNotes", &HtmlOptions::includeDeathNotes},
            {"htmlIncludeNotes", "WebOptNotes", &HtmlOptions::includeNotes},
            {"htmlIncludeComments", "WebOptComments", &HtmlOptions::includeComments},
            {"htmlIncludeSources", "WebOptSources", &HtmlOptions::includeSources},
            {"htmlIncludeParents", "WebOptParents", &HtmlOptions::includeParents},
            {"htmlIncludeChildren", "WebOptChildren", &HtmlOptions::includeChildren},
            {"htmlIncludeSiblings", "WebOptSiblings", &HtmlOptions::includeSiblings},
            {"htmlIncludeGrandchildren", "WebOptGrandchildren", &HtmlOptions::includeGrandchildren},
            {"htmlIncludeNearRelatives", "WebOptNearRelatives", &HtmlOptions::includeNearRelatives},
            {"htmlIncludeStepRels", "WebOptStepRels", &HtmlOptions::includeStepRels},
            {"htmlIncludeAdoptedRels", "WebOptAdoptedRels", &HtmlOptions::includeAdoptedRels},
            {"htmlIncludeKinloomFooter", "WebOptFooter", &HtmlOptions::includeKinloomFooter},
        };
        // Rounded up, so that an odd entry lands in the first column. The 18 switches give 9 rows:
        // index 8 goes to row 8 of column 0, index 9 to row 0 of column 1. The list therefore
        // reads down the first column and then down the second.
        const int rows = int(switches.size() + 1) / 2;
        for (int i = 0; i < int(switches.size()); ++i) {
            // check() adds its box to a layout without saying where, so each box gets a small
            // layout that can be placed at a chosen row and column.
            auto* cell = new QVBoxLayout;
            cell->setContentsMargins(0, 0, 0, 0);
            check(cell, switches[std::size_t(i)]);
            contentsGrid->addLayout(cell, i % rows, i / rows);
        }
    }

    // ---- Looks and the index ----
    auto* looks = new QGroupBox(L("WebOptLooks"));
    auto* looksBox = new QVBoxLayout(looks);
    for (const Switch& s : {Switch {"htmlCenteredOnPage", "WebOptCentered", &HtmlOptions::centeredOnPage},
                            Switch {"htmlEventsBorder", "WebOptEventsBorder", &HtmlOptions::eventsBorder},
                            Switch {"htmlRandomColours", "WebOptRandomColours", &HtmlOptions::randomColours}})
        check(looksBox, s);
    auto* looksForm = new QFormLayout;
    {
        const QString key = QStringLiteral("htmlDefaultFontFace");
        auto* fonts = new QComboBox;
        fonts->setObjectName(key);
        fonts->addItems(m_availableFontFaces);
        fonts->setMaxVisibleItems(20);
        // As wide as a usual face's name, not the longest installed: the three columns fit a 1024-pixel screen.
        fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        fonts->setMinimumContentsLength(14);
        m_refreshers.push_back([fonts] {
            const QSignalBlocker quiet(fonts);
            // An inserted face stays in the list while the panel lives, and findText() keeps a
            // later refresh from adding it twice. Without the insertion, setCurrentText() would
            // find no match and leave the former face selected.
            const QString face = HtmlOptions::fromUserDefaults().defaultFontFace;
            // A face not installed here (the pages name it; the reader's browser may have it) is still shown.
            if (fonts->findText(face) < 0)
                fonts->insertItem(0, face);
            fonts->setCurrentText(face);
        });
        // activated comes only from the user's choice, not from setCurrentText(). It also comes
        // when the same face is chosen again, which stores it once more and may preview again.
        connect(fonts, &QComboBox::activated, this, [this, fonts, key, &defaults] {
            defaults.setString(key, fonts->currentText());
            generate();
        });
        looksForm->addRow(L("WebOptFontFace"), fonts);
    }
    number(looksForm, {"htmlDefaultFontSize", "WebOptFontSize", &HtmlOptions::defaultFontSize, 6, 36, 1});
    colourButton(looksForm, "htmlBgColour", "WebOptBackground");
    looksBox->addLayout(looksForm);
    for (const Switch& s :
         {Switch {"htmlIncludeConsanguinityInIndex", "WebOptIndexConsanguinity",
                  &HtmlOptions::includeConsanguinityInIndex},
          Switch {"htmlIncludeTitleInIndex", "WebOptIndexTitle", &HtmlOptions::includeTitleInIndex},
          Switch {"htmlOneColumnIndexForiPhone", "WebOptOneColumnIndex", &HtmlOptions::oneColumnIndexForiPhone}})
        check(looksBox, s);
    looksBox->addStretch(1);

    // ---- Buttons ----
    auto* autoRegenerate = new QCheckBox(L("WebOptAutoRegenerate"));
    {
        const QString key = QStringLiteral("htmlAutoRegenerate");
        autoRegenerate->setObjectName(key);
        m_refreshers.push_back([autoRegenerate, key, &defaults] {
            const QSignalBlocker quiet(autoRegenerate);
            // A key never stored counts as switched on; generate() applies the same rule, and the
            // two must agree or the box would show the wrong state. Ticking the box only stores
            // the choice and starts no preview by itself.
            autoRegenerate->setChecked(!defaults.contains(key) || defaults.boolForKey(key));
        });
        connect(autoRegenerate, &QCheckBox::toggled, this, [key, &defaults](bool on) { defaults.setBool(key, on); });
    }
    m_standardButton = new QPushButton(L("WebOptStandard"));
    m_standardButton->setObjectName(QStringLiteral("setDefaults"));
    m_standardButton->setAutoDefault(false);
    connect(m_standardButton, &QPushButton::clicked, this, [this] { setDefaults(); });
    m_smallScreenButton = new QPushButton(themeIcon(QStringLiteral("phone")), L("WebOptSmallScreen"));
    m_smallScreenButton->setObjectName(QStringLiteral("setiPhoneDefaults"));
    m_smallScreenButton->setAutoDefault(false);
    connect(m_smallScreenButton, &QPushButton::clicked, this, [this] { setiPhoneDefaults(); });
    m_previewButton = new QPushButton(L("Preview"));
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setAutoDefault(false);
    // Passing true previews even when the automatic preview is switched off.
    connect(m_previewButton, &QPushButton::clicked, this, [this] { generate(true); });
    auto* close = new QPushButton(L("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(autoRegenerate);
    buttons->addStretch(1);
    buttons->addWidget(m_standardButton);
    buttons->addWidget(m_smallScreenButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_previewButton);
    buttons->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(people);
    left->addWidget(diagram);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(contents);
    middle->addWidget(pictures);
    middle->addStretch(1);
    // The options scroll where the screen is too small for them, so that the buttons below stay in sight.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("options"));
    auto* columns = new QHBoxLayout(options);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(looks);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowPlacement::scrollingWhenSmall(options), 1);
    layout->addLayout(buttons);

    // Comes after the last control has registered its refresher, and before sizeHint() below, so
    // that the size is worked out from filled controls. With the signals blocked, this first
    // filling stores nothing and starts no run.
    refresh();
    // Beside the generator's window, not over its preview, where the screen has room for it there; else centred
    // on that window.
    // Its whole size where the screen has room (adjustSize would stop at two thirds of the screen); a smaller
    // screen makes it smaller as it first shows, and the options scroll.
    resize(sizeHint());
    if (parentController) {
        const QRect frame = parentController->frameGeometry();
        const QRect screen = parentController->screen()->availableGeometry();
        // QRect::right() is the last column inside the rectangle, hence the added ones. A window
        // at x 100 that is 910 wide ends at 1009, so a panel 800 wide would start at 1010 and end
        // before 1810: it fits a screen 1920 wide that starts at 0. On one 1600 wide it does not,
        // and the left side would need x -700, so the panel is not moved at all.
        const int right = frame.right() + 1;
        const int left = frame.left() - frameGeometry().width();
        if (right + frameGeometry().width() <= screen.right() + 1)
            move(right, frame.top());
        else if (left >= screen.left())
            move(left, frame.top());
    }
}

// Each refresher reads the stored options anew, so a default changed elsewhere shows up here too.
// A new control must add its refresher in the constructor, or it will keep its old state after the
// buttons for whole sets are used.
void PublishAsHtml_Options::refresh()
{
    for (const auto& refresher : m_refreshers)
        refresher();
}

// Searches the whole tree of children by object name, so a key must name one control only. Returns
// null when there is none by that name.
QWidget* PublishAsHtml_Options::controlFor(const QString& key) const
{
    return findChild<QWidget*>(key);
}

void PublishAsHtml_Options::generate(bool preview)
{
    const UserDefaults& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("htmlAutoRegenerate");
    // With the switch off, a changed option is only stored, and the preview keeps showing the
    // former state until the Preview button is pressed.
    if (preview || !defaults.contains(key) || defaults.boolForKey(key))
        m_parent->generatePreview();
}

// refresh() blocks the controls' signals, so none of them reports the new values and the sheet has
// to be told here, of the levels and of the pages separately. The preview is made even when the
// automatic one is switched off.
void PublishAsHtml_Options::setDefaults()
{
    HtmlOptions::setDefaults();
    refresh();
    m_parent->kinshipChanged();
    m_parent->generatePreview();
}

// Takes the same steps in the same order as setDefaults(): the defaults must be written before
// refresh() reads them.
void PublishAsHtml_Options::setiPhoneDefaults()
{
    HtmlOptions::setiPhoneDefaults();
    refresh();
    m_parent->kinshipChanged();
    m_parent->generatePreview();
}

void PublishAsHtml_Options::helpForCompressedOriginals()
{
    Alerts::displayMsgWithTitle(L("CompressTitle750px"), L("CompressAdvice"));
}

void PublishAsHtml_Options::closeEvent(QCloseEvent* event)
{
    // A number being typed is stored before the panel goes.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    // Comes after the focus has been cleared, because leaving a field is what makes it report its
    // number. That report may ask for a preview while the panel is closing; the sheet refuses it
    // when it is itself closed.
    QDialog::closeEvent(event);
}

void PublishAsHtml_Options::setVisible(bool visible)
{
    // Closed while it had the keys (Close, Escape, the close box), the panel hands them back to the generator's
    // window, which it lies over. Left to itself the window manager gives them to the window the generator's window
    // belongs to, and Escape there no longer reaches the generator. Asked before hiding: once hidden, the active
    // window is already whatever the platform chose.
    const bool hadKeys = !visible && isActiveWindow();
    QDialog::setVisible(visible);
    // If the user has already gone to another window, the panel was not active and the keys are
    // left where they are. A generator window that is itself hidden is not brought forward either.
    if (hadKeys && m_parent && m_parent->isVisible())
        m_parent->activateWindow();
}
