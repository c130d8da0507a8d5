/*
 * Makes the texts of a details window from the model, keeping no state. consanguinity() walks from
 * the person to the root of the current project view and words the kinship between them, while the
 * notes functions translate a button's tag into a title or a tab. What cannot be answered gives an
 * empty string, so callers need not check first.
 */
#include "diagrams/PersonalDetailsTexts.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QString PersonalDetailsTexts::consanguinity(FTPerson* person)
{
    // Each link of the chain may be null; a gap anywhere leaves root null and ends in the empty
    // text below.
    FTMoc* moc = person ? person->moc() : nullptr;
    FTProjectView* view = moc ? moc->projectView() : nullptr;
    FTPerson* root = view ? view->rootPersonInAncestralView() : nullptr;
    if (!root)
        return {};
    // The root has no relationship to name with itself.
    if (person == root)
        return {};
    // The root is the one asked, with the person as argument; swapping them would turn the
    // question round.
    const QString relationship = root->kinshipWithPerson(person);
    // A prefix is enough here, whereas "None" below has to match the whole answer.
    if (relationship.startsWith(L("SamePerson")))
        return {};
    // Unrelated: the sentence names the one the person is unrelated to, the root, not the person again.
    if (relationship == L("None"))
        return QStringLiteral("%1 %2").arg(L("NoConsanguinity"), BidiText::shownNameWithYears(root));
    return BidiText::shownNameAtEnd(relationship, root->shortNameWithBirthAndDeathYears(), root->shortName().size());
}

QString PersonalDetailsTexts::notesButtonTitle(const FTPerson* person, NotesButton button)
{
    if (!person)
        return {};
    // A person without a birth or death event is treated like one whose event has empty notes.
    const auto notesOf = [](const FTEvent* event) { return event ? event->notes() : QString(); };
    switch (button) {
    case PersonNotes:
        return L(person->notes().isEmpty() ? "NoNotes" : "NotesPresent");
    case BirthNotes:
        return L(notesOf(person->birth()).isEmpty() ? "NoNotes" : "NotesPresent");
    case DeathNotes:
        return L(notesOf(person->death()).isEmpty() ? "NoNotes" : "NotesPresent");
    case Comments:
        return L(person->comments().isEmpty() ? "NoComments" : "CommentsPresent");
    }
    return {};
}

QString PersonalDetailsTexts::notesTab(int tag)
{
    // The tab numbers do not follow the tags' order: 1001 opens "3", but 1003 opens "2".
    switch (tag) {
    case PersonNotes:
        return QStringLiteral("1");
    case BirthNotes:
        return QStringLiteral("3");
    case DeathNotes:
        return QStringLiteral("4");
    case Comments:
        return QStringLiteral("2");
    default:
        return {};
    }
}
