// A death, marriage or birth known to have happened at a date not known (the stored date "Y") reads so in every
// output that shows it: the web pages, the family group sheet, the narrative reports, both charts' boxes and the
// information line, the Story, the people index's pane and its CSV file, the events lists, the Events Report and
// its file, and the Self page's other events; and no age is counted from it. The editors' date cells still show
// and take the "Y" itself.

#include "../PublishFixture.h"

#include "DeathForms.h"
#include "Screenshot.h"

#include "diagrams/CdLayout.h"
#include "diagrams/CdOptions.h"
#include "diagrams/CdPerson.h"
#include "diagrams/HierarchyDiagramCommands.h"
#include "diagrams/HierarchyLayout.h"
#include "diagrams/HdOptions.h"

#include "editor/EventsTableLayout.h"
#include "editor/SelfPageTexts.h"
#include "editor/StoryGenerator.h"
#include "editor/StoryOptions.h"
#include "editor/ui/EventsTableModel.h"

#include "reports/FamilyGroupSheet.h"
#include "reports/EventsGrid.h"
#include "reports/NarrativeReport.h"
#include "reports/PeopleIndexCsv.h"
#include "reports/PersonalTimelineLayout.h"
#include "reports/ui/EventsReport.h"
#include "reports/ui/PeopleIndexTableModel.h"

#include "tools/EventsByDateModel.h"

#include "model/BidiText.h"
#include "model/ShownDates.h"
#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTModelDefaults.h"
#include "model/Hierarchy.h"

#include "shell/RtfWriter.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>

#include <functional>

namespace {

struct NoHierarchyHost : HierarchyDiagramCommands::Host {
    void setNeedsRebuild() override { }
    void redraw() override { }
    void redrawRect(const QRectF&) override { }
    void scrollRectToVisible(const QRectF&) override { }
    void scrollToOrigin() override { }
    void selectedPersonChanged(FTPerson*, const QString&) override { }
    void dialogTitleChanged(const QString&) override { }
    void showMiniPersonalDetails(FTPerson*) override { }
    void showPopupMenu(Hierarchy*, const QPointF&) override { }
};

// The text of a model's cell in `role`.
QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

} // namespace

class UndatedEventsShown : public PublishFixture {
protected:
    void SetUp() override
    {
        PublishFixture::SetUp();
        TestSupport::useFirstRunDefaults();
        TestSupport::useDataFolder(pathFor("KinloomData"));
        // Arthur Reed was born, married Betty Moss and died, all at dates not known. The birth's "Y" is kept as a
        // file made elsewhere may hold it: the date field itself stores a typed "Y" only for a death or marriage.
        arthur = person("Arthur Reed", M());
        arthur->setValueForKeyPath("birth.place", "Leeds");
        arthur->birth()->setString(Key("date"), "Y");
        arthur->setValueForKeyPath("death.date", "Y");
        betty = person("Betty Moss", F());
        year(betty, "birth", 1902);
        FTSpouseRel* married = couple(arthur, betty);
        married->setValueForKeyPath("marriage.date", "Y");
        ASSERT_EQ(arthur->death()->date(), "Y");
        ASSERT_EQ(married->marriage()->date(), "Y");
        moc->modelDefaults()->setFocalPerson(arthur);
        moc->modelDefaults()->setSelectedPerson(arthur);
    }

