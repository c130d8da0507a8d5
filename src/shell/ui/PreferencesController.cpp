/*
 * Builds the one preferences window and ties its controls to the user defaults. A change is stored
 * at once and passed on to the bound diagram, directly or through PaneDiagram, or to other windows
 * by notification; reloadPages() goes the other way and shows the stored values in the controls.
 * The views page works through m_list, whose changed callback makes reloadViews() rebuild the
 * table. setUserPreferences() binds the window to a document before showing it, and
 * documentClosing() releases it again, so the window can outlast the document and serve the next
 * one.
 */
#include "shell/ui/PreferencesController.h"

#include "model/BidiText.h"
#include "shell/CroppingModes.h"
#include "shell/DiagramPreferences.h"
#include "shell/InterfaceColours.h"
#include "shell/SystemFlags.h"
#include "shell/ui/AppController.h"
#include "shell/ui/ColourButtons.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTMoc.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The views table's rows: each view's name, the current view in its own colour.
class ViewsTableModel : public QAbstractTableModel {
public:
    // The list is held by reference and read at each call, nothing is copied: after the list
    // changes, reload() has to follow or the table goes on showing old rows.
    explicit ViewsTableModel(AncestralViewsList& list, QObject* parent)
        : QAbstractTableModel(parent)
        , m_list(list)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table has no rows below a row, so a valid parent gets 0.
        return parent.isValid() ? 0 : int(m_list.views().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The list can have become shorter since the table last asked, so a row past its end gives
        // an empty value.
        if (!index.isValid() || index.row() >= m_list.views().size())
            return {};
        const FTProjectView* view = m_list.views()[index.row()];
        // A deleted view that is still in the list shows as a blank row; its name and colour are
        // not read.
        if (view->isDeleted())
            return {};
        // The view's name as typed, often first made from a person's name: kept to itself as a name is, so
        // that a right-to-left name at its start leaves the words after it in order.
        if (role == Qt::DisplayRole)
            return BidiText::shownName(view->name());
        if (role == Qt::ForegroundRole)
            return view->currentViewColour();
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
            return LocalizedString(QStringLiteral("PrefsViewsColumn"));
        return {};
    }
    void reload()
    {
        // Nothing stands between the two calls because the list has changed already; they only
        // make the table read everything again. A reset also drops the table's selection, which is
        // why reloadViews() selects the row anew.
        beginResetModel();
        endResetModel();
    }

private:
    AncestralViewsList& m_list;
};

