/*
 * Builds the tree window around an HdView and keeps its controls, the stored "hd" options and the
 * view in step. A changed control writes its option (the direction goes to the view's commands
 * instead) and then calls refreshDisplay; syncControls carries the values back to the controls
 * under m_syncing, so that nothing is written again. The view reports through callbacks set in
 * makeControls, the notification centre reports people changed or deleted elsewhere. The paths on
 * which the root is lost meet in closeWhenSafe, which puts the closing off while a nested event
 * loop runs. makeControls has to run before anything that touches m_view.
 */
#include "diagrams/ui/HierarchyDiagram.h"

#include "shell/ExceptionReport.h"
#include "shell/ui/WholeNote.h"

#include "diagrams/HdOptions.h"
#include "diagrams/ui/HdCustomise.h"
#include "diagrams/ui/HdFindPerson.h"
#include "diagrams/ui/HdView.h"
#include "diagrams/ui/HdWindowParts.h"
#include "diagrams/ui/PersonalDetails.h"

#include "shell/DisplayMsg.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/SharedPrinter.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// One rectangle for the whole process, returned by reference so that the accessors, the
// constructor and closeEvent read and write the same one. It starts as a null QRect of width 0,
// which the constructor takes as no earlier window.
QRect& lastFrame()
{
    static QRect frame;
    return frame;
}

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

UserDefaults& defaults()
{
    return UserDefaults::standard();
}

using Control = HierarchyDiagramCommands::Control;
}

QRect HierarchyDiagram::prevFrameRect()
{
    return lastFrame();
}

void HierarchyDiagram::setPrevFrameRect(const QRect& frame)
{
    lastFrame() = frame;
}

// The caller does not own the result: the window deletes itself when it is closed, and the main
// window, its parent, takes it along if that goes first. A pointer kept by the caller can
// therefore dangle after any return to the event loop.
HierarchyDiagram* HierarchyDiagram::invokeHierarchyDiagramFor(DOvurDocument& document, FTPerson* person, bool ancestors)
{
    QMainWindow* window = document.dovurWindow();
    if (!person || !window)
        return nullptr;
    auto* diagram = new HierarchyDiagram(person, ancestors, window);
    diagram->show();
    diagram->raise();
    diagram->activateWindow();
    return diagram;
}

HierarchyDiagram::HierarchyDiagram(FTPerson* person, bool ancestors, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool)
    , m_moc(person ? person->moc() : nullptr)
    , m_loopLevel(QThread::currentThread()->loopLevel())
{
    // The deletion that follows a close is deferred to the event loop, so code still running in
    // this object when close() returns may finish.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HierarchyDiagram"));
    // Comes before the geometry is set and the root is given: resizeEvent, syncControls and the
    // lines below all go through m_view.
    makeControls();
    setFrameColour(true);

    if (lastFrame().width() > 300) {
        // Where the last window closed, as large as it was.
        setGeometry(lastFrame());
    } else if (const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen()) {
        // The default size is cut to the screen's free area before it is centred: with 800 by 600
        // free, 940 by 660 becomes 800 by 600 and fills it.
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(0, 0), QSize(kDefaultWidth, kDefaultHeight).boundedTo(available.size()));
        frame.moveCenter(available.center());
        setGeometry(frame);
    } else {
        resize(kDefaultWidth, kDefaultHeight);
    }

    UserDefaults& d = defaults();
    // These options are shared by every hierarchy window, and each opening sets them anew.
    // "hdCascaded" comes out true only for descendants with "hdHorizontal" on; an ancestors window
    // always turns it off. They are written before setRootPerson, so that they already hold when
    // the view gets its person.
    d.setBool(QStringLiteral("hdCascaded"), !ancestors && d.boolForKey(QStringLiteral("hdHorizontal")));
    d.setInteger(QStringLiteral("hdMaxSiblingsDescendants"), 2);
    m_view->commands().setRootPerson(person, ancestors);
    // The direction comes from the view's commands, so the controls can be filled only after
    // setRootPerson.
    syncControls();
    observeNotifications();
}

