// The repair windows: the integrity-check sheet from the File menu, the event-type index sheet that an older
// database brings up at its first save, and the hand-over that ends every report window.
#include "ApplicationFixture.h"
#include "Screenshot.h"
#include "WorkspaceFixture.h"

#include "shell/DatabaseIntegrityChecks.h"
#include "shell/RtfWriter.h"
#include "shell/ui/CheckDatabaseIntegrity.h"
#include "shell/ui/CreateEventTypeIndex.h"
#include "shell/ui/ReportHandOver.h"

#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "TestSupport.h"

#include "platform/Counted.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <functional>
#include <utility>

using ::testing::HasSubstr;

namespace {

// Scripted alerts that let a test act once while a check is still running (its alerts come in the middle of it).
struct PromptsDuringRun : ScriptedPrompts {
    std::function<void()> during;
    // The scripted act runs while the caller is still inside its alert, and the alert is recorded
    // after it. An alert that the act itself brings would therefore stand before this one in the
    // records.
    void message(const QString& text, const QString& info = {}) override
    {
        // Taken out first: what it does may bring the next alert.
        if (const std::function<void()> act = std::exchange(during, nullptr))
            act();
        ScriptedPrompts::message(text, info);
    }
};

bool waitFor(const std::function<bool()>& done)
{
    return TestSupport::waitUntil(done, "the window");
}

class RepairWindows : public ApplicationFixture {
protected:
    // The first visible sheet of type T directly under the document's window, or null. Visibility
    // is tested because a closed sheet can stay a child, hidden, until it is deleted.
    template <class T> static T* sheetOn(DOvurDocument* doc)
    {
        for (T* sheet : doc->dovurWindow()->findChildren<T*>(Qt::FindDirectChildrenOnly))
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    // A database whose first save is still to come, with three events that lost their type: tagged "CEN", tagged
    // with the census type's name, and tagged with a tag no type has.
    QString databaseWithUntypedEvents(const QString& name)
    {
        const QString path = makeDatabase(data + "/" + name);
        auto moc = FTMoc::initForStoreURL(path, true);
        EXPECT_TRUE(moc);
        QVariantMap metadata = moc->metadata();
        // Without this key the database counts as one whose events still have to be linked to
        // their types; the tests read the same key back from the file to see whether the repair
        // was done.
        metadata.remove("EventTypeIndexCreated");
        moc->setMetadata(metadata);
        // The first three events are indexed without a check of the size, so the database made
        // above must hold at least three.
        const QList<FTEvent*> events = moc->fetch<FTEvent>();
        const QStringList tags { "CEN", moc->eventTypeForEventGedcomCode("CENS")->name(), "ZZZ" };
        for (int i = 0; i < 3; ++i) {
            events[i]->setEventType(nullptr);
            // Written after the type is cleared, so the tag is what the event is left with.
            events[i]->setPrimitiveValue(Key("subtype"), tags[i]);
        }
        EXPECT_TRUE(moc->save());
        return path;
    }
    static QList<FTEvent*> untyped(FTMoc* moc)
    {
        return moc->fetch<FTEvent>([](const FTEvent* e) { return e->eventType() == nullptr; });
    }
    // An edit, saved: the database's first save.
    void firstSave(DOvurDocument* doc)
    {
        // The number makes the text differ from the notes the last call left, so there is a change
        // to save. One test calls this three times: "Old.RezUdu" is saved with "Edit 2", and when
        // it is opened again it gets "Edit 3"; a fixed text would change nothing there.
        doc->moc()->focalPerson()->setNotes(QStringLiteral("Edit %1").arg(++edits));
        doc->moc()->saveMoc();
    }
    int edits = 0;
};

// The loop is written into the file before the application starts. The check is then run from the
// sheet with a second run and a close attempted from inside its alert, and the report is compared
// as the sheet, the view and the file give it.
TEST_F(RepairWindows, TheIntegritySheetRunsOneCheckAtATimeAndShowsItsReport)
{
    const QString path = copySampleDatabase(data);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // Kept as text because the persons go with the context that the block below closes; the file
    // is closed again before the application opens it.
    QString child, parent;
    {
        // One loop: a child made the natural parent of its own natural parent.
        auto moc = FTMoc::initForStoreURL(path, true);
        ASSERT_TRUE(moc);
        FTPcRel* link = moc->fetchFirst<FTPcRel>(
            [](const FTPcRel* l) { return l->intPcRelType() == FTPcRel::kNatural && l->parent() && l->child(); });
        ASSERT_TRUE(link);
        // If the link found says A is the parent of B, this one says B is the parent of A, which
        // makes the shortest loop two persons can form.
        FTPcRel* back = FTPcRel::initInMoc(moc.get());
        back->setParent(link->child());
        back->setChild(link->parent());
        back->setPcRelType(FTPcRel::kNatural);
        ASSERT_TRUE(moc->saveMoc());
        // Named by their roles in the added link, where the first link's parent is the child.
        child = link->parent()->nameWithBirthAndDeathYears();
        parent = link->child()->nameWithBirthAndDeathYears();
    }
    // Declared before the object that puts it in place, and so destroyed after it.
    PromptsDuringRun alerts;
    PromptsInPlace inPlace(alerts);
    start();
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(path);
    ASSERT_TRUE(doc);

    QAction* item = nullptr;
    for (QAction* menu : doc->dovurWindow()->menuBar()->actions())
        if (menu->menu() && menu->text().remove('&') == "File")
            for (QAction* a : menu->menu()->actions())
                if (a->text() == "Check Database Integrity...")
                    item = a;
    ASSERT_TRUE(item);
    item->trigger();
    auto* sheet = sheetOn<CheckDatabaseIntegrity>(doc);
    ASSERT_TRUE(sheet);
    // The trigger returned with the sheet still up: it blocks its window but runs no loop of its
    // own, so the test can go on working it.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    ASSERT_EQ(sheet->rowButtons().size(), 8);
    EXPECT_EQ(sheet->selectedRow(), 0);

    // While the check runs every button waits, and a second run cannot start.
    bool executeEnabled = true, closeEnabled = true;
    // Both flags start true, so the expectations below fail if no alert ever comes. A click on a
    // disabled button does nothing in Qt, so execute() and closeSheet() are also called directly,
    // to show that they refuse by themselves while a check runs.
    alerts.during = [&] {
        executeEnabled = sheet->executeButton()->isEnabled();
        closeEnabled = sheet->closeButton()->isEnabled();
        sheet->executeButton()->click();
        sheet->execute();
        sheet->closeSheet();
    };
    sheet->rowButtons()[DatabaseIntegrityChecks::RecursionCheckAll]->click();
    sheet->executeButton()->click();
    EXPECT_FALSE(executeEnabled);
    EXPECT_FALSE(closeEnabled);
    // A second run started from the alert would have met the same loop and added a second record.
    EXPECT_EQ(alerts.records.size(), 1) << "one run, one loop";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->executeButton()->isEnabled());
    const QString report = sheet->reportMessage();
    EXPECT_EQ(sheet->reportView()->toPlainText(), report);
    // One line, for one of the loop's two links; a check that changed nothing claims no save.
    const QStringList lines = report.split('\n');
    // Empty parts are kept by split(), so blank lines count among the six, and a newline at the
    // end would make a seventh.
    ASSERT_EQ(lines.size(), 6) << report.toStdString();
    EXPECT_EQ(lines[0], L("RecursionCheckAll"));
    const QRegularExpression line(QStringLiteral("^%1 = (.+) \\(ID = \\d+\\), %2 = (.+) \\(ID = \\d+\\)$")
                                      .arg(L("Child"), L("Parent")));
    const QRegularExpressionMatch match = line.match(lines[4]);
    ASSERT_TRUE(match.hasMatch()) << lines[4].toStdString();
    // Compared as a set, since the report may name the loop by either of its two links, with child
    // and parent the other way round.
    EXPECT_EQ(QSet<QString>({ match.captured(1), match.captured(2) }), QSet<QString>({ child, parent }));
    EXPECT_EQ(lines[5], L("NothingToSave"));
    EXPECT_EQ(sheet->progressIndicator()->value(), 0);
    saveScreenshot(sheet, "check-database-integrity");

