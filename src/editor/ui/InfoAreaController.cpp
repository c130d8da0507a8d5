/*
 * Holds the person editor's tabs and puts a gate before the user's tab changes, so that a field
 * edit can end, or be refused, while its page is still shown. The constructor builds the pages
 * from a table of factories shared by the whole program, gives each to the PersonEditorController
 * and inserts it at the index the controller returns. Calls from the main window are mostly handed
 * to that controller, which answers through the private TabView methods. Clicks, keys and
 * chooseTab ask shouldSelectTab before switching, and currentChanged then tells the controller.
 * Building a page also starts a short cycle through the window's event filter that decides the
 * note above the tabs after the drawing.
 */
#include "editor/ui/InfoAreaController.h"

#include "shell/ui/WholeNote.h"

#include "editor/ui/EditorHooks.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/EditorTags.h"
#include "editor/ui/InfoArea_Self.h"
#include "editor/ui/NotesWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Built at the first call, so a factory can be registered at any time, even during static
// initialisation. Editors read the table in their constructor: a later change reaches new editors,
// not open ones.
QHash<QString, InfoAreaController::PageFactory>& pageFactories()
{
    static QHash<QString, InfoAreaController::PageFactory> factories;
    return factories;
}


// Every change of tab by the user passes the gate first, so that a field edit ends before its page is left.
class EditorTabBar : public QTabBar {
public:
    // Takes the index of the wanted tab and returns false to stay on the current one. While it is
    // empty, changes pass unasked.
    std::function<bool(int)> gate;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int index = tabAt(event->position().toPoint());
        // tabAt gives -1 beside the tabs. Such a press, and one on the current tab, goes to
        // QTabBar without ending an edit. A refused press is swallowed here, since QTabBar would
        // switch tabs on it.
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() && gate && !gate(index)) {
            event->accept();
            return;
        }
        QTabBar::mousePressEvent(event);
    }
    // Turning the wheel over the bar would otherwise switch tabs past the gate.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Stays -1 for keys other than arrows and becomes -1 for Left on the first tab; neither
        // asks the gate.
        int index = -1;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
            index = currentIndex() - 1;
        else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
            index = currentIndex() + 1;
        if (index >= 0 && index < count() && gate && !gate(index)) {
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
};

class EditorTabWidget : public QTabWidget {
public:
    // QTabWidget::setTabBar is protected, which is why a subclass is needed, and it must run
    // before the first tab is added.
    explicit EditorTabWidget(std::function<bool(int)> gate)
        : m_gate(std::move(gate))
    {
        auto* bar = new EditorTabBar;
        bar->gate = m_gate;
        setTabBar(bar);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        int step = 0;
        if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
            step = 1;
        else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
            step = -1;
        if (step != 0 && count() > 0) {
            // Adding count() keeps the sum from going negative. With 4 tabs, a step back from tab
            // 0 gives (0 - 1 + 4) % 4 = 3, and a step on from tab 3 gives (3 + 1 + 4) % 4 = 0.
            const int index = (currentIndex() + step + count()) % count();
            if (m_gate(index))
                setCurrentIndex(index);
            // Accepted after a refusal too: QTabWidget handles Ctrl+Tab itself and would switch
            // without asking.
            event->accept();
            return;
        }
        QTabWidget::keyPressEvent(event);
    }

private:
    // Must not be empty, as keyPressEvent calls it without a test.
    std::function<bool(int)> m_gate;
};
}

// An empty factory takes the entry out, and a second one under the same identifier replaces the
// first.
void InfoAreaController::setPageFactory(const QString& identifier, PageFactory factory)
{
    if (factory)
        pageFactories().insert(identifier, std::move(factory));
    else
        pageFactories().remove(identifier);
}

bool InfoAreaController::hasPageFactory(const QString& identifier)
{
    return pageFactories().contains(identifier);
}

void InfoAreaController::removePageFactories()
{
    pageFactories().clear();
}

