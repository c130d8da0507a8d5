#include "model/PlaceParts.h"

#include <gtest/gtest.h>

// A place kept with each part in its position, as a file that names a place form writes it, and as a reader is shown
// it. Kept, a place without an empty part reads as the import's cleaning of it.
TEST(PlaceParts, KeptInPositionsShownWithoutEmptyParts)
{
    const struct {
        const char* written;
        const char* kept;
        const char* shown;
    } cases[] = {
        {"Tours,37261,,Centre-Val de Loire,FRANCE,", "Tours, 37261,, Centre-Val de Loire, FRANCE,",
         "Tours, 37261, Centre-Val de Loire, FRANCE"},
        {",,,,FRANCE,", ",,,, FRANCE,", "FRANCE"},
        {"  Leeds ,  West   Yorkshire,England ", "Leeds, West Yorkshire, England", "Leeds, West Yorkshire, England"},
        {"Ash , ,Kent", "Ash,, Kent", "Ash, Kent"},
        {",,,,,", "", ""},
        {"", "", ""},
        {"St. Mary's", "St. Mary's", "St. Mary's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(PlaceParts::inPositions(QString::fromUtf8(c.written)), QString::fromUtf8(c.kept));
        EXPECT_EQ(PlaceParts::shown(QString::fromUtf8(c.kept)), QString::fromUtf8(c.shown));
        EXPECT_EQ(PlaceParts::inPositions(QString::fromUtf8(c.kept)), QString::fromUtf8(c.kept)) << "kept stays";
    }
}
