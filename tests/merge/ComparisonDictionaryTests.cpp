// Two people side by side: the texts of each kind of data, the highlighted part of the other database's side and
// the count of the kinds that differ.

#include "MergeFixture.h"
#include "ReadingOrder.h"

#include "DeathForms.h"

#include "merge/ComparisonDictionary.h"

#include "model/BidiText.h"

#include <QTextCursor>
#include <QTextDocument>

using Range = ComparisonDictionary::Range;

namespace {
// The highlighted text of side 1 for a single kind of data holding `a` against `b`.
struct Highlight {
    QString text;
    QString highlighted;
    int differences;
};
Highlight highlightOf(const QString& a, const QString& b)
{
    const QString label = L("CompareDictTitlOccu");
    ComparisonDictionary::Dictionary d1, d2;
    if (!a.isNull())
        d1.insert(label, a);
    if (!b.isNull())
        d2.insert(label, b);
    ComparisonDictionary::Options options;
    options.doubleSpaced = false;
    int differences = -1;
    const ComparisonDictionary::SideText side = ComparisonDictionary::makeSideText(1, d1, d2, options, &differences);
    QString highlighted;
    for (const Range& r : side.highlight)
        highlighted += '[' + side.text.mid(r.start, r.length) + ']';
    return { side.text, highlighted, differences };
}
}

using ComparisonDictionaryTest = MergeFixture;