InfoAreaController::InfoAreaController(QWidget* parent)
    : PersonEditorPane(parent)
    , m_controller(*this)
{
    m_tabs = new EditorTabWidget([this](int index) { return m_controller.shouldSelectTab(index); });
    m_tabs->setObjectName(QStringLiteral("pTabView"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wholeNote = newWholeNote(this);
    layout->addWidget(m_wholeNote);
    layout->addWidget(m_tabs);

    for (const QString& identifier : PersonEditorController::pageIdentifiers()) {
        PageFactory factory = pageFactories().value(identifier);
        // A factory registered for the citations page goes before the hook.
        if (!factory && identifier == QLatin1String("pSources"))
            factory = EditorHooks::shared().citationsPage;
        if (!factory)
            continue;
        EditorPage* page = factory(*this);
        if (!page)
            continue;
        page->setObjectName(identifier);
        // The controller and the tab widget must number the pages alike, so the tab goes in at the
        // index returned here. A negative index means the page was not taken, and it is deleted
        // before it gets a tab.
        const int index = m_controller.addPage(identifier, page);
        if (index < 0) {
            delete page;
            continue;
        }
        m_pages.insert(identifier, page);
        // The pages reach the window's left, right and bottom edges: their controls keep the style's margin from
        // them, as in any other window. The pages' own layouts add none at those sides.
        const QStyle* look = style();
        page->setContentsMargins(look->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
            look->pixelMetric(QStyle::PM_LayoutRightMargin), look->pixelMetric(QStyle::PM_LayoutBottomMargin));
        m_tabs->insertTab(index, page, m_controller.labelAt(index));
        connect(page, &EditorPage::contentMarkChanged, this, [this] { m_controller.setContentMarks(); });
    }
    // Connected after the loop because inserting the first tab already makes it current, which
    // would run the selection steps on a half-filled editor. start() follows when pages and
    // connection are complete.
    connect(m_tabs, &QTabWidget::currentChanged, this, &InfoAreaController::currentChanged);
    m_controller.start();
}

InfoAreaController::~InfoAreaController() = default;

void InfoAreaController::setMoc(FTMoc* moc)
{
    PersonEditorPane::setMoc(moc);
    m_controller.setMoc(moc);
}

void InfoAreaController::setSelectedPerson(FTPerson* person)
{
    m_controller.setSelectedPerson(person);
}

void InfoAreaController::setProjectView(FTProjectView* view)
{
    m_controller.setProjectView(view);
}

void InfoAreaController::refreshDisplay()
{
    m_controller.refreshDisplay();
}

void InfoAreaController::setFontSize(double size)
{
    m_controller.setFontSize(size);
}

bool InfoAreaController::endEditing()
{
    // A notes window the family page opened stays beside the main window, and leaving it for another window keeps
    // what was typed there unwritten: it is written here, before the save, command or close this precedes.
    if (QWidget* main = window(); main && main != this)
        for (NotesWindow* notes : main->findChildren<NotesWindow*>(Qt::FindDirectChildrenOnly))
            notes->commitEditing();
    // The visible page alone can refuse; the notes windows have no say in the result.
    return endFieldEditing();
}

void InfoAreaController::showFirstPage()
{
    chooseTab(0);
}

void InfoAreaController::focusPersonName()
{
    chooseTab(0);
    // The test of the current widget covers both a refused change of tab and a first tab that is
    // some other page.
    if (InfoArea_Self* self = pSelf(); self && m_tabs->currentWidget() == self)
        self->field(InfoArea_Self::Name)->setFocus(Qt::OtherFocusReason);
}

void InfoAreaController::selectNextTabViewItem()
{
    if (const int n = m_tabs->count(); n > 0)
        chooseTab((m_tabs->currentIndex() + 1) % n);
}

void InfoAreaController::selectPreviousTabViewItem()
{
    if (const int n = m_tabs->count(); n > 0)
        chooseTab((m_tabs->currentIndex() + n - 1) % n);
}

void InfoAreaController::showCitation(FTSourceRel* citation)
{
    // When a field keeps a refused edit, its page stays and the citation is not shown.
    if (choosePage(QStringLiteral("pSources")))
        if (EditorPage* sources = page(QStringLiteral("pSources")))
            sources->showCitation(citation);
}

void InfoAreaController::prepareForPrinting()
{
    if (EditorPage* shown = visiblePage())
        shown->prepareForPrinting();
}

void InfoAreaController::selectEvent(FTEvent* event)
{
    if (choosePage(QStringLiteral("pEvents")))
        if (EditorPage* events = page(QStringLiteral("pEvents")))
            events->selectEvent(event);
}

InfoArea_Self* InfoAreaController::pSelf() const
{
    // Null when the page has no tab or when its factory made a page of another class.
    return qobject_cast<InfoArea_Self*>(page(QStringLiteral("pSelf")));
}

EditorPage* InfoAreaController::visiblePage() const
{
    return page(m_controller.visibleIdentifier());
}

// Choosing the current tab succeeds without ending the edit in it. For another tab the gate comes
// first, and setCurrentIndex then leads to currentChanged.
bool InfoAreaController::chooseTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return false;
    if (index == m_tabs->currentIndex())
        return true;
    if (!m_controller.shouldSelectTab(index))
        return false;
    m_tabs->setCurrentIndex(index);
    return true;
}

bool InfoAreaController::choosePage(const QString& identifier)
{
    return chooseTab(m_controller.indexOf(identifier));
}

void InfoAreaController::setTabLabel(int index, const QString& label)
{
    m_tabs->setTabText(index, label);
}

void InfoAreaController::selectTab(int index)
{
    // Goes past the gate, unlike chooseTab, but a real change still reaches currentChanged.
    m_tabs->setCurrentIndex(index);
}

bool InfoAreaController::endFieldEditing()
{
    EditorPage* page = visiblePage();
    if (page && !page->endEditing())
        return false;
    // Focus elsewhere in the window is left alone. Clearing it here comes after the page has
    // agreed, so a refused edit keeps its cursor.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    return true;
}

void InfoAreaController::setKeyViewChain(int index, const QList<int>& tags)
{
    QWidget* view = m_tabs->widget(index);
    // An empty list must stop here, since chain.first() needs an element.
    if (!view || tags.isEmpty())
        return;
    QList<QWidget*> chain;
    for (int tag : tags)
        chain << viewWithTag(view, tag);
    // currentChanged gives this control the focus when the tab is shown. The guarded pointer turns
    // null if the control is deleted.
    m_initialFocus.insert(index, chain.first());
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget* from = chain[i];
        QWidget* to = chain[i + 1];
        // Qt's order is one ring for the whole window: Tab goes on from the page's last control to the rest of the
        // window, and Shift+Tab comes back the same way.
        if (from && to && to != chain.first())
            QWidget::setTabOrder(from, to);
    }
}

