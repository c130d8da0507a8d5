#pragma once

#include <QString>

class FTEvent;

// A place's parts, parted by commas. A GEDCOM file that names the form of its places ("Town, Area code, County,
// Region, Country, Subdivision") puts each part in its position and may leave one empty
// ("Tours,37261,,Centre-Val de Loire,FRANCE,"): such a place is kept with every part where the file put it, so that
// the form still fits when the place is written out again. A reader of a page, report or chart is shown the parts
// that hold something.
//
//   PlaceParts::inPositions("Tours,37261,,Centre-Val de Loire,FRANCE,")  // "Tours, 37261,, Centre-Val de Loire, FRANCE,"
//   PlaceParts::shown("Tours, 37261,, Centre-Val de Loire, FRANCE,")     // "Tours, 37261, Centre-Val de Loire, FRANCE"
class PlaceParts {
public:
    // Tidies commas, blanks and full stops of a place text. `importRunning` keeps the full stops (GEDCOM
    // imports pass the model's import flag).
    static QString cleanPlaceName(const QString& place, bool importRunning = false);

    // The place with each part in its position: every part without the blanks around it (doubled blanks made
    // single), the parts joined by commas, with a blank after a comma that a part follows. A place whose parts are
    // all empty is empty. A place without an empty part reads as the import's cleaning leaves it ("Leeds, England").
    static QString inPositions(const QString& place);
    // The parts that hold something, joined by ", "; the place itself when none is empty. What every page, report,
    // chart, map and description shows; the windows that edit a place show and take it as kept.
    static QString shown(const QString& place);
    // The event's place as shown; empty for no event.
    static QString shownOf(const FTEvent* event);
    // Whether a part of the place is empty (a comma at either end, or two with only blanks between them).
    static bool hasEmptyPart(const QString& place);
};
