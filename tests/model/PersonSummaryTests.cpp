/*
 * Builds one man with something to show in each summary section and checks the text made from his
 * records, first plain, then styled. SetUp runs before each test and fills a fresh database,
 * entering several records in an order that differs from the one expected back. The tests then ask
 * for the whole summary, for chosen sections through option bits, and for the HTML form, which is
 * read back through a QTextDocument and compared with the plain text. The expected strings are
 * spelled out from the SetUp data, so the two have to change together.
 */
#include "RelativesTestSupport.h"

#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// A person's summary in plain and rich text, its sections chosen by option bits.

namespace {
class SummaryFixture : public PeopleFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it opens the database that person, couple and link
        // write into.
        PeopleFixture::SetUp();
        john = person("John Smith", M());
        john->setTitle("Dr");
        // The arguments are day, month, year: 5 January 1900. Death on 1 February 1970 falls just
        // after the seventieth birthday, hence "aged 70".
        FTEvent* birth = date(john, "birth", 5, 1, 1900);
        birth->setPlace("Leeds");
        birth->setNotes("Born in a storm");
        FTEvent* death = date(john, "death", 1, 2, 1970);
        death->setPlace("Hull");
        death->setNotes("Of old age");
        john->setNotes("A doctor");
        john->setComments("Check the census");

        FTPerson* mary = person("Mary Brown", F());
        // Mary's couple is made first yet expected as number 2, behind the undated one with Jane.
        FTSpouseRel* first = couple(john, mary);
        date(first, "marriage", 1, 6, 1925)->setPlace("York");
        couple(john, person("Jane Doe", F())); // no marriage event: "+.", and first because undated

        FTPerson* father = person("Frank Smith", M());
        year(father, "birth", 1870);
        year(father, "death", 1940);
        link(father, john);
        link(person("Ann Smith", F()), john);
        FTPerson* bob = person("Bob Smith", M());
        year(bob, "birth", 1902);
        // Bob shares only the father with John, and that is enough to list him under Siblings.
        link(father, bob);
        FTPerson* tom = person("Tom Smith", M());
        year(tom, "birth", 1926);
        link(john, tom);
        // Sue is linked after Tom but expected before him, since she has no birth year and he has
        // 1926.
        link(john, person("Sue Smith", F()));
        link(john, person("Ada Smith", F()), FTPcRel::kAdopted); // listed under her kind, not as natural

        FTEvent* baptism = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, john, "BAPM");
        baptism->setDate("1 Feb 1900");
        baptism->setPlace("St Mary's");
        // Without a date this event is expected above the baptism, although it is made later.
        FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, john, "OCCU")->setName("Farmer");

        // Number 3 is made before number 1, so a list in order of creation would fail the expected
        // text.
        register3 = source(3, "Parish register\nvolume 2");
        register1 = source(1, "Census");
        // The two citations of number 3 are split by one of number 1, so the summary has to gather
        // them under a single entry.
        cite(register3, "p. 40", "");
        cite(register1, "", "");
        cite(register3, "p. 12", "baptism");

        john->addPicturesObject(moc->insertObject<FTPicture>());
    }
    FTSource* source(int number, const QString& title)
    {
        FTSource* s = moc->insertObject<FTSource>();
        s->setNumericId(number);
        s->setTitle(title);
        return s;
    }
    void cite(FTSource* s, const QString& reference, const QString& item)
    {
        FTSourceRel* c = moc->insertObject<FTSourceRel>();
        c->setSource(s);
        c->setPerson(john);
        c->setReference(reference);
        c->setItemDescribed(item);
    }
    // The expected source section: one entry for each source by number, with its citations below
    // in the order they were made. The citation of number 1 has neither reference nor item and so
    // adds no detail line; the line break in title 3 becomes a comma.
    QString plainSources() const
    {
        return "\n\nSource References:\n" //
               "\n1. "
            + register1->shortDescription() + //
            "\n\n3. " + register3->shortDescription().replace("\n", ", ") + //
            "\n  -  Reference = p. 40" //
            "\n  -  Reference = p. 12 (baptism)";
    }

    FTPerson* john = nullptr;
    FTSource* register1 = nullptr;
    FTSource* register3 = nullptr;
};
}

