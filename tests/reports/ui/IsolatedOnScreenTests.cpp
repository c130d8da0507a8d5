// Names among the text around them in the report windows: a Hebrew or Arabic name, or a name holding a stray
// right-to-left override, leaves the years and words after it in the order they are written, in the titles,
// labels, table cells and sheet headings the windows show, as Qt lays them out.
#include "ReportSheetsFixture.h"

#include "reports/ui/FamilyGroupSheetDialog.h"
#include "reports/ui/IndexOfPeople.h"
#include "reports/ui/PeopleListModel.h"
#include "reports/ui/RelativesReport.h"
#include "reports/ui/ReportsMenuActions.h"

#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include "ReadingOrder.h"
#include "Screenshot.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using ReadingOrder::readsInOrder;

class IsolatedOnScreenReports : public ReportSheetsFixture {
protected:
    void TearDown() override
    {
        if (IndexOfPeople* index = IndexOfPeople::indexOf(doc))
            index->close();
        QApplication::processEvents();
        ReportSheetsFixture::TearDown();
    }

    // The named man (1918 - 1946), his wife Ann Root (1920) and their daughter Ivy (1940).
    void makeFamily(const QString& name)
    {
        FTMoc* moc = doc->moc();
        named = newPerson(moc, name, LocalizedString("MaleShort"), "1918");
        named->setValueForKeyPath("death.date", "1946");
        FTPerson* ann = newPerson(moc, "Ann Root", LocalizedString("FemaleShort"), "1920");
        ivy = newPerson(moc, "Ivy Root", LocalizedString("FemaleShort"), "1940");
        auto* couple = FTSpouseRel::initInMoc(moc);
        couple->addPartnersObject(named);
        couple->addPartnersObject(ann);
        for (FTPerson* parent : { named, ann }) {
            FTPcRel* link = FTPcRel::initInMoc(moc);
            link->setParent(parent);
            link->setChild(ivy);
            link->setPcRelType(FTPcRel::kNatural);
        }
        ASSERT_TRUE(moc->saveMoc());
    }

    // The block of the sheet's document that holds `needle`, laid out by the window's own document layout.
    static QTextBlock blockWith(QTextEdit* view, const QString& needle)
    {
        view->document()->documentLayout(); // lays the document out
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
            if (b.text().contains(needle) && b.layout() && b.layout()->lineCount() == 1)
                return b;
        return {};
    }

    FTPerson* named = nullptr;
    FTPerson* ivy = nullptr;
};

TEST_F(IsolatedOnScreenReports, YearsAndWordsAfterANameKeepTheirOrder)
{
    const QString years = QStringLiteral("(1918 - 1946)");
    // A relationship names its root by the short name, the years joined without blanks.
    const QString shortYears = QStringLiteral("(1918-1946)");
    for (const ReadingOrder::Name& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        makeFamily(row.name);
        if (HasFatalFailure())
            return;

        // The family group sheet: its title, the heading over the couple, the children's header row; and the
        // daughter's sheet, where he is her father.
        select(named);
        QPointer<FamilyGroupSheetDialog> fgs = ReportsMenuActions::generateFamilyGroupSheet();
        ASSERT_TRUE(fgs);
        EXPECT_TRUE(readsInOrder(fgs->windowTitle(), years));
        const QTextBlock heading = blockWith(fgs->textView(), years);
        ASSERT_TRUE(heading.isValid()) << fgs->textView()->toPlainText().toStdString();
        EXPECT_TRUE(readsInOrder(*heading.layout(), heading.text(), years));
        const QString header = QStringLiteral("%1 Ann = 1").arg(LocalizedString("ConjunctiveAnd"));
        const QTextBlock children = blockWith(fgs->textView(), header);
        ASSERT_TRUE(children.isValid()) << fgs->textView()->toPlainText().toStdString();
        EXPECT_TRUE(readsInOrder(*children.layout(), children.text(), header));
        if (row.name.contains(QChar(0x05D3)) || row.name.contains(QChar(0x202E)))
            saveScreenshot(fgs, QStringLiteral("family-group-sheet-%1").arg(row.what));
        fgs->close();

        select(ivy);
        fgs = ReportsMenuActions::generateFamilyGroupSheet();
        ASSERT_TRUE(fgs);
        const QTextBlock father = blockWith(fgs->textView(), LocalizedString("Father") + ": ");
        ASSERT_TRUE(father.isValid()) << fgs->textView()->toPlainText().toStdString();
        EXPECT_TRUE(readsInOrder(*father.layout(), father.text(), years));
        fgs->close();

        // The path from him, made focal, to his daughter: the message, the chain's cells and the people table.
        doc->moc()->setFocalPerson(named);
        select(ivy);
        ReportsMenuActions::relationshipToFocalPerson();
        auto* path = sheet<RelativesReport>();
        ASSERT_TRUE(path);
        ASSERT_TRUE(TestSupport::waitUntil([path] { return path->chainTable()->rowCount() > 0; }, "the path search"));
        EXPECT_TRUE(readsInOrder(path->message(), years));
        EXPECT_TRUE(readsInOrder(path->message(), shortYears));
        bool cell = false;
        for (int r = 0; r < path->chainTable()->rowCount(); ++r)
            if (const QString text = path->chainTable()->item(r, 1)->text(); text.contains(years)) {
                cell = true;
                EXPECT_TRUE(readsInOrder(text, years));
            }
        EXPECT_TRUE(cell) << "his row in the chain";
        const int hisRow = int(path->peopleModel()->people().indexOf(named));
        ASSERT_GE(hisRow, 0);
        EXPECT_TRUE(readsInOrder(path->peopleModel()->index(hisRow, 0).data().toString(), years));
        path->close();

        // The people index: the daughter's relationship to him and their common ancestor, as its labels show them.
        IndexOfPeople* index = IndexOfPeople::peopleIndexWindow(doc);
        ASSERT_TRUE(index);
        index->showRelationshipCheckBox()->setChecked(true);
        index->selectPerson(ivy);
        EXPECT_TRUE(readsInOrder(index->relationshipText(), shortYears));
        QString ancestor;
        for (QLabel* label : index->findChildren<QLabel*>())
            if (label->text().startsWith(LocalizedString("PICommonAncestor")))
                ancestor = label->text();
        EXPECT_TRUE(readsInOrder(ancestor, years));
        index->close();
        QApplication::processEvents();
    }
}

} // namespace
