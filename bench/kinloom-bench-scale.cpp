// kinloom-bench-scale [--database FILE] [--parts LIST] [PEOPLE]
// The program at the size of the largest trees people keep: a synthetic family database of PEOPLE people (default
// 1,000,000), built by a second run of this program (so that neither the building's memory nor the first opening's
// one-time work is part of the figures; its time is printed apart as build_s). With --database FILE the database is
// built at FILE only when FILE does not exist yet and is kept there for the next run (building a million people takes
// half a minute); each run works on a copy of it in its own folder, removed with the folder.
//
// The parts, in this order (--parts, or the environment variable KINLOOM_SCALE_PARTS, names some of them, separated
// by commas; all by default, since a whole run at a million people is long):
//   open        the database opened (open_s, and open_peak_mb, the peak resident memory right after);
//   focal       its main window on the offscreen platform showing the family diagram and the person editor for a
//               person with many relatives (focal_show_ms, median of nine); 100 changes of focal person along
//               families, each drawn in the diagram and the editor (focal_change_ms, median); the find-person
//               search for a common given name (search_ms, median of five); each page of the person editor shown
//               (editor_pages_ms, the median over the pages of the median of five);
//   export      the whole database exported to GEDCOM (export_s, and export_peak_mb, the peak right after);
//   integrity   the integrity checks that read the whole database, each pass timed (integrity_<pass>_s), as the
//               integrity-check dialog runs them on a sound database: the relationships, the search for cycles and
//               the children with several natural parents (integrity_s, the whole);
//   validation  every check of the data validation report (validation_checks_s), then its rows sorted as the report
//               lists them (validation_s, the whole);
//   statistics  the database statistics, counts and lifespans (statistics_s);
//   index       the people index filled (index_open_ms), the median of its family-name, birth-year and spouse
//               filters (index_filter_ms, each the median of three) and its CSV listing of everybody (index_csv_s);
//   duplicates  the search for people entered twice, by name (duplicates_s);
//   compare     the automatic comparison of the database with a copy of it in which 1% of the people changed, from
//               opening the copy to the report (compare_s; compare_lists_s of it, both lists of people filled), and
//               the peak resident memory while it ran (compare_peak_mb);
//   import      the GEDCOM of the export imported by kinloom-bench-import in a process of its own (import_s,
//               import_floor_ratio, import_peak_mb); runs the export first when it is not asked for;
//   web         everybody's web pages made in a process of its own (web_pages_s, web_pages_peak_mb).
// Last the peak of this process (peak_mb): every part but the import and the web pages, whose peaks are their own.
// (The comparison measures its own peak from what the process held before it; peak_mb is the highest of all.)
#include "BenchSupport.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/FamilyDiagramSetup.h"
#include "editor/ui/InfoAreaController.h"
#include "editor/ui/PersonEditorSetup.h"
#include "gedcom/ExportToGedcom.h"
#include "merge/AutoCompare.h"
#include "merge/ComparePeopleList.h"
#include "merge/DuplicatePeopleSearch.h"
#include "publishing/HtmlOptions.h"
#include "publishing/PublishAsHtml.h"
#include "reports/DataValidation.h"
#include "reports/DatabaseStatistics.h"
#include "reports/PeopleIndexCsv.h"
#include "reports/PeopleIndexModel.h"
#include "gedcom/GedcomExportOptions.h"
#include "shell/FirstRunDefaults.h"
#include "shell/ui/DOvurApplication.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMocUndoManager.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/SyntheticDatabase.h"

#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QProcess>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const char kBuildFlag[] = "--build-database";
const char kWebPagesFlag[] = "--web-pages";

// Until the pane has drawn: pending layout first, then a paint of the whole pane.
void drawn(QWidget* pane)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    pane->repaint();
}

