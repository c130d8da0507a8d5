// The text of the hierarchy boxes: the tagged lines each box gets, and the styled document made of them.
#include "HierarchyFixture.h"

#include "DeathForms.h"

#include "diagrams/CdLayout.h"
#include "diagrams/CdOptions.h"
#include "diagrams/CdPerson.h"

#include "model/FTModelDefaults.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"

#include <QDate>
#include <QTextBlock>

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// The no-break space the lines use around the dash of a life and at the start of list entries.
// Expected strings are put together with it because a plain space looks the same in a failure
// message but compares unequal.
const QString nb(QChar(0x00A0));

// Matches by a part of the text, for use inside Contains() on a list of lines. The empty
// description lets gMock word a failure from the matcher's name and its argument.
MATCHER_P(HasText, part, "") { return arg.contains(part); }

// Adds to the base fixture boxes that hold more than the name line. A test sets options, calls
// build() and then reads lines(), the tagged source, or paragraphs(), what the document makes of
// it. After a change of options it builds again before it reads a box's lines.
class HierarchyLines : public HierarchyFixture {
protected:
    void SetUp() override
    {
        // The base comes first, so that the option set below stands over whatever it prepares.
        HierarchyFixture::SetUp();
        options.nameOnly = false;
    }
    // The paragraphs of a box's document, pictures as U+FFFC.
    QStringList paragraphs(Hierarchy* n, bool pictures = true)
    {
        // The document belongs to the caller and goes at the end of this method, so the texts are
        // copied out and no block is handed on.
        std::unique_ptr<QTextDocument> doc = layout.getAttributedStringFor(n, pictures);
        QStringList out;
        // An empty block is kept as an empty string. That is why some expected lists hold ""
        // between or after their lines.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    // Records only what is given: a year of 0 or an empty place leaves that value unset, so (1901,
    // "", 0, "") is a birth in 1901 without a place and without a death. Returning the person lets
    // the call wrap person().
    FTPerson* withLife(FTPerson* p, int born, const QString& bornAt, int died, const QString& diedAt)
    {
        if (born)
            year(p, "birth", born);
        if (!bornAt.isEmpty())
            p->setValueForKeyPath("birth.place", bornAt);
        if (died)
            year(p, "death", died);
        if (!diedAt.isEmpty())
            p->setValueForKeyPath("death.place", diedAt);
        return p;
    }
};

// The root shows its title, birth, spouses and death whatever the options; other boxes follow the options.
TEST_F(HierarchyLines, TheRootAlwaysShowsItsLifeAndTheOthersFollowTheOptions)
{
    // The four options are off while all four facts are recorded for the root, so whatever shows
    // in his box does so in spite of them. The number is switched on as a line that every box here
    // must have.
    options.title = options.birthInfo = options.spouses = options.deathInfo = false;
    options.idNo = true;
    FTPerson* rob = withLife(person("Rob Root", M()), 1900, "Leeds", 1970, "York");
    rob->setTitle("Duke");
    FTPerson* sue = withLife(person("Sue Wed", F()), 1901, "", 0, "");
    year(couple(rob, sue), "marriage", 1925);
    FTPerson* dad = withLife(person("Dan Root", M()), 1870, "Hull", 1940, "");
    dad->setTitle("Earl");
    link(dad, rob);

    build(rob, true);
    // The age is the difference of the years, 1970 - 1900 = 70. Sue has no death, so her years end
    // open after the dash, and two spaces part them from her name.
    EXPECT_THAT(layout.rootHierarchy()->lines(),
        ElementsAre("Name:Rob Root", "Title:Duke", QString("IdNo:Id No. %1").arg(rob->numericId()),
            "Birth:b. 1900 at Leeds", "Spouse:m. 1925 Sue Wed  (1901" + nb + "-" + nb + ")",
            "Death:d. 1970 at York, aged 70"));
    // The father has a title, a birth and a death on record too, but his box is not the root's, so
    // only the name and the number are left.
    EXPECT_THAT(node(dad)->lines(), ElementsAre("Name:Dan Root", QString("IdNo:Id No. %1").arg(dad->numericId())));

    // The reverse setting: the same facts now appear for the father, and the number goes. His
    // death has no place, so " at" is left out and the age of 1940 - 1870 = 70 follows the year
    // directly.
    options.title = options.birthInfo = options.spouses = options.deathInfo = true;
    options.idNo = false;
    build(rob, true);
    EXPECT_THAT(node(dad)->lines(), ElementsAre("Name:Dan Root", "Title:Earl", "Birth:b. 1870 at Hull", "Death:d. 1940, aged 70"));

    // This wins over the four options, which are still on. The years then move to the name, after
    // a line feed, because no other line is left to carry them.
    options.nameOnly = true;
    build(rob, true);
    EXPECT_THAT(layout.rootHierarchy()->lines(), ElementsAre("Name:Rob Root\n(1900" + nb + "-" + nb + "1970)"));
}

TEST_F(HierarchyLines, NamesAndYearsAsTheOptionsAsk)
{
    // A year of three digits tells the two ways of writing years apart: the name pads it to 0987,
    // a spouse's line leaves it as 987.
    FTPerson* ann = withLife(person("Ann Old", F()), 987, "", 1020, "");
    FTPerson* kid = withLife(person("Kit Young", ""), 2000, "Leeds", 0, "");
    year(couple(kid, ann), "marriage", 2020);
    // Without a birth line the years belong to the name. Ann's name shows them below, while Kit's
    // stay out because he has no death and birth dates of the living are excluded.
    options.birthInfo = false;
    options.fullName = false;
    options.showGender = true;
    options.excludeBirthDatesOfLiving = true;

    build(kid, false);
    // Unknown gender: no sign. Living: the birth date goes (and no blank stands for it), the place stays; the year
    // leaves the name.
    EXPECT_THAT(layout.rootHierarchy()->lines(),
        ElementsAre("Name:Kit Young", "Birth:b. at Leeds", "Spouse:m. 2020 Ann Old  (987" + nb + "-" + nb + "1020)"));
    EXPECT_EQ(layout.getPersonsNameString(ann), "Ann Old\n(0987" + nb + "-" + nb + "1020)");
    // Across, the name and the years share one line, so a blank stands where the top-down chart
    // has a line feed. The sign appears here because Ann's gender is known.
    options.horizontal = true;
    build(ann, false);
    EXPECT_EQ(layout.rootHierarchy()->lines().first(), QString::fromUtf8("Name:♀ Ann Old (0987") + nb + "-" + nb + "1020)");
    options.birthInfo = true; // the birth line carries the dates
    build(ann, false);
    EXPECT_EQ(layout.getPersonsNameString(ann), "Ann Old");

    // Dead on a date not known: a death, in the name's years and as a spouse's, never the open end of a life.
    ann->setValueForKeyPath("death.date", "Y");
    // Takes the year 1020 away but leaves the death on record, so the life must end in the word
    // for an unknown date.
    ann->death()->setYear(0);
    // The birth line was carrying the dates since the last change. Switching it off brings the
    // years back into the name.
    options.birthInfo = false;
    options.horizontal = false;
    // Kit is the root again, because Ann's years as a spouse are read from his box.
    build(kid, false);
    const QString undated = nb + "-" + nb + LocalizedString("DateUnknown") + ")";
    EXPECT_EQ(layout.getPersonsNameString(ann), "Ann Old\n(0987" + undated);
    EXPECT_THAT(layout.rootHierarchy()->lines(), Contains("Spouse:m. 2020 Ann Old  (987" + undated));
}

// A death known in any form is written as a death in every box of both charts: the family diagram's years and its
// "Born/Died" lines, and the hierarchy's name with years, its "d." line and a spouse's years, in a descendants chart
// below the root too. Before, a death known by a note, a citation, a name or the person's cause left the hierarchy
// box with "b. 1820" alone and the family diagram's "Died" line out.
TEST_F(HierarchyLines, EveryFormOfADeathIsADeathInEveryBox)
{
    const QString unknown = LocalizedString("DateUnknown");
    // Each round makes its own people in the same moc and links them only to one another, so one
    // form's death cannot show in the box of another.
    for (const DeathForms::Form& form : DeathForms::all()) {
        SCOPED_TRACE(form.name);
        FTPerson* parent = person("Pa Form", M());
        FTPerson* ann = person("Ann Form", F());
        year(ann, "birth", 1820);
        // Puts Ann one generation below a root. Her death line then comes from the options and not
        // from the rule that a root always shows its life.
        link(parent, ann);
        form.give(ann);
        FTPerson* husband = person("Hal Form", M());
        couple(husband, ann);
        // A form with an empty date stands for a death whose date nobody knows, which every box
        // must write as the localized word.
        const QString date = form.date.isEmpty() ? unknown : form.date;
        // Only one form records where the death took place. The hierarchy writes it as " at York",
        // the family diagram as " York." after the date.
        const QString place = QString(form.name) == "its place alone" ? " at York" : "";

        CdLayout cd(moc.get());
        CdOptions cdOptions;
        cd.setOptions(cdOptions);
        // The box is made directly, as the focal person, so that its text can be asked for without
        // laying out a family diagram.
        CdPerson box(ann, nullptr, false, nullptr, CdPerson::kFocal, &cd);
        EXPECT_TRUE(box.boxText().endsWith("1820" + nb + "-" + nb + date)) << box.boxText().toStdString();
        // Switches the same box from years to "Born/Died" sentences. It need not be made anew,
        // since boxText() goes by the options last given to its layout.
        cdOptions.nameOption = 3;
        cd.setOptions(cdOptions);
        EXPECT_TRUE(box.boxText().contains(" Died " + date + (place.isEmpty() ? "" : " York.")))
            << box.boxText().toStdString();
        cd.setMoc(nullptr);

        options.nameOnly = false;
        options.birthInfo = true;
        options.deathInfo = true;
        build(parent, false);
        // Stops here when there is no child's box, since first() on an empty list is not allowed.
        ASSERT_EQ(layout.rootHierarchy()->nextGenArray().size(), 1);
        const QStringList lines = layout.rootHierarchy()->nextGenArray().first()->lines();
        EXPECT_THAT(lines, Contains(HasText("Birth:b. 1820"))) << lines.join(" | ").toStdString();
        // Only the start of the line is compared, because an age may follow the date and the
        // place.
        EXPECT_THAT(lines, Contains(HasText("Death:d. " + date + place))) << lines.join(" | ").toStdString();
        // With the husband as root, Ann has no birth or death line; her life shows in his spouse
        // line, in brackets after two spaces.
        build(husband, false);
        EXPECT_THAT(layout.rootHierarchy()->lines(), Contains(HasText("Ann Form  (1820" + nb + "-" + nb + date + ")")));
        // The third place for a life: without a birth line the name itself carries the years. They
        // are asked for from the chart below the parent.
        options.birthInfo = false;
        build(parent, false);
        EXPECT_EQ(layout.getPersonsNameString(ann), "Ann Form\n(1820" + nb + "-" + nb + date + ")");
        options.birthInfo = true;
    }
}

TEST_F(HierarchyLines, RepeatsFoldsAndLinkTypesMarkTheNameLine)
{
    options.nameOnly = true;
    options.includeAdoptedChildren = options.includeStepChildren = true;
    FTPerson* rob = person("Rob Root", M());
    FTPerson* ada = person("Ada Adopted", F());
    FTPerson* sam = person("Sam Step", M());
    // Ada hangs on Rob by adoption and, further down, on Sam by a plain link. The mark in brackets
    // belongs to the link above a box and not to the person, so her two boxes differ.
    link(rob, ada, FTPcRel::kAdopted);
    link(rob, sam, FTPcRel::kStep);
    link(sam, ada); // Ada again, under Sam
    // Folded people are kept by their objectURI, not by box, so the fold lasts through the build()
    // calls of the loop until the set is cleared.
    layout.contractedPeople().insert(sam->objectURI());

    // The fold's mark comes after a line feed and before the link type. Across, it is set off
    // further by two blanks and three dots.
    const struct {
        bool horizontal;
        QStringList ada, sam;
    } cases[] = {
        { false, { "Name:Ada Adopted (adopted)" }, { "Name:Sam Step\n(Descendants hidden) (step)" } },
        { true, { "Name:Ada Adopted (adopted)" }, { "Name:Sam Step\n  ...(Descendants hidden) (step)" } },
    };
    for (const auto& c : cases) {
        options.horizontal = c.horizontal;
        build(rob, false);
        EXPECT_EQ(node(ada)->lines(), c.ada);
        EXPECT_EQ(node(sam)->lines(), c.sam);
    }
    // With Sam unfolded, Ada gets a second box below him, the one at index 1.
    layout.contractedPeople().clear();
    options.horizontal = false;
    build(rob, false);
    // The repeat has no "(adopted)", as Sam's link to her is a plain one. Top-down, the reference
    // is a line of its own; across, it shrinks to "(see above)" on the name line.
    EXPECT_THAT(nodesOf(ada)[1]->lines(), ElementsAre("Name:Ada Adopted", "Refer:(See elsewhere for Descendants)"));
    options.horizontal = true;
    build(rob, false);
    EXPECT_THAT(nodesOf(ada)[1]->lines(), ElementsAre("Name:Ada Adopted (see above)"));
}

TEST_F(HierarchyLines, ConsanguinityWithTheRootOfTheCurrentView)
{
    options.showConsanguinity = true;
    FTPerson* kim = person("Kim Gold", F());
    FTPerson* pat = person("Pat Gold", M());
    link(pat, kim);
    FTPerson* stranger = person("Stu Other", M());
    link(stranger, pat);
    // The relationship is reckoned to the root person of the project's current view, not to the
    // root of the chart. Both the view's person and the current view have to be set before
    // build().
    FTProjectView* view = FTProjectView::initInMoc(moc.get());
    view->setRootPersonInAncestralView(kim);
    moc->modelDefaults()->setCurrentView(view);

    build(kim, true);
    ASSERT_TRUE(layout.consanguinitySet());
    // Stu is in the set in spite of his name: he is the father of Pat, who is the father of Kim.
    EXPECT_TRUE(layout.consanguinitySet()->contains(stranger));
    EXPECT_THAT(layout.rootHierarchy()->lines(), ElementsAre("Name:Kim Gold")) << "the same person: no line";
    EXPECT_THAT(node(pat)->lines(), ElementsAre("Name:Pat Gold", "Consanguinity: Father of Kim Gold"));

    // Val is the root of her own chart and still gets a line, because Kim remains the person to
    // compare with.
    FTPerson* val = person("Val Else", F());
    build(val, false);
    EXPECT_THAT(layout.rootHierarchy()->lines(), ElementsAre("Name:Val Else", "Consanguinity: No blood relationship to Kim Gold"));
    // A living root's birth year stays out of both lines while birth dates of the living are excluded.
    const int born = QDate::currentDate().year() - 30;
    year(kim, "birth", born);
    for (const bool exclude : {false, true}) {
        SCOPED_TRACE(exclude);
        options.excludeBirthDatesOfLiving = exclude;
        // Here the years have a plain hyphen and no blanks before the closing bracket: a birth in
        // 2000 gives " (2000-)". When the birth is excluded, the brackets go with it.
        const QString years = exclude ? QString() : QString(" (%1-)").arg(born);
        build(val, false);
        // value(1) gives an empty string when there is no such line, so a missing line fails the
        // comparison without reading past the list.
        EXPECT_EQ(layout.rootHierarchy()->lines().value(1), "Consanguinity: No blood relationship to Kim Gold" + years);
        build(kim, true);
        EXPECT_EQ(node(pat)->lines().value(1), "Consanguinity: Father of Kim Gold" + years);
    }

    // Switching the option off and building again must drop the set as well as the line, so
    // nothing of the last chart is left.
    options.showConsanguinity = false;
    build(kim, true);
    EXPECT_EQ(layout.consanguinitySet(), nullptr);
    EXPECT_THAT(node(pat)->lines(), ElementsAre("Name:Pat Gold"));
}

TEST_F(HierarchyLines, SiblingListsWithAndWithoutDescendants)
{
    options.includeAllSiblings = true;
    FTPerson* pa = person("Pa Kin", M());
    // Al becomes the root, so the list holds the other two. Bo has a birth, a wife and a child, Cy
    // only a child: one entry with every part and one with the name alone.
    const QList<FTPerson*> kids = children(pa, { "Al Kin", "Bo Kin", "Cy Kin" });
    year(kids[1], "birth", 1950);
    FTPerson* wife = person("Di Wed", F());
    couple(kids[1], wife);
    children(kids[1], { "Ed Kin" });
    children(kids[2], { "Fi Kin" });

    // In the order of siblings(): undated first, then by birth.
    const QString bo = nb + " Bo Kin (1950) + Di Wed", cy = nb + " Cy Kin";
    // A sibling's child is indented by five blanks and a dash after the leading no-break space.
    const QString ed = nb + "     -Ed Kin", fi = nb + "     -Fi Kin";
    build(kids[0], true);
    // The entry with an empty tag is the gap before the list. The count of 2 leaves Al out.
    EXPECT_THAT(layout.rootHierarchy()->lines(),
        ElementsAre("Name:Al Kin", ":\n", "SiblingsList:\nBrothers and sisters (2):\n" + cy + "\n" + bo));
    EXPECT_THAT(node(pa)->lines(), ElementsAre("Name:Pa Kin")) << "no siblings, no list";

    // Each child now follows its own parent: Cy, Fi, Bo, Ed.
    options.includeAllSiblingsChildren = true;
    build(kids[0], true);
    EXPECT_EQ(layout.rootHierarchy()->lines().last(),
        "SiblingsList:\nBrothers and sisters (2) and their descendants:\n" + cy + "\n" + fi + "\n" + bo + "\n" + ed);
    // Two boxes, Al and his father, and the four listed kin make 6. Di is named on Bo's line but
    // not counted.
    EXPECT_EQ(layout.numPeopleInDiagram(), 2 + 4);

    // The root's siblings as boxes of their own instead.
    options.rootsSiblings = true;
    // The siblings now come as tagged lines of their own below a heading, each with what the
    // options allow: Bo has a birth and a spouse line, Cy just his name.
    build(kids[0], true);
    EXPECT_THAT(layout.rootHierarchy()->lines(),
        ElementsAre("Name:Al Kin", ":\n", "Siblings:Al's Siblings\n", "Name:Cy Kin", ":\n", "Name:Bo Kin",
            "Birth:b. 1950", "Spouse:+. Di Wed "));
}

// Bo's son Cid is also Bo's parent, a loop an import can bring in: nobody is listed below themselves.
TEST_F(HierarchyLines, ALoopOfLinksDoesNotRepeatAListUpToItsDepth)
{
    // With grandchildren allowed and a depth of 6, going round the loop would list Bo and Cid in
    // turn until the depth is used up.
    options.includeAllSiblings = options.includeAllSiblingsChildren = options.includeAllSiblingsGrandchildren = true;
    options.maxSiblingsDescendants = 6;
    FTPerson* pa = person("Pa Kin", M());
    const QList<FTPerson*> kids = children(pa, { "Al Kin", "Bo Kin" });
    FTPerson* cid = children(kids[1], { "Cid Kin" })[0];
    link(cid, kids[1]);
    build(kids[0], true);
    // Cid's only child is Bo, who stands above him in the list already, so the list ends after one
    // step down.
    EXPECT_EQ(layout.rootHierarchy()->lines().last(),
        "SiblingsList:\nBrothers and sisters (1) and their descendants:\n" + nb + " Bo Kin\n" + nb + "     -Cid Kin");
}

TEST_F(HierarchyLines, SpousesAncestorsForThreeGenerations)
{
    options.includeSpousesAncestors = true;
    FTPerson* rob = person("Rob Root", M());
    FTPerson* sue = person("Sue Wed", F());
    couple(rob, sue);
    // Climbs one generation per round: each new parent is linked above the last, so P1 is Sue's
    // father and P4 the topmost.
    FTPerson* up = sue;
    // Four generations are made where three are shown, so that P4 proves the limit by being left
    // out.
    for (const char* name : { "P1 Wed", "P2 Wed", "P3 Wed", "P4 Wed" }) {
        FTPerson* parent = person(name, M());
        link(parent, up);
        up = parent;
    }
    build(rob, false);
    // Each generation goes five blanks further in: 5 for P1, 10 for P2, 15 for P3.
    EXPECT_EQ(layout.rootHierarchy()->lines().last(),
        "SpousesAncestorsList:\nSpouse Sue Wed was a descendant of:\n" + nb + "     -P1 Wed\n" + nb
            + "          -P2 Wed\n" + nb + "               -P3 Wed");
}

TEST_F(HierarchyLines, AParentLineShowsOnlyUnderAParentWithSeveralSpouses)
{
    FTPerson* dad = person("Dad Two", M());
    FTPerson* w1 = person("Wyn One", F());
    FTPerson* w2 = person("Wyn Two", F());
    couple(dad, w1);
    FTPerson* kid = person("Kid Two", M());
    link(dad, kid);
    link(w1, kid);

    build(dad, false);
    // lines() holds the mother's line even with a single wife. Whether it is shown is decided only
    // when the document is made, so the checks below read paragraphs().
    EXPECT_THAT(node(kid)->lines(), Contains("Mother:(son of Wyn One)"));
    EXPECT_THAT(paragraphs(node(kid)), Not(Contains("(son of Wyn One)"))) << "one wife: the box above says it";
    // A second wife makes the line needed, as the box above no longer tells which of the two is
    // the mother.
    couple(dad, w2);
    build(dad, false);
    EXPECT_THAT(paragraphs(node(kid)), Contains("(son of Wyn One)"));
    EXPECT_THAT(paragraphs(node(kid)), Not(Contains("(son of Dad Two)")));
    build(w1, false); // under the mother the father's line would show, but she has one husband
    EXPECT_THAT(paragraphs(node(kid)), Not(Contains("(son of Dad Two)")));
    // As the root, the child has no parent's box above it, and the line is missing from lines()
    // itself.
    build(kid, true);
    EXPECT_THAT(layout.rootHierarchy()->lines(), Not(Contains(HasText(QStringLiteral("son of")))));

    // A child of unknown gender is nobody's daughter.
    FTPerson* other = person("Pat Two", "");
    link(dad, other);
    link(w2, other);
    build(dad, false);
    EXPECT_THAT(paragraphs(node(other)), Contains("(child of Wyn Two)"));
}

TEST_F(HierarchyLines, LongNotesAndLinesAreCut)
{
    options.notes = true;
    FTPerson* rob = person("Rob Root", M());
    // 300 letters are cut to 256 and three dots, so neither the line feed nor "more" is reached.
    rob->setNotes(QString(300, 'n') + "\nmore");
    build(rob, false);
    EXPECT_THAT(paragraphs(layout.rootHierarchy()), Contains(QString(256, 'n') + "..."));

    // A cut through a character outside the basic plane takes the whole character out.
    rob->setNotes(QString(255, 'n') + QString::fromUtf8("\U0001F600") + "more");
    build(rob, false);
    // The emoji takes two UTF-16 units, the 256th and the 257th. Cutting after 256 would leave
    // half of it, so 255 letters remain.
    EXPECT_THAT(paragraphs(layout.rootHierarchy()), Contains(QString(255, 'n') + "..."));

    rob->setNotes(QString(12000, 'n'));
    // Even with the cut at 256 switched off there is an upper bound: of 12,000 letters 10,000 are
    // kept, and a remark says so.
    options.truncateNotes = false;
    build(rob, false);
    EXPECT_THAT(paragraphs(layout.rootHierarchy()),
        Contains(QString(10000, 'n') + "... (shortened to its first 10,000 characters)"));

    // Truncated lines: a note keeps its first line, every paragraph one line with an ellipsis.
    rob->setNotes("First line of the notes, long enough to be cut at the width of a box\nSecond line");
    options.truncateLines = true;
    build(rob, false);
    const QStringList shown = paragraphs(layout.rootHierarchy());
    EXPECT_THAT(shown, Not(Contains(HasText(QStringLiteral("Second line")))));
    // The ellipsis of a truncated line is the single character U+2026, unlike the three dots of a
    // shortened note.
    EXPECT_THAT(shown, Contains(HasText(QString(QChar(0x2026)))));
}

TEST_F(HierarchyLines, PicturesOfThePersonAndTheSpousesWithTheirSeparators)
{
    options.pictures = options.spousePictures = true;
    // QTextDocument puts this character in a block's text for each embedded object, so pictures
    // can be counted and placed in plain strings.
    const QString image(QChar::ObjectReplacementCharacter);
    FTPerson* rob = person("Rob Root", M());
    FTPerson* sue = person("Sue One", F());
    FTPerson* una = person("Una Two", F());
    couple(rob, sue);
    couple(rob, una);
    giveThumbnail(sue);
    giveThumbnail(una);

    build(rob, false);
    // A picture line carries the person's objectURI and not an image. Rob has no picture, so he
    // has no such line, and the spouses' pictures stand before their names.
    EXPECT_THAT(layout.rootHierarchy()->lines(),
        ElementsAre("Name:Rob Root", "SpousePicture:" + sue->objectURI(), "SpousePicture:" + una->objectURI(),
            "Spouse:+(1) Sue One ", "Spouse:+(2) Una Two "));
    // No picture of his own: the first spouse's says so; every further one stands after a blank.
    EXPECT_THAT(paragraphs(layout.rootHierarchy()), ElementsAre("Rob Root", "..... +" + image + " " + image, "",
                                                        "+(1) Sue One", "+(2) Una Two", ""));
    // Without pictures the whole paragraph goes, its dots and plus sign included, and no gap is
    // left.
    EXPECT_THAT(paragraphs(layout.rootHierarchy(), false), ElementsAre("Rob Root", "+(1) Sue One", "+(2) Una Two", ""));

    giveThumbnail(rob);
    build(rob, false);
    // His own picture takes the place of the dots; the plus sign and the blank between the spouses
    // stay.
    EXPECT_EQ(paragraphs(layout.rootHierarchy())[1], image + "+" + image + " " + image);

    // A column of 61 points leaves 49 for a picture: too narrow. 62 leaves 50.
    options.horizontal = options.sizeToWidth = true;
    options.generations = 0; // one column over the whole width
    build(rob, false, 61);
    EXPECT_TRUE(layout.defaultPictureForPerson(rob).isNull());
    EXPECT_THAT(paragraphs(layout.rootHierarchy()), Not(Contains(HasText(image))));
    build(rob, false, 62);
    EXPECT_EQ(layout.defaultPictureForPerson(rob).size(), QSize(50, 63));

    // A map is no portrait.
    const QString map = pathFor("Map_Leeds.png");
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(map));
    FTPicture* mapPicture = FTPicture::initInMoc(moc.get(), map, rob);
    // The rule for maps goes by the file's name. Had the name lost its "Map_" when the picture was
    // taken in, the checks below would be about an ordinary picture.
    ASSERT_THAT(mapPicture->filename(), HasText(QStringLiteral("/Map_")));
    // With a thumbnail in place, a null picture below can't be put down to a missing image.
    mapPicture->setThumbnailImage(QImage(80, 100, QImage::Format_RGB32));
    rob->setDefaultPicture(mapPicture);
    // A width of 400 rules out the narrow column as the reason for the null picture.
    build(rob, false, 400);
    EXPECT_TRUE(layout.defaultPictureForPerson(rob).isNull());
    options.excludeMaps = false;
    build(rob, false, 400);
    EXPECT_FALSE(layout.defaultPictureForPerson(rob).isNull());
}

