// The person editor's window titles and headings with a right-to-left name, or a name holding a stray
// right-to-left override: the years and words after the name keep the order they are written in, as Qt lays the
// text out.
#include "../model/PeopleFixture.h"
#include "ReadingOrder.h"

#include "editor/AttachCandidates.h"
#include "editor/AttachExistingPerson.h"
#include "editor/DisconnectLinks.h"
#include "editor/FamilyChildren.h"
#include "editor/HierarchyOutlineRules.h"
#include "editor/NotesDialogTexts.h"
#include "editor/PcRelTypeChoice.h"
#include "editor/PersonPictures.h"
#include "editor/RelativeDialogTexts.h"
#include "editor/RelativesPageRows.h"

#include "diagrams/CdPictureDrop.h"

#include "shell/DatabaseIntegrityChecks.h"
#include "shell/FindPersonSearch.h"

#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include <QTextDocument>

namespace {

class IsolatedOnScreenTitles : public PeopleFixture {
protected:
    // A man of the name, born in 1918 and dead in 1946: "<name> (1918 - 1946)".
    FTPerson* bornAndDied(const QString& name)
    {
        FTPerson* he = person(name, M());
        he->setValueForKeyPath("birth.date", "1918");
        he->setValueForKeyPath("death.date", "1946");
        return he;
    }
};

TEST_F(IsolatedOnScreenTitles, WordsAndYearsAfterANameKeepTheirOrder)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        // He (1918 - 1946) is Ann's husband and Ivy's father, and the son of Dan.
        FTPerson* he = bornAndDied(row.name);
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
                 he->createEventInfoArray(EventListOptions::eventsPage(false)).back()->placeHolderName() })
            EXPECT_FALSE(ending.contains(QChar(0x202E))) << ending.toStdString();
    }
}

// The editor's dialogs and alerts that put a name in a sentence: what follows the name keeps its order.
TEST_F(IsolatedOnScreenTitles, DialogsAndAlertsKeepTheWordsAfterANameInOrder)
{
    auto L = [](const char* key) { return LocalizedString(QString::fromLatin1(key)); };
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        // He (1918 - 1946) is the natural son of Dan and the step son of Sam; he and Ann have a child, Kit, of no
        // stated gender; his first picture is the default, and dated; nothing cites him.
        FTPerson* he = bornAndDied(row.name);
        link(person("Dan Root", M()), he);
        FTPerson* sam = person("Sam Root", M());
        link(sam, he, FTPcRel::kStep);
        FTPerson* ann = person("Ann Root", F());
        FTSpouseRel* marriage = couple(he, ann);
        FTPerson* kit = person("Kit Root");
        link(he, kit);
        link(ann, kit);
        for (const char* date : { "1900", "" })
            FTPicture::initInMoc(moc.get(), QString(), he)->setDate(QString::fromLatin1(date));

        QString stepWarning;
        AttachExistingPerson::childLinkType(person("Ned Root", M()), he, &stepWarning);
        const QString details = AttachCandidates::childDetails(sam, he) + AttachCandidates::spouseDetails(he);
        prompts.clear();
        AttachExistingPerson::attachChild(kit, he); // refused: he would be his own grandchild
        DisconnectLinks links(ann);
        for (Relative& relative : links.relsArray())
            relative.setChecked(relative.spouseRel() == marriage);
        links.disconnectSelectedPeople(); // refused: they have a child
        PersonPictures pictures;
        pictures.setPerson(he);
        pictures.sortByDate();
        pictures.removeDuplicates();
        const QString alerts = messages().join('\n');
        defaults().setBool("cdCheckForMissingCitations", true);
        QTextDocument doubts;
        doubts.setHtml(PcRelTypeChoice(sam, he).reasonForUncertainty());

        const std::pair<QString, QString> sentences[] = {
            { PcRelTypeChoice(sam, he).rowTitles()[PcRelTypeChoice::Natural],
                "'" + L("possessiveSuffix") + " " + L("Natural") },
            { stepWarning, L("hasNatural") + " " + L("father") + ", \"Dan Root\"" },
            { details, L("hasNatural") + " " + L("father") },
            { details, L("alreadyHas") + " 1 spouse" },
            { alerts, L("AttachChild2") + " Kit Root." },
            { alerts, L("ConjunctiveFrom") + " Ann Root" },
            { alerts, "'s default picture has changed." },
            { alerts, "(1918 - 1946)" },
            { doubts.toPlainText(), "(1918 - 1946) " + L("NoCitations") },
        };
        for (const auto& [text, after] : sentences)
            EXPECT_TRUE(ReadingOrder::linesReadInOrder(text, after));
    }
}

