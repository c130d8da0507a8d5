// kinloom-bench-index [PEOPLE | FILE]
// The people index on a synthetic database of PEOPLE people (default 100,000), or on a copy of the database FILE,
// with the program's first-run choices, in a temporary data folder of its own:
//  - index_open_ms: the first list of everybody, as the window opening makes it (the family names filled in, the
//    list made), once;
//  - index_fill_ms: the list of everybody made again (the index opening, "RefreshAllViews");
//  - filter_first_ms: the first family-name filter of a list, which folds each person's names once;
//  - filter_family_name_ms, filter_birth_year_prefix_ms (">=1900"), filter_spouse_ms (the spouse-name field)
//    and filter_kinship_3_ms (three steps from the busiest person): one keystroke's filter each, on a list
//    already folded;
//  - sort_ms: everybody sorted by name and birth year from a fresh list (collation keys made anew);
//  - duplicates_ms: the duplicates of name, birth and death year among everybody (sort included);
//  - csv_everybody_ms: the CSV listing of everybody with every column; csv_kb its size;
//  - path_ms: the relationship path from the busiest person to the relative farthest from them (path_links
//    links away).
// Each time is the median of three runs. Prints "name: value" lines, then peak_mb.
#include "BenchSupport.h"

#include "reports/PeopleIndexCsv.h"
#include "reports/PeopleIndexModel.h"
#include "reports/RelationshipPath.h"

#include "model/RelativesHierarchy.h"

#include "shell/FirstRunDefaults.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <deque>

namespace {
// The relative reached last by a walk outward from `source` one link at a time (parents, partners, children),
// and how many links away.
FTPerson* farthestRelative(FTPerson* source, int* links)
{
    QSet<FTPerson*> seen {source};
    RelativesHierarchy root(source, nullptr, QString());
    std::deque<RelativesHierarchy*> queue {&root};
    RelativesHierarchy* last = &root;
    while (!queue.empty()) {
        RelativesHierarchy* node = queue.front();
        queue.pop_front();
        last = node;
        if (node->level() >= RelationshipPath::kMaxLevel)
            continue;
        for (RelativesHierarchy* next : node->nextGenArray(seen))
            queue.push_back(next);
    }
    *links = last->level();
    return last->person();
}
}

int main(int argc, char** argv)
{
    BenchSandbox sandbox;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FirstRunDefaults::initialiseUserDefaults();
    SilentPrompts prompts;
    Prompts::install(&prompts);
    std::unique_ptr<FTMoc> moc
        = openBenchDatabase(sandbox.filePath(QStringLiteral("bench.RezUdu")), argc > 1 ? argv[1] : nullptr, 100000);
    if (!moc)
        return 1;

    PeopleIndexModel index(moc.get());
    QElapsedTimer timer;
    timer.start();
    index.populateFamilyNames();
    index.refresh();
    std::printf("index_open_ms: %.1f\n", timer.nsecsElapsed() / 1e6);
    std::printf("index_open_peak_mb: %.1f\n", peakResidentMegabytes());
    const QList<FTPerson*> people = index.everybody();
    std::printf("people: %lld\n", static_cast<long long>(people.size()));
    if (people.isEmpty())
        return 1;
    // In a database too large to read whole, its own focal person: finding the busiest would read everybody's
    // relatives.
    FTPerson* focal = people.size() <= 200000 || !moc->focalPerson() ? busiestPerson(people) : moc->focalPerson();
    moc->setFocalPerson(focal);

    std::printf("index_fill_ms: %.1f\n", medianMs(3, [&] { index.refresh(); }));
    const QString family = focal->familyName().left(3);
    timer.start();
    index.filters.familyName = family;
    index.changeFilter();
    std::printf("filter_first_ms: %.1f\n", timer.nsecsElapsed() / 1e6);

    const auto filter = [&](auto set) {
        return medianMs(3, [&] {
            index.filters = PeopleIndexModel::Filters();
            set(index.filters);
            index.changeFilter();
        });
    };
    std::printf("filter_family_name_ms: %.1f\n", filter([&](auto& f) { f.familyName = family; }));
    std::printf("filter_family_name_shown: %lld\n", static_cast<long long>(index.shown().size()));
    std::printf("filter_birth_year_prefix_ms: %.1f\n", filter([](auto& f) { f.birthYear = ">=1900"; }));
    const QString spouse = focal->spouses().isEmpty() ? QStringLiteral("a") : focal->spouses().first()->givenNames();
    std::printf("filter_spouse_ms: %.1f\n", filter([&](auto& f) { f.spousesName = spouse; }));
    std::printf("filter_spouse_shown: %lld\n", static_cast<long long>(index.shown().size()));
    std::printf("filter_kinship_3_ms: %.1f\n", filter([](auto& f) { f.kinship = 3; }));
    std::printf("filter_kinship_3_shown: %lld\n", static_cast<long long>(index.shown().size()));

    // A database too large to read whole (a FILE of a million people) is measured on what its figures ask of it:
    // the list, the filters and the CSV listing, not the sorts or the path, which read people in no order of keys.
    const bool whole = people.size() <= 200000;
    // The large-list warning answers "Continue" (the first button) once; sorts and duplicates start from a fresh
    // list each time, so the collation keys are made anew in every run.
    const auto fresh = [&](const std::function<void()>& work) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            index.refresh();
            timer.start();
            work();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return median(times);
    };
    if (whole) {
        std::printf("sort_ms: %.1f\n", fresh([&] { index.sortByFamilyName(); }));
        std::printf("duplicates_ms: %.1f\n", fresh([&] { index.showDuplicates(PeopleIndexModel::NameBirthDeath); }));
        std::printf("duplicates_shown: %lld\n", static_cast<long long>(index.shown().size()));
    }

    index.refresh();
    QString csvPath;
    std::printf("csv_everybody_ms: %.1f\n", medianMs(whole ? 3 : 1, [&] {
        csvPath = PeopleIndexCsv::everything().write(index.shown(), QStringLiteral("bench"));
    }));
    if (csvPath.isEmpty()) {
        std::fprintf(stderr, "the CSV listing could not be written\n");
        return 1;
    }
    std::printf("csv_kb: %.0f\n", QFileInfo(csvPath).size() / 1024.0);
    if (!whole) {
        std::printf("peak_mb: %.1f\n", peakResidentMegabytes());
        return 0;
    }

    int links = 0;
    FTPerson* far = farthestRelative(focal, &links);
    RelationshipPath path(focal, far);
    bool found = false;
    std::printf("path_ms: %.1f\n", medianMs(3, [&] { found = path.createPath(); }));
    std::printf("path_links: %lld\n", static_cast<long long>(found ? path.pathArray().size() - 1 : -1));
    std::printf("peak_mb: %.1f\n", peakResidentMegabytes());
    return found ? 0 : 1;
}