TEST_F(HierarchyLines, StylesFollowTheTags)
{
    options.title = true;
    FTPerson* rob = person("Rob Root", M());
    rob->setTitle("Duke of a place with a long name");
    year(rob, "birth", 1900);
    for (bool horizontal : { false, true }) {
        options.horizontal = horizontal;
        build(rob, false);
        // The blocks below are only handles into this document, so it must outlive them.
        std::unique_ptr<QTextDocument> doc = layout.getAttributedStringFor(layout.rootHierarchy(), true);
        const QTextBlock name = doc->begin();
        const QTextBlock title = name.next();
        const QTextBlock birth = title.next();
        // The three blocks are taken by position. This stops the round if another line has come in
        // between, before styles are compared with the wrong one.
        ASSERT_EQ(birth.text(), "b. 1900");
        EXPECT_EQ(name.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(name.begin().fragment().charFormat().foreground().color(), options.nameColour);
        EXPECT_EQ(birth.begin().fragment().charFormat().foreground().color(), options.birthColour);
        // The mask drops the vertical bits, so that only left or centre is compared.
        EXPECT_EQ(name.blockFormat().alignment() & Qt::AlignHorizontal_Mask, horizontal ? Qt::AlignLeft : Qt::AlignHCenter);
        EXPECT_EQ(birth.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Horizontal: continuation lines indented, but not a title's.
        EXPECT_EQ(birth.blockFormat().leftMargin(), horizontal ? 11 : 0);
        // The negative indent undoes the margin for the first line: it starts at 11 - 11 = 0, and
        // wrapped lines start at 11.
        EXPECT_EQ(birth.blockFormat().textIndent(), horizontal ? -11 : 0);
        EXPECT_EQ(title.blockFormat().leftMargin(), 0);
        EXPECT_EQ(doc->defaultFont().pointSizeF(), 11);
    }

    options.blackAndWhite = true;
    build(rob, false);
    for (HdTags::Tag tag : { HdTags::Name, HdTags::Title, HdTags::Birth, HdTags::SiblingsList, HdTags::Other })
        EXPECT_EQ(layout.fgColour(layout.tags().word(tag)), QColor(Qt::black)) << tag;
    // Notes are the exception in black and white: they stay a dark grey.
    EXPECT_EQ(layout.fgColour(layout.tags().word(HdTags::Notes)), QColor(0x55, 0x55, 0x55));
}

// The tags are words of the strings table: a translation that made two alike, or put a colon in one, would
// mix up or cut the lines.
TEST_F(HierarchyLines, TagWordsAreDistinctAndHoldNoColon)
{
    const HdTags tags;
    QSet<QString> words;
    // Walks the tags by number, so a tag added before TagCount is checked without a change here.
    for (int t = HdTags::Name; t < HdTags::TagCount; ++t) {
        const QString w = tags.word(HdTags::Tag(t));
        EXPECT_FALSE(w.isEmpty()) << t;
        EXPECT_FALSE(w.contains(':')) << w.toStdString();
        EXPECT_FALSE(words.contains(w)) << w.toStdString();
        words.insert(w);
        // The way back must lead to the same tag, since the style of a line is found from the word
        // at its start.
        EXPECT_EQ(tags.tagOf(w), HdTags::Tag(t));
    }
    EXPECT_TRUE(tags.isPictureTag(tags.word(HdTags::SpousePicture)));
    // The word for a spouse is also how the word for a spouse's picture begins, so a comparison of
    // beginnings would mix the two up.
    EXPECT_FALSE(tags.isPictureTag(tags.word(HdTags::Spouse)));
}

}
