/*
 * Exercises the export of people as vCards into group files: who is offered as a candidate, what a
 * card holds, how a group name becomes a file, and how cards are replaced when a group is exported
 * again. Files are read back as JSON through a Python script, so the expectations do not rest on
 * the exporter's own reading of them. The candidate test needs an exporter object with its clock
 * set, while the exporting tests go through static functions and the file left by the call before.
 */
#include "publishing/AddressBookExport.h"

#include "ExportsFixture.h"

#include "shell/DataFolders.h"

namespace {
// gtest prints a std::string as readable text when a comparison fails.
std::string s(const QString& q) { return q.toStdString(); }

class ContactCards : public ExportsFixture {
protected:
    QJsonArray cardsIn(const QString& path) { return readWithPython("vcard_to_json.py", path).array(); }
    // A fixed date keeps the hundred-year limit from moving with the day the tests run.
    QDateTime now {QDate(2025, 3, 10), QTime(14, 30)};
};
}

TEST_F(ContactCards, CandidatesAreTheLivingBornInTheLastHundredYears)
{
    // With the clock in 2025, a birth in 1925 is exactly 100 years back and still in; 1924 is 101
    // years back and out.
    year(person("Zoe Hundred", F()), "birth", 1925);
    year(person("Old Hundred One", M()), "birth", 1924);
    year(person("adam young", M()), "birth", 2001);
    FTPerson* dated = person("Dead Dated", M());
    year(dated, "birth", 1950);
    dated->setValueForKeyPath("death.date", "Y"); // known dead, no date
    // A death event alone does not count as known dead, so she stays a candidate, unlike the man
    // above whose death date is "Y".
    FTPerson* undated = person("Death Undated", F());
    year(undated, "birth", 1950);
    FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, undated, {}); // a death event without a date
    person("No Birth", F());

    AddressBookExport ab(moc.get());
    ab.setNow(now);
    // The order ignores case and goes by the whole name: a case-sensitive sort would put "adam
    // young" last, and a sort by surname would start with Zoe Hundred.
    EXPECT_EQ(namesOf(ab.createPeopleArray()), QStringList({"adam young", "Death Undated", "Zoe Hundred"}));
}

TEST_F(ContactCards, EachCardCarriesTheNamesNotesAndGroupUnchanged)
{
    FTPerson* ann = person("Mary Ann [Nan] \"Smith\"", F());
    // The comma, semicolon, backslash and line break all need escaping in a card, and the 200 x's
    // make the line too long to stay unfolded.
    ann->setValueForKey("notes", "Likes tea, cake; and \\ backslashes.\nSecond line: " + QString(200, 'x'));
    FTPerson* bob = person("Bob O'Brien-Jones", M());
    const QString group = "Family {2025}, Leeds";
    const QString path = AddressBookExport::exportToGroup({ann, bob}, group);
    ASSERT_FALSE(path.isEmpty()) << s(messages().join("\n"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataFolders::reportsDirectory()).absoluteFilePath());
    foldedLines(path);

    const QJsonArray cards = cardsIn(path);
    ASSERT_EQ(cards.size(), 2);
    int i = 0;
    // The cards are expected in the order of the list passed to the export, so one index walks
    // both.
    for (const FTPerson* p : {ann, bob}) {
        const QJsonObject card = cards[i++].toObject();
        SCOPED_TRACE(s(p->name()));
        EXPECT_EQ(card["version"].toString(), "4.0");
        EXPECT_EQ(s(card["fn"].toString()), s(p->name()));
        EXPECT_EQ(s(card["family"].toString()), s(p->familyName()));
        EXPECT_EQ(s(card["given"].toString()), s(p->firstName()));
        // Missing notes must read back as JSON null; an empty string would fail here.
        if (p->notes().isEmpty())
            EXPECT_TRUE(card["note"].isNull());
        else
            EXPECT_EQ(s(card["note"].toString()), s(p->notes()));
        // One element only: the comma inside the group's name must not split it into two
        // categories.
        EXPECT_EQ(card["categories"].toArray(), QJsonArray({group}));
    }
    // The middle words become separate additional names, and the square brackets stay.
    EXPECT_EQ(cards[0]["additional"].toArray(), QJsonArray({"Ann", "[Nan]"}));
}