    QString webPage()
    {
        EXPECT_TRUE(publish()) << messages().join("\n").toStdString();
        return generator ? file(pageOf(arthur)) : QString();
    }
    QString familyGroupSheet()
    {
        FamilyGroupSheet sheet(arthur, FamilyGroupSheet::Options(), now);
        return sheet.generateTables()->toPlainText();
    }
    QString narrativeReport(int type, FTPerson* of = nullptr)
    {
        NarrativeReportOptions o = NarrativeReportOptions::forType(type);
        o.moment = now;
        NarrativeReport report(moc.get(), of ? of : arthur, o);
        RtfWriter writer(nullptr);
        writer.setFileType("rtf");
        if (!report.generate(writer))
            return {};
        return QString::fromUtf8(TestSupport::readFile(writer.rtfFilePath()));
    }
    // The family diagram's box of Arthur with the content `option` ("cdNameOption": 3 birth and death, 4 marriages).
    QString familyDiagramBox(int option)
    {
        CdLayout layout(moc.get());
        CdOptions o;
        o.nameOption = option;
        layout.setOptions(o);
        CdPerson box(arthur, nullptr, false, nullptr, CdPerson::kFocal, &layout);
        const QString text = box.boxText();
        layout.setMoc(nullptr);
        return text;
    }
    // The hierarchy diagram's box of Arthur, and the information line with it selected.
    QString hierarchy(bool infoLine)
    {
        HierarchyLayout layout;
        HdOptions o;
        o.nameOnly = false;
        o.pictures = false;
        layout.setRootPerson(arthur);
        layout.setBAncestors(false);
        layout.createHierarchy(o, 800, QSizeF(612, 792));
        if (!infoLine)
            return layout.rootHierarchy()->lines().join("\n");
        NoHierarchyHost host;
        HierarchyDiagramCommands commands(host, layout);
        layout.setSelectedHierarchy(layout.rootHierarchy());
        return commands.selectedPersonsInfo();
    }
    QString story(FTPerson* p = nullptr)
    {
        StoryGenerator generator { StoryOptions() };
        return generator.generateStory(p ? p : arthur)->toPlainText();
    }
    // The people index's CSV file of Arthur, every column chosen.
    QString peopleIndexCsv()
    {
        const QString path = PeopleIndexCsv::everything().write({ arthur }, QStringLiteral("Family"));
        EXPECT_FALSE(path.isEmpty());
        return QString::fromUtf8(TestSupport::readFile(path));
    }
    // The Events Report's file: Arthur's line, then Betty's, who is living.
    QString eventsReportFile()
    {
        return EventsGrid::rowLine(arthur, {}, 1900) + EventsGrid::rowLine(betty, {}, 1900);
    }
    // The person editor's Events page of `p`: the cells of `column` in the rows of `events`, one a line.
    QString eventsPage(FTPerson* p, const QList<const FTEvent*>& events, int column, int role = Qt::DisplayRole)
    {
        EventsTableModel model;
        model.setRows(p->createEventInfoArray(EventListOptions::eventsPage(false)));
        QStringList cells;
        for (const FTEvent* e : events)
            cells << cell(model, model.rowOf(e), column, role);
        return cells.join("\n");
    }
    // The date cells of Arthur's death and marriage rows.
    QString eventsPage(int role)
    {
        return eventsPage(
            arthur, { arthur->death(), arthur->spouseRelsArray().first()->marriage() }, EventsTableLayout::Date, role);
    }
    // Events without Source References, and every other list of events by date.
    QString uncitedEvents(int role)
    {
        EventsByDateModel model;
        model.setEvents({ arthur->death(), arthur->spouseRelsArray().first()->marriage() });
        return cell(model, 0, EventsByDateModel::DateColumn, role) + "\n"
            + cell(model, 1, EventsByDateModel::DateColumn, role);
    }
    // Reports > Events Report: the dates of Arthur's events (of `p`'s), one a line.
    QString eventsReport(FTPerson* p = nullptr)
    {
        EventsReport window(moc.get());
        window.searchField()->setText((p ? p : arthur)->name());
        const QAbstractItemModel& model = *window.eventsTable()->model();
        QStringList dates;
        for (int row = 0; row < model.rowCount(); ++row)
            dates << cell(model, row, 0);
        return dates.join("\n");
    }

