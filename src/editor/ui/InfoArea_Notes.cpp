/*
 * Shows one text of the selected person in an editor that fills the page, and writes it back when
 * the edit ends. PersonTextPage does all the work through a read and a write function; the notes
 * and comments pages only supply these, an object name and an accessibility text. The person and
 * its moc must change after the running edit has ended, since the commit writes to whichever
 * person is current.
 */
#include "editor/ui/InfoArea_Notes.h"

#include "editor/PersonEditorController.h"
#include "editor/ui/NotesTextEdit.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QVBoxLayout>

PersonTextPage::PersonTextPage(const QString& textName, const char* saidKey,
    std::function<QString(const FTPerson*)> read, std::function<void(FTPerson*, const QString&)> write, QWidget* parent)
    : EditorPage(parent)
    , m_text(new NotesTextEdit(this))
    , m_saidKey(saidKey)
    , m_read(std::move(read))
{
    m_text->setObjectName(textName);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->commit = [this, write = std::move(write)](const QString& text) {
        // Text equal to the stored one is not written, so leaving the page untouched causes no
        // save.
        if (!m_person || m_read(m_person) == text)
            return;
        write(m_person, text);
        if (m_moc)
            m_moc->deferredSave();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    // Comes last because it uses the text widget and the read function; with no person yet it
    // leaves the page empty and disabled.
    load();
}

void PersonTextPage::setSelectedPerson(FTPerson* person)
{
    if (person == m_person)
        return;
    // Ends the edit while m_person is still the old one; after the switch the typed text would
    // land on the new person. During an undo replay nothing is committed here.
    if (!isReplayingUndo(m_moc))
        m_text->endEditing();
    m_person = person;
    m_moc = person ? person->moc() : nullptr;
    load();
}

void PersonTextPage::refreshDisplay()
{
    // What is being typed reaches the record before the page reads it again.
    m_text->endEditing();
    load();
}

void PersonTextPage::load()
{
    m_text->setEnabled(m_person != nullptr);
    m_text->setValue(m_person ? m_read(m_person) : QString());
    // A reader is told whose text it is: the tab it stands alone on names only what it is, as the tab bar does.
    m_text->setAccessibleName(
        m_person ? LocalizedString(QString::fromLatin1(m_saidKey)).arg(BidiText::shownNameOf(m_person)) : QString());
}

void PersonTextPage::setFontSize(long size)
{
    m_text->setPointSize(PersonEditorController::notesAndCommentsFontSizeFor(size));
}

void PersonTextPage::freeMemory()
{
    // Also ends a running edit, through setSelectedPerson.
    setSelectedPerson(nullptr);
}

void PersonTextPage::personToBeDeleted(const Notification& n)
{
    // The test for null matters: without it a notification with no object would match a page with
    // no person.
    if (n.object && n.object == m_person) {
        m_text->setValue({});
        setSelectedPerson(nullptr);
    }
}

bool PersonTextPage::endEditing()
{
    m_text->endEditing();
    // The edit is never refused, so a caller that checks the result can go on.
    return true;
}

InfoArea_Notes::InfoArea_Notes(QWidget* parent)
    : PersonTextPage(
        QStringLiteral("notesTextView"), "NotesOfSaid", [](const FTPerson* p) { return p->notes(); },
        [](FTPerson* p, const QString& v) { p->setNotes(v); }, parent)
{
}

InfoArea_Notes::~InfoArea_Notes()
{
    FTLog(QStringLiteral("dealloc InfoArea_Notes"));
}

InfoArea_Comments::InfoArea_Comments(QWidget* parent)
    : PersonTextPage(
        QStringLiteral("commentsTextView"), "CommentsOfSaid", [](const FTPerson* p) { return p->comments(); },
        [](FTPerson* p, const QString& v) { p->setComments(v); }, parent)
{
}

InfoArea_Comments::~InfoArea_Comments()
{
    FTLog(QStringLiteral("dealloc InfoArea_Comments"));
}
