/*
 * Drives the tabs of the person editor: it keeps the pages in a fixed order, tracks the visible
 * one and hands it the person, project view and font size. Pages are added first, then start()
 * picks the tab and registers for notifications. A change of tab runs through shouldSelectTab(),
 * willSelectTab() and didSelectTab(), the last of which moves m_visible and refreshes.
 * refreshDisplay() fills only the visible page, so hidden ones catch up when selected.
 * Notification handlers first check that the message belongs to m_moc.
 */
#include "editor/PersonEditorController.h"

#include "editor/FamilyCouple.h"
#include "editor/InfoAreaPage.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelHooks.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace {
const QString kPreviousTabViewIndex = QStringLiteral("previousTabViewIndex");
}

const QStringList& PersonEditorController::pageIdentifiers()
{
    static const QStringList ids = {
        QStringLiteral("pSelf"),     QStringLiteral("pRelatives"), QStringLiteral("pFamily"),
        QStringLiteral("pFamily2"),  QStringLiteral("pEvents"),    QStringLiteral("pNotes"),
        QStringLiteral("pComments"), QStringLiteral("pSources"),   QStringLiteral("pStory"),
        QStringLiteral("pPictures"), QStringLiteral("pAncestors"), QStringLiteral("pDescendants"),
    };
    return ids;
}

QString PersonEditorController::labelKey(const QString& identifier)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("pSelf"), QStringLiteral("PersonTab")},
        {QStringLiteral("pRelatives"), QStringLiteral("RelativesTab")},
        {QStringLiteral("pFamily"), QStringLiteral("ExtFamily")},
        {QStringLiteral("pFamily2"), QStringLiteral("FamilyTab")},
        {QStringLiteral("pEvents"), QStringLiteral("EventsTab")},
        {QStringLiteral("pNotes"), QStringLiteral("Notes")},
        {QStringLiteral("pComments"), QStringLiteral("Comments")},
        {QStringLiteral("pSources"), QStringLiteral("Sources")},
        {QStringLiteral("pStory"), QStringLiteral("Story")},
        {QStringLiteral("pPictures"), QStringLiteral("Pictures")},
        {QStringLiteral("pAncestors"), QStringLiteral("AncestorsTab")},
        {QStringLiteral("pDescendants"), QStringLiteral("DescendantsTab")},
    };
    return keys.value(identifier);
}

int PersonEditorController::initialTabIndex(qlonglong previous, int count)
{
    if (count <= 0)
        return -1;
    // The range test also makes the narrowing to int lossless. With 12 tabs, 3 gives 3, while -1
    // or 12 falls back to 1, the second tab; with a single tab the fallback is 0.
    if (previous >= 0 && previous < count)
        return int(previous);
    return count > 1 ? 1 : 0;
}

const QList<int>& PersonEditorController::familyKeyViewTags()
{
    // The page orders every one of its controls itself, as they stand on screen.
    static const QList<int> tags = {FamilyCouple::HusbandName};
    return tags;
}

PersonEditorController::PersonEditorController(TabView& view)
    : m_view(view)
{
}

PersonEditorController::~PersonEditorController()
{
    if (m_observing)
        NotificationCenter::defaultCenter().removeObserversOf(this);
}

int PersonEditorController::addPage(const QString& identifier, InfoAreaPage* page)
{
    // The position in pageIdentifiers() ranks a page. An unknown identifier, a null page or an
    // identifier already added is refused with -1, so each identifier stands once and every tab
    // has a page.
    const int order = pageIdentifiers().indexOf(identifier);
    if (order < 0 || !page || indexOf(identifier) >= 0)
        return -1;
    int at = 0;
    // With pSelf and pNotes present, pEvents (rank 4) passes pSelf (0), stops at pNotes (5) and
    // goes in at 1.
    while (at < m_tabs.size() && pageIdentifiers().indexOf(m_tabs[at].identifier) < order)
        ++at;
    m_tabs.insert(at, Tab{identifier, page, LocalizedString(labelKey(identifier))});
    // The visible page has moved one place to the right, so its index follows it.
    if (m_visible >= at)
        ++m_visible;
    return at;
}

