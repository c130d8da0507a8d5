// Every output that shows a parent-child link names its kind when it is not natural, over one small family with a
// link of each kind: the relationship sentence and its chain, the family group sheet, the narrative reports (their
// events and their siblings), the Story, the people index's details pane, the family diagram's menu, the Ancestors
// chart's siblings and the web pages (the separate tables, the near-relatives table and the index). No output may
// present as natural a link that is not, nor a link of unknown kind as no relationship. The family is
// FamilyOfEveryKind's.

#include "FamilyOfEveryKind.h"

#include "reports/FamilyGroupSheet.h"
#include "reports/PeopleIndexModel.h"
#include "reports/RelationshipPath.h"

#include "diagrams/HierarchyLayout.h"

#include "model/BidiText.h"
#include "model/Hierarchy.h"
#include "model/RelativesHierarchy.h"

#include <QTextDocument>


namespace {
class LinkKindsShown : public FamilyOfEveryKind {
public:
    QString sentence(FTPerson* from, FTPerson* to)
    {
        RelationshipPath path(from, to);
        EXPECT_TRUE(path.createPath());
        return path.message();
    }
    QString chain(FTPerson* from, FTPerson* to)
    {
        RelationshipPath path(from, to);
        EXPECT_TRUE(path.createPath());
        QStringList links;
        for (const RelativesHierarchy* node : path.pathArray())
            links << node->relationship();
        return links.join("\n");
    }
    QString groupSheet(FTPerson* p)
    {
        FamilyGroupSheet sheet(p, FamilyGroupSheet::Options {});
        return sheet.generateTables()->toPlainText();
    }
    QString narrative(FTPerson* p)
    {
        NarrativeReportOptions o = NarrativeReportOptions::forType(NarrativeReportOptions::Individual);
        o.includeRelatedEvents = true;
        return RelativesShown::narrative(moc.get(), p, o);
    }
    static QString story(FTPerson* p) { return RelativesShown::story(p); }
    // Vic Abel (1958-2006), Arthur's natural son whom Beatrice adopted.
    FTPerson* adoptedByTheMotherAlone()
    {
        FTPerson* vic = born("Vic Abel", M(), 1958, 2006);
        link(arthur, vic);
        link(beatrice, vic, FTPcRel::kAdopted);
        return vic;
    }
    // The people index's line of what `p` is to the focal person `focal`.
    QString toFocalPerson(FTPerson* p, FTPerson* focal)
    {
        moc->setFocalPerson(focal);
        return PeopleIndexModel(moc.get()).relationshipToFocalPerson(p);
    }
    static QString indexPane(FTPerson* p) { return RelativesShown::indexPane(p); }
    static QString diagramMenu(FTPerson* p) { return RelativesShown::diagramMenu(p); }
    // The root's box of the Ancestors chart, with the root's siblings listed in it or in boxes of their own.
    static QString ancestorsChart(FTPerson* root, bool siblingsInBoxes)
    {
        HdOptions o;
        o.includeAllSiblings = true;
        o.rootsSiblings = siblingsInBoxes;
        HierarchyLayout layout;
        layout.setRootPerson(root);
        layout.setBAncestors(true);
        layout.createHierarchy(o, 800, QSizeF(612, 792));
        return layout.rootHierarchy()->lines().join("\n");
    }
    // The person pages of one run with the separate tables of relatives, or with the near-relatives table.
    // The web pages' index, with each person's relationship to the focal person `focal`.
    QString webIndex(FTPerson* focal)
    {
        moc->setFocalPerson(focal);
        options.includeConsanguinityInIndex = true;
        EXPECT_TRUE(publish(0));
        return file(QStringLiteral("index.html")).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    }
    QString webPages(bool nearRelatives, const QList<FTPerson*>& people)
    {
        options.includeParents = options.includeChildren = options.includeSiblings = true;
        options.includeStepRels = options.includeAdoptedRels = true;
        options.includeNearRelatives = nearRelatives;
        return publishedPages(people);
    }

};

using Row = RelativesShown::Row<LinkKindsShown>;
} // namespace

