/*
 * Checks the words a diagram box writes for its person, and how they are fitted and ordered. A
 * test fills the fixture's database, lets focusOn() pick the person and build() lay out the boxes,
 * then reads a box, mostly the first of cdPersonsArray(). Between two readings an option is
 * changed and handed over with layout.setOptions(), without a new build(). Some boxes are made by
 * hand instead, for generations, empty slots and web pages that the layout at hand does not give.
 */
#include "DiagramFixture.h"

#include "diagrams/TextMeasurer.h"

#include "model/FTEvent.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/UserDefaults.h"

#include <QFont>
#include <QTextLayout>


namespace {
// The no-break space expected on both sides of the dash between two years. A plain space there
// looks the same in a failure message but does not compare equal.
const QString nb = QString(QChar(0x00A0));
// The male sign and a plain space, which open a man's text. A person made without a gender is
// expected to have it too, as "Plain Person" below.
const QString he = QString(QChar(0x2642)) + " ";
}

class CdPersonText : public DiagramFixture {
protected:
    // The expected lines hold the date and the name given here, as in "1930 Immigration".
    FTEvent* event(FTPerson* owner, const char* tag, const char* name, const char* date)
    {
        FTEvent* e = FTEvent::initInMoc(moc.get(), 303, owner, tag);
        e->setName(name);
        e->setDate(date);
        return e;
    }
    // John Henry Smith (1900-1980) of York, married, with three children, events and citations.
    FTPerson* john()
    {
        // The middle name tells option 0, which keeps "Henry", from option 1, which drops it.
        FTPerson* p = person("John Henry Smith", M(), 1900, 1980);
        p->setTitle("Weaver");
        p->setCauseOfDeath("Fever");
        p->setValueForKeyPath("birth.place", "York");
        p->setValueForKeyPath("death.place", "Leeds");
        FTSpouseRel* c = couple(p, person("Ann Jones", F(), 1902));
        c->setValueForKeyPath("marriage.date", "1925");
        c->setValueForKeyPath("marriage.place", "Paris");
        link(p, person("Tom Smith", M(), 1926));
        link(p, person("Sue Smith", F(), 1928), FTPcRel::kAdopted);
        // The step child is here to be left out: option 5 expects "Children(2): Tom and Sue", so
        // the adopted Sue counts and Bob does not.
        link(p, person("Bob Brown", M(), 1920), FTPcRel::kStep);
        // One event for each of the options 6, 7 and 8. An event sorted into the wrong group would
        // change that group's count from 1.
        event(p, "IMMI", "Immigration", "1930");
        event(p, "CHR", "Christening", "1900");
        event(p, "BURI", "Burial", "1980");
        FTSource* first = FTSource::initInMoc(moc.get());
        first->setNumericId(1);
        FTSource* third = FTSource::initInMoc(moc.get());
        third->setNumericId(3);
        // Source 3 is cited twice and before source 1, so the expected "Sources: 1, 3" shows that
        // the list is sorted by number and names a source once.
        FTSourceRel::initInMoc(moc.get(), third, p, "");
        FTSourceRel::initInMoc(moc.get(), first, p, "");
        FTSourceRel::initInMoc(moc.get(), third, p, "");
        return p;
    }
};

TEST_F(CdPersonText, EveryNameOptionShowsItsDetail)
{
    focusOn(john());
    build();
    CdPerson* box = layout.cdPersonsArray()[0].get();
    // The heading of the options from 2 on: short name and years on one line, with a plain hyphen.
    // Where an option has nothing to add, chopped(1) takes off the line end, as no second line
    // follows.
    const QString first = he + "John Smith (1900-1980)\n";
    struct Case {
        int option;
        QString text;
    };
    const Case cases[] = {
        {0, he + "John Henry Smith\n 1900" + nb + "-" + nb + "1980"},
        {1, he + "John Smith\n 1900" + nb + "-" + nb + "1980"},
        {2, first + "Weaver"},
        {3, first + "Born 1900 York.\n Died 1980 Leeds."},
        {4, first + "m. 1925 Ann Jones  at Paris"},
        {5, first + "Children(2): Tom and Sue"},
        {6, first + "Migration(1): 1930 Immigration"},
        {7, first + "Religious events (1): 1900 Christening"},
        {8, first + "Burial/cremation (1): 1980 Burial"},
        {9, first + "Cause of death: Fever"},
        {10, first.chopped(1)}, // no consanguinity set
        {12, first + "Sources: 1, 3"},
        {14, first.chopped(1)},
    };
    // The box fetched before the loop is read for each option, so setOptions() has to keep the
    // boxes it has and the text has to follow the new option.
    for (const Case& c : cases) {
        options.nameOption = c.option;
        layout.setOptions(options);
        EXPECT_EQ(box->getTextString(), c.text) << c.option;
    }
    // Options 11 and 13 print values that john() does not set, so they stand outside the table and
    // get them here, before the text is read.
    options.nameOption = 11;
    layout.setOptions(options);
    box->setAhnentafelNumber("1");
    EXPECT_EQ(box->getTextString(), first + "1");
    options.nameOption = 13;
    layout.setOptions(options);
    box->person()->setLastChange(QDateTime(QDate(2020, 1, 5), QTime(14, 3)));
    EXPECT_EQ(box->getTextString(), first + "Last change: 05 Jan 2020 at 14:03");
}

