#pragma once

#include <QList>
#include <QString>

class FTPerson;

// The field groups both merge windows take from one person into another, one button each; the button's tag
// names the group. Replacing copies the merge-from values that are there: a field the merge-from person leaves
// empty is never emptied in the merge-into person. Appending leaves the merge-into text alone when the merge-from text is empty or absent; otherwise it becomes
// the merge-into text, a line end and the merge-from text, or the merge-from text alone when the merge-into
// person has none (an empty text counts as present: it gets the line end).
//
//   PersonFieldsMerge::mergeField(MergeTag::NotesAppended, duplicate, focal, false);
namespace MergeTag {
enum : int {
    Name = 501,
    Birth = 502, // date, place and notes
    Death = 503, // date, place and notes
    Title = 504,
    CauseOfDeath = 505,
    NotesReplaced = 506,
    NotesAppended = 507,
    CommentsReplaced = 508,
    CommentsAppended = 509,
    Relative = 510, // the relative selected in the merge-from list
    Event = 511, // the event selected in the merge-from list
};
}

namespace PersonFieldsMerge {
// Merges the group of `tag` (501 to 509) from `from` into `into`; false for any other tag. `nameAsStored`: the
// name is stored exactly as `from` has it, whatever the user default "uppercaseFamilyName" says (the default is
// switched off while the name is written and is as it was afterwards).
bool mergeField(int tag, const FTPerson* from, FTPerson* into, bool nameAsStored);

// The appended text (see above); a null text when nothing changes.
QString appended(const QString& into, const QString& from);

// The fields shown side by side, each with the key path it compares, the name of its colour and its label.
struct Field {
    const char* colourField; // "p1NameColour" ...
    const char* keyPath; // "name", "birth.date" ...
    const char* labelKey; // "MergeFieldName" ...
};
const QList<Field>& fields();
// The fields the button of `tag` (501 to 509) takes: the name, the birth's three, the death's three ...; none for
// any other tag.
QList<Field> fieldsOf(int tag);
// Whether `from` has anything for the button of `tag` to take: a text in one of its fields. Both merge windows
// offer (enable) a button only where it gives.
bool gives(int tag, const FTPerson* from);

// Who gives: the duplicate of the open database, or the person of another database. The rule is the same; only
// the words that tell the user differ.
enum class Giver { Duplicate, OtherDatabase };
// Takes the group of `tag` (501 to 509) from `from` into `into` by the one rule of both merge windows: only the
// fields `from` has a text in, so a blank there never empties a field here; a group that gives nothing new is no
// change; a Replace that would put another value in place of one `into` holds asks first, naming every field it
// changes with its values (those it replaces and those it adds), the citations of `into` that support what is
// replaced (SupportingCitations), which stay, and those of `from` that come along (Replace / Cancel, Return
// cancels); the name is stored as `from` shows it, never rewritten by the capitals setting. `intoName` names `into`
// in the question (shown as BidiText shows a name). Answers whether it went on.
bool take(int tag, const FTPerson* from, FTPerson* into, Giver giver, const QString& intoName);
// The tool tip of a button that has nothing to take.
QString nothingToGiveTip(Giver giver);
// The fields of `into` whose text Replace (`tag`) would put another in place of: both sides hold a text, and
// they differ.
QList<Field> replacedBy(int tag, const FTPerson* from, const FTPerson* into);
// Whether the button of `tag` offers `into` a value it lacks: for Append a text of `from`, for Replace changes().
bool offersNewValue(int tag, const FTPerson* from, const FTPerson* into);
// Whether the button of `tag` would change `into`: `from` holds a text that `into` has not in that field.
bool changes(int tag, const FTPerson* from, const FTPerson* into);
// Whether the two people's values of the field differ (an absent and an empty text are alike).
bool differs(const FTPerson* from, const FTPerson* into, const Field& field);
// The text of a field of a person, empty when absent: the stored value, which a merge compares and copies.
QString text(const FTPerson* person, const char* keyPath);
// The same as a reader sees it: a date as ShownDates shows it, a place without its empty parts (PlaceParts).
QString shownText(const FTPerson* person, const char* keyPath);
}
