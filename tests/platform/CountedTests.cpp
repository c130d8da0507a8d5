// A number said with what it counts: the form for one and for any other number, and every counting text of the
// program's table with both forms whole.

#include "platform/Counted.h"
#include "platform/Localizer.h"

#include "TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Counted, TheFormForOneAndForAnyOtherNumber)
{
    const struct {
        qint64 count;
        const char* forms;
        QString said;
    } cases[] = {
        { 1, "%1 picture|%1 pictures", "1 picture" },
        { 0, "%1 picture|%1 pictures", "0 pictures" },
        { 2, "%1 picture|%1 pictures", "2 pictures" },
        { -1, "%1 day|%1 days", "-1 day" },
        { 1, "This source is cited once.|This source is cited %1 times.", "This source is cited once." },
        { 3, "This source is cited once.|This source is cited %1 times.", "This source is cited 3 times." },
        { 1, "has|have", "has" },
        { 7, "%1 of the same", "7 of the same" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Counted::form(c.count, QString::fromLatin1(c.forms)), c.said) << c.forms << " " << c.count;
    // The places after the number are the caller's, the first of them next, whichever form was chosen.
    EXPECT_EQ(Counted::form(1, "%2 of %1 source|%2 of %1 sources").arg("1"), "1 of 1 source");
    EXPECT_EQ(Counted::form(4, "%2 of %1 source|%2 of %1 sources").arg("3"), "3 of 4 sources");
    EXPECT_EQ(Counted::form(1, "Keep source %2|Keep sources %2").arg("%1"), "Keep source %1") << "a name is no place";
    EXPECT_EQ(Counted::text(1, "CountPictures"), "1 picture");
    EXPECT_EQ(Counted::text(12, "CountPictures"), "12 pictures");
}

// Each text that counts has two forms, and they leave the same places to fill: a form that lost one would show
// "%2", or drop a name.
TEST(Counted, EveryCountingTextOfTheTableHasBothForms)
{
    QString error;
    const QHash<QString, QString> table = Localizer::parse(
        QString::fromUtf8(TestSupport::readFile(TestSupport::sourceDir() + "/resources/Localizable.strings")), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QRegularExpression place(R"(%([2-9]))");
    int counting = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QStringList forms = it.value().split('|');
        if (forms.size() == 1)
            continue;
        ++counting;
        ASSERT_EQ(forms.size(), 2) << it.key().toStdString();
        EXPECT_TRUE(forms[1].contains("%1") || !forms[0].contains("%1"))
            << it.key().toStdString() << ": the form for many says no number";
        QStringList places[2];
        for (int i = 0; i < 2; ++i) {
            for (auto m = place.globalMatch(forms[i]); m.hasNext();)
                places[i] << m.next().captured(1);
            places[i].sort();
        }
        EXPECT_EQ(places[0], places[1]) << it.key().toStdString();
    }
    EXPECT_GT(counting, 50);
}
