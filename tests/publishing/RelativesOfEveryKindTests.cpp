// Every output that lists relatives lists each relative its options take, under the kind of their link, in the
// words of the one vocabulary of link kinds: the Story, the narrative reports, the web pages (both sets of options,
// a hidden relative named by what was hidden), the people index's details pane, the merge windows' lists of
// relatives, the descendants chart and the family diagram's menu, over a family with a child of every kind.
//
//   Pat Kind (1900-1970) + Rose Kind (1902-1972), married 1925
//     Nat Kind (1926-1990)     natural child of both; his daughter Liv Kind (1990), living
//     Stella Kind (1927-1991)  Pat's step daughter
//     Ada Kind (1928-1992)     adopted by both
//     Fred Kind (1929-1993)    fostered by both
//     Una Kind (1930-1994)     linked to both by a link of unknown kind
//     Norm Kind (1931-1995)    linked to Pat as not related

#include "PublishFixture.h"

#include "reports/NarrativeReport.h"

#include "diagrams/DiagramMenuBuilder.h"
#include "diagrams/HierarchyLayout.h"

#include "editor/StoryGenerator.h"
#include "editor/StoryOptions.h"

#include "merge/MergeLists.h"

#include "model/BidiText.h"
#include "model/Hierarchy.h"

#include "shell/RtfWriter.h"

#include "RtfText.h"

#include <QTextDocument>

#include <functional>

namespace {
class RelativesOfEveryKind : public PublishFixture {
public:
    void SetUp() override
    {
        PublishFixture::SetUp();
        // The one-time repairs of older files (one of them drops the links marked not related that older versions
        // left behind) run on the empty database and are marked done, as an import marks them: the family keeps a
        // link of every kind.
        moc->databaseIntegrityChecks();
        options.excludeRecentlyDeadPeople = false;
        pat = born("Pat Kind", M(), 1900, 1970);
        rose = born("Rose Kind", F(), 1902, 1972);
        year(couple(pat, rose), "marriage", 1925);
        nat = born("Nat Kind", M(), 1926, 1990);
        stella = born("Stella Kind", F(), 1927, 1991);
        ada = born("Ada Kind", F(), 1928, 1992);
        fred = born("Fred Kind", M(), 1929, 1993);
        una = born("Una Kind", F(), 1930, 1994);
        norm = born("Norm Kind", M(), 1931, 1995);
        liv = born("Liv Kind", F(), 1990);
        for (FTPerson* parent : {pat, rose}) {
            link(parent, nat);
            link(parent, ada, FTPcRel::kAdopted);
            link(parent, fred, FTPcRel::kFoster);
            link(parent, una, FTPcRel::kUnknown);
        }
        link(pat, stella, FTPcRel::kStep);
        link(pat, norm, FTPcRel::kNotRelated);
        link(nat, liv);
        moc->setFocalPerson(pat);
        ASSERT_TRUE(moc->saveMoc());
    }

    static QString readable(QString text)
    {
        text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
        return text;
    }

