// The tools' messages and results with a right-to-left name, or a name holding a stray right-to-left override: the
// years and words after the name keep the order they are written in, as Qt lays the text out.
#include "ToolsFixture.h"

#include "ReadingOrder.h"

#include "tools/DatesCalculation.h"
#include "tools/EventEditing.h"
#include "tools/EventNamesEditing.h"
#include "tools/FamilyNamesEditing.h"
#include "tools/MinorDynasties.h"
#include "tools/PersonalTextEditing.h"
#include "tools/PlacesEditing.h"
#include "tools/ProjectViewsCombining.h"

#include "sources/CitationSheetModel.h"

#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

namespace {

class IsolatedOnScreenTitles : public ToolsFixture { };

TEST_F(IsolatedOnScreenTitles, TheToolsTextsKeepTheWordsAfterANameInOrder)
{
    auto L = [](const char* key) { return LocalizedString(QString::fromLatin1(key)); };
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        moc = newDatabase(QString::fromLatin1(row.what) + ".RezUdu");
        ASSERT_TRUE(moc);
        // He (1918 - 1946), the focal person and cited, is of a family of two apart from Dan's larger one; his
        // burial is a custom event.
        FTPerson* he = person(row.name, "M");
        he->setValueForKeyPath("birth.date", "1918");
        he->setValueForKeyPath("death.date", "1946");
        FTEvent* burial = event(he, FTEvent::OtherPersonalEvent, {}, "1946", "BURI");
        FTSourceRel* citation = FTSourceRel::initInMoc(moc.get(), FTSource::initInMoc(moc.get()), he, "Person");
        he->setComments("moved away");
        he->addChild("Kit Root", "M", FTPcRel::kNatural);
        FTPerson* dan = person("Dan Root", "M");
        for (const char* child : { "Amy Root", "Bob Root", "Cy Root" })
            dan->addChild(QString::fromLatin1(child), "F", FTPcRel::kNatural);
        moc->setFocalPerson(he);
        prompts.clear();

        const QString log = DatesCalculation(moc.get(), DatesCalculation::Births).logText({ he });
        MinorDynasties groups(moc.get());
        groups.loadDynasties(); // refused: his group holds the focal person
        moc->setFocalPerson(dan);
        MinorDynasties others(moc.get());
        others.loadDynasties();
        QList<int> rows;
        for (int i = 0; i < others.rows().size(); ++i)
            rows << i;
        const QString summary = others.selectionSummary(rows);
        prompts.answer(1); // the deletion is not confirmed
        EventNamesEditing(moc.get()).deleteEvent(burial);
        PersonalTextEditing comments(moc.get(), PersonalTextEditing::Comments);
        comments.setFilter("moved");
        prompts.answer(PersonalTextEditing::Stop);
        comments.deleteAllLinesThatContainTheFilterString();
        const QString alerts = messages().join('\n');
        const QString heading = CitationSheetModel(CitationSheetModel::Kind::Person, citation).heading();

        const std::pair<QString, QString> sentences[] = {
            { log, "(1918 - 1946), " },
            { summary, "(1918 - 1946)" },
            { alerts, L("UnableToPruneFocal2") },
            { alerts, "(1918 - 1946)" },
            { alerts, L("ConjunctiveFor") + " " },
            { EventEditing::eventOwnersName(burial, he, nullptr), "(1918 - 1946)" },
            { heading, "(1918 - 1946)" },
        };
        for (const auto& [text, after] : sentences)
            EXPECT_TRUE(ReadingOrder::linesReadInOrder(text, after));
    }
}

// A command that changes one text into another names its undo step from the old to the new, and so it reads when
// both are right-to-left: the arrow between them would otherwise join them into one run read the other way.
TEST_F(IsolatedOnScreenTitles, AnUndoNameReadsFromTheOldTextToTheNew)
{
    const QString hebrew = QStringLiteral("\u05DB\u05D4\u05DF");
    const QString arabic = QStringLiteral("\u062D\u0633\u0646");
    FTPerson* he = person(QStringLiteral("Dan ") + hebrew);
    FTEvent* burial = event(he, FTEvent::OtherPersonalEvent, hebrew, "1946", "BURI");
    burial->setName(hebrew);
    FTProjectView* first = FTProjectView::initInMoc(moc.get());
    first->setName(hebrew);
    first->addPersonsObject(he);
    FTProjectView* second = FTProjectView::initInMoc(moc.get());
    second->setName(arabic);
    settle();
    const auto undoName = [this] {
        moc->undoManager()->closeOpenGroups();
        return moc->undoManager()->undoActionName();
    };

    FamilyNamesEditing(moc.get()).changeFamilyNamesFrom(hebrew, arabic, { he });
    ASSERT_EQ(he->name(), QStringLiteral("Dan ") + arabic);
    const QString familyName = undoName();
    EventNamesEditing(moc.get()).renameEventName(hebrew, arabic, { burial });
    const QString eventName = undoName();
    PlacesEditing(moc.get()).renamePlace(hebrew, arabic, { burial });
    const QString place = undoName();
    ProjectViewsCombining combining(moc.get());
    combining.setViews(first, second);
    ASSERT_NE(combining.createCombinedProjectView(), nullptr);
    const QString view = undoName();

    for (const QString& text : { familyName, eventName, place, view }) {
        SCOPED_TRACE(text.toStdString());
        const qsizetype from = text.indexOf(hebrew);
        const qsizetype to = text.indexOf(arabic);
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        for (const Qt::LayoutDirection direction : { Qt::LeftToRight, ReadingOrder::firstStrongDirection(text) })
            EXPECT_TRUE(ReadingOrder::followsInOrder(text, from, from + hebrew.size(), to, direction));
    }
}

} // namespace
