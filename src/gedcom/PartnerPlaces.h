#pragma once

class FTEvent;
class FTPerson;
class FTSpouseRel;

// The places a GEDCOM file gave the partners of a couple whose sexes do not tell husband from wife (two of unknown
// sex, or two of the same). The database keeps no order of a couple's partners, so the import notes on the couple's
// marriage (every imported couple has one) which partner the file named as the husband, and the export names that
// one as the husband again: the two keep their places however often the file goes out and comes back.
class PartnerPlaces {
public:
    static constexpr const char* kKey = "husbandInFile";

    static void mark(FTEvent* marriage, const FTPerson* husband);
    // The partner the file named as the husband, when the couple's marriage says so and that is one of the two;
    // null otherwise.
    static FTPerson* husbandInFile(const FTSpouseRel& couple);
};