    // A daughter of Arthur born in 1820 for each form of a death, given that form, in the order of `forms`.
    std::vector<FTPerson*> arthursDaughtersDying(const std::vector<DeathForms::Form>& forms)
    {
        std::vector<FTPerson*> kids;
        for (const DeathForms::Form& form : forms) {
            FTPerson* kid = person(QStringLiteral("Kid%1 Reed").arg(kids.size()), F());
            year(kid, "birth", 1820);
            form.give(kid);
            link(arthur, kid);
            kids.push_back(kid);
        }
        return kids;
    }

    FTPerson* arthur = nullptr;
    FTPerson* betty = nullptr;
};

// Each row failed before: the output printed the letter as the date ("m. Y Betty Moss", "Marriage: Y", "MARR Y"), its
// list of events left out a death or marriage that holds nothing but the "Y", it said "?" as for a living person, or
// it gave an undated event the age 0.
TEST_F(UndatedEventsShown, EveryOutputSaysTheDateIsNotKnown)
{
    const QString unknown = LocalizedString("DateUnknown");
    ASSERT_EQ(unknown, "date unknown");
    struct Row {
        const char* output;
        std::function<QString()> text;
        QStringList shows;
        QStringList hides;
    };
    const QList<Row> rows {
        { "web page", [&] { return webPage(); }, { "b. date unknown", "d. date unknown", "m.  date unknown" },
            { "b. Y", "d. Y", "m. Y" } },
        { "family group sheet", [&] { return familyGroupSheet(); }, { "Marriage: date unknown" }, { ": Y" } },
        { "individual's report", [&] { return narrativeReport(NarrativeReportOptions::Individual); },
            { "b. date unknown", "m. date unknown", "d. date unknown", "Married Betty MOSS", "Arthur REED died" },
            { "b. Y", "m. Y", "d. Y" } },
        { "descendants report", [&] { return narrativeReport(NarrativeReportOptions::Descendants); },
            { "m. date unknown", "d. date unknown" }, { "m. Y", "d. Y" } },
        { "family diagram box, birth and death", [&] { return familyDiagramBox(3); },
            { "Born date unknown", "Died date unknown" }, { "Born Y", "Died Y" } },
        { "family diagram box, marriages", [&] { return familyDiagramBox(4); }, { "m. date unknown" }, { "m. Y" } },
        { "hierarchy diagram box", [&] { return hierarchy(false); },
            { "b. date unknown", "m. date unknown", "d. date unknown" }, { "b. Y", "m. Y", "d. Y" } },
        { "hierarchy diagram information line", [&] { return hierarchy(true); },
            { "b. date unknown", "m. date unknown", "d. date unknown" }, { "b. Y", "m. Y", "d. Y" } },
        { "Story", [&] { return story(); },
            { "b. date unknown", "m. date unknown", "d. date unknown", "Married Betty MOSS", "Arthur REED died" },
            { "b. Y", "m. Y", "d. Y" } },
        { "web page's events", [&] { return webPage(); }, { ">Married ", ">Arthur REED died" }, {} },
        { "people index pane", [&] { return BidiText::shownAttributedDescriptionOf(arthur, FTPerson::SummaryAll); },
            { "b. date unknown", "m. date unknown", "d. date unknown" }, { "b. Y", "m. Y", "d. Y" } },
        { "Events page", [&] { return eventsPage(Qt::DisplayRole); }, { "date unknown\ndate unknown" }, { "Y" } },
        { "Events without Source References", [&] { return uncitedEvents(Qt::DisplayRole); },
            { "date unknown\ndate unknown" }, { "Y" } },
        { "Events Report", [&] { return eventsReport(); }, { "date unknown\ndate unknown" }, { "Y" } },
        { "Self page other events", [&] { return SelfPageTexts::otherEventsSummary(arthur); },
            { "Marriage date unknown" }, { "Marriage Y", "MARR" } },
        { "people index CSV file", [&] { return peopleIndexCsv(); },
            { "Date = date unknown;" }, { "= Y;" } },
        { "Story, the ages of a man born and married on no known date", [&] { return story(); }, {},
            { " 0  - " } },
        { "Story, the age of a wife born in 1902 at her undated marriage", [&] { return story(betty); },
            { "Married Arthur REED" }, { " 0  - Married" } },
        { "Events Report's file, the death column", [&] { return eventsReportFile(); },
            { ",0,date unknown", ",1902,?" }, { ",0,?" } },
    };
    for (const Row& row : rows) {
        const QString text = row.text();
        for (const QString& part : row.shows)
            EXPECT_TRUE(text.contains(part)) << row.output << " lacks \"" << part.toStdString() << "\":\n"
                                             << text.toStdString();
        for (const QString& part : row.hides)
            EXPECT_FALSE(text.contains(part)) << row.output << " shows \"" << part.toStdString() << "\":\n"
                                              << text.toStdString();
    }
}