namespace {

// Returned by reference so that setUserPreferences() can assign to it. The QPointer turns null if
// the window is deleted, for instance along with the main window that is its parent, and the next
// call then makes a new one.
QPointer<PreferencesController>& sharedWindow()
{
    static QPointer<PreferencesController> window;
    return window;
}

// Kept apart from the window, so that a handler can be set before any window exists;
// makeDiagramPage() looks it up when the window is built.
PreferencesController::DiagramColoursHandler& diagramColoursHandler()
{
    static PreferencesController::DiagramColoursHandler handler;
    return handler;
}

// The preferences' requests reach the bound diagram, if it still exists.
struct PaneDiagram : DiagramPreferences::Diagram {
    explicit PaneDiagram(FamilyDiagramPane* pane)
        : pane(pane)
    {
    }
    void setRefreshArray(bool refresh) override
    {
        if (pane)
            pane->setRefreshArray(refresh);
    }
    void redraw() override
    {
        if (pane)
            pane->update();
    }
    void setCdFont(const QFont& font) override
    {
        if (pane)
            pane->setCdFont(font);
    }
    // Turns null when the pane is deleted; the overrides above then do nothing.
    QPointer<FamilyDiagramPane> pane;
};

// The colour keys of the colours page, with the key of each label.
const std::pair<const char*, const char*> kColours[] = {
    {"cdBgColour", "PrefsColourDiagramBg"},
    {"selectedPersonColour", "PrefsColourSelectedPerson"},
    {"spouseColour", "PrefsColourSpouse"},
    {"otherPersonColour", "PrefsColourOtherPerson"},
    {"ancestralViewColour", "PrefsColourAncestralView"},
    {"tableViewHighlightColour", "PrefsColourTableHighlight"},
    {"mainWindowBgColour", "PrefsColourMainWindow"},
    {"panelsBgColour", "PrefsColourPanels"},
};

// The switches of the general page, by group: the user default and the key of its label.
const std::pair<const char*, const char*> kDiagramSwitches[] = {
    {"childrenOnLeft", "PrefsChildrenOnLeft"},
    {"showGhostOutlines", "PrefsShowGhostOutlines"},
    {"showTimeline", "PrefsShowTimeline"},
    {"showStepRelsOfFocalPerson", "PrefsShowStepRels"},
    {"showShadows", "PrefsShowShadows"},
    {"showPcdToolTips", "PrefsShowToolTips"},
    {"showFullPcdToolTips", "PrefsShowFullToolTips"},
    {"showFocalPersonsId", "PrefsShowFocalPersonsId"},
    {"showFullNameInDiagram", "PrefsShowFullName"},
    {"showRelationshipHandles", "PrefsShowRelationshipHandles"},
    {"cdShowMugShots", "PrefsShowMugShots"},
    {"cdShowGenderSymbolsForAll", "PrefsShowGenderSymbols"},
    {"cdHighlightBadPcRels", "PrefsHighlightBadPcRels"},
    {"binaryAhnentafelNumbers", "PrefsBinaryAhnentafel"},
    {"speakIt", "PrefsSpeakIt"},
};
// The page shows the switches in this order. makeGeneralPage() looks for "alwaysShowFamilyDialog"
// and "alwaysCopyToPicturesFolder" by key to place the help button and the crop shape row, so a
// key changed here must be changed there too.
const std::pair<const char*, const char*> kEditingSwitches[] = {
    {"alwaysShowFamilyDialog", "PrefsAlwaysShowFamilyDialog"},
    {"showAddChildDialog", "PrefsShowAddChildDialog"},
    {"alwaysCopyToPicturesFolder", "PrefsCopyToPicturesFolder"},
    {"cdCheckForMissingCitations", "PrefsCheckMissingCitations"},
    {"uppercaseFamilyName", "PrefsUppercaseFamilyName"},
    {"autoAddFamilyName", "PrefsAutoAddFamilyName"},
    {"duplicateNameWarning", "PrefsDuplicateNameWarning"},
    {"showDeleteWarnings", "PrefsShowDeleteWarnings"},
    {"includeTitlesInSearch", "PrefsIncludeTitlesInSearch"},
    {"peopleIndexAlwaysOnTop", "PrefsPeopleIndexOnTop"},
    {"loggingOn", "PrefsLoggingOn"},
};

// The panels' background colour, behind the window and its alerts.
void applyPanelColour(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    widget->setPalette(palette);
    // A child widget paints its Window colour only with this set.
    widget->setAutoFillBackground(true);
    widget->update();
}

QString text(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString fontDescription(const QFont& font)
{
    // The italic text stands in only where the font has no style name. Family "Sans", no style
    // name, 11 points: italic gives "Sans", the italic text and 11; upright leaves two blanks in a
    // row, which simplified() makes one: "Sans 11".
    return QStringLiteral("%1 %2 %3").arg(font.family(), font.styleName().isEmpty() && font.italic()
                                                             ? text("PrefsItalic")
                                                             : font.styleName())
        .arg(font.pointSizeF())
        .simplified();
}

}

// ---- The program's window -------------------------------------------------------------------------------------

PreferencesController* PreferencesController::shared()
{
    // Null until setUserPreferences() has made the window; this does not make one.
    return sharedWindow().data();
}

PreferencesController* PreferencesController::setUserPreferences(DOvurDocument* document)
{
    // Without a document the current one is taken. If there is none, or it has no main window, the
    // answer is null and a preferences window already made is left as it was.
    if (!document)
        document = DocumentController::shared().currentDocument();
    if (!document || !document->dovurWindow())
        return nullptr;
    if (!sharedWindow())
        sharedWindow() = new PreferencesController;
    PreferencesController* window = sharedWindow();
    // Comes before the searches below, because it hands the list the database whose views they are
    // to find.
    window->setDocument(document);
    window->m_projectViewSearchField->clear();
    // Called even though clearing the field can trigger the same search: a field that was empty
    // already sends no signal, and the views may have changed since the window was last shown.
    window->m_list.findView({});
    // A tool window of this database's main window, taken from any earlier one.
    QMainWindow* main = document->dovurWindow();
    const bool moved = window->parentWidget() != main;
    // setParent() hides a window and replaces its flags. Hence it runs only for a different main
    // window, Qt::Tool is passed again, and show() comes after it.
    if (moved)
        window->setParent(main, Qt::Tool);
    SetFontSize(window->m_foundViewsTable, 11);
    // Centred on the main window as it first shows (WindowPlacement); after that where the user left it.
    window->reloadPages();
    window->show();
    window->raise();
    window->activateWindow();
    window->m_list.findView({});
    return window;
}

void PreferencesController::install(AppController& controller)
{
    // The menu command names no document and so takes the current one; the toolbar's handler below
    // passes the document its toolbar belongs to.
    controller.addMenuItem(QStringLiteral("Edit"), QStringLiteral("Preferences..."), [] { setUserPreferences(); },
                           QStringLiteral("Ctrl+,"));
    ToolbarController::setItemHandler(ToolbarController::kPreferences,
                                      [](DOvurDocument& document) { setUserPreferences(&document); });
}

void PreferencesController::setDiagramColoursHandler(DiagramColoursHandler handler)
{
    // Stored first, since the button's visibility is read from it. An empty handler hides the
    // button again.
    diagramColoursHandler() = std::move(handler);
    if (PreferencesController* window = shared())
        window->m_diagramColoursButton->setVisible(bool(diagramColoursHandler()));
}

PreferencesController::PreferencesController()
    : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(text("Preferences"));
    // Closing only hides the window, so the next setUserPreferences() finds it with its place and
    // its chosen tab.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(false);
    m_tabs->addTab(makeDiagramPage(), text("PrefsDiagramTab"));
    m_tabs->addTab(makeColoursPage(), text("PrefsColoursTab"));
    m_tabs->addTab(makeGeneralPage(), text("PrefsGeneralTab"));
    m_tabs->addTab(makeViewsPage(), text("PrefsViewsTab"));

