// Every output that lists relatives lists each relative its options take, under the kind of their link, in the
// words of the one vocabulary of link kinds: the Story, the narrative reports, the web pages (both sets of options,
// a hidden relative named by what was hidden), the people index's details pane, the merge windows' lists of
// relatives, the descendants chart and the family diagram's menu, over FamilyOfEveryKind's family.

#include "FamilyOfEveryKind.h"

#include "diagrams/HierarchyLayout.h"

#include "editor/AttachCandidates.h"

#include "merge/MergeLists.h"

#include "model/Hierarchy.h"
#include "model/MadeUpPartner.h"
#include "model/Relatives.h"


namespace {
class RelativesOfEveryKind : public FamilyOfEveryKind {
public:
    FTPerson* al = nullptr; // the person whose siblings a test lists, where it is not the family's
    static QString story(const QList<FTPerson*>& people)
    {
        QString out;
        for (FTPerson* p : people)
            out += RelativesShown::story(p) + "\n";
        return out;
    }
    QString narrative(
        const QList<FTPerson*>& people, int type, bool adoptedAsNatural = true, bool relatedEvents = false)
    {
        QString out;
        for (FTPerson* p : people) {
            NarrativeReportOptions o = NarrativeReportOptions::forType(type);
            o.showStepRels = true;
            o.includeRelatedEvents = o.includeRelatedEvents || relatedEvents;
            o.showAdoptedChildrenAsNaturalChildren = adoptedAsNatural;
            out += RelativesShown::narrative(moc.get(), p, o) + "\n";
        }
        return out;
    }
    static QString indexPane(const QList<FTPerson*>& people)
    {
        QString out;
        for (FTPerson* p : people)
            out += RelativesShown::indexPane(p) + "\n";
        return out;
    }
    // The person pages of a run with the options of one of the two sets the options window stores; with
    // `recentYears`, the people who died within that many years are hidden too.
    QString webPages(bool smallScreen, const QList<FTPerson*>& people, int recentYears = 0)
    {
        smallScreen ? HtmlOptions::setiPhoneDefaults() : HtmlOptions::setDefaults();
        options = HtmlOptions::fromUserDefaults();
        // Every kind the options can take, and the living left out (so hidden).
        options.includeStepRels = options.includeAdoptedRels = true;
        options.excludeLivingPeople = true;
        options.excludeRecentlyDeadPeople = recentYears > 0;
        options.yearsSinceDeath = recentYears;
        options.depersonalizeLivingPeople = false;
        if (!smallScreen)
            options.includeNearRelatives = true;
        return publishedPages(people);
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
        return chart(arthur, false, o);
    }
    static QString diagramMenu(FTPerson* p) { return RelativesShown::diagramMenu(p); }
    // An ancestors chart of `root` that lists the root's siblings.
    QString ancestorsChart(FTPerson* root)
    {
        HdOptions o;
        o.rootsSiblings = true;
        return chart(root, true, o);
    }
    // Every line of every box of a chart of `root`, generation by generation.
    static QString chart(FTPerson* root, bool ancestors, const HdOptions& o)
    {
        HierarchyLayout layout;
        layout.setRootPerson(root);
        layout.setBAncestors(ancestors);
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
    // The person editor's relatives page: each row as "<name>: <relationship>".
    static QString relativesList(FTPerson* p)
    {
        Relatives list;
        list.createRelsArray(p);
        QStringList rows;
        for (const Relative& r : list.pArray())
            if (r.person())
                rows << r.person()->name() + ": " + r.relationship();
        return rows.join("\n");
    }
    // What the window that attaches an existing person shows of each candidate.
    static QString attachDetails(const QList<FTPerson*>& people)
    {
        QString out;
        for (FTPerson* p : people)
            out += AttachCandidates::details(p) + "\n";
        return out;
    }
};

using Row = RelativesShown::Row<RelativesOfEveryKind>;
} // namespace

TEST_F(RelativesOfEveryKind, EachOutputListsEveryRelativeUnderTheKindOfTheirLink)
{
    using T = RelativesOfEveryKind;
    // Colin's brothers and sisters of other kinds; Sam, his half brother, shares his mother by birth.
    const QStringList siblings = {"Don Abel (1948) (Brother by Adoption)", "Fay Abel (1950) (Foster Sister)",
        "Una Abel (1952) (Sister (kind unknown))", "Stella Abel (1954) (Step Sister)",
        "Norm Abel (1956) (Brother (not related))", "Sam Bell (1940) (Half Brother)"};
    // Arthur's children, and the parents of the children of other kinds, in the words of a report or the Story.
    const QStringList children = {"Arthur's Children: Colin Abel (1946)",
        "Arthur's Step Children: Sam Bell (1940), Stella Abel (1954)", "Arthur's Foster Children: Fay Abel (1950)",
        "Arthur's Children (kind unknown): Una Abel (1952)", "Arthur's Children (not related): Norm Abel (1956)"};
    const QStringList parents = {"Stella's Step Parents: Arthur Abel", "Don's Adoptive Parents: Arthur Abel",
        "Fay's Foster Parents: Arthur Abel", "Una's Parents (kind unknown): Arthur Abel",
        "Norm's Parents (not related): Arthur Abel"};
    const QList<FTPerson*> others = {stella, don, fay, una, norm};
    const QList<Row> rows = {
        {"Story, the children", [](T& t) { return t.story({t.arthur}); },
            children + QStringList{"Arthur's Adopted Children: Don Abel (1948)"}, {}},
        {"Story, the parents", [&others](T& t) { return t.story(others); }, parents, {}},
        {"Story, the siblings", [](T& t) { return t.story({t.colin}); }, siblings, {"Don Abel (1948) (Step Brother)"}},
        {"Individual report, the children, adopted ones among the natural ones",
            [](T& t) { return t.narrative({t.arthur}, NarrativeReportOptions::Individual); },
            QStringList{"Arthur's Children: Colin Abel (1946), Don Abel (1948) (Adopted Son)"} + children.mid(1),
            {"Adopted Children"}},
        {"Individual report, the adopted children apart",
            [](T& t) { return t.narrative({t.arthur}, NarrativeReportOptions::Individual, false); },
            children + QStringList{"Arthur's Adopted Children: Don Abel (1948)"}, {"(Adopted Son)"}},
        {"Individual report, the parents",
            [&others](T& t) { return t.narrative(others, NarrativeReportOptions::Individual); }, parents, {}},
        {"Individual report, the siblings",
            [](T& t) { return t.narrative({t.colin}, NarrativeReportOptions::Individual); }, siblings, {}},
        // The report follows natural and adopted children down, as its filter says, each named by their link to the
        // person it starts from; it lists every child, and writes no "d." for a person with no death recorded.
        {"Descendants report", [](T& t) { return t.narrative({t.arthur}, NarrativeReportOptions::Descendants); },
            QStringList{"Arthur's Children: Colin Abel (1946), Don Abel (1948) (Adopted Son)", "Colin's Children: Liv",
                "Arthur's Adopted Son"}
                + children.mid(1),
            {"d. \n", "Stella's Parents"}},
        {"people index's details pane",
            [](T& t) { return t.indexPane({t.arthur, t.colin, t.stella, t.don, t.fay, t.una, t.norm}); },
            {"Children (1): Colin Abel (1946)", "Step Children (2): Sam Bell (1940), Stella Abel (1954)",
                "Adopted Children (1): Don Abel (1948)", "Foster Children (1): Fay Abel (1950)",
                "Children (kind unknown) (1): Una Abel (1952)", "Children (not related) (1): Norm Abel (1956)",
                "Step Parents: Arthur Abel (1920 - 1975)", "Adoptive Parents: Arthur Abel (1920 - 1975), Beatrice Bell",
                "Foster Parents: Arthur Abel", "Parents (kind unknown): Arthur Abel", "Parents (not related): Arthur Abel",
                siblings[0], siblings[1], siblings[2], siblings[3], siblings[4]},
            {}},
        {"web pages, the Small Screen set's tables",
            [](T& t) { return t.webPages(true, {t.arthur, t.colin, t.stella, t.don, t.fay, t.una, t.norm}); },
            {"Children (1):", "Step Children (2):", "Adopted Children (1):", "Foster Children (1):",
                "Children (kind unknown) (1):", "Children (not related) (1):", "Step Parents:", "Adoptive Parents:",
                "Foster Parents:", "Parents (kind unknown):", "Parents (not related):",
                "Don Abel (1948 - 2001) (Brother by Adoption)", "Fay Abel (1950 - 2002) (Foster Sister)",
                "Una Abel (1952 - 2003) (Sister (kind unknown))", "Stella Abel (1954 - 2004) (Step Sister)",
                "Norm Abel (1956 - 2005) (Brother (not related))",
                // Colin's living daughter, hidden, is named by what was hidden.
                "Children (1): \n\nLiving person"},
            {}},
        {"web pages, the Standard set's near-relatives table", [](T& t) { return t.webPages(false, {t.colin}); },
            {"Step Sister\nStella Abel", "Brother by Adoption\nDon Abel", "Foster Sister\nFay Abel",
                "Sister (kind unknown)\nUna Abel", "Brother (not related)\nNorm Abel", "Daughter\nLiving person"},
            {"Step Brother\nDon"}},
        {"merge windows' relatives", [](T& t) { return mergeLists({t.arthur, t.don, t.una}); },
            {"Son: Colin Abel", "Step Son: Sam Bell", "Step Daughter: Stella Abel", "Adopted Son: Don Abel",
                "Foster Daughter: Fay Abel", "Daughter (kind unknown): Una Abel", "Son (not related): Norm Abel",
                "Adopted Father: Arthur Abel", "Adopted Mother: Beatrice Bell", "Father (kind unknown): Arthur Abel",
                "Mother (kind unknown): Beatrice Bell"},
            {}},
        // The chart follows natural children and, as its options ask, adopted and step ones, each named.
        {"descendants chart", [](T& t) { return t.descendantsChart(); },
            {"Colin Abel", "Don Abel (adopted)", "Stella Abel (step)", "Sam Bell (step)"},
            {"Fay Abel", "Una Abel", "Norm Abel"}},
        {"family diagram's menu, the parents", [](T& t) { return diagramMenu(t.norm) + "\n" + diagramMenu(t.fay); },
            {"Arthur Abel (not related)", "Arthur Abel (foster)", "Beatrice Bell (foster)"}, {}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, rows);
}

// What an option takes, every list of the output takes: a step child listed among the step children has her birth
// among the events as a natural child has, and a hidden sibling is named by the kind of sibling they are on both sets
// of web pages.
TEST_F(RelativesOfEveryKind, EveryListTakesOfARelativeWhatItTakesOfTheOthers)
{
    using T = RelativesOfEveryKind;
    // (Their deaths came after Arthur's, and are no events of his life.)
    const QStringList stepChildrensBirths = {"Birth of step son Sam Bell", "Birth of step daughter Stella Abel"};
    const QList<Row> rows = {
        {"Story", [](T& t) { return t.story({t.arthur}); }, stepChildrensBirths, {}},
        {"Individual report",
            [](T& t) { return t.narrative({t.arthur}, NarrativeReportOptions::Individual, true, true); },
            stepChildrensBirths, {}},
        {"web pages, the Standard set", [](T& t) { return t.webPages(false, {t.arthur}); }, stepChildrensBirths, {}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, rows);

    // Fay, Colin's foster sister, living now: hidden, and named by what was hidden and the kind of sister she is.
    fay->death()->setDate(QString());
    fay->death()->setYear(0);
    fay->birth()->setDate("1990");
    fay->birth()->setYear(1990);
    ASSERT_TRUE(fay->isLiving());
    // (A page shows the marriage line's two blanks as one.)
    const QList<Row> hidden = {
        {"web pages, the Small Screen set", [](T& t) { return t.webPages(true, {t.colin}); },
            {"Living person (Foster Sister)"}, {}},
        {"web pages, the Standard set", [](T& t) { return t.webPages(false, {t.colin}); },
            {"Foster Sister\nLiving person"}, {}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, hidden);
}

// A sibling is named by the kind of sibling they are in every list of siblings, a half brother too; a child in
// every list of children; an empty parent's place and the window that attaches a parent by their kind alike; and a
// relative the web pages hide by what was hidden and that kind, in a marriage line as in every list.
TEST_F(RelativesOfEveryKind, EveryListAndMenuNamesEachRelativeByTheirKind)
{
    using T = RelativesOfEveryKind;
    const QStringList menuSiblings = {"Sam Bell (Half Brother)", "Don Abel (Brother by Adoption)",
        "Fay Abel (Foster Sister)", "Una Abel (Sister (kind unknown))", "Stella Abel (Step Sister)",
        "Norm Abel (Brother (not related))"};
    const QList<Row> rows = {
        {"Descendants report, the siblings",
            [](T& t) { return t.narrative({t.arthur}, NarrativeReportOptions::Descendants); },
            {"Sam Bell (1940) (Half Brother)"}, {}},
        {"people index's details pane, the siblings", [](T& t) { return indexPane({t.colin}); },
            {"Sam Bell (1940) (Half Brother)"}, {}},
        {"web pages, the Small Screen set's siblings", [](T& t) { return t.webPages(true, {t.colin}); },
            {"Sam Bell (1940 - 1999) (Half Brother)"}, {}},
        {"family diagram's menu, the siblings", [](T& t) { return diagramMenu(t.colin); }, menuSiblings, {}},
        {"family diagram's menu, the children", [](T& t) { return diagramMenu(t.arthur); },
            {"Colin Abel\n", "Don Abel (adopted)", "Fay Abel (foster)", "Una Abel (kind unknown)", "Sam Bell (step)",
                "Stella Abel (step)", "Norm Abel (not related)"},
            {}},
        {"attach window's candidates, their parents",
            [](T& t) { return attachDetails({t.sam, t.stella, t.don, t.fay, t.una, t.norm}); },
            {"Mother: Beatrice Bell\n\nStep Father: Arthur Abel", "Step Father: Arthur Abel",
                "Adopted Father: Arthur Abel\n\nAdopted Mother: Beatrice Bell", "Foster Mother: Beatrice Bell",
                "Father (kind unknown): Arthur Abel", "Father (not related): Arthur Abel"},
            {"Natural"}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, rows);

    // Sam, Colin's half brother, and Arthur died lately: the pages hide them as recently dead.
    for (FTPerson* p : {sam, arthur}) {
        p->death()->setDate("2020");
        p->death()->setYear(2020);
    }
    // (A page shows the marriage line's two blanks as one.)
    const QList<Row> hidden = {
        {"web pages, the Small Screen set", [](T& t) { return t.webPages(true, {t.colin, t.beatrice}, 10); },
            {"Recently deceased (Half Brother)", "m.  Recently deceased"}, {"Deceased"}},
        {"web pages, the Standard set", [](T& t) { return t.webPages(false, {t.colin, t.beatrice}, 10); },
            {"Half Brother\nRecently deceased", "m.  Recently deceased"}, {"Deceased"}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, hidden);
}

// A family record that names only the father gets a made-up "Wife of ..." from the import, who stands for a mother
// nobody named: every list of Al's siblings names Cy, her son, as a brother (no mark), and only Di, the father's
// daughter by his second known wife, as a half sister.
TEST_F(RelativesOfEveryKind, AChildOfAMadeUpPartnerIsNoHalfSibling)
{
    using T = RelativesOfEveryKind;
    FTPerson* ned = born("Ned Kerr", M(), 1900, 1960);
    FTPerson* ona = born("Ona Kerr", F(), 1902, 1950);
    FTPerson* ida = born("Ida Lund", F(), 1910, 1970);
    FTPerson* madeUp = person(QString(), F());
    couple(ned, ona);
    couple(ned, ida);
    MadeUpPartner::make(
        madeUp, MadeUpPartner::Role::Wife, ned, QStringLiteral("F%1").arg(couple(ned, madeUp)->numericId()));
    al = born("Al Kerr", M(), 1925, 1990);
    FTPerson* bea = born("Bea Kerr", F(), 1927, 1991);
    FTPerson* cy = born("Cy Kerr", M(), 1929, 1992);
    FTPerson* di = born("Di Kerr", F(), 1935, 1993);
    for (FTPerson* child : {al, bea}) {
        link(ned, child);
        link(ona, child);
    }
    link(ned, cy);
    link(madeUp, cy);
    link(ned, di);
    link(ida, di);
    ASSERT_TRUE(moc->saveMoc());

    const QList<Row> rows = {
        {"Story", [](T& t) { return t.story({t.al}); }, {"Cy Kerr (1929)", "Di Kerr (1935) (Half Sister)"},
            {"Cy Kerr (1929) ("}},
        {"Individual report", [](T& t) { return t.narrative({t.al}, NarrativeReportOptions::Individual); },
            {"Cy Kerr (1929)", "Di Kerr (1935) (Half Sister)"}, {"Cy Kerr (1929) ("}},
        {"people index's details pane", [](T& t) { return indexPane({t.al}); },
            {"Cy Kerr (1929)", "Di Kerr (1935) (Half Sister)"}, {"Cy Kerr (1929) ("}},
        {"web pages, the Small Screen set", [](T& t) { return t.webPages(true, {t.al}); },
            {"Cy Kerr (1929 - 1992)", "Di Kerr (1935 - 1993) (Half Sister)"}, {"Cy Kerr (1929 - 1992) ("}},
        {"web pages, the Standard set's near-relatives table", [](T& t) { return t.webPages(false, {t.al}); },
            {"Brother\nCy Kerr", "Half Sister\nDi Kerr"}, {"Half Brother\nCy Kerr"}},
        {"family diagram's menu", [](T& t) { return diagramMenu(t.al); }, {"Cy Kerr\n", "Di Kerr (Half Sister)"},
            {"Cy Kerr ("}},
        {"ancestors chart's siblings", [](T& t) { return t.ancestorsChart(t.al); },
            {"Cy Kerr\n", "Di Kerr (Half Sister)"}, {"Cy Kerr ("}},
        {"relatives page", [](T& t) { return relativesList(t.al); },
            {"Cy Kerr: Brother", "Bea Kerr: Sister", "Di Kerr: Half Sister"}, {"Cy Kerr: Half"}},
    };
    RelativesShown::expectRows<RelativesOfEveryKind>(*this, rows);
}
