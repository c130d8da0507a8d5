#pragma once

class GedRec;

// The lines GEDCOM 7 defines and GEDCOM 5.5 does not, where they stand: the import reads a GEDCOM 7 file as GEDCOM
// 5.5.1, and a line of these it does not take says that GEDCOM 5.5 does not define it, whichever reader left it.
namespace Gedcom7Structures {

// Whether GEDCOM 7 defines the line where it stands and GEDCOM 5.5 does not: a tag only GEDCOM 7 has (SNOTE, EXID,
// PHRASE, ...), a tag of GEDCOM 5.5 in a place only GEDCOM 7 gives it (a time of day under an event's date, a
// language under a note, a family's FACT, ...), or a standard line under either.
bool onlyGedcom7Defines(const GedRec* line);

} // namespace Gedcom7Structures
