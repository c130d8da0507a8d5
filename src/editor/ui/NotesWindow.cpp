/*
 * Runs a window of tabbed texts for which derived classes supply the reading and writing. Tabs are
 * added once, then load() fills, labels and names them for the current owner. Typed text returns
 * through each editor's commit function, which calls the tab's writer and asks the current context
 * for a deferred save; changing tab and closing both trigger this. Change notifications travel the
 * other way and reread the texts nobody is typing in. Closing keeps a strict order: write, drop
 * the records, announce, finish.
 */
#include "editor/ui/NotesWindow.h"

#include "editor/ui/NotesTextEdit.h"

#include "shell/InterfaceColours.h"
#include "shell/ui/SpellCheckHighlighter.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

NotesWindow::NotesWindow(QWidget* parent)
    : QDialog(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("notesTitle"));
    m_heading->setWordWrap(true);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tabView = new QTabWidget;
    m_tabView->setObjectName(QStringLiteral("tabView"));
    // Leaving a tab writes what was typed there, so the marks of the tabs are right.
    connect(m_tabView, &QTabWidget::currentChanged, this, [this] {
        commitEditing();
        setTabViewLabels();
    });

    auto* spelling = new QPushButton(themeIcon(QStringLiteral("tools-check-spelling")),
                                     LocalizedString(QStringLiteral("CheckSpelling")));
    spelling->setObjectName(QStringLiteral("checkSpelling"));
    // Push buttons in a dialog are auto-default, so Return in the find field would also press one.
    // Both buttons turn this off, leaving Return to the search.
    spelling->setAutoDefault(false);
    connect(spelling, &QPushButton::clicked, this, [this] { checkSpelling(); });
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(LocalizedString(QStringLiteral("FindInNotes")));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    m_search->setMaximumWidth(220);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { find(); });
    auto* close = new QPushButton(LocalizedString(QStringLiteral("Close")));
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(false);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spelling);
    buttons->addWidget(m_search);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_tabView, 1);
    layout->addLayout(buttons);
    resize(560, 440);

    // The same notes may be written from another window (the person editor, another notes window), or taken back
    // by an undo (showStored): a tab nobody typed in shows them, so that closing it later writes nothing stale.
    for (const char* name : {"NotesOrCommentsChanged", "RefreshAllViews"})
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), nullptr,
            [this](const Notification& n) {
                // A notification without a context concerns every window that has a context of its
                // own; one with a different context is passed over.
                if (m_moc && (n.context == m_moc || !n.context))
                    showStoredTexts();
            },
            this);
}

NotesWindow::~NotesWindow()
{
    // The observers registered in the constructor capture `this` and must not outlive it.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void NotesWindow::addTab(const QString& identifier, const QString& objectName, std::function<QString()> read,
                         std::function<void(const QString&)> write)
{
    auto* text = new NotesTextEdit;
    text->setObjectName(objectName);
    // The conversion drops fractions before adding one: a stored 12.5 becomes 12, then 13.
    // setPointSize() ignores a result of 0 or less.
    text->setPointSize(long(UserDefaults::standard().doubleForKey(QStringLiteral("fontSize"))) + 1);
    // m_moc is looked up when the commit runs, so the save goes to the present owner's context. It
    // is requested even when `write` found nothing to change.
    text->commit = [this, write = std::move(write)](const QString& value) {
        write(value);
        if (m_moc)
            m_moc->deferredSave();
    };
    m_tabs << Tab{identifier, text, std::move(read)};
    // The first page added becomes current, and the signal would relabel the tabs while the
    // derived dialog is still being constructed.
    const QSignalBlocker block(m_tabView);
    m_tabView->addTab(text, QString());
    // A page made after the buttons would come after them in Tab's order: it goes after the tabs (and the pages
    // before it), as the window reads.
    QWidget::setTabOrder(m_tabs.size() > 1 ? static_cast<QWidget*>(m_tabs[m_tabs.size() - 2].text) : m_tabView, text);
}

void NotesWindow::setHeading(const QString& windowTitle, const QString& heading, const QString& whose)
{
    setWindowTitle(windowTitle);
    m_heading->setText(heading);
    m_whose = whose;
}

void NotesWindow::nameTexts()
{
    // Names are derived from the tab labels, so setTabViewLabels() must have run first. A label
    // "*&Notes" with the owner "Ann Lee" becomes "Notes, Ann Lee"; "&" only marks the shortcut
    // letter.
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        QString tab = m_tabView->tabText(int(i)).remove(QLatin1Char('&'));
        // A tab that holds text is marked "*"; the text itself says so.
        if (tab.startsWith(QLatin1Char('*')))
            tab.remove(0, 1);
        m_tabs[i].text->setAccessibleName(m_whose.isEmpty() ? tab : QStringLiteral("%1, %2").arg(tab, m_whose));
    }
}

