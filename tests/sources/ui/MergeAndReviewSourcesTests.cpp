// The sources editor's merge of two sources, and the review of a source's citations from the Sources menu (with the
// document), from the sources editor and from a citation sheet (without it).

#include "CitingFixture.h"

#include "sources/ui/MergeTwoSources.h"
#include "sources/ui/ReviewSourceReferences.h"

#include "editor/ui/NotesTextEdit.h"

#include "platform/Localizer.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The merge sheet marks a differing field through the text role of its palette, so the colour is
// read there and not from a style sheet.
QColor textColour(QWidget* field)
{
    return field->palette().color(QPalette::Text);
}

// Finds the first shown widget of the class, or null. Hidden ones are passed over because a closed
// window can live on until it is deleted, and the tests use null to mean that it closed or never
// opened.
template <class T> T* visible()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}
}

using MergeTwoSourcesWindow = SourcesWindowFixture;

TEST_F(MergeTwoSourcesWindow, OpensOnlyForTwoSourcesAndShowsWhatDiffers)
{
    // The two sources share only their type. Title and notes differ, and the reference number is
    // set in the first alone, which counts as a difference too.
    FTSource* a = source(4,
        { { "type", "Census" }, { "title", "1881 census, Kew" }, { "notes", "Piece 12" }, { "userId", "C81" } });
    FTSource* b = source(9, { { "type", "Census" }, { "title", "1881 Census of Kew" }, { "notes", "RG11/812" } });
    FTSource* c = source(11, { { "title", "Will" } });
    cite(a, 2);
    SourcesAddModDel* e = openEditor(a);
    ASSERT_NE(e, nullptr);
    // One source is too few and three are too many, and the two counts also cover both wordings:
    // "1 source is" and "3 sources are".
    for (const auto& selection : { std::initializer_list<FTSource*> { a }, { a, b, c } }) {
        // The messages add up over the loop, and the check below wants exactly one.
        prompts.clear();
        selectRows(e, selection);
        e->mergeTwoSources();
        EXPECT_EQ(visible<MergeTwoSources>(), nullptr);
        const qsizetype n = qsizetype(selection.size());
        EXPECT_THAT(texts(), ElementsAre(QString("Select exactly two sources to merge them: %1 %2 selected.")
                                             .arg(n)
                                             .arg(n == 1 ? "source is" : "sources are")));
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    }

    selectRows(e, { a, b });
    e->findChild<QPushButton*>("mergeTwoSources")->click();
    MergeTwoSources* sheet = visible<MergeTwoSources>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->source1(), a);
    EXPECT_EQ(sheet->source2(), b);
    // The button names both sources by their numbers, 4 and 9, not by their titles.
    EXPECT_EQ(sheet->mergeButton()->text(), L("MergeSource1") + "4" + L("MergeSource2") + "9");
    // The reference number counts among the differences, and is shown where they are.
    EXPECT_EQ(sheet->differences(), L("DifferentFields") + "title, reference number " + L("ConjunctiveAnd") + " notes");
    for (const QString& key : { "title", "userId", "notes" }) {
        ASSERT_TRUE(sheet->field(1, key)) << key.toStdString();
        EXPECT_EQ(textColour(sheet->field(1, key)), QColor(Qt::red)) << key.toStdString();
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet->field(1, "userId"))->text(), "C81");
    // Both types are "Census", so this field stays black while the differing ones are red.
    EXPECT_EQ(textColour(sheet->field(2, "type")), QColor(Qt::black));
    EXPECT_EQ(sheet->sourceCount(1)->text(), L("NumRefs") + " = 2");
    EXPECT_EQ(sheet->sourceCount(2)->text(), L("NumRefs") + " = 0");
    saveScreenshot(sheet, "MergeTwoSources");

    // Editing either source shows the new differences at once.
    auto* title = qobject_cast<QLineEdit*>(sheet->field(1, "title"));
    title->setText("1881 Census of Kew");
    // setText does not emit editingFinished as leaving the field would, so the test emits it to
    // have the title stored and compared.
    Q_EMIT title->editingFinished();
    auto* notes = qobject_cast<NotesTextEdit*>(sheet->field(2, "notes"));
    notes->selectAll();
    notes->insertPlainText("Piece 12"); // as typed
    // Notes are stored when their editing ends, not while they are typed.
    notes->endEditing();
    auto* reference = qobject_cast<QLineEdit*>(sheet->field(2, "userId"));
    // The number the first source already has is accepted for the second, which leaves no
    // difference between them.
    reference->setText("C81");
    Q_EMIT reference->editingFinished();
    EXPECT_EQ(b->userId(), "C81");
    EXPECT_EQ(a->title(), "1881 Census of Kew");
    EXPECT_EQ(sheet->differences(), L("SameFields"));
    EXPECT_EQ(textColour(sheet->field(1, "title")), QColor(Qt::black));
    sheet->close();
}