TEST_F(CdPersonText, TheOptionsSayWhenThereIsNothingToShow)
{
    focusOn(person("Plain Person"));
    build();
    CdPerson* box = layout.cdPersonsArray()[0].get();
    const QString first = he + "Plain Person\n";
    // The person has a name and nothing else, so the heading lacks the years in brackets as well.
    // The phrase takes the place of the detail, on the second line.
    const std::pair<int, const char*> cases[] = {{2, "(no title or occupation)"}, {3, "(no birth or death details)"},
                                                 {4, "(no spouse)"}, {5, "(no children)"}, {6, "(no migration events)"},
                                                 {7, "(no religious events)"}, {8, "(no burial or cremation)"},
                                                 {9, "(no cause of death)"},
                                                 {13, "(none recorded)"}};
    for (const auto& [option, text] : cases) {
        options.nameOption = option;
        layout.setOptions(options);
        EXPECT_EQ(box->getTextString(), first + text) << option;
    }
}

TEST_F(CdPersonText, NamesYearsAndSymbolsFollowTheBoxKind)
{
    FTPerson* me = person("Me", F());
    FTPerson* husband = person("Hal Jones", M(), 1900, 1980);
    couple(me, husband)->setValueForKeyPath("marriage.date", "1925");
    // A name of question marks only is expected to shrink to one "?", while "?Great Gran?" just
    // loses the marks around it.
    link(person("?? ?", M()), me);
    FTPerson* grandmother = person("?Great Gran?", F(), 1850);
    // Birth year 0 stands for no year: the box shows "d.1950" alone, where two known years would
    // give a range.
    FTPerson* dad = person("Dad", M(), 0, 1950);
    link(dad, me);
    link(grandmother, dad);
    focusOn(me);
    options.maxAncLevel = 4;
    build();
    // Not selected: no gender symbol unless asked for everyone.
    EXPECT_EQ(layout.findPerson(husband)->text(), "Hal Jones 1900" + nb + "-" + nb + "1980\n m.1925");
    EXPECT_EQ(layout.findPerson(dad)->text(), "Dad\n d.1950");
    EXPECT_EQ(layout.findPerson(grandmother)->text(), "Great Gran\n b.1850");
    // Taken by its place in the array, so a person or link added above may move it and make this
    // check read another box.
    const CdPerson* nameless = layout.cdPersonsArray()[2].get();
    EXPECT_EQ(nameless->text(), "?");
    EXPECT_EQ(layout.cdPersonsArray()[0]->text(), QString(QChar(0x2640)) + " Me");
    options.showGenderSymbolsForAll = true;
    layout.setOptions(options);
    EXPECT_TRUE(layout.findPerson(dad)->text().startsWith(he));

    // Generation 4 keeps the years on the name's line.
    CdPerson far(grandmother, nullptr, false, nullptr, 4, &layout);
    EXPECT_EQ(far.text(), QString(QChar(0x2640)) + " Great Gran b.1850");

    // Empty slots name what they are for.
    CdPerson ghostSpouse(nullptr, nullptr, true, nullptr, CdPerson::kSpouse, &layout);
    CdPerson ghostChild(nullptr, nullptr, false, nullptr, CdPerson::kChild, &layout);
    CdPerson ghostMother(nullptr, nullptr, false, nullptr, 1, &layout);
    // An empty parent slot takes its word from its gender, here "mother". The spouse and child
    // slots are named without one.
    ghostMother.setGender(F());
    EXPECT_EQ(QStringList({ghostSpouse.getTextString(), ghostChild.getTextString(), ghostMother.getTextString()}),
              QStringList({"spouse", "child", "mother"}));
    // A slot for a parent of another kind says that kind, and no other with it, in lower case as the others.
    const QList<std::pair<int, QString>> kinds {
        {FTPcRel::kStep, "step parent"},
        {FTPcRel::kAdopted, "adopted parent"},
        {FTPcRel::kFoster, "foster parent"},
        {FTPcRel::kUnknown, "parent (kind unknown)"},
        {FTPcRel::kNotRelated, "parent (not related)"},
    };
    for (const auto& [kind, text] : kinds) {
        CdPerson ghost(nullptr, nullptr, false, nullptr, 1, &layout);
        // Female here as well, yet the expected text is "step parent" and not "mother": a kind set
        // on the slot wins over the gender.
        ghost.setGender(F());
        ghost.setPcRelType(kind);
        EXPECT_EQ(ghost.getTextString(), text);
    }
}