HierarchyDiagram::~HierarchyDiagram()
{
    // closeEvent has done this already for a window that was closed; a window destroyed together
    // with its main window gets no close event, and its observers would go on calling a dead
    // object.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

FTPerson* HierarchyDiagram::rootPerson() const
{
    return m_view->commands().rootPerson();
}

// ---- Controls ----------------------------------------------------------------------------------------------------

void HierarchyDiagram::makeControls()
{
    m_view = new HdView;
    // The scroll area takes ownership of the view. As it does not resize its widget, the view's
    // own size decides how far the diagram scrolls.
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::StyledPanel);
    m_scroll->setBackgroundRole(QPalette::Base);

    m_ancestors = new QRadioButton(L("Ancestors"));
    m_descendants = new QRadioButton(L("Descendants"));
    // The group makes the two buttons exclude each other, so a change of direction always toggles
    // both. That is why only the Ancestors button is wired further down.
    auto* direction = new QButtonGroup(this);
    direction->addButton(m_ancestors);
    direction->addButton(m_descendants);
    m_horizontal = new QCheckBox(L("HdHorizontalSwitch"));
    m_truncate = new QCheckBox(L("HdTruncateSwitch"));

    m_generations = new QSpinBox;
    m_generations->setRange(0, HdOptions::kMaxLevels - 1);
    m_pointSize = new QSpinBox;
    m_pointSize->setRange(1, 72);
    m_columnWidth = new QDoubleSpinBox;
    m_columnWidth->setRange(0.2, 99.0);
    m_columnWidth->setDecimals(1);
    m_columnWidth->setSingleStep(0.1);
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*> { m_generations, m_pointSize, m_columnWidth }) {
        // A number typed into the field counts once it is complete.
        box->setKeyboardTracking(false);
        box->setAlignment(Qt::AlignRight);
    }
    m_generations->setToolTip(L("HdGenerationsToolTip"));
    m_pointSize->setToolTip(L("HdPointSizeToolTip"));
    m_columnWidth->setToolTip(L("HdColumnWidthToolTip"));

    m_pageSetupButton = new QPushButton(themeIcon(QStringLiteral("document-page-setup")), L("HdPageSetupButton"));
    m_helpButton = new QPushButton(themeIcon(QStringLiteral("help-browser")), L("HdHelpButton"));
    m_printButton = new QPushButton(themeIcon(QStringLiteral("document-print")), L("HdPrintButton"));
    m_pdfButton = new QPushButton(themeIcon(QStringLiteral("document-save-as")), L("HdPdfButton"));
    m_customiseButton = new QPushButton(themeIcon(QStringLiteral("document-properties")), L("HdCustomiseButton"));
    m_findButton = new QPushButton(themeIcon(QStringLiteral("edit-find")), L("HdFindButton"));
    m_pdfButton->setToolTip(L("HdPdfToolTip"));
    for (QPushButton* b :
        { m_pageSetupButton, m_helpButton, m_printButton, m_pdfButton, m_customiseButton, m_findButton })
        b->setAutoDefault(false);

    // Pairs a control with its label. The row has no parent until addLayout takes it; the buddy
    // lets a mnemonic in the label's text move the focus to the control.
    auto labelled = [](const char* key, QWidget* control) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* label = new QLabel(L(key));
        label->setBuddy(control);
        row->addWidget(label);
        row->addWidget(control);
        return row;
    };
    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    controls->addWidget(m_ancestors);
    controls->addWidget(m_descendants);
    controls->addSpacing(8);
    controls->addWidget(m_horizontal);
    controls->addWidget(m_truncate);
    controls->addStretch(1);
    controls->addLayout(labelled("HdGenerationsLabel", m_generations));
    controls->addLayout(labelled("HdPointSizeLabel", m_pointSize));
    controls->addLayout(labelled("HdColumnWidthLabel", m_columnWidth));

    // The line about the person, or where a saved file went, has a row of its own above the buttons: the window's
    // whole width; a longer line is shortened with an ellipsis.
    m_info = new ElidedLabel;
    m_info->setObjectName(QStringLiteral("selectedPersonsInfo"));
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont infoFont(QStringLiteral("Arial"));
    infoFont.setPointSizeF(11);
    m_info->setFont(infoFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    foot->addStretch(1);
    foot->addWidget(m_findButton);
    foot->addWidget(m_customiseButton);
    foot->addSpacing(8);
    foot->addWidget(m_pageSetupButton);
    foot->addWidget(m_printButton);
    foot->addWidget(m_pdfButton);
    foot->addSpacing(8);
    foot->addWidget(m_helpButton);
    m_wholeNote = newWholeNote(this);
    layout->addLayout(controls);
    layout->addWidget(m_wholeNote);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_info);
    layout->addLayout(foot);

    // Each control writes its option, then the view applies the control's rules.
    auto wire = [this](auto* control, auto signal, auto write, Control which) {
        // Programmatic changes emit the same signals as the user's. Without the m_syncing test,
        // filling the controls would write the options back and refresh the diagram once for each
        // control. The option is written before refreshDisplay, which is told only which control
        // changed and not its new value.
        connect(control, signal, this, [this, write, which](auto value) {
            if (m_syncing)
                return;
            write(value);
            m_view->commands().refreshDisplay(which);
        });
    };
    // Reads the button rather than the signal's value. Switching to Descendants unchecks this
    // button, so the one connection serves both directions.
    wire(m_ancestors, &QRadioButton::toggled,
        [this](bool) { m_view->commands().setBAncestors(m_ancestors->isChecked()); }, Control::AncestorsSwitch);
    wire(m_horizontal, &QCheckBox::toggled, [](bool on) { defaults().setBool(QStringLiteral("hdHorizontal"), on); },
        Control::HorizontalSwitch);
    wire(m_truncate, &QCheckBox::toggled, [](bool on) { defaults().setBool(QStringLiteral("hdTruncateLines"), on); },
        Control::TruncateSwitch);
    wire(m_generations, &QSpinBox::valueChanged,
        [](int value) { defaults().setInteger(QStringLiteral("hdGenerations"), value); }, Control::GenerationsStepper);
    wire(m_pointSize, &QSpinBox::valueChanged,
        [](int value) { defaults().setDouble(QStringLiteral("hdPointSize"), value); }, Control::PointSizeStepper);
    wire(m_columnWidth, &QDoubleSpinBox::valueChanged,
        [](double value) { defaults().setDouble(QStringLiteral("hdColWidthFactor"), value); }, Control::ColumnWidthStepper);
    connect(m_pageSetupButton, &QPushButton::clicked, this, [this] { pageSetup(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { displayHelp(); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { printHierarchyDiagram(); });
    connect(m_pdfButton, &QPushButton::clicked, this, [this] { printAsPDF(); });
    connect(m_customiseButton, &QPushButton::clicked, this, [this] { customise(); });
    connect(m_findButton, &QPushButton::clicked, this, [this] { invokeFindPersonDialog(); });

    m_view->onTitleChanged = [this](const QString& title) { setWindowTitle(title); };
    m_view->onSelectedPersonChanged = [this](FTPerson* person, const QString& info) {
        // printAsPDF leaves the line shortening in the middle, for a path; text about a person is
        // cut at the end again.
        m_info->setElideMode(Qt::ElideRight);
        m_info->setText(info);
        // The details window follows the selection.
        if (m_pd && person && m_pd->person() != person)
            m_pd->setPerson(person);
    };
    m_view->onShowMiniPersonalDetails = [this](FTPerson* person) { invokeMiniPersonalDetailsFor(person); };
    // A value the details window refused keeps its person there, and so the selection here.
    m_view->endEditing = [this] { return !m_pd || m_pd->endEditing(); };
    // Through closeWhenSafe and not close(): the view may find its root gone while a dialog is
    // still running its own loop.
    m_view->onRootPersonGone = [this] { closeWhenSafe(); };
    m_view->onWholeNote = [this](const QString& note) { showWholeNote(m_wholeNote, note); };
}

void HierarchyDiagram::syncControls()
{
    const HdOptions o = HdOptions::fromUserDefaults();
    m_syncing = true;
    const bool ancestors = m_view->commands().bAncestors();
    // The checked button of an exclusive group ignores setChecked(false), so both calls are
    // needed: when the direction turns to descendants it is the second one that unchecks
    // Ancestors.
    m_ancestors->setChecked(ancestors);
    m_descendants->setChecked(!ancestors);
    m_horizontal->setChecked(o.horizontal);
    m_truncate->setChecked(o.truncateLines);
    m_generations->setValue(o.generations);
    m_pointSize->setValue(int(std::lround(o.pointSize)));
    m_columnWidth->setValue(o.colWidthFactor);
    m_syncing = false;
}

// ---- Window ------------------------------------------------------------------------------------------------------

void HierarchyDiagram::setFrameColour(bool active)
{
    // Behind other windows each channel goes halfway to white: 100 becomes (100 + 255) / 2 = 177,
    // and 255 stays 255. Without a valid stored colour the application's own window colour is
    // used, the same in front and behind.
    const QString key = QStringLiteral("hdFrameColour");
    QColor colour = defaults().colorForKey(key);
    if (!colour.isValid())
        colour = QApplication::palette().color(QPalette::Window);
    else if (!active)
        colour = QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void HierarchyDiagram::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // setFrameColour changes the palette, which sends another change event through here; this test
    // lets that one pass and so ends the recursion.
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool active = isActiveWindow();
    setFrameColour(active);
    if (active) {
        // Another window may have changed the shared options.
        syncControls();
        m_view->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void HierarchyDiagram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only marks the diagram, so a drag of the window's edge, which sends many of these events,
    // just sets the mark again.
    m_view->commands().markForRebuild();
}

// True when deleting this window cannot pull it from under a running loop. The level is compared
// with the one the window was opened at, not with 1: a window opened inside a loop at level 2 may
// still close at level 2, but not from a dialog at level 3.
bool HierarchyDiagram::outsideModalLoops() const
{
    return !QApplication::activeModalWidget() && QThread::currentThread()->loopLevel() <= m_loopLevel;
}

// Closes at once or hides and tries again later, so callers must return straight after it and not
// count on the window being either gone or still there. It may be called repeatedly while it
// waits: the filter is installed once per dialog and a single retry is queued at a time.
void HierarchyDiagram::closeWhenSafe()
{
    if (outsideModalLoops()) {
        close();
        return;
    }
    // A modal dialog runs its own event loop, and it may belong to this window or to its details window (the
    // family dialog opened from a box): deleting the window there would delete the dialog under its own loop and
    // this window under the code that opened the dialog. Out of sight until the dialog has finished.
    hide();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        // No hide event can be waited for here, so the level is looked at again every 50
        // milliseconds until the nested loop has ended.
        retryCloseSoon(50); // a nested loop without a dialog (a menu) is still unwinding
        return;
    }
    // If another dialog has come up since, the wait moves to that one. The filter on the former
    // dialog does no harm, as eventFilter reacts only to m_closeAfter.
    if (modal != m_closeAfter) {
        m_closeAfter = modal;
        modal->installEventFilter(this);
    }
}

void HierarchyDiagram::retryCloseSoon(int msec)
{
    if (m_closeQueued)
        return;
    // The flag is cleared before closeWhenSafe runs, because that call may need to queue the next
    // retry. The timer has this window as its context and is dropped if the window is destroyed
    // first.
    m_closeQueued = true;
    QTimer::singleShot(msec, this, [this] {
        m_closeQueued = false;
        closeWhenSafe();
    });
}

bool HierarchyDiagram::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for one hide, then lets go of the dialog. If a second dialog is still open beneath it,
    // the retry finds that one and installs the filter again.
    if (watched == m_closeAfter && event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        m_closeAfter = nullptr;
        // The dialog's loop ends once this event has been handled: the close comes after it.
        retryCloseSoon(0);
    }
    return QWidget::eventFilter(watched, event);
}

void HierarchyDiagram::closeEvent(QCloseEvent* event)
{
    // geometry() leaves out the title bar and border, and setGeometry expects the same. With
    // frameGeometry() each new window would open larger than the one before.
    lastFrame() = geometry();
    // The object lives on until the deferred deletion; without this a notification arriving in
    // between would still reach a closed window.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    releasePersonalDetailsWindow();
    if (m_customiseDialog)
        m_customiseDialog->hide();
    event->accept();
}

void HierarchyDiagram::displayHelp()
{
    Prompts::current().chooseWithTitle(LocalizedHelpString(QStringLiteral("HdHelpTitle")),
        LocalizedHelpString(QStringLiteral("HdHelpHeading")), LocalizedHelpString(QStringLiteral("HdHelp")),
        { L("Close") });
}

void HierarchyDiagram::pageSetup()
{
    // The diagram is marked for rebuilding whatever the dialog's outcome, cancelled or not.
    QPageSetupDialog dialog(&sharedPrinter(), this);
    dialog.exec();
    m_view->commands().markForRebuild();
    m_view->update();
}

// One details window serves the whole diagram: the first call makes, places and shows it, later
// calls only change its person and bring it forward. A null person changes nothing.
void HierarchyDiagram::invokeMiniPersonalDetailsFor(FTPerson* person)
{
    if (!person)
        return;
    if (!m_pd) {
        m_pd = new PersonalDetails(m_moc, this);
        m_pd->invokeFamilyDialog = [this](FTPerson* p) { m_view->commands().invokeFamilyDialog(p); };
        m_pd->onClosed = [this] { releasePersonalDetailsWindow(); };
        HdWindowParts::placeBesideHierarchyWindow(m_pd, this);
        m_pd->show();
    }
    // setPerson ends the editing in the fields and fills them again, so it is skipped when the
    // person is already shown.
    if (m_pd->person() != person)
        m_pd->setPerson(person);
    m_pd->raise();
}

// Also reached from the details window's own closeEvent through onClosed, hence hide() and
// deleteLater() rather than delete: its code is still on the stack. Calling it with no details
// window does nothing.
void HierarchyDiagram::releasePersonalDetailsWindow()
{
    if (!m_pd)
        return;
    m_pd->hide();
    // A modal dialog may belong to the details window: then it stays, hidden, until this window goes.
    if (outsideModalLoops())
        m_pd->deleteLater();
    // Cleared even when the window is kept hidden, so the next request makes a fresh one. The kept
    // one is still a child and is destroyed with this window.
    m_pd = nullptr;
}

void HierarchyDiagram::customise()
{
    // The placing further down happens only on the first showing; afterwards the window reappears
    // where the user left it.
    const bool first = !m_customiseDialog;
    if (first)
        m_customiseDialog = new HdCustomise(m_view, this);
    UserDefaults& d = defaults();
    if (d.boolForKey(QStringLiteral("hdNameOnly"))) {
        // The options are about what the boxes say beyond the names.
        DisplayMsg(L("ToggleNameOnly"));
        d.setBool(QStringLiteral("hdNameOnly"), false);
        m_view->commands().markForRebuild();
        m_view->update();
    }
    // Comes after "hdNameOnly" may have been turned off, and on each call, since the options can
    // have changed while the window was hidden.
    m_customiseDialog->syncControls();
    if (first) {
        // Over its own chart, near the top right where it hides the least of the chart, and on the screen.
        m_customiseDialog->adjustSize();
        // The chart is the view itself, which can be larger than the part seen through the scroll
        // area; its right edge may lie off the screen.
        const QRect chart(m_view->mapToGlobal(QPoint()), m_view->size());
        QRect placed(QPoint(), m_customiseDialog->size());
        // With a chart from x 100 to 899 and a window 300 wide, the right edge lands on 875 and
        // the left on 576. A window 900 wide would start at -24 and is moved to begin at 100
        // instead.
        placed.moveTopRight(chart.topRight() + QPoint(-24, 24));
        if (placed.left() < chart.left())
            placed.moveLeft(chart.left());
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            // Right and bottom are limited first, left and top last. A window larger than the free
            // area thus keeps its top-left corner, with the title bar, on the screen and runs over
            // at the other side.
            placed.moveRight(std::min(placed.right(), room.right()));
            placed.moveBottom(std::min(placed.bottom(), room.bottom()));
            placed.moveTopLeft(QPoint(std::max(placed.left(), room.left()), std::max(placed.top(), room.top())));
        }
        m_customiseDialog->move(placed.topLeft());
    }
    m_customiseDialog->show();
    m_customiseDialog->raise();
    m_customiseDialog->activateWindow();
}