TEST_F(ContactCards, AGroupIsAFileAndExportingIntoItKeepsItsCards)
{
    FTPerson* ann = person("Ann Smith", F());
    FTPerson* bob = person("Bob Jones", M());
    EXPECT_TRUE(AddressBookExport::existingGroups().isEmpty());
    EXPECT_FALSE(AddressBookExport::groupExists("Family"));
    const QString path = AddressBookExport::exportToGroup({ann}, "Family");
    EXPECT_TRUE(AddressBookExport::groupExists("Family"));
    EXPECT_EQ(AddressBookExport::exportToGroup({bob, ann}, "Family"), path);
    QStringList fns;
    for (const QJsonValue& card : cardsIn(path))
        fns << card["fn"].toString();
    // Ann's first card is replaced rather than kept beside the new one, so [Ann] becomes [Bob,
    // Ann], the order of the second call.
    EXPECT_EQ(fns, QStringList({"Bob Jones", "Ann Smith"}));

    // No people still makes the group; a name that names folders stays one file in the reports folder.
    AddressBookExport::exportToGroup({}, "../Friends/abroad");
    // The leading dots are gone and both slashes have become bars.
    EXPECT_EQ(AddressBookExport::existingGroups(), QStringList({"Family", "|Friends|abroad"}));
}

TEST(ContactGroupNames, AreTrimmedAndMustBeLongerThanFiveCharacters)
{
    // The length is taken after trimming: "  Famil  " is nine characters as typed but five once
    // trimmed, so it is refused.
    const std::pair<const char*, bool> cases[] = {
        {"Family", true}, {"  Famil  ", false}, {"Famil", false}, {"\tFamily\n", true}, {"", false},
    };
    for (const auto& [typed, accepted] : cases)
        EXPECT_EQ(AddressBookExport::isGroupNameLongEnough(AddressBookExport::groupName(typed)), accepted) << typed;
}

// Address books (khard, for one) refuse a card without a UID and match cards by it: each person's card keeps its UID
// from export to export, and exporting into a group again replaces the person's earlier card.
TEST_F(ContactCards, ContactCardUidIsStableAndExportingAgainReplacesThePersonsCard)
{
    FTPerson* ann = person("Ann Smith", F());
    FTPerson* bob = person("Bob Jones", M());
    // A group file another program wrote into: LF line ends, a folded UID, a card with no UID and some text.
    const QString path = AddressBookExport::groupFilePath("Family");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The text ends without a line break, so a card appended directly would run into the last
    // END:VCARD.
    ASSERT_TRUE(TestSupport::writeFile(path, "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:0a0b0c0d-1111-2222-3333-\n 444455556666\n"
                                             "FN:Carl Friend\nN:Friend;Carl;;;\nEND:VCARD\n"
                                             "BEGIN:VCARD\nVERSION:4.0\nFN:Dora Nouid\nN:Nouid;Dora;;;\nEND:VCARD"));
    ASSERT_FALSE(AddressBookExport::exportToGroup({ann, bob}, "Family").isEmpty()) << s(messages().join("\n"));
    const QJsonArray first = cardsIn(path);
    ASSERT_EQ(first.size(), 4);
    // The space that starts the continuation line belongs to the fold and is not part of the UID.
    EXPECT_EQ(first[0]["uid"].toString(), "urn:uuid:0a0b0c0d-1111-2222-3333-444455556666");
    // A card that came without a UID is kept as it is and not given one.
    EXPECT_TRUE(first[1]["uid"].isNull());
    const QString annUid = first[2]["uid"].toString();
    const QString bobUid = first[3]["uid"].toString();
    EXPECT_TRUE(annUid.startsWith("urn:uuid:")) << s(annUid);
    // "urn:uuid:" has 9 characters and a written UUID 36.
    EXPECT_EQ(annUid.size(), 9 + 36);
    EXPECT_NE(annUid, bobUid);
    EXPECT_EQ(annUid, AddressBookExport::uidFor(ann));

    ann->setValueForKey("notes", "Moved to York.");
    ASSERT_FALSE(AddressBookExport::exportToGroup({ann}, "Family").isEmpty());
    const QJsonArray second = cardsIn(path);
    QStringList fns;
    for (const QJsonValue& card : second)
        fns << card["fn"].toString();
    // Ann's card leaves index 2 and its replacement goes to the end, so Bob moves from 3 to 2.
    EXPECT_EQ(fns, QStringList({"Carl Friend", "Dora Nouid", "Bob Jones", "Ann Smith"}));
    EXPECT_EQ(second[3]["uid"].toString(), annUid);
    EXPECT_EQ(second[3]["note"].toString(), "Moved to York.");
    EXPECT_EQ(second[2]["uid"].toString(), bobUid);

    // The same person in another database is another contact.
    auto other = newDatabase("Other.RezUdu");
    ASSERT_TRUE(other);
    FTPerson* namesake = FTPerson::initInMoc(other.get(), "Ann Smith", F());
    // With equal primary keys, the UIDs can differ only if something besides the key goes into
    // them.
    ASSERT_EQ(namesake->primaryKey(), ann->primaryKey());
    EXPECT_NE(AddressBookExport::uidFor(namesake), annUid);
}