    // Changes apply as they are made: the window only needs closing, by its button or by Escape.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("closeButtons"));
    // The Close button has the reject role, so its click arrives as rejected(), not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // Set only after the pages exist: reloadViews() uses the table, its model and the search
    // field, which makeViewsPage() creates.
    m_list.changed = [this] { reloadViews(); };
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("cdNameOptionChanged"), nullptr,
                                                    [this](const Notification&) { nameOptionChanged(); }, this);
    recolour();
}

PreferencesController::~PreferencesController()
{
    FTLog(QStringLiteral("dealloc PreferencesController"));
    // The observer's lambda captures this window and must not be called after it is gone.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // This callback reaches into the controls too, so the list must not call it while the window
    // is being taken down.
    m_list.changed = nullptr;
}

void PreferencesController::setDocument(DOvurDocument* document)
{
    if (m_document == document)
        return;
    // Otherwise the closing of the earlier document would hide the window while it serves another
    // one.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_pcd = document ? document->pcd() : nullptr;
    m_list.setMoc(document ? document->moc() : nullptr);
    if (document)
        connect(document, &DOvurDocument::closing, this, &PreferencesController::documentClosing);
}

void PreferencesController::documentClosing()
{
    hide();
    // From here document() and pcd() answer null and the list has no database, until
    // setUserPreferences() binds the next document. It also drops the connection to the closing
    // document.
    setDocument(nullptr);
    // Out of the closing main window, which takes its child windows with it.
    setParent(nullptr, Qt::Tool);
}

// ---- Pages ----------------------------------------------------------------------------------------------------