// What the user edits keeps the stored "Y": the date cells of the Events page and of the events lists begin an edit
// with it, and a "Y" typed there stays a death or marriage known to have happened.
TEST_F(UndatedEventsShown, TheDateCellsStillShowAndTakeTheY)
{
    EXPECT_EQ(eventsPage(Qt::EditRole), "Y\nY");
    EXPECT_EQ(uncitedEvents(Qt::EditRole), "Y\nY");

    FTEvent* death = arthur->death();
    death->setDate("1950");
    EventsByDateModel model;
    model.setEvents({ death });
    ASSERT_TRUE(model.setData(model.index(0, EventsByDateModel::DateColumn), "Y", Qt::EditRole));
    EXPECT_EQ(death->date(), "Y");
    EXPECT_EQ(death->year(), 0);
    EXPECT_EQ(cell(model, 0, EventsByDateModel::DateColumn), "date unknown");
}

// A death known but undated is no living person's: wherever a person's years are written it reads as a death, as
// the person's own page says it ("d. date unknown"), whatever states it: the date "Y", a place, a cause (on the event
// or kept on the person), notes, a citation or a name of its own ("Killed in action"). Each row failed before:
// "(1820 - )", "b.1820" as a living person's box reads, or a blank in the index pane's Died column; every form but
// "Y" failed in each.
TEST_F(UndatedEventsShown, AnUndatedDeathReadsAsADeathWhereverYearsAreWritten)
{
    FTSource* burials = source(7, "Burials");
    const auto deathEvent
        = [&](FTPerson* p) { return FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, p, QString()); };
    const std::pair<const char*, std::function<void(FTPerson*)>> forms[] = {
        { "the date \"Y\"", [](FTPerson* p) { p->setValueForKeyPath("death.date", "Y"); } },
        { "a place", [](FTPerson* p) { p->setValueForKeyPath("death.place", "York"); } },
        { "a cause", [&](FTPerson* p) { deathEvent(p)->setCauseOfEvent("Consumption"); } },
        { "a cause kept on the person", [](FTPerson* p) { p->setCauseOfDeath("Consumption"); } },
        { "notes", [](FTPerson* p) { p->setValueForKeyPath("death.notes", "Drowned"); } },
        { "a citation", [&](FTPerson* p) { cite(burials, deathEvent(p), "folio 2"); } },
        { "a name of its own", [&](FTPerson* p) { deathEvent(p)->setName("Killed in action"); } },
    };
    const QString nb(QChar(0x00A0));
    const QString unknown = LocalizedString("DateUnknown");
    for (const auto& [form, give] : forms) {
        SCOPED_TRACE(form);
        FTPerson* george = person("George Bare", M());
        year(george, "birth", 1820);
        give(george);
        FTPerson* stella = person("Stella Bare", F());
        year(stella, "birth", 1850);
        link(george, stella);
        const QString withYears = "George Bare (1820 - " + unknown + ")";
        const auto box = [&](FTPerson* p) {
            CdLayout layout(moc.get());
            layout.setOptions(CdOptions());
            CdPerson cd(p, nullptr, false, nullptr, CdPerson::kFocal, &layout);
            const QString text = cd.boxText();
            layout.setMoc(nullptr);
            return text;
        };
        const auto chartName = [&] {
            HierarchyLayout layout;
            HdOptions o;
            o.nameOnly = true;
            layout.setRootPerson(george);
            layout.setBAncestors(false);
            layout.createHierarchy(o, 800, QSizeF(612, 792));
            return layout.getPersonsNameString(george);
        };
        const auto indexPaneDied = [&] {
            PeopleIndexTableModel model;
            model.setPeople({ george });
            return cell(model, 0, PeopleIndexTableModel::Died);
        };
        struct Row {
            const char* output;
            std::function<QString()> text;
            QString shows;
        };
        const QList<Row> rows {
            { "a name with its years", [&] { return george->nameWithBirthAndDeathYears(); }, withYears },
            { "the index pane's parents",
                [&] { return BidiText::shownAttributedDescriptionOf(stella, FTPerson::SummaryAll); }, withYears },
            { "the index pane's Died column", indexPaneDied, unknown },
            { "the people index CSV's full name",
                [&] {
                    return QString::fromUtf8(
                        TestSupport::readFile(PeopleIndexCsv::everything().write({ george }, "Family")));
                },
                withYears },
            { "the Events Report's file", [&] { return EventsGrid::rowLine(george, {}, 1900); }, withYears },
            { "the family diagram's box, as the web pages draw it too", [&] { return box(george); },
                "1820" + nb + "-" + nb + unknown },
            { "the charts' name and years", chartName, "(1820" + nb + "-" + nb + unknown + ")" },
        };
        for (const Row& row : rows) {
            const QString text = row.text().remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"));
            EXPECT_TRUE(text.contains(row.shows, Qt::CaseInsensitive))
                << row.output << " lacks \"" << row.shows.toStdString() << "\":\n" << text.toStdString();
            for (const char* open : { "(1820 - )", "b.1820", "(1820\u00A0-\u00A0)" })
                EXPECT_FALSE(text.contains(QString::fromUtf8(open))) << row.output << " shows " << open;
        }
    }
}