    WorkspaceFixture apps(dir.path(), "text/plain");
    sheet->showReportButton()->click();
    const QString file = DatabaseIntegrityChecks::reportFilePath();
    EXPECT_EQ(apps.launched(), (QStringList { "--editor", file }));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, which the message in the sheet does not
    // have.
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF") + report.toUtf8());

    // Drops the loop's alert, so that the first record is the help text.
    alerts.clear();
    sheet->helpButton()->click();
    ASSERT_EQ(alerts.records.size(), 1);
    EXPECT_EQ(alerts.records[0].text, LocalizedHelpString("DbIntegrityHelp"));
    EXPECT_EQ(alerts.records[0].style, AlertStyle::Informational) << "help is no warning";

    // Gives the close something to save; without an edit the check for remaining changes would
    // pass even if closing saved nothing.
    doc->moc()->focalPerson()->setNotes("Edited while the sheet was up.");
    sheet->closeButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(doc->moc()->hasChanges()) << "closing saves";
}

TEST_F(RepairWindows, AnOlderDatabaseLinksItsEventsOnOkAndAsksAgainAfterClose)
{
    const QString older = databaseWithUntypedEvents("Older.RezUdu");
    const QString old = databaseWithUntypedEvents("Old.RezUdu");
    start();

    // Close: nothing changes, and the next opening asks again. The first save here is the one before the
    // integrity-check sheet, which then waits for the user's next try.
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(older);
    ASSERT_TRUE(doc);
    doc->moc()->focalPerson()->setNotes("Edited before the check.");
    app->checkDatabaseIntegrity();
    auto* sheet = sheetOn<CreateEventTypeIndex>(doc);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheetOn<CheckDatabaseIntegrity>(doc)) << "one sheet at a time";
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Three is the number of events that lost their type.
    EXPECT_EQ(sheet->estimatedTime(), Counted::timeToText(FTMoc::eventTypeIndexEstimatedSeconds(3)));
    EXPECT_THAT(sheet->estimatedTimeField()->text().toStdString(), HasSubstr(sheet->estimatedTime().toStdString()));
    saveScreenshot(sheet, "create-event-type-index");
    sheet->closeButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(untyped(doc->moc()).size(), 3);
    NotificationCenter::defaultCenter().flushQueue();
    EXPECT_FALSE(ObjectContext::metadataForStoreAt(older).contains("EventTypeIndexCreated"));
    DocumentController::shared().closeDocument(doc);
    // Objects given to deleteLater() go when this event is delivered, and no event loop runs here
    // to do it. It clears away what the closed document left before the same file is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    doc = app->openDocumentWithContentsOfURL(older);
    ASSERT_TRUE(doc);
    firstSave(doc);
    sheet = sheetOn<CreateEventTypeIndex>(doc);
    ASSERT_TRUE(sheet) << "asked again";
    sheet->closeButton()->click();
    DocumentController::shared().closeDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // OK: every event gets its type, a tag no type has becomes "EVEN", and the repair is done for good.
    doc = app->openDocumentWithContentsOfURL(old);
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    // Fetched before the repair, because afterwards the same search finds nothing. The checks
    // below count on the order in which the tags were given: "CEN", the census type's name, "ZZZ".
    const QList<FTEvent*> events = untyped(moc);
    ASSERT_EQ(events.size(), 3);
    firstSave(doc);
    sheet = sheetOn<CreateEventTypeIndex>(doc);
    ASSERT_TRUE(sheet);
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(untyped(moc).isEmpty());
    // "CEN" is no type's code, yet it is resolved to the census type and the tag itself is
    // rewritten to "CENS".
    EXPECT_EQ(events[0]->subtype(), "CENS");
    EXPECT_EQ(events[0]->eventType(), moc->eventTypeForEventGedcomCode("CENS"));
    EXPECT_EQ(events[1]->eventType(), moc->eventTypeForEventGedcomCode("CENS"));
    EXPECT_EQ(events[2]->subtype(), "EVEN");
    EXPECT_EQ(events[2]->eventType(), moc->eventTypeForEventGedcomCode("EVEN"));
    NotificationCenter::defaultCenter().flushQueue();
    // Read from the file rather than from the open context, so it proves that the mark was saved.
    EXPECT_EQ(ObjectContext::metadataForStoreAt(old).value("EventTypeIndexCreated"), true);
    DocumentController::shared().closeDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    doc = app->openDocumentWithContentsOfURL(old);
    ASSERT_TRUE(doc);
    firstSave(doc);
    EXPECT_FALSE(sheetOn<CreateEventTypeIndex>(doc));
    EXPECT_TRUE(untyped(doc->moc()).isEmpty());
}