// The model's own messages and reports, and the shell's, that put a name beside other words: a parent-child link
// refused, the birth warning, a person added, the integrity checks, the search list. What follows the name keeps
// its order, and a name ending a text carries no override out of it.
TEST_F(IsolatedOnScreenTitles, TheModelsTextsKeepTheWordsAfterANameInOrder)
{
    auto L = [](const char* key) { return LocalizedString(QString::fromLatin1(key)); };
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        // He (1918 - 1946) is the natural son of Dan (born 1913, too close) and of Sam, who was his step father
        // first, and of Ann; he is married to Eve, a man; Kit is his son and, by a link made by hand, his father.
        FTPerson* he = bornAndDied(row.name);
        FTPerson* dan = person("Dan Root", M());
        dan->setValueForKeyPath("birth.date", "1913");
        link(dan, he);
        FTPerson* sam = person("Sam Root", M());
        FTPcRel* samLink = link(sam, he, FTPcRel::kStep);
        FTPerson* kit = person("Kit Root", M());
        link(he, kit);
        prompts.clear();
        samLink->setStringPcRelType(L("Natural")); // refused: he has a natural father
        he->addSpouseRel(person("Eve Root", M())); // warned: two men
        QString refused;
        EXPECT_FALSE(dan->attachChild(he, FTPcRel::kNatural, true, &refused)); // refused: a child already
        he->attachChild(dan, FTPcRel::kNatural, true, nullptr); // refused: he would be his own grandfather
        he->setValueForKeyPath("death.date", "1900"); // warned: dead before he was born
        he->setValueForKeyPath("death.date", "1946");
        QString married;
        he->canGenderBeChangedTo(F(), &married);
        samLink->setPcRelType(FTPcRel::kNatural); // by hand: two natural fathers
        link(kit, he); // by hand: his own grandfather
        moc->saveMoc(); // the checks read the stored rows
        QString report;
        moc->findChildrenWithMultipleNaturalParents(&report, true);
        moc->recursionCheck(true);
        moc->validateParentChildBirthDates(nullptr, &report);
        const QString recursions = DatabaseIntegrityChecks(*moc).recursionCheckAll();
        const QString alerts = messages().join('\n');
        // A namesake asked about as a new child is added: the people of that name are listed, each on a line.
        defaults().setBool("duplicateNameWarning", true);
        prompts.clear();
        FTPerson::checkDuplicateNames(row.name, M(), dan, -1);
        const QString namesakes = prompts.records.isEmpty() ? QString() : prompts.records.first().info;
        FindPersonSearch::setCurrentSearchMenuOption(FindPersonSearch::kindTitle(FindPersonSearch::Names));
        FindPersonSearch search(moc.get());
        search.findPerson(row.name.left(3));
        QString found;
        for (int i = 0; i < search.rowCount(); ++i)
            found += search.cellValue(i, FindPersonSearch::NameColumn).toString() + '\n';

        const std::pair<QString, QString> sentences[] = {
            { alerts, L("cannotFather") },
            { alerts, "'s birth and death dates are inconsistent." },
            { alerts, L("ConjunctiveAnd") + " Eve Root" },
            { alerts, L("ConjunctiveAnd") + " Dan Root" },
            { alerts, "has 3 natural fathers." }, // Dan, Sam and Kit, as the report counts them
            { refused, L("MergeChild2") + " Dan Root" },
            { married, "is married" },
            { report, "(1918 - 1946), ID" },
            { report, "(1918 - 1946) is only 5" },
            { recursions, "(1918 - 1946) (ID" },
            { namesakes, "(1918 - 1946)" },
            { found, "(1918 - 1946) + Eve" },
        };
        for (const auto& [text, after] : sentences)
            EXPECT_TRUE(ReadingOrder::linesReadInOrder(text, after));
        // Texts that end with the name: the undo names of a person added, and the drop's confirmation.
        moc->undoManager()->closeOpenGroups();
        FTPerson* added = person(row.name + " Jr", M());
        const QString undoName = moc->undoManager()->actionName();
        for (const QString& ending : { undoName, CdPictureDrop::confirmationMessage(2, he) })
            EXPECT_FALSE(ending.contains(QChar(0x202E))) << ending.toStdString();
        moc->deleteObject(added);
    }
}

} // namespace