// A death known only by its place is a death whose date is not known: "d. date unknown at York", no blank standing
// for the date ("d.  at York" before), in the index pane, the charts and the web pages.
TEST_F(UndatedEventsShown, APlaceAloneReadsAsADeathWhoseDateIsNotKnown)
{
    arthur->setValueForKeyPath("death.date", "");
    arthur->setValueForKeyPath("death.place", "York");
    ASSERT_TRUE(ShownDates::of(arthur->death()).isEmpty());
    const QList<std::pair<const char*, std::function<QString()>>> outputs {
        { "index pane", [&] { return BidiText::shownAttributedDescriptionOf(arthur, FTPerson::SummaryAll); } },
        { "hierarchy diagram box", [&] { return hierarchy(false); } },
        { "web page", [&] { return webPage(); } },
    };
    for (const auto& [output, text] : outputs) {
        // (As read: a web page's and the pane's tags left out.)
        const QString shown = text().remove(QRegularExpression("<[^>]*>"));
        EXPECT_TRUE(shown.contains("d. date unknown at York")) << output << ":\n" << shown.toStdString();
        EXPECT_FALSE(shown.contains("d.  at York")) << output;
    }
}

// The web pages write a death known in any form as a death: the "Died" of each page's head, its "d." line and the
// Died cell of the relatives table, "date unknown" where it has no date. Before, the head's "Died: " stayed empty
// but for a date or "Y", and so did the relatives' Died cell; the "d." line took only a date or a place.
TEST_F(UndatedEventsShown, EveryFormOfADeathIsADeathOnTheWebPages)
{
    const QString unknown = LocalizedString("DateUnknown");
    const std::vector<DeathForms::Form> forms = DeathForms::all();
    const std::vector<FTPerson*> kids = arthursDaughtersDying(forms);
    options.includeNearRelatives = true;
    const QString arthursPage = webPage();
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i].name);
        const QString date = forms[i].date.isEmpty() ? unknown : forms[i].date;
        const QString page = file(pageOf(kids[i]));
        EXPECT_TRUE(page.contains("\nDied: " + date + "\n")) << page.left(600).toStdString();
        EXPECT_TRUE(page.contains("d. " + date)) << page.toStdString();
        const qsizetype table = arthursPage.indexOf(">" + LocalizedString("NearRelativesOf"));
        ASSERT_GE(table, 0);
        const qsizetype at = arthursPage.indexOf(">" + kids[i]->name() + "<", table);
        ASSERT_GE(at, 0);
        const QString row = arthursPage.mid(at, arthursPage.indexOf("</tr>", at) - at);
        EXPECT_TRUE(row.contains("<td>" + date + "</td>")) << row.toStdString();
    }
}