QWidget* PreferencesController::makeDiagramPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    m_nameOptions = new QComboBox(page);
    m_nameOptions->setObjectName(QStringLiteral("nameOptions"));
    m_nameOptions->addItems(DiagramPreferences::nameOptionTitles());
    // The row chosen is passed on as the option's number, and reloadPages() sets the row from that
    // number, so the titles must stay in the order of the options. activated() comes only from the
    // user's choice, not from setCurrentIndex(), so showing the stored option does not store it
    // again.
    connect(m_nameOptions, &QComboBox::activated, this, &PreferencesController::selectNameOption);
    form->addRow(text("PrefsNameOption"), m_nameOptions);

    auto* fontRow = new QHBoxLayout;
    m_fontName = new QLabel(page);
    auto* chooseFont = new QPushButton(text("PrefsChooseFont"), page);
    chooseFont->setObjectName(QStringLiteral("selectFont"));
    connect(chooseFont, &QPushButton::clicked, this, &PreferencesController::selectFont);
    fontRow->addWidget(m_fontName);
    fontRow->addSpacing(8);
    fontRow->addWidget(chooseFont);
    fontRow->addStretch();
    form->addRow(text("PrefsFont"), fontRow);

    // The colours page has a button for this colour as well. Both end in setColour(), and
    // reloadPages() renews both swatches.
    m_bgColourButton = ColourButtons::makeButton(page);
    m_bgColourButton->setObjectName(QStringLiteral("selectBgColour"));
    connect(m_bgColourButton, &QPushButton::clicked, this, &PreferencesController::selectBgColour);
    form->addRow(text("PrefsBackground"), m_bgColourButton);

    m_diagramColoursButton = new QPushButton(text("PrefsDiagramColours"), page);
    m_diagramColoursButton->setObjectName(QStringLiteral("setColours"));
    // Covers a handler set before the window was made; for one set later,
    // setDiagramColoursHandler() shows the button.
    m_diagramColoursButton->setVisible(bool(diagramColoursHandler()));
    connect(m_diagramColoursButton, &QPushButton::clicked, this, &PreferencesController::setColours);
    form->addRow(QString(), m_diagramColoursButton);

    auto* restore = new QPushButton(text("PrefsRestoreDefaults"), page);
    restore->setObjectName(QStringLiteral("setDefaults"));
    restore->setToolTip(text("PrefsRestoreDefaultsTip"));
    connect(restore, &QPushButton::clicked, this, &PreferencesController::setDefaults);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(restore);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(bottom);
    return page;
}

QWidget* PreferencesController::makeColoursPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const auto& [key, label] : kColours) {
        // One string serves as the user default's key, the button's object name and its key in
        // m_colourButtons. The lambda takes a copy, as it outlives the loop.
        const QString k = QString::fromLatin1(key);
        QPushButton* button = ColourButtons::makeButton(page);
        button->setObjectName(k);
        connect(button, &QPushButton::clicked, this, [this, k] { selectColour(k); });
        m_colourButtons.insert(k, button);
        form->addRow(text(label), button);
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* PreferencesController::makeGeneralPage()
{
    auto* page = new QWidget;
    // The two arrays it is called with differ in length, hence the generic parameter. It is a
    // reference because an array passed by value would become a pointer, which the loop could not
    // walk.
    auto group = [&](const char* title, const auto& switches) {
        auto* box = new QGroupBox(text(title), page);
        auto* column = new QVBoxLayout(box);
        column->setSpacing(4);
        for (const auto& [key, label] : switches) {
            const QString k = QString::fromLatin1(key);
            auto* check = new QCheckBox(text(label), box);
            check->setObjectName(k);
            // The box's state, however it changed: a click, the keyboard, or a screen reader's toggle.
            connect(check, &QCheckBox::toggled, this, [this, k](bool on) {
                // Stored before the notification goes out, so that whoever redraws because of it
                // reads the new value.
                UserDefaults::standard().setBool(k, on);
                refreshScreen();
            });
            m_checkBoxes.insert(k, check);
            // This switch shares its line with a help button, so the two go into a row of their
            // own.
            if (k == QLatin1String("alwaysShowFamilyDialog")) {
                auto* row = new QHBoxLayout;
                auto* help = new QToolButton(box);
                help->setObjectName(QStringLiteral("helpForAlwaysDisplayChildOrFamilyDialog"));
                help->setIcon(themeIcon(QStringLiteral("dialog-question")));
                help->setAutoRaise(true);
                help->setToolTip(text("PrefsHelpTip"));
                connect(help, &QToolButton::clicked, this,
                        &PreferencesController::helpForAlwaysDisplayChildOrFamilyDialog);
                row->addWidget(check);
                row->addWidget(help);
                row->addStretch();
                column->addLayout(row);
            } else {
                column->addWidget(check);
            }
            // The crop shape sits with the other picture setting.
            if (k == QLatin1String("alwaysCopyToPicturesFolder"))
                column->addLayout(makeCroppingModeRow(box));
        }
        column->addStretch();
        return box;
    };
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(group("PrefsDiagramGroup", kDiagramSwitches), 1);
    layout->addWidget(group("PrefsEditingGroup", kEditingSwitches), 1);
    return page;
}

QLayout* PreferencesController::makeCroppingModeRow(QWidget* parent)
{
    m_croppingMode = new QComboBox(parent);
    m_croppingMode->setObjectName(QStringLiteral("croppingMode"));
    // The row number is cast straight to a CroppingModes::Mode below, so the titles must come in
    // the order of the modes.
    m_croppingMode->addItems(CroppingModes::titles());
    m_croppingMode->setToolTip(text("PrefsCropShapeTip"));
    connect(m_croppingMode, &QComboBox::activated, this,
            [](int mode) { CroppingModes::setCurrentMode(CroppingModes::Mode(mode)); });
    auto* label = new QLabel(text("PrefsCropShape"), parent);
    // A mnemonic in the label's text then moves the keyboard to the list.
    label->setBuddy(m_croppingMode);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_croppingMode);
    row->addStretch();
    return row;
}

