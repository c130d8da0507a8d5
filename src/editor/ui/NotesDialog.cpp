/*
 * Connects the four tabs of a notes window to one person. The constructor registers a read and a
 * write function for each tab; they look up the current person when they run, so changing the
 * owner needs no new tabs, only a reload. Writing is refused once the person is gone or deleted,
 * and a notice that the person is about to be deleted makes the dialog drop them and close.
 */
#include "editor/ui/NotesDialog.h"

#include "editor/NotesDialogTexts.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QTabWidget>

namespace {
// An empty text never makes a birth or death event of its own.
void writeEventNotes(FTPerson* p, const QString& event, const QString& value)
{
    // Any name other than "birth" is taken as the death event.
    const FTEvent* e = event == QLatin1String("birth") ? p->birth() : p->death();
    if (!e && value.isEmpty())
        return;
    if (e && e->notes() == value)
        return;
    // The path starts at the person, not the event, because the event may not exist yet.
    p->setValueForKeyPath(event + QStringLiteral(".notes"), value);
}
}

NotesDialog::NotesDialog(QWidget* parent)
    : NotesWindow(parent)
{
    setObjectName(QStringLiteral("NotesDialog"));
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PersonToBeDeleted"), nullptr,
        [this](const Notification& n) {
            // Without the first test, a notification with a null object would match a dialog that
            // has no person.
            if (m_person && n.object == m_person)
                abandonOwner();
        },
        this);
    // The inner function keeps only the pointer `tab`, so callers must pass string literals, which
    // outlive it.
    auto read = [this](const char* tab) {
        return [this, tab] { return NotesDialogTexts::notesTabText(QString::fromLatin1(tab), m_person); };
    };
    addTab(QStringLiteral("1"), QStringLiteral("tv_Notes"), read("1"), [this](const QString& v) {
        if (writable() && m_person->notes() != v)
            m_person->setNotes(v);
    });
    addTab(QStringLiteral("2"), QStringLiteral("tv_Comments"), read("2"), [this](const QString& v) {
        if (writable() && m_person->comments() != v)
            m_person->setComments(v);
    });
    addTab(QStringLiteral("3"), QStringLiteral("tv_BirthNotes"), read("3"), [this](const QString& v) {
        if (writable())
            writeEventNotes(m_person, QStringLiteral("birth"), v);
    });
    addTab(QStringLiteral("4"), QStringLiteral("tv_DeathNotes"), read("4"), [this](const QString& v) {
        if (writable())
            writeEventNotes(m_person, QStringLiteral("death"), v);
    });
}

NotesDialog::~NotesDialog()
{
    FTLog(QStringLiteral("dealloc NotesDialog"));
    // Done here as well as in the base destructor, because the observer uses m_person, which no
    // longer exists once this destructor has finished.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void NotesDialog::setOwner(FTPerson* person, const QString& initialTab, bool isSheet)
{
    // A window shown again for someone else (or the same person) reloads every tab: what was typed goes first.
    commitEditing();
    m_person = person;
    m_initialTab = initialTab;
    setMoc(person ? person->moc() : nullptr);
    setSheet(isSheet);
    m_personName = BidiText::shownNameWithYears(person);
    setHeading(LocalizedString(QStringLiteral("NotesDialogTitle")).arg(m_personName),
        BidiText::shownDescriptionOf(person,
            FTPerson::SummaryNumber | FTPerson::SummaryTitle | FTPerson::SummaryBirth | FTPerson::SummaryDeath
                | FTPerson::SummaryMarriages),
        m_personName);
    // Comes last: loading reads the texts and labels through m_person and builds the accessible
    // names from the name given to setHeading().
    load(initialTab);
}

bool NotesDialog::writable() const
{
    return m_person && !m_person->isDeleted();
}

void NotesDialog::setTabViewLabels()
{
    // The identifier is worked out from the position, index 0 being "1", so the tabs must be added
    // in the order of their identifiers without gaps.
    for (int i = 0; i < tabView()->count(); ++i)
        tabView()->setTabText(i, NotesDialogTexts::notesTabLabel(QString::number(i + 1), m_person));
}

// From here on writable() is false and typed text is discarded, so commitEditing() must run first
// if it is to be kept.
void NotesDialog::freeMemory()
{
    m_person = nullptr;
    m_initialTab.clear();
    m_personName.clear();
    setMoc(nullptr);
}