// Every list of a person's events writes the person's death as KnownDeath writes it, whatever states it: its date
// column "date unknown" and its row "<name> died (date unknown)", in the Individual's, Ancestors and Descendants
// reports, the Story, the web pages, the person editor's Events page and the Events Report window. Before, the
// reports' (and the Story's and web pages') date cell stayed empty for a death known by its place, cause, notes,
// citation or own name, where one known by "Y" read "date unknown", and every list said "died (no date)"; then the
// Events page's Date column and the Events Report window's dates still did, beside a row of the page that said
// "died (date unknown)".
TEST_F(UndatedEventsShown, EveryEventsListWritesADeathAsKnownDeathDoes)
{
    const QString unknown = LocalizedString("DateUnknown");
    std::vector<DeathForms::Form> forms = DeathForms::all();
    // The person's cause alone gives no event to list; beside a death event the editor left empty, it states it.
    std::erase_if(forms, [](const DeathForms::Form& f) { return QString(f.name).contains("person's cause"); });
    forms.push_back({ "the person's cause beside an empty death event",
        [](FTPerson* p) {
            DeathForms::deathEventOf(p);
            p->setCauseOfDeath("Consumption");
        },
        {} });
    forms.push_back({ "a cause on the event alone",
        [](FTPerson* p) { DeathForms::deathEventOf(p)->setCauseOfEvent("Consumption"); }, {} });
    const std::vector<FTPerson*> people = arthursDaughtersDying(forms);
    options.includeNearRelatives = true;
    ASSERT_TRUE(publish()) << messages().join("\n").toStdString();

    // Each list's text, its date cell as a pattern, and whether it writes the death's row ("<name> died"); the Events
    // page's text is its death row's two cells, the Events Report window's the dates of its rows, one a line.
    struct Output {
        const char* name;
        std::function<QString(FTPerson*)> text;
        std::function<QString(const QString& date)> cell;
        bool writesTheRow = true;
    };
    const auto rtfCell = [](const QString& date) { return QRegularExpression::escape(date) + " *\\\\tab "; };
    const auto line = [](const QString& date) { return "(^|\n)" + QRegularExpression::escape(date) + "($|\n)"; };
    const QList<Output> outputs {
        { "Individual's report", [&](FTPerson* p) { return narrativeReport(NarrativeReportOptions::Individual, p); },
            rtfCell },
        { "Ancestors report", [&](FTPerson* p) { return narrativeReport(NarrativeReportOptions::Ancestors, p); },
            rtfCell },
        { "Descendants report", [&](FTPerson* p) { return narrativeReport(NarrativeReportOptions::Descendants, p); },
            rtfCell },
        { "Story", [&](FTPerson* p) { return story(p); },
            [](const QString& date) { return QRegularExpression::escape(date) + " *\t"; } },
        { "web page", [&](FTPerson* p) { return file(pageOf(p)); },
            [](const QString& date) { return "<td class='[^']*'>" + QRegularExpression::escape(date) + "</td>"; } },
        { "Events page",
            [&](FTPerson* p) {
                return eventsPage(p, { p->death() }, EventsTableLayout::EventName) + "\n"
                    + eventsPage(p, { p->death() }, EventsTableLayout::Date);
            },
            line },
        { "Events Report window", [&](FTPerson* p) { return eventsReport(p); }, line, false },
    };
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i].name);
        FTPerson* kid = people[i];
        const QString date = forms[i].date.isEmpty() ? unknown : forms[i].date;
        const QString died = BidiText::shownName(kid->name()) + " " + LocalizedString("died")
            + (forms[i].date.isEmpty() ? " (" + unknown + ")" : QString());
        for (const Output& output : outputs) {
            const QString text = output.text(kid);
            if (output.cell)
                EXPECT_TRUE(text.contains(QRegularExpression(output.cell(date))))
                    << output.name << " lacks the date \"" << date.toStdString() << "\":\n"
                    << text.toStdString();
            if (output.writesTheRow) {
                EXPECT_TRUE(text.contains(died)) << output.name << " lacks \"" << died.toStdString() << "\":\n"
                                                 << text.toStdString();
            }
            EXPECT_FALSE(text.contains("(no date)")) << output.name;
            if (!forms[i].date.isEmpty())
                EXPECT_FALSE(text.contains(died + " (")) << output.name << ": a dated death says no more";
        }
    }

    // A death event that states nothing (as the editor may leave one) is no death: no list writes it but the Events
    // page, whose row stands for the death not entered yet.
    FTPerson* nobody = person("Nell Reed", F());
    year(nobody, "birth", 1830);
    DeathForms::deathEventOf(nobody);
    const QString died = BidiText::shownName(nobody->name()) + " " + LocalizedString("died");
    EXPECT_FALSE(narrativeReport(NarrativeReportOptions::Individual, nobody).contains(died));
    EXPECT_FALSE(story(nobody).contains(died));
    EXPECT_EQ(eventsPage(nobody, { nobody->death() }, EventsTableLayout::EventName),
        "(" + LocalizedString("NoDeathDate") + " " + BidiText::shownName(nobody->name()) + ")");
    // Its date cells stay empty, as a living person's would.
    EXPECT_EQ(eventsPage(nobody, { nobody->death() }, EventsTableLayout::Date), "");
    EXPECT_EQ(eventsReport(nobody), "1830\n") << "the birth's row, then the empty death's, undated, as the page has it";

    EventsReport window(moc.get());
    window.searchField()->setText(people.front()->name());
    window.resize(760, 420);
    window.show();
    saveScreenshot(&window, "events-report-death-date-unknown");
}

