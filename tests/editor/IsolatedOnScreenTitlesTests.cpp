// The person editor's window titles and headings with a right-to-left name, or a name holding a stray
// right-to-left override: the years and words after the name keep the order they are written in, as Qt lays the
// text out.
#include "../model/PeopleFixture.h"
#include "ReadingOrder.h"

#include "editor/EventsPageList.h"
#include "editor/FamilyChildren.h"
#include "editor/HierarchyOutlineRules.h"
#include "editor/NotesDialogTexts.h"
#include "editor/RelativeDialogTexts.h"
#include "editor/RelativesPageRows.h"

#include "model/EventInfo.h"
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

// The person editor's pages: the menus of their rows, and the texts that end with the name (the tables' headings,
// the events page's "(No death date for ...)" row), which must not carry a stray override into the table.
TEST_F(IsolatedOnScreenTitles, PagesKeepTheWordsAfterANameInOrder)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        FTPerson* he = person(row.name, M());
        he->setValueForKeyPath("birth.date", "1990");
        EventsPageList events;
        events.setSelectedPerson(he);
        const QList<FamilyChildren::MenuItem> childMenu = FamilyChildren::contextMenu(he);
        ASSERT_GE(childMenu.size(), 4);
        const QString toFocal = LocalizedString("toFocal");
        const std::pair<QString, QString> sentences[] = {
            { RelativesPageRows::promoteMenuTitle(he), toFocal },
            { childMenu[0].title, toFocal },
            { childMenu[2].title, LocalizedString("toASource") },
            { childMenu[3].title, LocalizedString("possessiveSuffix") + " " + LocalizedString("BEvent") },
        };
        for (const auto& [text, after] : sentences)
            EXPECT_TRUE(ReadingOrder::readsInOrder(text, after));
        for (const QString& ending : { RelativesPageRows::relativesHeading(he), RelativesPageRows::familyHeading(he),
                 HierarchyOutlineRules::heading(true, he), HierarchyOutlineRules::heading(false, he),
                 events.createEventInfoArray(false).back()->placeHolderName() })
            EXPECT_FALSE(ending.contains(QChar(0x202E))) << ending.toStdString();
    }
}

} // namespace