TEST_F(MergeTwoSourcesWindow, DeletingTheMergedActiveSourceClearsItAndTheListFollows)
{
    // With equal titles the merge asks only whether to delete the first source, so a single answer
    // is prepared below.
    FTSource* a = source(4, { { "title", "Register" } });
    FTSource* b = source(9, { { "title", "Register" } });
    const QList<FTSourceRel*> moved = cite(a, 3);
    moc->setActiveSource(a);
    SourcesAddModDel* e = openEditor(a);
    ASSERT_NE(e, nullptr);
    // The button is enabled while there is an active source. It is checked here so that finding it
    // disabled after the merge means something.
    ASSERT_TRUE(e->deactivateActiveSourceButton()->isEnabled());
    selectRows(e, { a, b });
    e->mergeTwoSources();
    MergeTwoSources* sheet = visible<MergeTwoSources>();
    ASSERT_NE(sheet, nullptr);
    // Answers are queued before the click, because the question is asked and answered while the
    // click is still being handled.
    prompts.answer(0); // delete
    sheet->mergeButton()->click();

    EXPECT_EQ(visible<MergeTwoSources>(), nullptr);
    EXPECT_TRUE(a->isDeleted());
    EXPECT_EQ(moc->activeSource(), nullptr);
    EXPECT_FALSE(e->deactivateActiveSourceButton()->isEnabled());
    // -1 means that the source has no row in the list.
    EXPECT_EQ(e->sourcesArrayController()->rowOfSource(a), -1);
    EXPECT_THAT(e->selectedSources(), ElementsAre(b));
    for (const FTSourceRel* c : moved)
        EXPECT_EQ(c->source(), b);
    // The merge ends with everything saved, so no unsaved change remains after the source is gone.
    EXPECT_FALSE(moc->hasChanges());

    // Keeping the first source leaves it in the list without citations.
    FTSource* c = source(12, { { "title", "Will" } });
    cite(c, 1);
    // The new source and its citation were made behind the editor's back, so the list is loaded
    // again before its row can be selected.
    e->sourcesArrayController()->loadSources();
    selectRows(e, { b, c });
    e->mergeTwoSources();
    // The queue is used in the order of the questions: first the title, then the deletion.
    // Swapping meanings here would answer the wrong one.
    prompts.answer(1); // the titles differ: the second keeps its own
    prompts.answer(1); // keep the first
    visible<MergeTwoSources>()->merge();
    EXPECT_EQ(c->title(), "Will");
    EXPECT_FALSE(b->isDeleted());
    EXPECT_EQ(b->numSourceRels(), 0);
    // Its own citation and the three that the first merge had moved to the other source: 1 + 3 =
    // 4.
    EXPECT_EQ(c->numSourceRels(), 4);
    EXPECT_GE(e->sourcesArrayController()->rowOfSource(b), 0);
}

using ReviewWindow = CitingFixture;

TEST_F(ReviewWindow, FromTheMenuStepsPromotesAndShowsTheCitationInThePersonEditor)
{
    FTSource* one = source(1, { { "type", "Census" }, { "title", "1881 census of Kew" }, { "author", "GRO" } });
    FTSource* two = source(2, { { "title", "Parish register of St Anne" }, { "notes", "Baptisms 1800-1850." } });
    source(5, { { "title", "Will of John Brown" } });
    FTPerson* ann = person("Ann Smith");
    FTPerson* bob = person("Bob Jones", "M");
    FTSourceRel* annCitation = FTSourceRel::initInMoc(moc, two, ann, QString());
    annCitation->setReference("Folio 3");
    annCitation->setNotes("Baptised with her twin.");
    FTSourceRel::initInMoc(moc, two, bob, QString())->setReference("Folio 9");
    FTSourceRel::initInMoc(moc, one, bob, QString());
    moc->saveMoc();
    select(ann);

    // The checks sit in a function that runs only if a modal window opens. Without this flag the
    // test would pass when none did.
    bool ran = false;
    // Must be set up before the call that opens the review: that call does not return until the
    // window closes, and the timer fires inside its event loop.
    whenModalShows([&](QWidget* w) {
        auto* review = qobject_cast<ReviewSourceReferences*>(w);
        ASSERT_NE(review, nullptr);
        ran = true;
        EXPECT_EQ(review->source(), one); // no active source: the lowest number
        EXPECT_TRUE(review->showMeButton()->isVisible());
        EXPECT_TRUE(review->showMeHelpButton()->isVisible());
        EXPECT_TRUE(review->editSourceButton()->isVisible());
        review->nextSource();
        EXPECT_EQ(review->source(), two);
        // The source numbered 2 is the second of the three in this database, those with numbers 1,
        // 2 and 5.
        EXPECT_EQ(review->sourceCountLabel()->text(), QString("2 %1 3").arg(L("ConjunctiveOf")));
        EXPECT_EQ(review->sourceRelsArrayController()->rowCount(), 2);
        review->sortByFamilyName();
        EXPECT_EQ(review->sourceRelsArrayController()->citationAt(0)->person(), bob); // Jones before Smith
        // Bob Jones sorts to row 0, so row 1 is Ann's citation, and its notes appear beside the
        // table.
        review->tv()->selectRow(1);
        EXPECT_EQ(review->notesTextView()->toPlainText(), "Baptised with her twin.");
        saveScreenshot(review, "ReviewSourceReferences");

        // Promoting takes the person of the selected row. Ann becomes the focal person, and the
        // person editor turns to the citations page with the same citation selected.
        review->promoteToFocalPerson();
        EXPECT_EQ(moc->modelDefaults()->focalPerson(), ann);
        EXPECT_EQ(personEditor()->visiblePageIdentifier(), "pSources");
        EXPECT_EQ(showPage()->tv()->selectedCitation(), annCitation);
        // Ends the modal loop, which lets the call below return.
        review->done(0);
    });
    SourcesMenuActions::reviewSourceReferences();
    EXPECT_TRUE(ran);
}