TEST_F(SummaryFixture, EverySectionInItsFixedOrder)
{
    // The database gives the number, so it is read back instead of being written into the expected
    // text.
    const QString id = QString::number(john->numericId());
    EXPECT_EQ(john->nameWithBirthMarriageAndDeathInfoPlusNotesAndComments(),
        "John Smith, ID " + id
            + ", Dr" //
              "\n b. 05 Jan 1900 at Leeds" //
              "\n +.(1) Jane Doe" //
              "\n m.(2) 01 Jun 1925 Mary Brown at York" //
              "\n d. 01 Feb 1970 at Hull aged 70" //
              "\n\nParents: Frank Smith (1870 - 1940), Ann Smith" //
              "\n\nChildren (2): Sue Smith, Tom Smith (1926)" //
              "\n\nAdopted Children (1): Ada Smith" //
              "\n\nSiblings (1): Bob Smith (1902)" //
              "\n\nBirth Notes:\nBorn in a storm" //
              "\n\nDeath Notes:\nOf old age" //
              "\n\nNotes:\nA doctor" //
              "\n\nComments:\nCheck the census" //
              "\n\nOther Events:\nOCCU; Farmer\n01 Feb 1900; BAPM; Baptism; St Mary's"
            + plainSources() + //
            "\n\nPictures: 1 Picture\n");

    EXPECT_EQ(john->nameWithBirthMarriageAndDeathInfo(),
        "John Smith, ID " + id
            + ", Dr\n b. 05 Jan 1900 at Leeds\n +.(1) Jane Doe\n m.(2) 01 Jun 1925 Mary Brown at "
              "York\n d. 01 Feb 1970 at Hull aged 70");
    // Bits in any combination; the order stays.
    EXPECT_EQ(john->extendedDescription(FTPerson::SummaryComments | FTPerson::SummaryDeath),
        "John Smith\n d. 01 Feb 1970 at Hull aged 70\n\nComments:\nCheck the census");
    // A second picture checks the plural as well as the count.
    john->addPicturesObject(moc->insertObject<FTPicture>());
    EXPECT_EQ(john->extendedDescription(FTPerson::SummaryPictures), "John Smith\n\nPictures: 2 Pictures\n");
}

TEST_F(SummaryFixture, SectionsWithNothingToSayAreLeftOut)
{
    FTPerson* ann = person("Ann Smith", F());
    // Setting the notes by key path makes the birth event, but with no date or place it must not
    // produce a "b." line.
    ann->setValueForKeyPath("birth.notes", "Only notes");
    // The number is masked out because it would otherwise appear for a person with nothing else to
    // tell.
    EXPECT_EQ(ann->extendedDescription(FTPerson::SummaryAll & ~FTPerson::SummaryNumber),
        "Ann Smith\n\nBirth Notes:\nOnly notes");
    // One couple: no number in brackets.
    FTPerson* ned = person("Ned Smith", M());
    date(couple(ann, ned), "marriage", 2, 2, 1920);
    EXPECT_EQ(ann->extendedDescription(FTPerson::SummaryMarriages), "Ann Smith\n m. 02 Feb 1920 Ned Smith");
}

TEST_F(SummaryFixture, StyledSummaryHasTheSameTextWithBoldNameAndHeadings)
{
    QTextDocument doc;
    doc.setHtml(john->attributedDescription());
    // The same words; only the first source follows its heading directly.
    QString plain = john->nameWithBirthMarriageAndDeathInfoPlusNotesAndComments();
    // Plain text has a blank line after the sources heading and the styled text has none, so one
    // line break is dropped before comparing.
    plain.replace("Source References:\n\n1.", "Source References:\n1.");
    EXPECT_EQ(doc.toPlainText(), plain);

    QStringList bold;
    QSet<QString> families;
    QSet<qreal> sizes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (format.fontWeight() >= QFont::Bold)
                bold << f.text().trimmed();
            // A fragment with no family set gives an empty string here, which the comparison with
            // the single name below would catch.
            families << format.fontFamilies().toStringList().value(0);
            sizes << format.fontPointSize();
            EXPECT_EQ(format.foreground().color(), QColor(Qt::black));
        }
    EXPECT_EQ(bold,
        (QStringList { "John Smith", "Parents:", "Children (2):", "Adopted Children (1):", "Siblings (1):", "Birth Notes:", "Death Notes:",
            "Notes:", "Comments:", "Other Events:", "Source References:", "Pictures:" }));
    // Sets collapse equal values, so one member means that the whole text shares one family, and
    // likewise one size.
    EXPECT_EQ(families, QSet<QString> { "Arial" });
    EXPECT_EQ(sizes, QSet<qreal> { 12 });

    // Text that looks like markup stays text.
    john->setNotes("<b>not bold</b> & more");
    // If the notes went into the HTML unescaped, setHtml would read the tags as formatting and
    // they would vanish from the plain text.
    doc.setHtml(john->extendedAttributedDescription(FTPerson::SummaryNotes));
    EXPECT_EQ(doc.toPlainText(), "John Smith\n\nNotes:\n<b>not bold</b> & more");
}