    QString story(const QList<FTPerson*>& people)
    {
        StoryOptions o;
        o.includeStepRels = true;
        QString out;
        for (FTPerson* p : people)
            out += StoryGenerator(o).generateStory(p)->toPlainText() + "\n";
        return out;
    }
    QString narrative(const QList<FTPerson*>& people, int type, bool adoptedAsNatural = true)
    {
        QString out;
        for (FTPerson* p : people) {
            NarrativeReportOptions o = NarrativeReportOptions::forType(type);
            o.moment = QDateTime(QDate(2024, 3, 5), QTime(14, 5));
            o.showStepRels = true;
            o.showAdoptedChildrenAsNaturalChildren = adoptedAsNatural;
            NarrativeReport report(moc.get(), p, o);
            RtfWriter writer(nullptr);
            writer.setFileType("rtf");
            EXPECT_TRUE(report.generate(writer));
            out += RtfText::plain(TestSupport::readFile(writer.rtfFilePath())) + "\n";
            QFile::remove(writer.rtfFilePath());
        }
        return out;
    }
    static QString indexPane(const QList<FTPerson*>& people)
    {
        QString out;
        for (FTPerson* p : people) {
            QTextDocument pane;
            pane.setHtml(BidiText::shownAttributedDescriptionOf(p, FTPerson::SummaryAll));
            out += pane.toPlainText() + "\n";
        }
        return out;
    }
    // The person pages of a run with the options of one of the two sets the options window stores.
    QString webPages(bool smallScreen, const QList<FTPerson*>& people)
    {
        smallScreen ? HtmlOptions::setiPhoneDefaults() : HtmlOptions::setDefaults();
        options = HtmlOptions::fromUserDefaults();
        // Every kind the options can take, and the living left out (so hidden).
        options.includeStepRels = options.includeAdoptedRels = true;
        options.excludeLivingPeople = true;
        options.excludeRecentlyDeadPeople = false;
        options.depersonalizeLivingPeople = false;
        if (!smallScreen)
            options.includeNearRelatives = true;
        EXPECT_TRUE(publish(0));
        QString pages;
        for (const FTPerson* p : people)
            pages += file(pageOf(p)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))) + "\n";
        return pages;
    }
    static QString mergeLists(const QList<FTPerson*>& people)
    {
        QStringList rows;
        for (FTPerson* p : people)
            for (const Relative& r : MergeLists::relatives(p, nullptr))
                rows << r.relationship() + ": " + r.person()->name();
        return rows.join("\n");
    }
    QString descendantsChart()
    {
        HdOptions o;
        o.includeAdoptedChildren = o.includeStepChildren = true;
        HierarchyLayout layout;
        layout.setRootPerson(pat);
        layout.setBAncestors(false);
        layout.createHierarchy(o, 800, QSizeF(612, 792));
        QStringList lines;
        QList<Hierarchy*> nodes{layout.rootHierarchy()};
        while (!nodes.isEmpty()) {
            Hierarchy* node = nodes.takeFirst();
            lines << node->lines();
            nodes << node->nextGenArray();
        }
        return lines.join("\n");
    }
    static QString diagramMenu(FTPerson* p)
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

    FTPerson *pat = nullptr, *rose = nullptr, *nat = nullptr, *stella = nullptr, *ada = nullptr, *fred = nullptr,
             *una = nullptr, *norm = nullptr, *liv = nullptr;
};

struct Row {
    const char* output;
    std::function<QString(RelativesOfEveryKind&)> text;
    QStringList says; // each relative, listed under its kind
    QStringList neverSays; // a relative named by another kind, or a list that leaves one out
};
} // namespace