void HierarchyDiagram::invokeFindPersonDialog()
{
    // The dialog lives on the stack with this window as its parent. Deleting the window during
    // exec() would also try to delete the dialog, one of the cases closeWhenSafe waits out.
    HdFindPerson find(m_view, this);
    find.exec();
}

void HierarchyDiagram::printHierarchyDiagram()
{
    m_view->print();
}

void HierarchyDiagram::printAsPDF()
{
    // Where the file went stays in the window's foot until another person is selected.
    const QString path = m_view->printAsPDF();
    // An empty path leaves the line about the selected person as it is. Shortening in the middle
    // keeps both the start of the path and the file's name readable.
    if (!path.isEmpty()) {
        m_info->setElideMode(Qt::ElideMiddle);
        m_info->setText(L("DiagramSavedAs").arg(QDir::toNativeSeparators(path)));
    }
}

// ---- Changes made elsewhere ----------------------------------------------------------------------------------------

void HierarchyDiagram::observeNotifications()
{
    // Each observer is registered with this window as its owner, by which closeEvent and the
    // destructor remove all three in one call.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(QStringLiteral("PersonNameOrDateChanged"), nullptr,
        [this](const Notification& n) { personNameOrDateChanged(n); }, this);
    center.addObserver(QStringLiteral("PersonToBeDeleted"), nullptr,
        [this](const Notification& n) { personToBeDeleted(n); }, this);
    center.addObserver(QStringLiteral("RefreshHierarchyDiagram"), nullptr, [this](const Notification&) { refreshArray(); },
        this);
}