TEST_F(CdPersonText, WebPagesHideLivingPeopleAndAlwaysShowTheSymbol)
{
    UserDefaults& d = UserDefaults::standard();
    d.setBool("htmlExcludeLivingPeople", true);
    d.setBool("htmlExcludeRecentlyDeadPeople", true);
    // With 80 years, the man who died 10 years ago still counts as recently dead, and the one who
    // died in 1870 does not.
    d.setInteger("htmlYearsSinceDeath", 80);
    // Ages are counted back from today, so that the living woman stays 20 and the recent death 10
    // years old whenever the test runs.
    const int thisYear = QDate::currentDate().year();
    FTPerson* living = person("Young One", F(), thisYear - 20);
    FTPerson* recent = person("Recent One", M(), thisYear - 90, thisYear - 10);
    FTPerson* old = person("Old One Smith", M(), 1800, 1870);
    // The box gets no layout, and so takes its text from the html settings above instead of the
    // diagram's options. A new box is made for each call, after the settings are written.
    const auto webText = [](FTPerson* p) { return CdPerson(p, nullptr, false, nullptr, 1, nullptr).text(); };
    EXPECT_EQ(webText(living), "Living person");
    EXPECT_EQ(webText(recent), "Recently deceased");
    EXPECT_EQ(webText(old), he + "Old Smith\n 1800" + nb + "-" + nb + "1870");
    d.setBool("htmlExcludeLivingPeople", false);
    // Excluding the recently dead is still switched on, but depersonalizing now gives both people
    // one phrase, which does not tell who of them is alive.
    d.setBool("htmlDepersonalizeLivingPeople", true);
    EXPECT_EQ(webText(recent), "Living or recently deceased");
    EXPECT_EQ(webText(living), "Living or recently deceased");
}

TEST_F(CdPersonText, FittingShrinksTheFontUntilTheTextFits)
{
    focusOn(person("Someone"));
    build();
    CdPerson* box = layout.cdPersonsArray()[0].get();
    const FixedTextMeasurer measurer; // 0.5 × size per character, 1.2 × size per line
    const QString text = "abcdefghij klmnopqrst"; // 21 characters
    QFont font;
    struct Case {
        QRectF rect;
        long level;
        double size, textHeight;
    };
    // At size 11 the text is 0.5 × 11 × 21 = 115.5 wide, so it wraps at 100 into two lines of
    // 13.2. At 10 it is 105 wide and its two lines need 24, too much for 20; at 9 it is 94.5 wide
    // and one line of 10.8 does. The size stops at 2, where a line needs 2.4, and the text height
    // is then cut to the box's.
    for (const Case& c : {Case {{0, 0, 100, 30}, 0, 11, 26.4},   // two lines of 11 fit 30
                          Case {{0, 0, 100, 20}, 0, 9, 10.8},    // 10 still wraps; 9 fits on one line
                          Case {{0, 0, 100, 2}, 0, 2, 2},        // no room
                          Case {{0, 0, 100, 0.5}, 0, 2, 0.5},
                          Case {{0, 0, 1, 1}, 0, 2, 1}}) {
        box->setRclBox(c.rect);
        box->setIndent();
        EXPECT_EQ(box->calculateFontSize(text, font, measurer), c.size) << c.rect.height();
        EXPECT_NEAR(box->textHeight(), c.textHeight, 1e-9) << c.rect.height();
    }
    // From generation 4 the start is the box height / 1.5.
    CdPerson far(nullptr, nullptr, false, nullptr, 4, &layout);
    far.setRclBox({0, 0, 500, 9});
    // 9 / 1.5 = 6, and one line of 7.2 fits the height of 9, so nothing is shrunk.
    EXPECT_EQ(far.calculateFontSize("x", font, measurer), 6);
}

