#pragma once

#include <QString>

class FTEvent;

// The marriage the import makes for a couple whose family record has no MARR line. Every couple has a marriage
// event, and the notes and citations of the family record itself are kept on it; the file gave the couple no
// marriage, though. The import marks such a marriage, when the record gave it notes or citations, with the notes it
// left it holding; the export writes those notes and citations on the family record again, and no MARR line, for as
// long as the user has given the marriage nothing of its own: no date, place, cause, name or note.
class FamilyRecordMarriage {
public:
    static constexpr const char* kMarkKey = "familyRecordNotes";

    // Marks `marriage` as made for a family record without a marriage, holding the notes it holds now.
    static void mark(FTEvent* marriage);
    static bool isMarked(const FTEvent& marriage);
    // Whether `marriage` is one the import marked and the user has given nothing of its own since: the export
    // writes its notes and citations as the family record's. `nameOfItsKind`: the name a marriage has by default.
    static bool heldByFamilyRecord(const FTEvent& marriage, const QString& nameOfItsKind);
};