// Every list of a person's events shows them in the one list's order: an event without a date before the dated
// ones, but a death (and a burial) known without a date after them, never above the birth. Before, the Events
// Report window put "date unknown | Death" first, above "1841 | Birth", where the Events page put it last; the
// summary put an undated burial above a dated occupation; and the grid and the summary sorted by keys of their own.
TEST_F(UndatedEventsShown, EveryListOfAPersonsEventsHasTheOneOrder)
{
    FTPerson* ann = person("Ann Lee", F());
    year(ann, "birth", 1841);
    ann->setValueForKeyPath("death.date", "Y");
    const auto other = [&](const char* tag, const char* date, const char* name, const char* place) {
        FTEvent* e = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, ann, tag);
        e->setDate(date);
        e->setName(name);
        e->setPlace(place);
        return e;
    };
    FTEvent* burial = other("BURI", "Y", "Buried", "");
    FTEvent* occupation = other("OCCU", "1861", "Weaver", "");
    FTEvent* residence = other("RESI", "", "Lived", "Leeds");
    FTPerson* tom = person("Tom Hall", M());
    FTSpouseRel* married = couple(ann, tom);
    year(married, "marriage", 1862);
    FTEvent* marriage = married->marriage();
    moc->modelDefaults()->setFocalPerson(ann);

    // The one list: the undated residence, the birth, the occupation, the marriage, then the death and the burial
    // known without a date.
    const QList<const FTEvent*> order { residence, ann->birth(), occupation, marriage, ann->death(), burial };
    {
        QList<const FTEvent*> listed;
        for (const auto& row : ann->createEventInfoArray(EventListOptions::eventsPage(false)))
            listed << row->pEvent();
        ASSERT_EQ(listed, order);
    }

    ASSERT_TRUE(publish()) << messages().join("\n").toStdString();
    const QString page = file(pageOf(ann));
    const QString report = narrativeReport(NarrativeReportOptions::Individual, ann);
    const QString storyText = story(ann);
    // Each list, and what it shows of each event it lists, in the one list's order.
    struct List {
        const char* name;
        QString text;
        QStringList shown;
    };
    const auto timeline = [&] {
        const auto layout = PersonalTimelineLayout::make(ann, false, QSizeF(1000, 600), QFont());
        QStringList texts;
        for (const auto& row : layout.rows)
            texts << row.text;
        return texts.join("\n");
    };
    const auto gridRow = [&] {
        const EventsGrid::Events events = EventsGrid::eventsOf({ ann });
        return EventsGrid::rowLine(ann, events.lists.value(ann), 1840);
    };
    const auto eventsPageRows = [&] {
        EventsTableModel model;
        model.setRows(ann->createEventInfoArray(EventListOptions::eventsPage(false)));
        QStringList rows;
        for (const FTEvent* e : order)
            rows << QString::number(model.rowOf(e)).rightJustified(3, '0');
        return rows.join(" ");
    };
    // The Events Report window's Event column, one a line.
    const auto eventsReportTypes = [&] {
        EventsReport window(moc.get());
        window.searchField()->setText(ann->name());
        const QAbstractItemModel& model = *window.eventsTable()->model();
        QStringList types;
        for (int row = 0; row < model.rowCount(); ++row)
            types << cell(model, row, 1);
        return types.join("\n");
    };
    const QList<List> lists {
        { "Events page", eventsPageRows(), { "000", "001", "002", "003", "004", "005" } },
        { "Events Report window", eventsReportTypes(), { "Residence", "Birth", "Occupation", "Death", "Burial" } },
        { "Individual's report", report, { "Lived", "Ann LEE was born", "Weaver", "Married Tom HALL", "Ann LEE died",
                                              "Buried" } },
        { "Story", storyText, { "Lived", "Ann LEE was born", "Weaver", "Married Tom HALL", "Ann LEE died", "Buried" } },
        { "web page", page, { ">Lived<", "Ann LEE was born<", ">Weaver<", ">Married ", ">Ann LEE died",
                                ">Buried<" } },
        { "timeline", timeline(), { "was born", "Weaver", "Married" } },
        { "events grid", gridRow(), { "BIRT 1841", "OCCU 1861\nMARR 1862" } },
        { "summary", ann->extendedDescription(FTPerson::SummaryOtherEvents),
            { "RESI; Lived; Leeds", "1861; OCCU; Weaver", "BURI; Buried" } },
        { "Self page", SelfPageTexts::otherEventsSummary(ann), { "Lived", "Weaver 1861", "Marriage 1862", "Buried" } },
    };
    for (const List& list : lists) {
        qsizetype at = -1;
        for (const QString& shown : list.shown) {
            const qsizetype next = list.text.indexOf(shown, at + 1);
            EXPECT_GT(next, at) << list.name << ": \"" << shown.toStdString() << "\" not after what comes before it:\n"
                                << list.text.toStdString();
            at = std::max(at, next);
        }
    }
    EXPECT_EQ(eventsReport(ann), "\n1841\n1861\ndate unknown\n") << "the undated residence first, the death after the birth";
}