void PersonEditorController::start()
{
    m_fontSize = kStartFontSize;
    m_selectedPerson = nullptr;
    m_projectView = nullptr;
    const UserDefaults& defaults = UserDefaults::standard();
    const qlonglong previous =
        defaults.contains(kPreviousTabViewIndex) ? defaults.integerForKey(kPreviousTabViewIndex) : -1;
    const int index = initialTabIndex(previous, count());
    if (index >= 0) {
        // The tab view's own selection callbacks are not the user's change of tab.
        m_settingUp = true;
        // Set before selectTab(), so that shouldSelectTab(), if the view asks it, finds the tab
        // already visible and ends no editing.
        m_visible = index;
        m_view.selectTab(index);
        m_settingUp = false;
        m_tabs[index].page->setFontSize(m_fontSize);
    }
    // A repeated start() resets the state, but registering again would have each notification
    // handled twice.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // No sender is given, so the handlers filter by database themselves; passing this lets the
    // destructor remove all the observers at once.
    center.addObserver(QStringLiteral("PCRelTypeChanged"), nullptr,
                       [this](const Notification& n) { pcRelTypeChanged(n); }, this);
    center.addObserver(QStringLiteral("PersonToBeDeleted"), nullptr,
                       [this](const Notification& n) { personToBeDeleted(n); }, this);
    center.addObserver(QStringLiteral("PersonNameOrDateChanged"), nullptr,
                       [this](const Notification& n) { personNameOrDateChanged(n); }, this);
    center.addObserver(QStringLiteral("DefaultPictureChanged"), nullptr,
                       [this](const Notification& n) { defaultPictureChanged(n); }, this);
    for (const char* name : {"AddedChildInPcd", "AddedParentInPcd", "AddedSpouseInPcd"})
        center.addObserver(QString::fromLatin1(name), nullptr,
                           [this](const Notification& n) { addedRelativeInPcd(n); }, this);
}

QString PersonEditorController::identifierAt(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].identifier : QString();
}

InfoAreaPage* PersonEditorController::pageAt(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].page : nullptr;
}

int PersonEditorController::indexOf(const QString& identifier) const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].identifier == identifier)
            return i;
    return -1;
}

QString PersonEditorController::labelAt(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].label : QString();
}

void PersonEditorController::setSelectedPerson(FTPerson* person)
{
    m_selectedPerson = person;
    refreshDisplay();
}

void PersonEditorController::setProjectView(FTProjectView* view)
{
    m_projectView = view;
    refreshDisplay();
}

void PersonEditorController::setFontSize(double size)
{
    // Fractions are cut off: 12.7 becomes 12. Only the visible page is told; another one gets the
    // size in didSelectTab().
    m_fontSize = long(size);
    if (InfoAreaPage* page = visiblePage())
        page->setFontSize(m_fontSize);
}

void PersonEditorController::refreshDisplay()
{
    // Restarts the reads and invalidates the cached note, which wholeNote() takes at its first
    // call and keeps until the next refresh.
    m_reads.restart(m_moc);
    m_readsDecided = false;
    InfoAreaPage* page = visiblePage();
    const double chosen = UserDefaults::standard().doubleForKey(QStringLiteral("fontSize"));
    // Compared as whole numbers, so that a preference of 12.7 does not set a size of 12 again at
    // each refresh.
    if (chosen > 0 && long(chosen) != m_fontSize)
        setFontSize(chosen);
    if (page) {
        page->setSelectedPerson(m_selectedPerson);
        page->setProjectView(m_projectView);
        page->refreshDisplay();
        page->setColumnHeadings();
    }
    if (m_selectedPerson && count() > 0)
        setLabel(0, BidiText::shownNameOf(m_selectedPerson));
    setContentMarks();
    const int family = indexOf(QStringLiteral("pFamily2"));
    if (family >= 0)
        m_view.setKeyViewChain(family, familyKeyViewTags());
    m_view.pageBeingMade();
}

QString PersonEditorController::wholeNote()
{
    if (!m_readsDecided) {
        m_readsDecided = true;
        m_note = m_reads.note();
    }
    return m_note;
}

