// The person editor's window titles and headings with a right-to-left name, or a name holding a stray
// right-to-left override: the years and words after the name keep the order they are written in, as Qt lays the
// text out.
#include "../model/PeopleFixture.h"
#include "ReadingOrder.h"

#include "editor/NotesDialogTexts.h"
#include "editor/RelativeDialogTexts.h"

#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

namespace {

class IsolatedOnScreenTitles : public PeopleFixture { };

TEST_F(IsolatedOnScreenTitles, WordsAndYearsAfterANameKeepTheirOrder)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        // He (1918 - 1946) is Ann's husband and Ivy's father, and the son of Dan.
        FTPerson* he = person(row.name, M());
        he->setValueForKeyPath("birth.date", "1918");
        he->setValueForKeyPath("death.date", "1946");
        FTPerson* ann = person("Ann Root", F());
        FTSpouseRel* marriage = couple(he, ann);
        FTPerson* ivy = person("Ivy Root", F());
        link(he, ivy);
        link(ann, ivy);
        link(person("Dan Root", M()), he);

        const QString heading = NotesDialogTexts::marriageNotesTitle(marriage);
        EXPECT_TRUE(ReadingOrder::readsInOrder(heading.section('\n', 0, 0), "(1918 - 1946)")) << heading.toStdString();
        const QString andAnn = LocalizedString("ConjunctiveAnd") + " Ann Root";
        EXPECT_TRUE(ReadingOrder::readsInOrder(NotesDialogTexts::couplesNames(marriage), andAnn));
        EXPECT_TRUE(ReadingOrder::readsInOrder(
            RelativeDialogTexts::addChildTitle(he), LocalizedString("childOf") + " Dan Root"));
        EXPECT_TRUE(ReadingOrder::readsInOrder(RelativeDialogTexts::addChildTitle(ivy), andAnn));
        EXPECT_TRUE(ReadingOrder::readsInOrder(RelativeDialogTexts::sameSexPartnerCaption(ann, he),
            LocalizedString("possessiveSuffix") + " " + LocalizedString("children")));
    }
}

} // namespace
