#pragma once

// A family with a relative of every kind of link, and the outputs that name relatives, each read as the text its
// reader sees: the tests of link kinds and of the lists of relatives read the same outputs of one family.
//
//   Arthur Abel (1920-1975) + Beatrice Bell (1922-1976), married 1945
//     Colin Abel (1946-2000)   natural child of both; his daughter Liv Abel (1990), living
//     Don Abel (1948-2001)     adopted by both
//     Fay Abel (1950-2002)     fostered by both
//     Una Abel (1952-2003)     linked to both by a link of unknown kind (a file's "Unknown", "Private", "Related")
//     Stella Abel (1954-2004)  Arthur's step daughter
//     Norm Abel (1956-2005)    linked to Arthur as not related
//   Sam Bell (1940-1999), Beatrice's natural son, Arthur's step son

#include "PublishFixture.h"

#include "reports/NarrativeReport.h"

#include "diagrams/DiagramMenuBuilder.h"

#include "editor/StoryGenerator.h"
#include "editor/StoryOptions.h"

#include "model/BidiText.h"
#include "model/FTPerson.h"

#include "shell/RtfWriter.h"

#include "RtfText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <functional>

class FamilyOfEveryKind : public PublishFixture {
public:
    void SetUp() override
    {
        PublishFixture::SetUp();
        // The one-time repairs of older files (one of them drops the links marked not related that older versions
        // left behind) run on the empty database and are marked done, as an import marks them: the family keeps a
        // link of every kind.
        moc->databaseIntegrityChecks();
        // The family died within the last eighty years; the web pages show them all the same.
        options.excludeRecentlyDeadPeople = false;
        arthur = born("Arthur Abel", M(), 1920, 1975);
        beatrice = born("Beatrice Bell", F(), 1922, 1976);
        year(couple(arthur, beatrice), "marriage", 1945);
        colin = born("Colin Abel", M(), 1946, 2000);
        don = born("Don Abel", M(), 1948, 2001);
        fay = born("Fay Abel", F(), 1950, 2002);
        una = born("Una Abel", F(), 1952, 2003);
        sam = born("Sam Bell", M(), 1940, 1999);
        stella = born("Stella Abel", F(), 1954, 2004);
        norm = born("Norm Abel", M(), 1956, 2005);
        liv = born("Liv Abel", F(), 1990);
        for (FTPerson* parent : {arthur, beatrice}) {
            link(parent, colin);
            link(parent, don, FTPcRel::kAdopted);
            link(parent, fay, FTPcRel::kFoster);
            link(parent, una, FTPcRel::kUnknown);
        }
        link(beatrice, sam);
        link(arthur, sam, FTPcRel::kStep);
        link(arthur, stella, FTPcRel::kStep);
        link(arthur, norm, FTPcRel::kNotRelated);
        link(colin, liv);
        moc->setSelectedPerson(arthur);
        ASSERT_TRUE(moc->saveMoc());
    }

    // The pages of `people` of a run with the options set, without their tags.
    QString publishedPages(const QList<FTPerson*>& people)
    {
        EXPECT_TRUE(publish(0));
        QString pages;
        for (const FTPerson* p : people)
            pages += file(pageOf(p)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))) + "\n";
        return pages;
    }

    FTPerson *arthur = nullptr, *beatrice = nullptr, *colin = nullptr, *don = nullptr, *fay = nullptr,
             *una = nullptr, *sam = nullptr, *stella = nullptr, *norm = nullptr, *liv = nullptr;
};

namespace RelativesShown {
// The text as a reader sees it: the marks that keep each name to itself carry no words.
inline QString readable(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text;
}

// A narrative report of `p` with the options given, as its RTF file's text (the file is removed again).
inline QString narrative(FTMoc* moc, FTPerson* p, NarrativeReportOptions o)
{
    o.moment = QDateTime(QDate(2024, 3, 5), QTime(14, 5));
    NarrativeReport report(moc, p, o);
    RtfWriter writer(nullptr);
    writer.setFileType("rtf");
    EXPECT_TRUE(report.generate(writer));
    const QString text = RtfText::plain(TestSupport::readFile(writer.rtfFilePath()));
    QFile::remove(writer.rtfFilePath());
    return text;
}

// The Story of `p`, with step relations' events.
inline QString story(FTPerson* p)
{
    StoryOptions o;
    o.includeStepRels = true;
    return StoryGenerator(o).generateStory(p)->toPlainText();
}

// The people index's details pane of `p`.
inline QString indexPane(FTPerson* p)
{
    QTextDocument pane;
    pane.setHtml(BidiText::shownAttributedDescriptionOf(p, FTPerson::SummaryAll));
    return pane.toPlainText();
}

// One output of a test's table: the texts it must say, as its reader reads it, and those it must never say.
template <class Fixture>
struct Row {
    const char* output;
    std::function<QString(Fixture&)> text;
    QStringList says;
    QStringList neverSays;
};
template <class Fixture>
void expectRows(Fixture& fixture, const QList<Row<Fixture>>& rows)
{
    for (const Row<Fixture>& row : rows) {
        SCOPED_TRACE(row.output);
        const QString text = readable(row.text(fixture));
        for (const QString& said : row.says)
            EXPECT_TRUE(text.contains(said)) << "missing: " << said.toStdString() << "\n" << text.toStdString();
        for (const QString& wrong : row.neverSays)
            EXPECT_FALSE(text.contains(wrong)) << "says: " << wrong.toStdString() << "\n" << text.toStdString();
    }
}

// The family diagram's context menu of the person: every entry and submenu entry, one a line.
inline QString diagramMenu(FTPerson* p)
{
    DiagramMenu menu;
    DiagramMenuBuilder::addRelativesSections(
        menu, p, DiagramMenuItem::Action::None, nullptr, [](const FTPerson* r) { return r->name(); });
    QStringList titles;
    for (const DiagramMenuItem& item : menu) {
        titles << item.title;
        for (const DiagramMenuItem& entry : item.submenu)
            titles << entry.title;
    }
    return titles.join("\n");
}
}
