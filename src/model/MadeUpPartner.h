#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class FTMoc;
class FTPerson;

// A partner the GEDCOM import makes up where a family record names one partner, or none: a person of the missing
// partner's sex, named after the other ("Wife of John Smith"; "Husband of 12" beside "Wife of 11" when the record
// named neither), with no line of its own in the file. This class says what one is: how the import makes it, how
// it is recognised, and when it is untouched.
//
// Recognised by its mark, never by its name: the import marks each one it makes (the person's extraData key
// kMarkKey, a map of the family record it was made for, its role, the name it was given and whether the record
// named neither partner). A person the user names "Wife of John Smith" is a person like any other, and a made-up
// partner the user renames is still one (though no longer untouched). Databases imported before the mark existed
// have theirs marked once by a one-time repair (flag kRepairFlag), by the rule that used to tell them: the name,
// and the partner of one of its couples that the name names. Until that repair has run on a database (at its first
// save that has changes; another database read for a comparison is never written), the same rule answers for it.
//
// Untouched: the user gave it nothing of its own. It still has the name and sex it was made with; no notes,
// comments, title, user id, ancestral file number; it is not the focal person; it has its one couple and no other,
// no parents, pictures, citations or associations, no event with anything in it (EventDetails.h) or cited; and
// every child of it is a child of its partner too. The export leaves an untouched made-up partner out (the import
// makes it again from the family record), and writes no link type for it.
//
//   MadeUpPartner::make(wife, MadeUpPartner::Role::Wife, husband, QStringLiteral("F12"));
//   if (MadeUpPartner::untouched(wife)) ...   // not written
class MadeUpPartner {
public:
    static constexpr const char* kMarkKey = "madeUpPartner";
    static constexpr const char* kRepairFlag = "MadeUpPartnersMarked";

    enum class Role { Husband, Wife };
    struct Mark {
        Role role = Role::Husband;
        QString name;   // the name it was given
        QString family; // the family record it was made for, as numbered here and in an export ("F12"); may be empty
        bool pair = false; // the record named neither partner: its partner was made up beside it
    };

    // ---- Make ----
    // Makes `person` (new, numbered) the made-up partner beside `partner`, the one the family record `family`
    // names: the role's sex, the name "Husband of <partner's name>" or "Wife of <partner's name>", and the mark.
    static void make(FTPerson* person, Role role, const FTPerson* partner, const QString& family);
    // Makes both partners of a family record that named neither: each is named after the other's number, as
    // nothing else tells them apart.
    static void make(FTPerson* husband, FTPerson* wife, const QString& family);

    // ---- Recognise ----
    // The mark of a made-up partner; nullopt for anybody else.
    static std::optional<Mark> markOf(const FTPerson* person);
    static bool recognise(const FTPerson* person) { return markOf(person).has_value(); }
    // Whether `parent` is a known parent: a person, and no made-up partner. A made-up partner stands for a parent
    // the file did not name, so wherever parents are counted or compared (how two siblings are siblings, a child's
    // known mother) it is an unknown parent, never a known one. Decodes nothing for a person without the mark: a
    // pass over every sibling pair of a large database asks it for each parent.
    static bool knownParent(const FTPerson* parent);
    // Whether the person still has the name it was made with (capitals aside): a made-up partner the user named
    // otherwise is compared and written under the user's name.
    static bool keepsItsName(const FTPerson* person, const Mark& mark);
    // For a made-up partner of a record that named neither partner: the other made-up partner of that record
    // among its spouses; null when it has none (or is not such a partner).
    static const FTPerson* pairedPartner(const FTPerson* person);
    // "Husband" or "Wife".
    static QString roleWord(Role role);

    // A copy of a made-up partner into another database is one too: gives `copy` the mark of `original` where its
    // copied values brought none (an original in a database not yet marked is known by the earlier rule).
    static void copyMark(const FTPerson* original, FTPerson* copy);

    // ---- Untouched ----
    static bool untouched(const FTPerson* person);

    // ---- Stored rows ----
    // Whether the database's made-up partners are marked (the repair has run, or the import made it).
    static bool storeIsMarked(const FTMoc& moc);
    // From a person's stored row alone (its extraData and name): whether it may be a made-up partner of a record
    // that named neither partner. Never false for one; a pass over a whole database reads the records of those it
    // picks out.
    static bool mayBePaired(QByteArrayView extraData, QStringView name, bool storeMarked);
    // The keys of the people of `moc` for whom mayBePaired() holds, ascending.
    static std::vector<qint64> mayBePairedKeys(const FTMoc& moc);

    // ---- The one-time repair ----
    // Marks the made-up partners of a database imported before the mark existed, by the rule that told them then
    // (no undo, no change stamp). Answers how many it marked.
    static int markByEarlierRule(FTMoc& moc);
};