TEST_F(ComparisonDictionaryTest, TheOtherSideIsHighlightedFromWhereItDiffers)
{
    const QString title = L("CompareDictTitlOccu") + ": ";
    struct Case {
        QString a, b, text, highlighted;
        int differences;
    };
    const Case cases[] = {
        { "Smith", "Smyth", title + "Smith", "[ith]", 1 },
        // Equal over the shorter length: the whole longer text is marked.
        { "1850 London", "1850", title + "1850 London", "[1850 London]", 1 },
        // Nothing on this side: a band of seven blanks where the other has text.
        { QString(), "1850", title + "       ", "[       ]", 1 },
        { "1850", "1850", QString(), QString(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " / " + c.b.toStdString());
        const Highlight h = highlightOf(c.a, c.b);
        EXPECT_EQ(h.text, c.text);
        EXPECT_EQ(h.highlighted, c.highlighted);
        EXPECT_EQ(h.differences, c.differences);
    }
}

TEST_F(ComparisonDictionaryTest, EachKindOfDataIsWrittenAsThePersonHoldsIt)
{
    FTPerson* p = person(other.get(), "John Smith", "M", "1 Jan 1850");
    FTEvent* undated = event(p, "RESI", {}, {});
    undated->setNotes("With his uncle");
    event(p, "OCCU", "1880", "Leeds")->setName("Farmer");
    FTPerson* mary = person(other.get(), "Mary Brown", "F", "1852");
    FTPerson* ann = person(other.get(), "Ann Grey", "F");
    marry(p, mary, "5 May 1875", "York");
    marry(p, ann);
    parentOf(p, person(other.get(), "Tom Smith", "M", "1876"));
    FTPerson* joe = person(other.get(), "Joe Smith");
    joe->setValueForKeyPath("death.place", "Hull");

    const ComparisonDictionary::Dictionary d = ComparisonDictionary::loadDictionaryFor(p);
    EXPECT_EQ(d.value(L("CompareDictBorn")), "01 Jan 1850");
    EXPECT_EQ(d.value(L("CompareDictDied")), "");
    EXPECT_FALSE(d.contains(L("CompareDictTitlOccu")));
    EXPECT_EQ(d.value(L("Children")), "Tom Smith (1876)");
    // Two marriages: each on its own line with its number, the undated one first; a couple without a marriage
    // event is "+".
    EXPECT_EQ(d.value(L("Spouses")), "\n +.(1) Ann Grey \n m.(2) 05 May 1875 Mary Brown  at York");
    // An event without a date or place shows "??" there.
    EXPECT_EQ(d.value(L("CompareDictPerEvents")),
        "\nOCCU, Farmer on 1880 at Leeds. Notes = ??\n\nRESI, " + undated->name() + " on ?? at ??. Notes = With his uncle");

    EXPECT_EQ(ComparisonDictionary::loadDictionaryFor(joe).value(L("CompareDictDied")),
        L("DateUnknown") + " " + L("ConjunctiveAt") + " Hull");
    marry(joe, person(other.get(), "Kate Wood", "F"), "1900");
    EXPECT_EQ(ComparisonDictionary::loadDictionaryFor(joe).value(L("Spouses")), " m. 1900 Kate Wood ");
}

// A death known in any form is no blank beside the other side's date, as a living person's is: before, the Died line
// read the death's date and place alone.
TEST_F(ComparisonDictionaryTest, EveryFormOfADeathIsADeathBesideTheOtherSide)
{
    for (const DeathForms::Form& form : DeathForms::all()) {
        SCOPED_TRACE(form.name);
        FTPerson* ann = person(other.get(), "Ann Form", "F", "1820");
        form.give(ann);
        const QString date = form.date.isEmpty() ? L("DateUnknown") : form.date;
        const QString place = QString(form.name) == "its place alone" ? " " + L("ConjunctiveAt") + " York" : "";
        EXPECT_EQ(ComparisonDictionary::loadDictionaryFor(ann).value(L("CompareDictDied")), date + place);
    }
}

TEST_F(ComparisonDictionaryTest, APairIsShownWithItsDifferencesOnlyAndAMissingMatchIsNamed)
{
    FTPerson* s = person(other.get(), "John Smith", "M", "1 Jan 1850", "Leeds");
    FTPerson* t = person(open.get(), "John Smith", "M", "1 Jan 1850", "Leeds");
    s->setNumericId(t->numericId());
    ComparisonDictionary::Options options;
    ComparisonDictionary::Details d = ComparisonDictionary::setPersonDetailsFor(s, t, options);
    EXPECT_EQ(d.person1Details.text, "\n");
    EXPECT_EQ(d.person2Details.text, "\n");
    EXPECT_EQ(d.numDifferences, 0);

    t->setValueForKeyPath("birth.place", "York");
    d = ComparisonDictionary::setPersonDetailsFor(s, t, options);
    EXPECT_EQ(d.person1Details.text, "\n" + L("CompareDictBorn") + ": 01 Jan 1850 at Leeds");
    EXPECT_EQ(d.person2Details.text, "\n" + L("CompareDictBorn") + ": 01 Jan 1850 at York");
    EXPECT_EQ(d.numDifferences, 1);
    options.showDifferencesOnly = false;
    options.doubleSpaced = false;
    d = ComparisonDictionary::setPersonDetailsFor(s, t, options);
    EXPECT_TRUE(d.person1Details.text.startsWith(L("CompareDictId") + ": " + QString::number(s->numericId()) + "\n"
        + L("CompareDictName") + ": John Smith\n"));

    // No match on the right: the heading names the missing person by the match mode.
    for (int mode : { 0, 1 }) {
        options.matchMode = mode;
        d = ComparisonDictionary::setPersonDetailsFor(s, nullptr, options);
        EXPECT_EQ(d.person2Details.text, "\n\n" + L(mode == 0 ? "NoMatchingName" : "NoMatchingID") + ": John Smith");
        EXPECT_EQ(d.person2Details.bold, QList<Range>({ { 0, int(L(mode == 0 ? "NoMatchingName" : "NoMatchingID").size()) + 4 } }));
    }

    // Shown in a document: bold labels, the highlight laid over the differing part only.
    options = {};
    d = ComparisonDictionary::setPersonDetailsFor(s, t, options);
    QTextDocument shown;
    QTextCursor cursor(&shown);
    ComparisonDictionary::append(cursor, d.person1Details);
    EXPECT_EQ(shown.toPlainText(), d.person1Details.text);
    auto formatAt = [&](int position) {
        QTextCursor c(&shown);
        c.setPosition(position + 1);
        return c.charFormat();
    };
    const int leeds = int(d.person1Details.text.indexOf("Leeds"));
    EXPECT_TRUE(formatAt(1).fontWeight() == QFont::Bold);
    EXPECT_EQ(formatAt(leeds).background().color(), QColor(200, 255, 255));
    EXPECT_EQ(formatAt(leeds - 2).background().style(), Qt::NoBrush);
}

// The side texts are shown and printed as they stand: each name in them keeps to itself, so that a right-to-left
// name, or one holding a stray override, leaves the years and words after it in order.
TEST_F(ComparisonDictionaryTest, ANameKeepsToItselfAmongTheYearsAndNamesAfterIt)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        FTPerson* p = person(other.get(), row.name, "F", "1880");
        parentOf(person(other.get(), row.name, "M", "1850"), p);
        parentOf(person(other.get(), "Ann Grey", "F", "1852"), p);
        marry(p, person(other.get(), row.name), "1900", "York");
        parentOf(p, person(other.get(), row.name, "M", "1901"));

        const ComparisonDictionary::Dictionary d = ComparisonDictionary::loadDictionaryFor(p);
        const QString parents = d.value(L("Parents"));
        EXPECT_TRUE(ReadingOrder::readsInOrder(parents, "(1850), Ann Grey (1852)")) << parents.toStdString();
        EXPECT_TRUE(ReadingOrder::readsInOrder(d.value(L("Spouses")), "at York"));
        EXPECT_TRUE(ReadingOrder::readsInOrder(d.value(L("Children")), "(1901)"));
        ComparisonDictionary::Options options;
        options.showDifferencesOnly = false;
        const ComparisonDictionary::Details pair = ComparisonDictionary::setPersonDetailsFor(p, nullptr, options);
        for (const QString& text : { pair.person1Details.text, pair.person2Details.text }) {
            EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
            EXPECT_TRUE(text.contains(BidiText::withoutControls(row.name))) << text.toStdString();
        }
    }
}