TEST_F(RelativesOfEveryKind, EachOutputListsEveryRelativeUnderTheKindOfTheirLink)
{
    using T = RelativesOfEveryKind;
    const QStringList siblings = {"Stella Kind (1927) (Step Sister)", "Ada Kind (1928) (Sister by Adoption)",
        "Fred Kind (1929) (Foster Brother)", "Una Kind (1930) (Sister (kind unknown))",
        "Norm Kind (1931) (Brother (not related))"};
    // Pat's children, and the parents of the children of other kinds, in the words of a report or the Story.
    const QStringList children = {"Pat's Children: Nat Kind (1926)", "Pat's Step Children: Stella Kind (1927)",
        "Pat's Foster Children: Fred Kind (1929)", "Pat's Children (kind unknown): Una Kind (1930)",
        "Pat's Children (not related): Norm Kind (1931)"};
    const QStringList parents = {"Stella's Step Parents: Pat Kind", "Ada's Adoptive Parents: Pat Kind",
        "Fred's Foster Parents: Pat Kind", "Una's Parents (kind unknown): Pat Kind",
        "Norm's Parents (not related): Pat Kind"};
    const QList<Row> rows = {
        {"Story, the children", [](T& t) { return t.story({t.pat}); },
            children + QStringList{"Pat's Adopted Children: Ada Kind (1928)"}, {}},
        {"Story, the parents", [](T& t) { return t.story({t.stella, t.ada, t.fred, t.una, t.norm}); }, parents, {}},
        {"Story, the siblings", [](T& t) { return t.story({t.nat}); }, siblings, {"Ada Kind (1928) (Step Sister)", "Ada Kind (1928)\n"}},
        {"Individual report, the children, adopted ones among the natural ones",
            [](T& t) { return t.narrative({t.pat}, NarrativeReportOptions::Individual); },
            QStringList{"Pat's Children: Nat Kind (1926), Ada Kind (1928) (Adopted Daughter)"} + children.mid(1),
            {"Adopted Children"}},
        {"Individual report, the adopted children apart",
            [](T& t) { return t.narrative({t.pat}, NarrativeReportOptions::Individual, false); },
            children + QStringList{"Pat's Adopted Children: Ada Kind (1928)"}, {"(Adopted Daughter)"}},
        {"Individual report, the parents",
            [](T& t) { return t.narrative({t.stella, t.ada, t.fred, t.una, t.norm}, NarrativeReportOptions::Individual); },
            parents, {}},
        {"Individual report, the siblings",
            [](T& t) { return t.narrative({t.nat}, NarrativeReportOptions::Individual); }, siblings, {}},
        // The report follows natural and adopted children down, as its filter says; it lists every child, and
        // writes no "d." for a person with no death recorded.
        {"Descendants report", [](T& t) { return t.narrative({t.pat}, NarrativeReportOptions::Descendants); },
            QStringList{"Pat's Children: Nat Kind (1926), Ada Kind (1928) (Adopted Daughter)", "Nat's Children: Liv"}
                + children.mid(1),
            {"d. \n", "Stella's Parents"}},
        {"people index's details pane",
            [](T& t) { return t.indexPane({t.pat, t.nat, t.stella, t.ada, t.fred, t.una, t.norm}); },
            {"Children (1): Nat Kind (1926)", "Step Children (1): Stella Kind (1927)",
                "Adopted Children (1): Ada Kind (1928)", "Foster Children (1): Fred Kind (1929)",
                "Children (kind unknown) (1): Una Kind (1930)", "Children (not related) (1): Norm Kind (1931)",
                "Step Parents: Pat Kind (1900 - 1970)", "Adoptive Parents: Pat Kind (1900 - 1970), Rose Kind",
                "Foster Parents: Pat Kind", "Parents (kind unknown): Pat Kind", "Parents (not related): Pat Kind",
                siblings[0], siblings[1], siblings[2], siblings[3], siblings[4]},
            {}},
        {"web pages, the Small Screen set's tables",
            [](T& t) { return t.webPages(true, {t.pat, t.nat, t.stella, t.ada, t.fred, t.una, t.norm}); },
            {"Children (1):", "Step Children (1):", "Adopted Children (1):", "Foster Children (1):",
                "Children (kind unknown) (1):", "Children (not related) (1):", "Step Parents:", "Adoptive Parents:",
                "Foster Parents:", "Parents (kind unknown):", "Parents (not related):",
                "Stella Kind (1927 - 1991) (Step Sister)", "Ada Kind (1928 - 1992) (Sister by Adoption)",
                "Fred Kind (1929 - 1993) (Foster Brother)", "Una Kind (1930 - 1994) (Sister (kind unknown))",
                "Norm Kind (1931 - 1995) (Brother (not related))",
                // Nat's living daughter, hidden, is named by what was hidden.
                "Children (1): \n\nLiving person"},
            {}},
        {"web pages, the Standard set's near-relatives table",
            [](T& t) { return t.webPages(false, {t.nat}); },
            {"Step Sister\nStella Kind", "Sister by Adoption\nAda Kind", "Foster Brother\nFred Kind",
                "Sister (kind unknown)\nUna Kind", "Brother (not related)\nNorm Kind", "Daughter\nLiving person"},
            {"Step Sister\nAda"}},
        {"merge windows' relatives", [](T& t) { return mergeLists({t.pat, t.ada, t.una}); },
            {"Son: Nat Kind", "Step Daughter: Stella Kind", "Adopted Daughter: Ada Kind", "Foster Son: Fred Kind",
                "Daughter (kind unknown): Una Kind", "Son (not related): Norm Kind", "Adopted Father: Pat Kind",
                "Adopted Mother: Rose Kind", "Father (kind unknown): Pat Kind", "Mother (kind unknown): Rose Kind"},
            {}},
        // The chart follows natural children and, as its options ask, adopted and step ones, each named.
        {"descendants chart", [](T& t) { return t.descendantsChart(); },
            {"Nat Kind", "Ada Kind (adopted)", "Stella Kind (step)"}, {"Fred Kind", "Una Kind", "Norm Kind"}},
        {"family diagram's menu, the parents", [](T& t) { return diagramMenu(t.norm) + "\n" + diagramMenu(t.fred); },
            {"Pat Kind (not related)", "Pat Kind (foster)", "Rose Kind (foster)"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        const QString text = readable(row.text(*this));
        for (const QString& said : row.says)
            EXPECT_TRUE(text.contains(said)) << "missing: " << said.toStdString() << "\n" << text.toStdString();
        for (const QString& wrong : row.neverSays)
            EXPECT_FALSE(text.contains(wrong)) << "says: " << wrong.toStdString() << "\n" << text.toStdString();
    }
}
