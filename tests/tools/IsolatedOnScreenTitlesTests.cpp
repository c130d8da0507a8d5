// The tools' messages and results with a right-to-left name, or a name holding a stray right-to-left override: the
// years and words after the name keep the order they are written in, as Qt lays the text out.
#include "ToolsFixture.h"

#include "ReadingOrder.h"

#include "tools/DatesCalculation.h"
#include "tools/EventEditing.h"
#include "tools/EventNamesEditing.h"
#include "tools/MinorDynasties.h"
#include "tools/PersonalTextEditing.h"

#include "sources/CitationSheetModel.h"

#include "model/FTPcRel.h"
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

} // namespace
