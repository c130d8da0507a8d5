#include "gedcom/Gedcom7Structures.h"

#include "gedcom/GedRec.h"

#include <iterator>

namespace {

// The tags GEDCOM 7 added: none of them is GEDCOM 5.5's anywhere.
constexpr const char* kTagsOfGedcom7[] = {
    "CREA", // the date a record was made
    "CROP", // the part of a picture a link shows, with TOP, LEFT, HEIGHT and WIDTH
    "EXID", // an identifier another system gives
    "HEIGHT",
    "INIL", // the LDS initiatory
    "LEFT",
    "MIME", // the form of a text
    "NO", // an event said not to have happened
    "PHRASE", // the words a value stands for
    "SCHMA", // the header's list of the file's own tags, with TAG
    "SDATE", // the date an event is sorted by
    "SNOTE", // a shared note, its record and the lines that point to it
    "TAG",
    "TOP",
    "TRAN", // a translation of a name, place, note or file
    "UID", // a unique identifier
    "WIDTH",
};

bool isOneOf(const GedRec* line, const char* const* tags, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (line->hasType(tags[i]))
            return true;
    return false;
}

bool isTagOfGedcom7(const GedRec* line)
{
    return isOneOf(line, kTagsOfGedcom7, qsizetype(std::size(kTagsOfGedcom7)));
}

// Tags of GEDCOM 5.5 that GEDCOM 7 gives places of their own, each with a test of the line it stands under there.
struct Placement {
    const char* tag;
    bool (*under)(const GedRec* owner);
};

constexpr Placement kPlacementsOfGedcom7[] = {
    // A time of day under any date but the header's and a change's, which GEDCOM 5.5 gives one.
    { "TIME",
        [](const GedRec* owner) {
            const GedRec* dated = owner->owner();
            return owner->hasType("DATE") && !(dated && (dated->hasType("HEAD") || dated->hasType("CHAN")));
        } },
    // The language of a note, a text or a place (GEDCOM 5.5 names only the header's and a submitter's).
    { "LANG",
        [](const GedRec* owner) {
            return owner->hasType("NOTE") || owner->hasType("TEXT") || owner->hasType("PLAC");
        } },
    // Associations of a family and of an event (GEDCOM 5.5 has a person's only), and their roles.
    { "ASSO", [](const GedRec* owner) { return !(owner->hasType("INDI") && owner->level() == 0); } },
    { "ROLE", [](const GedRec* owner) { return owner->hasType("ASSO"); } },
    // The medium of a picture's file (which GEDCOM 5.5.1 names under a file's form too: the import reads it by the
    // file's version there), and the title under a link to a picture record.
    { "MEDI", [](const GedRec* owner) { return owner->hasType("FORM"); } },
    { "TITL",
        [](const GedRec* owner) { return owner->hasType("OBJE") && owner->level() > 0 && owner->valueIsPointer(); } },
    // A family's fact, and a picture record's restriction.
    { "FACT", [](const GedRec* owner) { return owner->hasType("FAM") && owner->level() == 0; } },
    { "RESN", [](const GedRec* owner) { return owner->hasType("OBJE") && owner->level() == 0; } },
};

bool isStandardTag(const GedRec* line)
{
    return !line->type().startsWith(u'_') && (GedRec::knownTag(line->type(), nullptr) || isTagOfGedcom7(line));
}

} // namespace

bool Gedcom7Structures::onlyGedcom7Defines(const GedRec* line)
{
    if (!line || line->type().startsWith(u'_'))
        return false;
    if (isTagOfGedcom7(line))
        return true;
    const GedRec* owner = line->owner();
    if (!owner)
        return false;
    for (const Placement& placement : kPlacementsOfGedcom7)
        if (line->hasType(placement.tag) && placement.under(owner))
            return true;
    // The lines of a structure only GEDCOM 7 has are GEDCOM 7's too (the parts of a name's translation).
    return isStandardTag(line) && onlyGedcom7Defines(owner);
}