void InfoAreaController::setNeedsDisplay(int index)
{
    if (QWidget* view = m_tabs->widget(index))
        view->update();
}

void InfoAreaController::pageBeingMade()
{
    // The pages build as the window is about to draw them: the note is decided once that drawing is done.
    m_notePending = true;
    QWidget* main = window();
    // One window is watched at a time; the filter moves along when the editor has been put into
    // another window.
    if (main != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = main;
        main->installEventFilter(this);
    }
    // A drawing is asked for so that the note is decided even when the page drew nothing new; one point of it, so
    // that the page (a diary of 100 MB, a family of 1,200) is not drawn a second time for it.
    update(QRect(0, 0, 1, 1));
}

void InfoAreaController::decideWholeNote()
{
    showWholeNote(m_wholeNote, m_controller.wholeNote());
}

void InfoAreaController::currentChanged(int index)
{
    // Qt reports a change once it is done, so both calls come after the switch, in this order. The
    // focus is looked up last, so that a key view chain set during them counts.
    m_controller.willSelectTab(index);
    m_controller.didSelectTab(index);
    if (QWidget* first = m_initialFocus.value(index))
        first->setFocus(Qt::TabFocusReason);
}

bool InfoAreaController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && m_notePending) {
        m_notePending = false;
        // The filter sees the event before the window draws, so the decision is queued to run
        // after it. Clearing the flag first makes several pages built before one drawing share one
        // decision.
        QMetaObject::invokeMethod(this, &InfoAreaController::decideWholeNote, Qt::QueuedConnection);
    }
    return PersonEditorPane::eventFilter(watched, event);
}