QWidget* PreferencesController::makeViewsPage()
{
    auto* page = new QWidget;
    auto* intro = new QLabel(text("PrefsViewsIntro"), page);
    intro->setWordWrap(true);

    m_projectViewSearchField = new QLineEdit(page);
    m_projectViewSearchField->setObjectName(QStringLiteral("projectViewSearchField"));
    m_projectViewSearchField->setPlaceholderText(text("PrefsViewsSearch"));
    m_projectViewSearchField->setClearButtonEnabled(true);
    m_projectViewSearchField->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    // textEdited() comes from the user's typing and not from setText(), so the text reloadViews()
    // writes into the field does not start a search.
    connect(m_projectViewSearchField, &QLineEdit::textEdited, this, [this](const QString& t) { m_list.findView(t); });
    // The clear button changes the text without an edit.
    connect(m_projectViewSearchField, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The second condition keeps the list from searching again when its search is empty
        // already, as after reloadViews() has emptied the field to match it.
        if (t.isEmpty() && !m_list.searchText().isEmpty())
            m_list.findView({});
    });

    m_viewsModel = new ViewsTableModel(m_list, this);
    m_foundViewsTable = new QTableView(page);
    m_foundViewsTable->setObjectName(QStringLiteral("foundViewsTable"));
    m_foundViewsTable->setAccessibleName(text("PrefsViewsListSaid"));
    m_foundViewsTable->setModel(m_viewsModel);
    m_foundViewsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_foundViewsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_foundViewsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_foundViewsTable->horizontalHeader()->setStretchLastSection(true);
    m_foundViewsTable->verticalHeader()->hide();
    m_foundViewsTable->setShowGrid(false);
    m_foundViewsTable->setAlternatingRowColors(true);
    SetFontSize(m_foundViewsTable, 11);
    // Has to come after setModel(), which gives the table a new selection model; a connection made
    // earlier would be to the old one.
    connect(m_foundViewsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreferencesController::viewsSelectionChanged);

    auto* create = new QPushButton(themeIcon(QStringLiteral("list-add")), text("PrefsCreateView"), page);
    create->setObjectName(QStringLiteral("createAncestralViewForFocalPerson"));
    connect(create, &QPushButton::clicked, this, &PreferencesController::createAncestralViewForFocalPerson);
    auto* remove = new QPushButton(themeIcon(QStringLiteral("list-remove")), text("PrefsDeleteView"), page);
    remove->setObjectName(QStringLiteral("deleteView"));
    connect(remove, &QPushButton::clicked, this, &PreferencesController::deleteView);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(create);
    buttons->addWidget(remove);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(intro);
    layout->addWidget(m_projectViewSearchField);
    layout->addWidget(m_foundViewsTable, 1);
    layout->addLayout(buttons);
    return page;
}