void PersonEditorController::setContentMarks()
{
    FTPerson* p = m_selectedPerson;
    auto mark = [this](const QString& identifier, const QString& key, bool marked) {
        const int index = indexOf(identifier);
        if (index < 0)
            return;
        // A page with an answer of its own overrides the flag computed from the person; pFamily
        // passes false and so gets its asterisk only from its page.
        if (const InfoAreaPage* page = pageAt(index))
            if (const std::optional<bool> own = page->contentMark())
                marked = *own;
        const QString text = LocalizedString(key);
        setLabel(index, marked ? QStringLiteral("%1*").arg(text) : text);
    };
    mark(QStringLiteral("pNotes"), QStringLiteral("Notes"), p && !p->notes().isEmpty());
    mark(QStringLiteral("pFamily"), QStringLiteral("ExtFamily"), false);
    mark(QStringLiteral("pComments"), QStringLiteral("Comments"), p && !p->comments().isEmpty());
    mark(QStringLiteral("pSources"), QStringLiteral("Sources"), p && p->hasSourceRels());
    mark(QStringLiteral("pPictures"), QStringLiteral("Pictures"), p && !p->pictures().isEmpty());
    mark(QStringLiteral("pStory"), QStringLiteral("Story"), p && p->story());
}

void PersonEditorController::setLabel(int index, const QString& label)
{
    // An unchanged label is not sent to the view again, however often the display is refreshed.
    if (index < 0 || index >= m_tabs.size() || m_tabs[index].label == label)
        return;
    m_tabs[index].label = label;
    m_view.setTabLabel(index, label);
}

bool PersonEditorController::shouldSelectTab(int index)
{
    if (index == m_visible)
        return true;
    // When the field editing cannot be ended, the answer is false and the current tab should stay.
    return m_view.endFieldEditing();
}

void PersonEditorController::willSelectTab(int index)
{
    if (m_settingUp || index == m_visible)
        return;
    // m_visible still names the page being left; didSelectTab() changes it afterwards.
    if (InfoAreaPage* leaving = visiblePage())
        leaving->freeMemory();
}

void PersonEditorController::didSelectTab(int index)
{
    if (m_settingUp || index < 0 || index >= count())
        return;
    // This must come first, since visiblePage() and refreshDisplay() work on the new index. The
    // font size is handed over because it may have changed while the page was hidden.
    m_visible = index;
    if (InfoAreaPage* page = visiblePage())
        page->setFontSize(m_fontSize);
    // The position is stored, not the identifier; start() checks it against the number of tabs.
    UserDefaults::standard().setInteger(kPreviousTabViewIndex, index);
    if (m_moc && m_moc->hasChanges())
        m_moc->deferredSave();
    refreshDisplay();
}

bool PersonEditorController::concernsThisDatabase(const Notification& n) const
{
    // Without a context nothing matches; otherwise a match on either field is enough.
    return m_moc && (n.context == m_moc || n.object == m_moc);
}

void PersonEditorController::pcRelTypeChanged(const Notification& n)
{
    if (!concernsThisDatabase(n))
        return;
    // Hidden pages are left out, as didSelectTab() refreshes them when they appear.
    if (InfoAreaPage* page = visiblePage())
        page->pcRelTypeChanged(n);
}

void PersonEditorController::personToBeDeleted(const Notification& n)
{
    if (!concernsThisDatabase(n))
        return;
    // Hidden pages are told too, as they may still hold the person given to them by an earlier
    // refresh.
    for (const Tab& tab : m_tabs)
        tab.page->personToBeDeleted(n);
    // The record goes away with the deletion: the editor must not keep showing it.
    if (n.object && n.object == m_selectedPerson)
        m_selectedPerson = nullptr;
}

void PersonEditorController::personNameOrDateChanged(const Notification& n)
{
    if (!concernsThisDatabase(n))
        return;
    // An exception is reported here and does not reach the notification's sender. The changed
    // person is not compared with the selected one, so any such change in this database rereads
    // the label.
    try {
        if (m_selectedPerson && count() > 0) {
            setLabel(0, BidiText::shownNameOf(m_selectedPerson));
            if (InfoAreaPage* page = visiblePage())
                page->setColumnHeadings();
        }
    } catch (...) {
        ModelHooks::reportException(__FILE__, __LINE__, QStringLiteral("personNameOrDateChanged"));
    }
}

void PersonEditorController::defaultPictureChanged(const Notification& n)
{
    if (!concernsThisDatabase(n))
        return;
    const QString visible = visibleIdentifier();
    if (visible == QLatin1String("pPictures")) {
        // The identifier matched a tab, and addPage() takes no null page, so visiblePage() is not
        // null here.
        visiblePage()->setRefreshArray(true);
        m_view.setNeedsDisplay(m_visible);
    } else if (visible == QLatin1String("pFamily2")) {
        visiblePage()->refreshDisplay();
    }
}

void PersonEditorController::addedRelativeInPcd(const Notification& n)
{
    if (concernsThisDatabase(n))
        refreshDisplay();
}