TEST_F(CdPersonText, IndicatorsCountSpousesAndPlaceAmongSiblings)
{
    FTPerson* me = person("Me", M(), 1900);
    FTPerson* mum = person("Mum", F());
    link(mum, me);
    link(mum, person("Younger", F(), 1902));
    link(mum, person("Youngest", F(), 1904));
    focusOn(me);
    build();
    CdPerson* box = layout.cdPersonsArray()[0].get();
    // Both sisters are younger, hence the arrow down. The sister born between the two others gets
    // the arrows for both directions below.
    EXPECT_EQ(box->siblingsIndicatorText(), QString("2 ") + QChar(0x2193));
    EXPECT_EQ(box->spousesIndicatorText(), "");
    for (int i = 0; i < 3; ++i)
        couple(me, person(QString("Wife %1").arg(i), F()));
    // Up to three spouses are shown as one plus each; with five the number is written. The couples
    // are added without a new build(), so the text has to come from the database as it stands.
    EXPECT_EQ(box->spousesIndicatorText(), "+++");
    couple(me, person("Wife 4", F()));
    couple(me, person("Wife 5", F()));
    EXPECT_EQ(box->spousesIndicatorText(), "+5");
    focusOn(layout.cdPersonsArray()[0]->person()); // unchanged
    CdPerson middle(moc->fetch<FTPerson>([](const FTPerson* p) { return p->name() == "Younger"; }).value(0), nullptr,
                    false, nullptr, 0, &layout);
    EXPECT_EQ(middle.siblingsIndicatorText(), QString("2 ") + QChar(0x21C5));
}

// The stored name keeps what the user typed; only the box leaves the override out.
TEST_F(CdPersonText, ARightToLeftNameOrAnOverrideInItLeavesTheYearsInOrder)
{
    const QString hebrew = QString::fromUtf8("\u05D3\u05D5\u05D3");
    // A Hebrew name, a stray right-to-left override in a Latin name, both together, and a Hebrew
    // word followed by signs and digits, which have no strong direction and would be drawn in its
    // order.
    const QString names[] = {hebrew, "Eve " + QString(QChar(0x202E)) + "Stray", hebrew + QChar(0x202E),
        "Thomas + " + hebrew + " + -2+3"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        focusOn(person(name, F(), 1990));
        build();
        const QString text = layout.cdPersonsArray()[0]->getTextString();
        EXPECT_FALSE(text.contains(QChar(0x202E))) << "an override in a name is not drawn";
        // Only a name with Hebrew in it is wrapped in the isolate characters U+2068 and U+2069.
        // For "Eve Stray" the next check compares -1 with the place of the year, and so still asks
        // that the year is there.
        EXPECT_EQ(text.contains(QChar(0x2068)), name.contains(hebrew));
        EXPECT_LT(text.lastIndexOf(QChar(0x2069)), text.indexOf("1990")) << "the name isolated, the years outside";
        // Laid out as the box draws it, one paragraph whose lines break at the line ends: the year's digits run
        // left to right, whatever the name holds.
        QString paragraph = text;
        // One character for one, so positions in the paragraph are also positions in the text.
        paragraph.replace('\n', QChar::LineSeparator);
        QTextLayout lines(paragraph, QFont());
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine())
            line.setLineWidth(1000);
        lines.endLayout();
        // So do "-2+3" after a Hebrew word, and the year.
        for (const QString& inOrder : {QString("-2+3"), QString("b.1990"), QString("Stray")}) {
            // A string the text lacks gives -1 and the loop is skipped: "Stray" is looked at for
            // one name and "-2+3" for another.
            const qsizetype at = paragraph.indexOf(inOrder);
            // Each character is compared with the next, so the loop ends one before the last:
            // "-2+3" takes three comparisons.
            for (qsizetype i = at; at >= 0 && i < at + inOrder.size() - 1; ++i) {
                const QTextLine line = lines.lineForTextPosition(int(i));
                EXPECT_LT(line.cursorToX(int(i)), line.cursorToX(int(i + 1))) << "at " << i << " of " << text.toStdString();
            }
        }
    }
}