DOvurDocument* PreferencesController::document() const
{
    return m_document.data();
}

FamilyDiagramPane* PreferencesController::pcd() const
{
    return m_pcd.data();
}

QPushButton* PreferencesController::colourButton(const QString& key) const
{
    // Null for a key that has no button.
    return m_colourButtons.value(key);
}

QCheckBox* PreferencesController::checkBox(const QString& key) const
{
    return m_checkBoxes.value(key);
}

// The controls show what is stored now.
void PreferencesController::reloadPages()
{
    const UserDefaults& d = UserDefaults::standard();
    m_nameOptions->setCurrentIndex(int(DiagramPreferences::nameOption()));
    m_croppingMode->setCurrentIndex(CroppingModes::currentMode());
    m_fontName->setText(fontDescription(d.fontForKey(QStringLiteral("cdFont"))));
    m_bgColourButton->setIcon(ColourButtons::swatch(d.colorForKey(QStringLiteral("cdBgColour"))));
    for (auto it = m_colourButtons.cbegin(); it != m_colourButtons.cend(); ++it)
        it.value()->setIcon(ColourButtons::swatch(d.colorForKey(it.key())));
    for (auto it = m_checkBoxes.cbegin(); it != m_checkBoxes.cend(); ++it) {
        // Without the blocker each box whose state changes here would send toggled(), store its
        // value again and post a refresh of all views. It lasts for one pass of the loop, so a
        // user's later click is heard.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(d.boolForKey(it.key()));
    }
}

void PreferencesController::recolour()
{
    applyPanelColour(this);
}

bool PreferencesController::event(QEvent* event)
{
    // Picks up a panel colour that was changed while another window was active.
    if (event->type() == QEvent::WindowActivate)
        recolour();
    // Escape that no field of the window took (an open list closes itself first) closes the window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        close();
        return true;
    }
    return QWidget::event(event);
}

// ---- The diagram ----------------------------------------------------------------------------------------------

void PreferencesController::selectNameOption(int option)
{
    // Lives on the stack, so the pointer passed on is good for this call only.
    PaneDiagram diagram(m_pcd);
    DiagramPreferences::setNameOption(option, moc(), &diagram);
}

void PreferencesController::nameOptionChanged()
{
    // The option may have been changed elsewhere, so the list is set from the stored value.
    // setCurrentIndex() does not send activated(), so this does not lead back into
    // selectNameOption().
    m_nameOptions->setCurrentIndex(DiagramPreferences::nameOption());
    PaneDiagram diagram(m_pcd);
    DiagramPreferences::nameOptionChanged(moc(), &diagram);
}

void PreferencesController::selectFont()
{
    auto* dialog = new QFontDialog(UserDefaults::standard().fontForKey(QStringLiteral("cdFont")), this);
    dialog->setObjectName(QStringLiteral("fontDialog"));
    // open() below returns at once and the choice arrives later in the lambda, so the dialog has
    // to delete itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& font) {
        // The pane does the storing. FamilyDiagramPane::setCdFont() limits the size, so the name
        // shown afterwards can differ from the choice: 24 points picked, 16 shown.
        if (m_pcd)
            m_pcd->setCdFont(font);
        reloadPages();
    });
    dialog->open();
}

void PreferencesController::selectBgColour()
{
    selectColour(QStringLiteral("cdBgColour"));
}

void PreferencesController::selectColour(const QString& key)
{
    // The key is copied into the callback, which can then run after this method has returned.
    ColourButtons::chooseColour(this, key, [this, key](const QColor& colour) { setColour(key, colour); });
}

