/*
 * Provides a dialog with a list of texts beside a table of events, and remembers its size between
 * openings. makePanes must run before the window is shown, since done() uses both tables;
 * finishSetUp then applies the size. Choosing an event's owner as the focal person ends in done(),
 * which saves and stores the size.
 */
#include "tools/ui/TextsAndEventsWindow.h"

#include "tools/EventsByDateModel.h"
#include "tools/PlacesEditing.h"
#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QSplitter>
#include <QTimer>

// prevSize belongs to the caller: it must not be null and must outlive the window, which reads and
// writes through it.
TextsAndEventsWindow::TextsAndEventsWindow(
    FTMoc* moc, const QString& objectName, const QString& title, QSize* prevSize, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_prevSize(prevSize)
{
    setObjectName(objectName);
    setWindowTitle(title);
}

QSplitter* TextsAndEventsWindow::makePanes(const Panes& panes, std::function<void(int, const QString&)> rename)
{
    m_textsModel = new TextListModel(panes.header, this);
    // Returns true before the rename has run, so the outcome isn't known to the model. The timer's
    // call holds its own copies of the row and the text, and is dropped if the window is destroyed
    // first.
    m_textsModel->rename = [this, rename = std::move(rename)](int row, const QString& typed) {
        // After the edit has closed: the rename may ask and tell, and lists the texts again.
        QTimer::singleShot(0, this, [rename, row, typed] { rename(row, typed); });
        return true;
    };
    m_texts = ToolsWindowHelpers::makeTextTable(panes.textsName, m_textsModel, panes.severalTexts, panes.pointSize);
    m_eventsModel = new EventsByDateModel(this);
    m_events = ToolsWindowHelpers::makeEventsTable(
        panes.eventsName, m_eventsModel, panes.pointSize, panes.checksBirthOwner);
    // Nothing labels the two tables but their columns: a reader is told each by what it lists.
    m_texts->setAccessibleName(panes.said);
    m_events->setAccessibleName(LocalizedString(QStringLiteral("EventsOfTheChosenSaid")));
    return ToolsWindowHelpers::sideBySide(m_texts, m_events, panes.textsShare, panes.eventsShare);
}

void TextsAndEventsWindow::finishSetUp(const QSize& defaultSize)
{
    SourcesWindowHelpers::usePanelColour(this);
    resize(defaultSize);
    // A default QSize has width -1, so the default size stays until a size has been remembered.
    if (m_prevSize->width() > 0)
        resize(*m_prevSize);
}

void TextsAndEventsWindow::makeOwnerFocal(FTEvent* event)
{
    if (!event) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SelectEventTryAgain")));
        return;
    }
    // An event without a person leaves the window open and the focal person unchanged.
    FTPerson* person = PlacesEditing::personForEvent(event);
    if (!person || !m_moc)
        return;
    // Set before done(), so that the save there includes it.
    m_moc->setFocalPerson(person);
    done(0);
}

void TextsAndEventsWindow::done(int result)
{
    // Only a window on show has edits to end and a size worth keeping; a call when it is hidden
    // goes straight to QDialog. Editing ends before the save, while the tables are still visible.
    if (isVisible()) {
        m_texts->endEditing();
        m_events->endEditing();
        if (m_moc)
            m_moc->saveMoc();
        *m_prevSize = size();
    }
    QDialog::done(result);
}
