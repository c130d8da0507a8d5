#pragma once

// What a reader must never see, in a window or in anything the program writes for people to read: the rules the
// sweep of every window (EveryWindowSweep) and of every output (EveryValueShown) hold each text to.
//   - a storage marker standing as a date: "Y", which a death or marriage known to have happened on no known date
//     keeps as its date ("d. Y", "m. Y", "Died: Y", "(Y - 1950)"); a GEDCOM file alone may hold it, as the value
//     of its event line;
//   - a value no one set, spelt as the language or library spells it: "(null)", "None" as a cell or "(None)"; and
//     question marks standing alone for a value ("??" as a diagram's letter for a link of unknown kind);
//   - a direction mark (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) in a table's cell: it goes with the
//     cell into a copy, a sort and a spreadsheet, where it reorders or hides what follows;
//   - a count that contradicts the list under it: a label that counts ("3 people", "Children (2)") above the one
//     list of its window or page, which holds another number of rows (blank rows that part its groups aside);
//   - a place with an empty part (", , Texas, USA", "Died: , Miller"): a field, and a choice of places in an
//     editor, keep the place as typed; a reader sees its parts that hold words;
//   - a label with nothing after it: "Reference = " with no page, a CSV cell's "Date = ; Year = ;", a death's
//     "d.  at York" with no date, "aged" with no age;
// and, of the family read (Family), one meaning per value:
//   - a person of unknown sex named by a word of one sex ("Father: Sam", "her mother Sam", "Sam, who is Female");
//   - a child and a parent linked by a link of unknown kind said to have no blood relationship: the file left the
//     kind open, and "(kind unknown)" says so;
//   - a relative named by a word of a kind that is not the kind of their link: "Step Daughter: Mae", "Birth of son
//     Jeff" for a child of no natural link, "Mae (Step Sister)", a menu's "Alex (adopted)" for one adopted by nobody;
//   - a list of relatives silent about one: where a text lists a person's children (or parents) under headings,
//     rows or "Son: ..." and names children of a kind anywhere (an event's "birth of foster daughter Mae" too),
//     every child of that person of those kinds is listed; where a window's table lists them, every child of every
//     kind (a window's list of relatives has no options that leave a kind out);
//   - a half sibling listed as a full one (bare under "Siblings", a table's "Sister"), and a relative named by two
//     kinds at once ("step or adoptive parent");
//   - a list that takes a relative and not all it takes of the others: a text that names the births of some of the
//     children it lists names the birth of every child it lists that was born ("Step Children: Stella" above
//     "Birth of daughter Ruth" names "Birth of step daughter Stella" too);
//   - a death known but undated (by "Y", its place, a cause, notes or a citation) written as a living person's years
//     are: "Sam (1876 - )", "Sam b.1876";
//   - a window that offers the kinds of a link between two people with another kind chosen than their link's (a
//     link the file left of unknown kind shown as "Not related to").

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ReaderRules {
// Where a text stands, which decides the rules it is held to.
enum class Place {
    Text,    // a label, a heading, a paragraph, a file's text, an alert
    Control, // a button's label, a choice offered ("None" may name a choice)
    Cell,    // a table's, list's or tree's cell, or a CSV file's
    Gedcom,  // a GEDCOM file, which keeps "Y" as the value of its event lines and names as typed
};
// What a rule must know of the family read to read a text as its reader does, by the people's names as typed (a name
// two people share is left out: a text cannot tell whose it is).
struct Family {
    QStringList unknownSex; // the people of unknown sex
    QList<std::pair<QString, QString>> unknownKind; // each parent and child linked by a link of unknown kind
    struct Tie {
        QString of; // the parent, or the person whose sibling is `to`
        QString to; // the child, or the sibling
        int kind; // FTPcRel's codes (1 natural, 2 step, 4 foster, 8 adopted, 0 unknown, 4096 not related); of a
                  // sibling also -1 for a half sibling, 8 for one by adoption
    };
    QList<Tie> links; // every parent-child link of the family (the kind rules read only with these)
    QList<Tie> siblings; // how siblings are siblings; the sibling words of the people named here only are held
    // The people whose death is known and its year not: by the date "Y", a place, a cause (the event's or one kept
    // on the person), notes or a citation.
    QStringList diedUndated;
    QStringList born; // the people whose birth an events list names (a birth with a date)
};
// What `text` shows that no reader may see, each fault said in a few words; empty when none. With `family`, the
// rules of one meaning per value too.
QStringList faultsIn(const QString& text, Place place = Place::Text, const Family* family = nullptr);
// The dates of `text` that are a storage marker, as found.
QStringList markersAsDates(const QString& text);
// The direction marks of `text`, as their code points ("U+200E").
QStringList directionMarks(const QString& text);
// Each label of `window` (or of a page of its tabs) that counts the rows of the one list beside it and says
// another number; "<label>: says N, the list holds M".
QStringList countsThatContradict(QWidget* window);
// Where a table or list of `window` names a relative by a word of another kind than their link's, or lists some of
// a person's children (or parents) and leaves out one of any kind; each fault in a few words.
QStringList kindsThatContradict(QWidget* window, const Family& family);
// Where `window` says of the person of the row chosen in one of its lists that they have no blood relationship to
// the person they are linked to by a link of unknown kind; "<label>: of <name>".
QStringList linksThatContradict(QWidget* window, const Family& family);
// Where `window`, which names a parent and a child of the family in its labels, offers the kinds of a link as
// choices and has another kind chosen than the kind of the link between the two (none chosen counts as none); each
// fault in a few words.
QStringList choicesThatContradict(QWidget* window, const Family& family);
}