// A window that counts the closes it is asked for.
class CountingWindow : public QDialog {
public:
    int closes = 0;

protected:
    // Qt sends a close event to a hidden window too, so a late close() by the timer would be
    // counted even after the user has closed the window.
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QDialog::closeEvent(event);
    }
};

TEST_F(RepairWindows, TheReportHandOverNamesTheFileOpensItAndClosesTheWindowLater)
{
    RtfWriter writer(nullptr);
    writer.setFileType("rtf");
    ASSERT_TRUE(writer.createOutputFileName("Hand Over"));
    ASSERT_TRUE(writer.openOutputFile());
    ASSERT_TRUE(writer.printRTFHeader("A4"));
    // The brace ends the RTF group that the header leaves open.
    ASSERT_TRUE(writer.write("Done.}"));
    ASSERT_TRUE(writer.closeOutputFile());
    WorkspaceFixture apps(dir.path(), "text/rtf");

    CountingWindow window;
    // Has no parent until the layout puts it under the window, which then owns and deletes it.
    auto* field = new QLabel;
    (new QVBoxLayout(&window))->addWidget(field);
    // Shown before the hand-over so that the label has its laid-out width, to which the message is
    // shortened.
    window.show();
    handOverReport(&window, field, writer);
    EXPECT_EQ(field->toolTip(), writer.savedMessage());
    EXPECT_EQ(field->text(),
        field->fontMetrics().elidedText(writer.savedMessage(), Qt::ElideMiddle, field->contentsRect().width()));
    EXPECT_EQ(apps.launched(), (QStringList { "--editor", writer.rtfFilePath() }));
    auto* timer = window.findChild<QTimer*>("reportCloseTimer");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), kReportWindowCloseDelayMs);
    EXPECT_TRUE(window.isVisible());
    // Restarts the timer without the long delay; the interval has to be checked before this, as
    // start(0) replaces it.
    timer->start(0);
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.closes, 1);

    // Closed by the user first: the timer leaves it alone.
    auto timerGone = [&window] {
        // The timer is removed by a deferred delete, which is delivered here by hand so that the
        // search does not find one that is already on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window.findChild<QTimer*>("reportCloseTimer");
    };
    // The first timer must be gone, or the search by name after the second hand-over could return
    // it instead of the new one.
    ASSERT_TRUE(timerGone());
    window.show();
    handOverReport(&window, field, writer);
    apps.launched();
    window.close();
    EXPECT_EQ(window.closes, 2);
    timer = window.findChild<QTimer*>("reportCloseTimer");
    ASSERT_TRUE(timer);
    timer->start(0);
    // Waiting for the timer to go makes sure it has had its turn before the closes are counted; a
    // count taken at once would prove nothing.
    EXPECT_TRUE(waitFor(timerGone));
    EXPECT_EQ(window.closes, 2);

    // Gone first: its timer went with it.
    auto* gone = new QDialog;
    gone->show();
    // A window without a label for the message is accepted as well.
    handOverReport(gone, nullptr, writer);
    apps.launched();
    delete gone;
    // Lets anything still queued run now that the window is deleted.
    QCoreApplication::processEvents();
}

} // namespace