void PreferencesController::setColour(const QString& key, const QColor& colour)
{
    // An invalid colour, which is what a cancelled QColorDialog gives, must not replace the stored
    // one.
    if (!colour.isValid())
        return;
    // The pane's setCdBgColour() stores this colour and repaints by itself. The other colours, and
    // this one when no diagram is bound, are stored here, and the diagram then lays out its boxes
    // again.
    if (key == QLatin1String("cdBgColour") && m_pcd) {
        m_pcd->setCdBgColour(colour);
    } else {
        UserDefaults::standard().setColor(key, colour);
        if (m_pcd) {
            m_pcd->setRefreshArray(true);
            m_pcd->update();
        }
    }
    // This colour belongs to the main windows of all open documents, not just the bound one. Each
    // is told whether its window is the active one; a document without a window counts as
    // inactive.
    if (key == QLatin1String("mainWindowBgColour"))
        for (DOvurDocument* document : DocumentController::shared().documents())
            document->setBgColour(document->dovurWindow() && document->dovurWindow()->isActiveWindow());
    recolour();
    reloadPages();
}

void PreferencesController::setColours()
{
    // The handler takes the pane by reference, so it cannot be called without one.
    if (diagramColoursHandler() && m_pcd)
        diagramColoursHandler()(*m_pcd, this);
    // Shows whatever colours the handler has stored by the time it returns.
    recolour();
    reloadPages();
}

void PreferencesController::setDefaults()
{
    PaneDiagram diagram(m_pcd);
    // Goes first, because reloadPages() at the end shows what is stored by then.
    DiagramPreferences::setDefaults(&diagram);
    // The tables and the editor take the restored text size.
    NotificationCenter::defaultCenter().post(QStringLiteral("FontSizeChanged"), nullptr, nullptr,
                                             {{QStringLiteral("fontSize"), 11.0}});
    // The restored colours can include that of the main windows, so every open document is told,
    // as in setColour().
    for (DOvurDocument* document : DocumentController::shared().documents())
        document->setBgColour(document->dovurWindow() && document->dovurWindow()->isActiveWindow());
    recolour();
    reloadPages();
}

void PreferencesController::refreshScreen()
{
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"));
}

void PreferencesController::helpForAlwaysDisplayChildOrFamilyDialog()
{
    // A help alert as every other: under a title of its own.
    Prompts::current().chooseWithTitle(
        LocalizedHelpString(QStringLiteral("helpForAlwaysDisplayChildOrFamilyDialogTitle")),
        LocalizedHelpString(QStringLiteral("helpForAlwaysDisplayChildOrFamilyDialogMsg")),
        LocalizedHelpString(QStringLiteral("helpForAlwaysDisplayChildOrFamilyDialogInfo")), {text("Close")});
}

// ---- Ancestral views ------------------------------------------------------------------------------------------

void PreferencesController::createAncestralViewForFocalPerson()
{
    // Emptying the field also ends the search in the list, through textChanged(), so that a filter
    // left over does not hide the new view.
    m_projectViewSearchField->clear();
    m_list.createAncestralViewForFocalPerson();
}

void PreferencesController::deleteView()
{
    // The table is not touched here; bringing it up to date is left to the list's changed
    // callback, which runs reloadViews().
    m_list.deleteView();
}

void PreferencesController::reloadViews()
{
    // Selecting a row below sends selectionChanged(). Without the flag viewsSelectionChanged()
    // would hand that row back to the list in the middle of the reload.
    m_reloading = true;
    m_viewsModel->reload();
    // A negative row means that no view is selected, the same sign viewsSelectionChanged() gives
    // the list.
    if (m_list.selectedRow() >= 0) {
        m_foundViewsTable->selectRow(m_list.selectedRow());
        m_foundViewsTable->scrollTo(m_viewsModel->index(m_list.selectedRow(), 0));
    } else {
        m_foundViewsTable->clearSelection();
    }
    // Written only when the two differ, because setText() moves the cursor to the end and forgets
    // the field's undo, which would disturb someone typing in the middle of a search.
    if (m_projectViewSearchField->text() != m_list.searchText())
        m_projectViewSearchField->setText(m_list.searchText());
    m_reloading = false;
}

void PreferencesController::viewsSelectionChanged()
{
    if (m_reloading)
        return;
    const QModelIndexList rows = m_foundViewsTable->selectionModel()->selectedRows();
    // Single selection leaves at most one row here; an empty selection is passed on as -1, so the
    // list forgets its view too.
    m_list.selectRow(rows.isEmpty() ? -1 : rows.first().row());
}