void NotesWindow::load(const QString& initial)
{
    int index = 0;
    for (int i = 0; i < m_tabs.size(); ++i) {
        // Replaces the text even where something was typed, so a caller changing owner has to
        // commit beforehand.
        m_tabs[i].text->setValue(m_tabs[i].read());
        if (m_tabs[i].identifier == initial)
            index = i;
    }
    setTabViewLabels();
    nameTexts();
    {
        // Selecting the first tab to show is not the user leaving a tab, so the commit and
        // relabelling tied to that are skipped.
        const QSignalBlocker block(m_tabView);
        m_tabView->setCurrentIndex(index);
    }
    // Needs at least one tab; with none, index 0 is out of range.
    m_tabs[index].text->setFocus();
}

void NotesWindow::showStoredTexts()
{
    for (const Tab& tab : m_tabs)
        tab.text->showStored(tab.read());
    // A reread text may have become empty or gained content, which changes its tab's mark.
    setTabViewLabels();
    nameTexts();
}

NotesTextEdit* NotesWindow::textView(const QString& identifier) const
{
    for (const Tab& tab : m_tabs)
        if (tab.identifier == identifier)
            return tab.text;
    return nullptr;
}

QString NotesWindow::notesTitle() const
{
    return m_heading->text();
}

int NotesWindow::present(Presentation how, QWidget* window)
{
    // Replaces whatever setSheet() was given; done() relies on it to decide whether to post the
    // closing notification.
    m_isSheet = how == Sheet;
    switch (how) {
    case Sheet:
        // The flags must be passed along: setParent() with a parent alone clears the window type
        // and would embed the dialog in `window` as a plain child widget.
        setParent(window, windowFlags() | Qt::Sheet);
        setWindowModality(Qt::WindowModal);
        setAttribute(Qt::WA_DeleteOnClose);
        // Deletion may be requested twice, here and by WA_DeleteOnClose, but a repeated
        // deleteLater() still deletes only once.
        connect(this, &QDialog::finished, this, &QObject::deleteLater);
        // Returns at once, so the 0 below is not the dialog's result.
        open();
        return 0;
    case ChildWindow:
        setParent(window, Qt::Tool);
        setWindowModality(Qt::NonModal);
        setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &QDialog::finished, this, &QObject::deleteLater);
        show();
        raise();
        return 0;
    case Modal:
        // Without a window the dialog keeps the parent from its constructor.
        if (window)
            setParent(window, Qt::Dialog);
        return exec();
    }
    return 0;
}

void NotesWindow::checkSpelling()
{
    if (auto* text = qobject_cast<NotesTextEdit*>(m_tabView->currentWidget()))
        SpellCheckHighlighter::checkSpelling(text);
}

void NotesWindow::find()
{
    auto* text = qobject_cast<NotesTextEdit*>(m_tabView->currentWidget());
    const QString wanted = m_search->text();
    if (!text || wanted.isEmpty())
        return;
    // The search starts at the cursor and selects its match, so each further Return moves on to
    // the next one. Case is ignored.
    if (!text->find(wanted)) {
        // From the start again after the last one.
        QTextCursor start = text->textCursor();
        // If the second search fails too, the caret stays at the start of the text.
        start.movePosition(QTextCursor::Start);
        text->setTextCursor(start);
        text->find(wanted);
    }
}

void NotesWindow::commitEditing()
{
    // Covers hidden tabs as well; endEditing() does nothing for a text that was not changed.
    for (const Tab& tab : m_tabs)
        tab.text->endEditing();
}

void NotesWindow::abandonOwner()
{
    // Closing writes what was typed; with the records dropped first there is nothing left to write into.
    freeMemory();
    // Closing a visible dialog leads through reject() to done(), which commits and calls
    // freeMemory() again. Writers must therefore do nothing once the records are dropped, and
    // freeMemory() must bear a second call.
    close();
}

void NotesWindow::done(int result)
{
    // A repeated call only passes the result on, so nothing is written or announced twice. The
    // flag is not reset, so a window serves for one showing.
    if (m_done) {
        QDialog::done(result);
        return;
    }
    m_done = true;
    // The writers need the records, so this precedes freeMemory(). Observers of the closing
    // notification get the dialog after that, when NotesDialog::person() is already null, but
    // before QDialog::done() can start its deletion.
    commitEditing();
    freeMemory();
    // A sheet's end is its opener's business.
    if (!m_isSheet)
        NotificationCenter::defaultCenter().post(closedNotification(), this);
    QDialog::done(result);
}