TEST_F(ReviewWindow, WithoutTheDocumentFromTheEditorAndTheCitationSheet)
{
    FTSource* will = source(3, { { "title", "Will of John Brown" } });
    FTPerson* ann = person("Ann Smith");
    moc->saveMoc();
    QStringList opened;
    // Prepares the checks for the next review to open, so it is called before each click. The
    // inner function runs after this one has returned, which is why it copies the name and the
    // source, while the list it adds to belongs to the test.
    auto check = [&](const QString& from) {
        whenModalShows([&opened, from, will](QWidget* w) {
            auto* review = qobject_cast<ReviewSourceReferences*>(w);
            ASSERT_NE(review, nullptr);
            opened << from;
            EXPECT_EQ(review->source(), will);
            EXPECT_FALSE(review->showMeButton()->isVisible());
            EXPECT_FALSE(review->showMeHelpButton()->isVisible());
            EXPECT_FALSE(review->editSourceButton()->isVisible());
            if (from == "sheet")
                saveScreenshot(review, "ReviewSourceReferences-noDocument");
            review->done(0);
        });
    };
    SourcesAddModDel* e = openEditor(will);
    ASSERT_NE(e, nullptr);
    check("editor");
    e->findChild<QPushButton*>("displayDetailedReferences")->click();
    e->closeSheet();

    FTSourceRel* citation = FTSourceRel::initInMoc(moc, will, ann, QString());
    // Built by hand instead of through the model's citing. It deletes itself on closing, so it
    // must not be used after close().
    auto* sheet = new SourceReferenceDialog(CitationDialogs::Kind::Person, citation, doc->dovurWindow());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    check("sheet");
    sheet->findChild<QPushButton*>("displayOtherReferences")->click();
    sheet->close();
    // Each opening added its name, which proves that both reviews appeared, and in this order.
    EXPECT_THAT(opened, ElementsAre("editor", "sheet"));
}

TEST_F(ReviewWindow, DeletingTheShownSourceInItsEditorMovesTheReviewOn)
{
    source(1, { { "title", "Census" } });
    FTSource* two = source(2, { { "title", "Register" } });
    FTSource* three = source(3, { { "title", "Will" } });
    moc->saveMoc();
    // Shown without a modal loop, so the test can call it step by step. The editor it opens is its
    // child and is found through it.
    ReviewSourceReferences review(moc, doc, two, doc->dovurWindow());
    review.show();
    review.editCurrentSource();
    auto* editor = review.findChild<SourcesAddModDel*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentSource(), two);
    editor->deleteSource();
    EXPECT_TRUE(two->isDeleted());
    // With source 2 deleted the review shows source 1, and the next step goes straight to source
    // 3.
    EXPECT_EQ(review.source()->title(), "Census");
    review.nextSource();
    EXPECT_EQ(review.source(), three);
    // Two sources are left, and the one numbered 3 is now the second of them. The position is
    // counted among the remaining sources, not taken from the number.
    EXPECT_EQ(review.sourceCount(), QString("2 %1 2").arg(L("ConjunctiveOf")));
    editor->closeSheet();
    // The size is kept when the review is done, so it has to be changed before that.
    review.resize(700, 480);
    review.done(0);
    // The next review takes the size this one closed with.
    EXPECT_EQ(ReviewSourceReferences(moc, nullptr, nullptr).size(), QSize(700, 480));
}