// The people near `start` (relatives of relatives, at most `limit` of them) and the one among them with the most
// events and relatives: found without reading the whole database.
QList<FTPerson*> nearby(FTPerson* start, int limit)
{
    QList<FTPerson*> found { start };
    QSet<FTPerson*> seen { start };
    for (qsizetype i = 0; i < found.size() && found.size() < limit; ++i) {
        FTPerson* p = found[i];
        QList<FTPerson*> relatives = p->naturalChildren();
        relatives << p->spouses() << p->naturalParents();
        for (FTPerson* r : relatives)
            if (r && !seen.contains(r)) {
                seen.insert(r);
                found << r;
            }
    }
    return found;
}

// Runs another benchmark program of this folder (or this one) in a process of its own and gives back its figures
// ("name: value" lines); empty after a message when it fails.
QHash<QString, QString> runChild(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    QHash<QString, QString> figures;
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(QFileInfo(program).fileName()));
        return figures;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0)
            figures.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 2)).trimmed());
    }
    return figures;
}

// The child run of the web pages: everybody's pages of the database at `path` (a copy this run may change), made
// as a full run of the generator makes them with the first-run options and nobody left out.
int webPages(int argc, char** argv, const QString& path)
{
    QGuiApplication app(argc, argv);
    SilentPrompts prompts;
    Prompts::install(&prompts);
    FirstRunDefaults::initialiseUserDefaults();
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
    if (!moc)
        return 1;
    HtmlOptions options = HtmlOptions::fromUserDefaults();
    options.excludeLivingPeople = false;
    options.excludeRecentlyDeadPeople = false;
    options.depersonalizeLivingPeople = false;
    options.kinship = 0;
    PublishAsHtml generator(moc.get());
    generator.setOptions(options);
    generator.setKinship(0);
    QElapsedTimer timer;
    timer.start();
    const bool ok = generator.generateReport();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "the web pages failed (%d messages)\n", prompts.count);
        return 1;
    }
    std::printf("web_pages_s: %.3f\n", seconds);
    std::printf("web_pages_peak_mb: %.1f\n", peakResidentMegabytes());
    std::printf("web_pages_people: %lld\n", static_cast<long long>(generator.peopleSet().size()));
    Prompts::install(nullptr);
    return 0;
}

