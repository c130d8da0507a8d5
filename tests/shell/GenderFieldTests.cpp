/*
 * Tests what happens when a gender is typed for a person: the letter must be valid, and then the
 * person's partners may cause a refusal, a question about the spouse or a change to step children.
 * ValidateGenderFieldEditor changes the person itself and also returns the text the field should
 * show, so the tests look at both.
 */
#include "../model/ModelFixture.h"
#include "QtPrinters.h"
#include "ReadingOrder.h"

#include "shell/FieldValidation.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

class GenderField : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        TestSupport::useFreshDefaults();
        moc = newDatabase();
        ASSERT_TRUE(moc);
    }
    FTPerson* person(const QString& name, const QString& gender)
    {
        return FTPerson::initInMoc(moc.get(), name, gender);
    }
    std::unique_ptr<FTMoc> moc;
};

TEST_F(GenderField, TheLetterThenTheSpousesDecide)
{
    const FieldValidation none = ValidateGenderFieldEditor(" f", nullptr);
    EXPECT_TRUE(none.accepted);
    EXPECT_EQ(none.text, "M");

    FTPerson* p = person("Sam Smith", "M");
    const FieldValidation bad = ValidateGenderFieldEditor("x", p);
    EXPECT_FALSE(bad.accepted);
    EXPECT_EQ(bad.text, "M");
    EXPECT_EQ(bad.message, LocalizedString("GenderQualification"));

    const FieldValidation ok = ValidateGenderFieldEditor("female", p);
    // The whole word is reduced to its letter F, which is stored in the person at once.
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(ok.text, "F");
    EXPECT_EQ(p->gender(), "F");

    // With two partners the change is refused, where a single one leads to a question, as the next
    // test shows.
    for (const char* n : { "Al", "Bo" }) {
        FTSpouseRel* c = FTSpouseRel::initInMoc(moc.get());
        c->addPartnersObject(p);
        c->addPartnersObject(person(n, "M"));
    }
    const FieldValidation refused = ValidateGenderFieldEditor("m", p);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.text, "F");
    EXPECT_EQ(p->gender(), "F");
    // Of the calls above only the refusal over partners raised an alert; the bad letter came back
    // in message instead.
    EXPECT_EQ(prompts.records.size(), 1);
}

// The refusal, the question about the spouse and the count of step children each put a name before their words:
// a right-to-left name, or one holding a stray override, keeps to itself there.
TEST_F(GenderField, TheMessagesKeepANameToItself)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        // The checks below expect exactly three alerts for a row, so those of the row before must
        // go.
        prompts.clear();
        FTPerson* p = person(row.name, "M");
        for (const char* n : { "Al", "Bo" }) {
            FTSpouseRel* c = FTSpouseRel::initInMoc(moc.get());
            c->addPartnersObject(p);
            c->addPartnersObject(person(n, "F"));
        }
        EXPECT_FALSE(ValidateGenderFieldEditor("F", p).accepted);

        // She becomes a man beside him and he stays one: the child they share becomes his step child.
        FTPerson* partner = person(row.name, "M");
        FTSpouseRel* c = FTSpouseRel::initInMoc(moc.get());
        c->addPartnersObject(person("Cy", "F"));
        c->addPartnersObject(partner);
        FTPerson* child = person("Di", "F");
        for (FTPerson* parent : { c->partners().at(0), partner }) {
            FTPcRel* link = FTPcRel::initInMoc(moc.get());
            link->setParent(parent);
            link->setChild(child);
            link->setPcRelType(FTPcRel::kNatural);
        }
        // Queued before the call, because the question is asked inside it.
        prompts.answer(1);
        EXPECT_TRUE(ValidateGenderFieldEditor("M", c->partners().at(0)).accepted);

        const QStringList texts = prompts.texts();
        ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
        EXPECT_TRUE(ReadingOrder::readsInOrder(texts[0], "cannot be changed"));
        // The question holds the name twice, on its first and third lines, and the words must read
        // in order in both.
        EXPECT_TRUE(ReadingOrder::readsInOrder(texts[1].section('\n', 0, 0), "is a man too"));
        EXPECT_TRUE(ReadingOrder::readsInOrder(texts[1].section('\n', 2, 2), "a woman?"));
        EXPECT_TRUE(ReadingOrder::readsInOrder(texts[2], "is now"));
        // U+202E is the right-to-left override; left in a message, it would turn round the words
        // after it.
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
    }
}
