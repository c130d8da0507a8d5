// Web pages as a browser on any system shows them: right-to-left names isolated, no NUL, fonts that fall back to
// a generic family at a readable size, and a people list that an RFC 4180 reader takes apart.

#include "PublishFixture.h"

#include "model/HtmlEscape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
// Checks the text helpers directly, then the files a whole publish run writes. The helper test
// needs no fixture, since it compares returned strings only. The other tests add people through
// the fixture, call publish, and then read the output back: page markup, raw bytes, the people
// list as parsed by Python, and the style sheet. People must be added before publish runs, and
// options must be set before it too.
class WebPagesReadRight : public PublishFixture {
};
}

TEST(HtmlEscapeDirection, RightToLeftRunsStandInBdiAndNoNulOrOverrideComesThrough)
{
    const QString hebrew = QString::fromUtf8("\u05D3\u05D5\u05D3");
    const QString arabic = QString::fromUtf8("\u0645\u062D\u0645\u062F");
    EXPECT_EQ(HtmlEscape::text(hebrew + " (1853)"), "<bdi>" + hebrew + "</bdi> (1853)");
    // Only the right-to-left letters go inside the isolate. The signs and digits between the two
    // names, " + -2+3 + ", stay outside, so neither name can reorder them.
    EXPECT_EQ(HtmlEscape::text("Thomas + " + hebrew + " + -2+3 + " + arabic),
        "Thomas + <bdi>" + hebrew + "</bdi> + -2+3 + <bdi>" + arabic + "</bdi>");
    EXPECT_EQ(HtmlEscape::text("Plain <b>"), "Plain &lt;b&gt;");
    // U+202E is the right-to-left override; like the NUL it is dropped, not replaced, so the
    // neighbouring letters join up.
    EXPECT_EQ(HtmlEscape::text(QString("a") + QChar(0) + QChar(0x202E) + "b"), "ab");
    EXPECT_EQ(HtmlEscape::attribute(QString("a") + QChar(0) + "'"), "a&#39;");
    EXPECT_EQ(HtmlEscape::comment(QString("a") + QChar(0) + "b"), "ab");
    // A title holds no markup.
    EXPECT_EQ(HtmlEscape::title(hebrew + " & (1853)" + QChar(0)),
        QChar(0x2068) + hebrew + QChar(0x2069) + " &amp; (1853)");
    // Each line gets its own isolate, closed before the break, and the newline itself is kept
    // ahead of the tag.
    EXPECT_EQ(HtmlEscape::multiline(hebrew + "\n" + hebrew), "<bdi>" + hebrew + "</bdi>\n<br/><bdi>" + hebrew + "</bdi>");
}

TEST_F(WebPagesReadRight, NamesAreIsolatedNoFileHoldsANulAndThePeopleListQuotesAsRfc4180)
{
    const QString hebrew = QString::fromUtf8("\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF");
    FTPerson* cohen = born(hebrew, M(), 1853, 1901);
    // The NUL is joined on as a QChar because a plain string literal would end at it.
    FTPerson* quoted = born("\"Bud\" Null" + QString(QChar(0)) + "Smith", M(), 1850, 1910);
    FTPerson* comma = born("Lee, Ann", F(), 1851, 1911);
    ASSERT_TRUE(publish(0));

    // The space between the two Hebrew words stays inside a single isolate.
    EXPECT_TRUE(file(pageOf(cohen)).contains("<bdi>" + hebrew + "</bdi> (1853"));
    EXPECT_TRUE(file(pageOf(cohen)).contains(QString("<title>") + QChar(0x2068) + hebrew + QChar(0x2069) + " (1853 - 1901)</title>"));
    for (const QString& name : allFiles())
        EXPECT_FALSE(bytes(name).contains('\0')) << name.toStdString();
    // Python's csv reads every record whole: a comma alone between fields, the quoted name's quotes doubled.
    QProcess python;
    python.start("/usr/bin/python3", {TestSupport::dataFile("publishing/csv_to_json.py"), root() + "/indexPeople.txt"});
    ASSERT_TRUE(python.waitForFinished(TestSupport::kHungRunMilliseconds));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        records << record.toVariant().toStringList();
    const auto row = [this](const FTPerson* p, const QString& name) {
        return QStringList {QString::number(p->numericId()), pageOf(p), name};
    };
    QList<QStringList> expected {row(cohen, hebrew), row(quoted, "\"Bud\" NullSmith"), row(comma, "Lee, Ann")};
    // Both lists are sorted, so the test does not depend on the order in which people are written.
    std::sort(records.begin(), records.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records, expected);
    // Parsed records no longer show quoting or line endings, so the raw text is checked for the
    // quotes and the CRLF.
    EXPECT_TRUE(file("indexPeople.txt").contains("\"Lee, Ann\"\r\n"));
}

TEST_F(WebPagesReadRight, EveryFontFamilyEndsWithAGenericOneAndTextReadsAtDefaultZoom)
{
    born("Ann Brown", F(), 1860, 1935);
    const struct {
        QString face;
        QString family;
    } cases[] = {
        {"Verdana", "Verdana, sans-serif"},
        {"Times New Roman", "Times New Roman, serif"},
        {"Courier New", "Courier New, monospace"},
        {"Georgia, serif", "Georgia, serif"},
        {"", "sans-serif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.toStdString());
        // Fresh options on each pass leave the font face as the only difference between cases.
        options = HtmlOptions();
        options.excludeLivingPeople = options.excludeRecentlyDeadPeople = false;
        options.defaultFontFace = c.face;
        ASSERT_TRUE(publish(0));
        const QString css = file("styles.css");
        const QStringList families = [&] {
            QStringList out;
            // The capture stops at the semicolon, so "font-family: Verdana, sans-serif;" yields
            // "Verdana, sans-serif".
            static const QRegularExpression declaration("font-family:\\s*([^;]*);");
            for (auto it = declaration.globalMatch(css); it.hasNext();)
                out << it.next().captured(1).trimmed();
            return out;
        }();
        // With no declarations found, the loop below would pass without checking anything.
        ASSERT_FALSE(families.isEmpty());
        for (const QString& family : families)
            EXPECT_EQ(family, c.family);
    }

    // The first-run size: the body text of the pages at least 13 px, as a desktop browser's default zoom shows
    // text that reads without zooming in.
    EXPECT_GE(HtmlOptions().defaultFontSize, 13);
    // The size is checked again as read through the user defaults, which could differ from the
    // struct's own initial value.
    TestSupport::useFirstRunDefaults();
    EXPECT_GE(HtmlOptions::fromUserDefaults().defaultFontSize, 13);
}