TEST_F(LinkKindsShown, EveryOutputNamesTheKindOfALinkThatIsNotNatural)
{
    const QString up(QChar(0x2191));
    const QString down(QChar(0x2193));
    const QList<Row> rows = {
        {"relationship sentence, an adopted son to his father",
            [](LinkKindsShown& t) { return t.sentence(t.don, t.arthur); },
            {"Arthur Abel (1920 - 1975) is Don Abel (1948 - 2001)'s Adopted Father"}, {"None"}},
        {"relationship sentence, a daughter of unknown link to her mother",
            [](LinkKindsShown& t) { return t.sentence(t.una, t.beatrice); }, {"'s Mother (kind unknown)"}, {"None"}},
        {"relationship sentence, across a link of unknown kind",
            [](LinkKindsShown& t) { return t.sentence(t.colin, t.una); },
            {"Una Abel (1952 - 2003) is Colin Abel (1946 - 2000)'s Father's Daughter (kind unknown)"}, {"None"}},
        {"relationship sentence, a foster daughter",
            [](LinkKindsShown& t) { return t.sentence(t.arthur, t.fay); }, {"'s Foster Daughter"}, {"None"}},
        {"relationship chain, a link of unknown kind",
            [](LinkKindsShown& t) { return t.chain(t.una, t.arthur); }, {up + " Father (kind unknown)"}, {}},
        // A child linked to both partners by a link of unknown kind may be theirs, and stands under them; an
        // adopted, step or foster child is one of the other children, each partner's kind named where they differ.
        {"family group sheet, the couple's children of every kind",
            [](LinkKindsShown& t) { return t.groupSheet(t.arthur); },
            {"Children of Arthur and Beatrice = 2", "Son: Colin Abel", "Daughter (kind unknown): Una Abel",
                "Other children of Arthur", "Adopted Son: Don Abel", "Foster Daughter: Fay Abel",
                "Step Son of Arthur, Son of Beatrice: Sam Bell"},
            {"\nSon: Don", "\nDaughter: Fay", "\nDaughter: Una", "\nSon: Sam"}},
        {"narrative report, the children's events",
            [](LinkKindsShown& t) { return t.narrative(t.arthur); },
            {"Birth of daughter (kind unknown) Una Abel", "Birth of adopted son Don Abel",
                "Birth of foster daughter Fay Abel"},
            {"Birth of daughter Una"}},
        {"narrative report, a parent's death and the siblings",
            [](LinkKindsShown& t) { return t.narrative(t.una); },
            {"Death of father (kind unknown) Arthur Abel", "Colin Abel (1946) (Brother (kind unknown))",
                "Sam Bell (1940) (Brother (kind unknown))"},
            {"Step Brother"}},
        {"narrative report, the siblings", [](LinkKindsShown& t) { return t.narrative(t.colin); },
            {"Don Abel (1948) (Brother by Adoption)", "Fay Abel (1950) (Foster Sister)",
                "Una Abel (1952) (Sister (kind unknown))"},
            {}},
        {"Story, the children's events", [](LinkKindsShown& t) { return t.story(t.beatrice); },
            {"Birth of daughter (kind unknown) Una Abel"}, {"Birth of daughter Una"}},
        {"Story, the siblings", [](LinkKindsShown& t) { return t.story(t.colin); },
            {"Fay Abel (1950) (Foster Sister)", "Una Abel (1952) (Sister (kind unknown))"}, {}},
        {"people index's details pane, the siblings", [](LinkKindsShown& t) { return t.indexPane(t.colin); },
            {"Don Abel (1948) (Brother by Adoption)", "Fay Abel (1950) (Foster Sister)",
                "Una Abel (1952) (Sister (kind unknown))"},
            {}},
        {"people index's details pane, the parents of a link of unknown kind",
            [](LinkKindsShown& t) { return t.indexPane(t.una); },
            {"Parents (kind unknown): Arthur Abel (1920 - 1975), Beatrice Bell (1922 - 1976)"}, {"\nParents:"}},
        {"people index's details pane, a foster daughter's parents",
            [](LinkKindsShown& t) { return t.indexPane(t.fay); }, {"Foster Parents: Arthur Abel (1920 - 1975)"},
            {"\nParents:"}},
        {"people index's details pane, the children of each kind",
            [](LinkKindsShown& t) { return t.indexPane(t.arthur); },
            {"Children (1): Colin Abel (1946)", "Adopted Children (1): Don Abel (1948)",
                "Foster Children (1): Fay Abel (1950)", "Children (kind unknown) (1): Una Abel (1952)",
                "Step Children (2): Sam Bell (1940), Stella Abel (1954)"},
            {}},
        {"people index, a daughter of unknown link to the focal person",
            [](LinkKindsShown& t) { return t.toFocalPerson(t.una, t.beatrice); },
            {"Daughter (kind unknown) of Beatrice Bell (1922-1976)"}, {"No blood relationship"}},
        {"people index, a sister across a link of unknown kind",
            [](LinkKindsShown& t) { return t.toFocalPerson(t.una, t.colin); },
            {"Sister (kind unknown) of Colin Abel (1946-2000)"}, {"No blood relationship"}},
        {"people index, a father across the focal person's own link of unknown kind",
            [](LinkKindsShown& t) { return t.toFocalPerson(t.arthur, t.una); },
            {"Father (kind unknown) of Una Abel (1952-2003)"}, {"No blood relationship"}},
        {"people index, a foster daughter is no blood relation",
            [](LinkKindsShown& t) { return t.toFocalPerson(t.fay, t.arthur); },
            {"No blood relationship to Arthur Abel"}, {"Daughter"}},
        {"web pages' index, the relationship to the focal person",
            [](LinkKindsShown& t) { return t.webIndex(t.arthur); },
            {"Daughter (kind unknown) of Arthur Abel (1920-1975)", "Son of Arthur Abel (1920-1975)"}, {}},
        {"web pages' index, across the focal person's own link of unknown kind",
            [](LinkKindsShown& t) { return t.webIndex(t.una); },
            {"Father (kind unknown) of Una Abel (1952-2003)", "Brother (kind unknown) of Una Abel (1952-2003)"}, {}},
        {"family diagram's menu, the parents", [](LinkKindsShown& t) { return diagramMenu(t.una); },
            {"Arthur Abel (kind unknown)", "Beatrice Bell (kind unknown)"}, {}},
        {"Ancestors chart, the root's list of siblings",
            [](LinkKindsShown& t) { return ancestorsChart(t.colin, false); },
            {"Don Abel (1948) (Brother by Adoption)", "Fay Abel (1950) (Foster Sister)",
                "Una Abel (1952) (Sister (kind unknown))"},
            {}},
        {"Ancestors chart, the root's siblings in boxes", [](LinkKindsShown& t) { return ancestorsChart(t.colin, true); },
            {"Don Abel (Brother by Adoption)", "Fay Abel (Foster Sister)", "Una Abel (Sister (kind unknown))"}, {}},
        {"web pages, the parent's and the child's tables",
            [](LinkKindsShown& t) { return t.webPages(false, {t.arthur, t.fay, t.una}); },
            {"Foster Children (1)", "Children (kind unknown) (1)", "Foster Parents:", "Parents (kind unknown):"},
            {}},
        {"web pages, the siblings", [](LinkKindsShown& t) { return t.webPages(false, {t.colin}); },
            {"Don Abel (1948 - 2001) (Brother by Adoption)", "Fay Abel (1950 - 2002) (Foster Sister)",
                "Una Abel (1952 - 2003) (Sister (kind unknown))"},
            {}},
        {"web pages, the near-relatives table", [](LinkKindsShown& t) { return t.webPages(true, {t.una}); },
            {"Father (kind unknown)", "Mother (kind unknown)", "Brother (kind unknown)", "Sister (kind unknown)"},
            {"Step Sister", "Step Brother", "Foster Sister"}},
        // Last, as it adds a child to the family.
        {"family group sheet, a son whom the mother adopted",
            [](LinkKindsShown& t) {
                t.adoptedByTheMotherAlone();
                return t.groupSheet(t.arthur);
            },
            {"Children of Arthur and Beatrice = 2", "Other children of Arthur",
                "Son of Arthur, Adopted Son of Beatrice: Vic Abel"},
            {"\nSon: Vic"}},
    };
    RelativesShown::expectRows<LinkKindsShown>(*this, rows);
}