bool HierarchyDiagram::concernsThisDatabase(const Notification& n) const
{
    // A window without a database matches nothing, not even a notification whose context is null
    // too. A true result also tells the caller that m_moc can be used.
    return m_moc && n.context == m_moc;
}

void HierarchyDiagram::refreshArray()
{
    // An undo takes people away without telling who: a root that has gone leaves nothing to show.
    if (const FTPerson* root = rootPerson(); root && root->isDeleted()) {
        closeWhenSafe();
        return;
    }
    try {
        // The root is known to be present here: the title is made and the tree laid out only after
        // the test for a deleted root.
        m_view->commands().setDialogTitle();
        m_view->commands().markForRebuild();
        m_view->update();
    } catch (...) {
        ExceptionReport::reportCurrentException("HierarchyDiagram", __LINE__, QStringLiteral("personToBeDeleted"));
    }
}

void HierarchyDiagram::personToBeDeleted(const Notification& n)
{
    if (!concernsThisDatabase(n))
        return;
    // Compares addresses only and never looks into the notification's object. For anyone but the
    // root the window stays and the tree is built again.
    if (n.object && n.object == static_cast<const void*>(rootPerson())) {
        // The tree's root is going: the window has nothing left to show.
        closeWhenSafe();
        return;
    }
    refreshArray();
}

void HierarchyDiagram::personNameOrDateChanged(const Notification& n)
{
    // The database test comes first, as it guarantees the m_moc used by the second one. While an
    // import thread is active these changes are passed over.
    if (!concernsThisDatabase(n) || m_moc->importThreadIsActive())
        return;
    try {
        // A changed name or date adds nobody to the tree and removes nobody, so the title and a
        // repaint are asked for here without marking the layout for rebuilding.
        m_view->commands().setDialogTitle();
        m_view->update();
    } catch (...) {
        ExceptionReport::reportCurrentException(
            "HierarchyDiagram", __LINE__, QStringLiteral("personNameOrDateChanged"));
    }
}