// A copy of the database `from` holds in which every hundredth person changed: given a title, or a birth place,
// or an occupation, in turn. Read and changed by key, never whole; saved.
bool makeChangedCopy(const FTMoc& from, const QString& to)
{
    QString error;
    if (!from.backupInto(to, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(to, true);
    if (!moc)
        return false;
    moc->undoManager()->disableUndoRegistration();
    const auto keys = moc->storedIntegers(QString::fromLatin1(FTPerson::kEntityName), QStringLiteral("numericId"));
    for (size_t i = 0; i < keys.size(); i += 100) {
        auto* p = static_cast<FTPerson*>(moc->objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), keys[i].first));
        if (!p)
            continue;
        switch ((i / 100) % 3) {
        case 0: p->setTitle(QStringLiteral("Clerk")); break;
        case 1: p->setValueForKeyPath(QStringLiteral("birth.place"), QStringLiteral("Newtown")); break;
        default: FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, p, QStringLiteral("OCCU"))->setName("Weaver");
        }
    }
    return moc->saveMoc();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kBuildFlag) == 0) {
        // The building run also opens the database once: the first opening of a new file does its one-time work
        // (the event types added and saved), which the figures of a database in use must not include.
        QCoreApplication app(argc, argv);
        ScriptedPrompts prompts;
        Prompts::install(&prompts);
        const QString database = QString::fromLocal8Bit(argv[2]);
        QString error;
        const bool made = SyntheticDatabase::create(database, std::atoi(argv[3]), &error)
            && FTMoc::initForStoreURL(database, true) != nullptr;
        Prompts::install(nullptr);
        if (made)
            return 0;
        std::fprintf(stderr, "%s\n", error.isEmpty() ? "the new database cannot be opened" : qPrintable(error));
        return 1;
    }
    BenchSandbox sandbox;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], kWebPagesFlag) == 0)
        return webPages(argc, argv, QString::fromLocal8Bit(argv[2]));
    DOvurApplication app(argc, argv);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    QStringList args = app.arguments().mid(1);
    QString kept;
    QStringList parts = qEnvironmentVariable("KINLOOM_SCALE_PARTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--database"))
            kept = args[1];
        else if (args[0] == QLatin1String("--parts"))
            parts = args[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else
            break;
        args = args.mid(2);
    }
    const QStringList allParts { "open", "focal", "export", "integrity", "validation", "statistics", "index",
        "duplicates", "compare", "import", "web" };
    if (parts.isEmpty())
        parts = allParts;
    for (const QString& part : parts)
        if (!allParts.contains(part)) {
            std::fprintf(stderr, "usage: %s [--database FILE] [--parts %s] [PEOPLE]\n", argv[0],
                qPrintable(allParts.join(QLatin1Char(','))));
            return 2;
        }
    const auto wanted = [&parts](const char* part) { return parts.contains(QLatin1String(part)); };
    const int people = !args.isEmpty() ? std::max(1, args[0].toInt()) : 1000000;
    const QString path = sandbox.filePath(QStringLiteral("scale.RezUdu"));

    QElapsedTimer timer;
    timer.start();
    const QString built = kept.isEmpty() ? path : kept;
    if (!QFileInfo::exists(built)
        && QProcess::execute(QCoreApplication::applicationFilePath(),
               { QString::fromLatin1(kBuildFlag), built, QString::number(people) }) != 0) {
        std::fprintf(stderr, "the database could not be built\n");
        return 1;
    }
    if (!kept.isEmpty() && !QFile::copy(kept, path)) {
        std::fprintf(stderr, "%s cannot be copied\n", qPrintable(kept));
        return 1;
    }
    std::printf("build_s: %.3f\n", timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    FirstRunDefaults::initialiseUserDefaults();
    installFamilyDiagram();
    installPersonEditor();

    if (wanted("open")) {
        timer.restart();
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        if (!moc) {
            std::fprintf(stderr, "the database cannot be opened\n");
            return 1;
        }
        std::printf("open_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::printf("open_peak_mb: %.1f\n", peakResidentMegabytes());
        std::fflush(stdout);
    }

    DOvurDocument* doc = DocumentController::shared().openDocumentWithContentsOfURL(path, true);
    auto* diagram = doc ? qobject_cast<CdDiagram*>(doc->pcd()) : nullptr;
    auto* editor = doc ? qobject_cast<InfoAreaController*>(doc->pInfoArea()) : nullptr;
    if (!diagram || !editor) {
        for (const auto& r : prompts.records)
            std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return 1;
    }
    QMainWindow* window = doc->dovurWindow();
    window->show();
    QCoreApplication::processEvents();
    FTMoc* moc = doc->moc();
    std::printf("people: %d\n", people);
    // The focal and selected person change together, as a click on a person in the diagram does; the diagram and
    // the editor are then drawn.
    const auto show = [&](FTPerson* p) {
        moc->modelDefaults()->setFocalPerson(p);
        moc->modelDefaults()->setSelectedPerson(p);
        diagram->prepare();
        drawn(window);
    };

    const QList<FTPerson*> around = nearby(moc->focalPerson(), 2000);
    FTPerson* busiest = busiestPerson(around);
    if (wanted("focal")) {
        FTPerson* other = around.value(1, busiest);
        std::vector<double> shows;
        for (int i = 0; i < 9; ++i) {
            show(other);
            timer.restart();
            show(busiest);
            shows.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("focal_show_ms: %.2f\n", median(shows));

        quint32 seed = 12345;
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        FTPerson* focal = busiest;
        std::vector<double> changes;
        for (int i = 0; i < 100; ++i) {
            QList<FTPerson*> relatives = focal->naturalChildren();
            relatives << focal->spouses() << focal->naturalParents();
            focal = relatives.isEmpty() || next() % 8 == 0 ? around[qsizetype(next() % quint32(around.size()))]
                                                            : relatives[qsizetype(next() % quint32(relatives.size()))];
            timer.restart();
            show(focal);
            changes.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents(); // the saves and events a user's idle time would see
        }
        std::printf("focal_change_ms: %.2f\n", median(changes));

        qsizetype hits = 0;
        const double search
            = medianMs(5, [&] { hits = moc->findObjectName(QStringLiteral("John"), QStringLiteral("Person")).size(); });
        std::printf("search_ms: %.2f\n", search);
        std::printf("search_hits: %lld\n", static_cast<long long>(hits));

        show(busiest);
        QTabWidget* tabs = editor->pTabView();
        std::vector<double> pages;
        for (int page = 0; page < tabs->count(); ++page) {
            std::vector<double> times;
            for (int i = 0; i < 5; ++i) {
                editor->chooseTab(page == 0 ? 1 : 0);
                drawn(editor);
                timer.restart();
                editor->chooseTab(page);
                drawn(editor);
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
            pages.push_back(median(times));
        }
        std::printf("editor_pages_ms: %.2f\n", median(pages));
        std::fflush(stdout);
    }

    const QString gedcom = sandbox.filePath(QStringLiteral("scale.ged"));
    if (wanted("export") || wanted("import")) {
        QFile out(gedcom);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            std::fprintf(stderr, "%s\n", qPrintable(out.errorString()));
            return 1;
        }
        ExportToGedcom exporter(moc);
        exporter.setOptions(GedcomExportOptions());
        timer.restart();
        const bool ok = exporter.writeTo(&out);
        out.close();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!wanted("import"))
            out.remove();
        if (!ok) {
            std::fprintf(stderr, "the export failed\n");
            return 1;
        }
        std::printf("export_s: %.3f\n", seconds);
        std::printf("export_peak_mb: %.1f\n", peakResidentMegabytes());
        std::fflush(stdout);
    }

    if (wanted("integrity")) {
        // The integrity-check dialog's checks of the whole database (a sound one: nothing to repair): the
        // relationships, the search for cycles and the children with several natural parents.
        // Each pass timed (integrity_<pass>_s); integrity_s is the whole.
        QString report;
        QElapsedTimer whole;
        whole.start();
        const std::pair<const char*, std::function<void()>> passes[] = {
            { "relationships", [&] { moc->validateAllRelationships(nullptr, &report); } },
            { "cycles", [&] { moc->recursionCheck(false); } },
            { "natural_parents", [&] { moc->findChildrenWithMultipleNaturalParents(nullptr, false); } },
        };
        for (const auto& [name, pass] : passes) {
            timer.restart();
            pass();
            std::printf("integrity_%s_s: %.3f\n", name, timer.nsecsElapsed() / 1e9);
        }
        std::printf("integrity_s: %.3f\n", whole.nsecsElapsed() / 1e9);
        std::fflush(stdout);
    }

    if (wanted("validation")) {
        // As the report runs them: every check in one run, then the rows sorted as the report lists them.
        timer.restart();
        const QList<Inconsistency> found = DataValidation(moc).run();
        std::printf("validation_checks_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        const QList<Inconsistency> rows = DataValidation::sorted(found);
        std::printf("validation_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::printf("validation_rows: %lld\n", static_cast<long long>(rows.size()));
        std::fflush(stdout);
    }

    if (wanted("statistics")) {
        timer.restart();
        DatabaseStatistics stats(moc);
        stats.countRecords();
        stats.addLifespans(DatabaseStatistics::ByAgeAtDeath);
        std::printf("statistics_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::fflush(stdout);
    }

    if (wanted("index")) {
        PeopleIndexModel index(moc);
        timer.restart();
        index.refresh();
        std::printf("index_open_ms: %.1f\n", timer.nsecsElapsed() / 1e6);
        const auto filter = [&](auto set) {
            return medianMs(3, [&] {
                index.filters = PeopleIndexModel::Filters();
                set(index.filters);
                index.changeFilter();
            });
        };
        const QString family = busiest->familyName().left(3);
        const QString spouse = busiest->spouses().isEmpty() ? QStringLiteral("a") : busiest->spouses().first()->givenNames();
        std::printf("index_filter_ms: %.1f\n",
            median({ filter([&](auto& f) { f.familyName = family; }), filter([](auto& f) { f.birthYear = ">=1900"; }),
                filter([&](auto& f) { f.spousesName = spouse; }) }));
        index.filters = PeopleIndexModel::Filters();
        index.refresh();
        timer.restart();
        const QString csv = PeopleIndexCsv::everything().write(index.shown(), QStringLiteral("scale"));
        std::printf("index_csv_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        if (csv.isEmpty()) {
            std::fprintf(stderr, "the CSV listing could not be written\n");
            return 1;
        }
        QFile::remove(csv);
        std::fflush(stdout);
    }

    if (wanted("duplicates")) {
        timer.restart();
        DuplicatePeopleSearch search(moc);
        DuplicatePeopleSearch::Criteria criteria;
        const qsizetype found = search.findDuplicates(criteria, nullptr).size();
        std::printf("duplicates_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::printf("duplicates_found: %lld\n", static_cast<long long>(found));
        std::fflush(stdout);
    }

    double earlierPeak = 0; // the peak before one was measured afresh
    if (wanted("compare")) {
        const QString copy = sandbox.filePath(QStringLiteral("changed.RezUdu"));
        moc->saveMoc();
        if (!makeChangedCopy(*moc, copy)) {
            std::fprintf(stderr, "the changed copy cannot be made\n");
            return 1;
        }
        earlierPeak = peakResidentMegabytes();
        const bool ownPeak = resetPeakResidentMemory();
        timer.restart();
        std::unique_ptr<FTMoc> other = FTMoc::initForReadingStoreURL(copy);
        if (!other)
            return 1;
        ComparePeopleList source;
        source.setPeopleOf(other.get());
        ComparePeopleList target;
        target.setPeopleOf(moc);
        std::printf("compare_lists_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::unique_ptr<QTextDocument> report;
        const AutoCompare::Result r = AutoCompare::autoCompare(source, target, other.get(), moc,
            AutoCompare::headerFor(other.get(), moc, 0, QDateTime::currentDateTime()), nullptr, &report);
        std::printf("compare_s: %.3f\n", timer.nsecsElapsed() / 1e9);
        std::printf("compare_matched_pairs: %d\n", r.matchedPairs);
        if (ownPeak)
            std::printf("compare_peak_mb: %.1f\n", peakResidentMegabytes());
        else
            std::printf("compare_peak_mb: -\n");
        std::fflush(stdout);
    }

    if (wanted("import")) {
        const QHash<QString, QString> figures = runChild(
            QCoreApplication::applicationDirPath() + QStringLiteral("/kinloom-bench-import"), { gedcom });
        QFile::remove(gedcom);
        std::printf("import_s: %s\n", qPrintable(figures.value(QStringLiteral("seconds"), QStringLiteral("-"))));
        std::printf("import_floor_ratio: %s\n", qPrintable(figures.value(QStringLiteral("floor_ratio"), QStringLiteral("-"))));
        std::printf("import_peak_mb: %s\n", qPrintable(figures.value(QStringLiteral("peak_mb"), QStringLiteral("-"))));
        std::fflush(stdout);
    }

    if (wanted("web")) {
        const QString copy = sandbox.filePath(QStringLiteral("web.RezUdu"));
        moc->saveMoc();
        QString error;
        if (!moc->backupInto(copy, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const QHash<QString, QString> figures
            = runChild(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kWebPagesFlag), copy });
        QFile::remove(copy);
        for (const char* name : { "web_pages_s", "web_pages_peak_mb", "web_pages_people" })
            std::printf("%s: %s\n", name, qPrintable(figures.value(QString::fromLatin1(name), QStringLiteral("-"))));
        std::fflush(stdout);
    }

    std::printf("peak_mb: %.1f\n", std::max(earlierPeak, peakResidentMegabytes()));

    DocumentController::shared().closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Prompts::install(nullptr);
    return 0;
}
