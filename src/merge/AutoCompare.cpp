#include "merge/AutoCompare.h"

#include "merge/CompareFormats.h"
#include "merge/ComparePeopleList.h"
#include "merge/PersonComparison.h"
#include "merge/PersonDigests.h"
#include "merge/StoredPersonNames.h"

#include "shell/DataFolders.h"
#include "shell/ExceptionReport.h"
#include "shell/FileOpener.h"
#include "shell/RtfWriter.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/MadeUpPartner.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QFileInfo>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QTextCursor endOf(QTextDocument* report)
{
    QTextCursor cursor(report);
    cursor.movePosition(QTextCursor::End);
    return cursor;
}

// The share done moves on only after a rise of more than two points, from a start of 5, and the count every tenth
// person: drawing them is what a pass of 100,000 people must not spend its time on.
class RunProgress {
public:
    RunProgress(ModelProgress* progress, qsizetype total)
        : m_progress(progress)
        , m_total(total)
    {
        if (m_progress)
            m_progress->setPercent(5);
    }
    void after(qsizetype i)
    {
        if (!m_progress || m_total <= 0)
            return;
        if (i % 10 == 0)
            m_progress->setStatus(PeopleMatching::countText(i, m_total));
        const double percent = double(i) * 100.0 / double(m_total);
        if (percent > m_shown + 2.0) {
            m_shown = percent;
            m_progress->setPercent(int(percent));
        }
    }

private:
    ModelProgress* m_progress;
    qsizetype m_total;
    double m_shown = 5.0;
};

void appendUnmatched(QTextDocument* report, const FTPerson* person, const char* reasonKey)
{
    QTextCursor cursor = endOf(report);
    cursor.insertText(person->nameWithIdBirthAndDeathYears() + '\n', CompareFormats::boldRed());
    cursor.insertText(QStringLiteral("\n - ") + L(reasonKey) + QStringLiteral("\n\n"), CompareFormats::plain());
}

// The people of a list that are not in `matched`, in list order.
QList<FTPerson*> leftOver(const QList<FTPerson*>& people, const QSet<const FTPerson*>& matched)
{
    QList<FTPerson*> out;
    for (FTPerson* p : people)
        if (!matched.contains(p))
            out << p;
    return out;
}

QString dateText(const QDateTime& moment)
{
    return RtfWriter::titleDateText(moment);
}
}

AutoCompare::Header AutoCompare::headerFor(const FTMoc* moc1, const FTMoc* moc2, int matchMode, const QDateTime& now)
{
    Header h;
    h.now = now;
    h.version = QStringLiteral(KINLOOM_VERSION);
    h.matchMode = matchMode;
    auto fileDates = [](const FTMoc* moc, QString* name, QDateTime* created, QDateTime* modified) {
        if (!moc)
            return;
        const QFileInfo file(moc->databaseURL());
        *name = file.fileName();
        *modified = file.lastModified();
        // Not every file system keeps the moment a file was made.
        *created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    };
    fileDates(moc1, &h.sourceFile, &h.sourceCreated, &h.sourceModified);
    fileDates(moc2, &h.targetFile, &h.targetCreated, &h.targetModified);
    return h;
}

std::unique_ptr<QTextDocument> AutoCompare::newReport()
{
    auto report = std::make_unique<QTextDocument>();
    report->setDefaultFont(CompareFormats::documentFont());
    return report;
}

void AutoCompare::createReportHeader(QTextDocument* report, const Header& h)
{
    try {
        auto store = [](const char* sideKey, const QString& file, const QDateTime& created, const QDateTime& modified) {
            return L(sideKey) + QStringLiteral(" = ") + file + QStringLiteral("\n   - ") + L("DbCreated") + ' '
                + dateText(created) + QStringLiteral("\n   - ") + L("DbModified") + ' ' + dateText(modified);
        };
        const QString text = '\n' + L("AutoCompareReportTitle") + QStringLiteral(" - ") + L("ConjunctiveOn") + ' '
            + dateText(h.now) + ' ' + L("usingKinloom") + ' ' + h.version + QStringLiteral("\n\n") + L("MatchMode")
            + QStringLiteral(" = ") + L(h.matchMode == 0 ? "MatchMode0" : "MatchMode1") + QStringLiteral("\n\n")
            + store("SourceDb", h.sourceFile, h.sourceCreated, h.sourceModified) + QStringLiteral("\n\n")
            + store("TargetDb", h.targetFile, h.targetCreated, h.targetModified) + QStringLiteral("\n\n")
            + (h.sourcePeople >= 0 && h.targetPeople >= 0
                    ? L("ComparedPeople") + QStringLiteral(" = ")
                        + L("ComparedPeopleCounts").arg(h.sourcePeople).arg(h.targetPeople) + QStringLiteral("\n\n")
                    : QString())
            + '\n';
        endOf(report).insertText(text, CompareFormats::bold());
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("createReportHeader"));
    }
}

AutoCompare::Result AutoCompare::compareBasedOnNameGenderBirthDeathAndNumericId(QTextDocument* report,
    const QList<FTPerson*>& source, const QList<FTPerson*>& target, ModelProgress* progress,
    const QStringList* sourceFolded, const QStringList* targetFolded)
{
    Result result;
    result.sourceCount = int(source.size());
    result.targetCount = int(target.size());
    if (sourceFolded && sourceFolded->size() != source.size())
        sourceFolded = nullptr;
    if (targetFolded && targetFolded->size() != target.size())
        targetFolded = nullptr;
    try {
        // The row of the target matched with each source row (-1: none), in list order: who is taken depends on who
        // was taken before.
        std::vector<qsizetype> matchOf(size_t(source.size()), -1);
        std::vector<bool> taken(size_t(target.size()));
        {
            // Genders and years of both sides from the stored rows: the people's own records are read only for the
            // pairs compared and for made-up partners. The names as they are compared come from the lists, which
            // hold them folded already; read only where a list does not.
            const StoredPersonNames sourceFacts(source, !sourceFolded), targetFacts(target, !targetFolded);
            const auto nameKey = [](const QStringList* folded, const StoredPersonNames& facts,
                                     const QList<FTPerson*>& people, qsizetype row) {
                return folded ? TextMatch::foldedName(folded->at(row)) : TextMatch::foldName(facts.name(people[row]));
            };
            const auto sourceKey = [&](qsizetype row) { return nameKey(sourceFolded, sourceFacts, source, row); };
            const auto targetKey = [&](qsizetype row) { return nameKey(targetFolded, targetFacts, target, row); };
            // The partners the import made up for a family without partners are named after each other's record
            // number, which another import may number otherwise: they are found by the couple they belong to. The
            // stored rows tell which few people may be such partners; only their records are read.
            const auto pairedKeys = [](const QList<FTPerson*>& people) {
                return people.isEmpty() ? std::vector<qint64>() : MadeUpPartner::mayBePairedKeys(*people.first()->moc());
            };
            const std::vector<qint64> sourcePaired = pairedKeys(source), targetPaired = pairedKeys(target);
            const auto madeUpName = [](const std::vector<qint64>& paired, const StoredPersonNames& facts,
                                        const FTPerson* p) {
                if (!std::binary_search(paired.begin(), paired.end(), p->primaryKey()))
                    return QString();
                const QString compared = PersonComparison::comparisonName(p);
                return compared != facts.name(p) ? TextMatch::foldName(compared) : QString();
            };
            QHash<QString, QList<qsizetype>> madeUpPartners;
            if (!targetPaired.empty())
                for (qsizetype row = 0; row < target.size(); ++row)
                    if (const QString compared = madeUpName(targetPaired, targetFacts, target[row]); !compared.isEmpty())
                        madeUpPartners[compared] << row;
            // The target list is by name, then birth year: the rows of a name with a birth year are one run of it.
            // Where the first row not yet taken of such a run is, so that a run of a thousand equal names and years
            // is not walked again for each of them.
            std::vector<qsizetype> firstFree(size_t(target.size()), -1); // by the first row of each such run
            QString lastKey;
            qsizetype runStart = 0, runEnd = 0; // the target rows of the last name looked for
            for (qsizetype i = 0; i < source.size(); ++i) {
                FTPerson* s = source[i];
                qsizetype match = -1;
                const QString key = sourceKey(i);
                if (const QString compared = madeUpName(sourcePaired, sourceFacts, s); !compared.isEmpty()) {
                    const QString years = TextMatch::foldName(PersonComparison::comparisonNameWithYears(s));
                    for (const qsizetype row : madeUpPartners.value(compared)) {
                        const FTPerson* t = target[row];
                        if (!taken[size_t(row)] && t->gender() == s->gender()
                            && TextMatch::foldName(PersonComparison::comparisonNameWithYears(t)) == years) {
                            match = row;
                            break;
                        }
                    }
                } else if (!key.isEmpty() && !target.isEmpty()) {
                    if (key != lastKey) {
                        lastKey = key;
                        qsizetype lo = 0, hi = target.size();
                        while (lo < hi) {
                            const qsizetype mid = lo + (hi - lo) / 2;
                            if (targetKey(mid) < key)
                                lo = mid + 1;
                            else
                                hi = mid;
                        }
                        runStart = runEnd = lo;
                        while (runEnd < target.size() && targetKey(runEnd) == key)
                            ++runEnd;
                    }
                    const int born = sourceFacts.birthYear(s), died = sourceFacts.deathYear(s);
                    const QString& gender = sourceFacts.gender(s);
                    qsizetype lo = runStart, hi = runEnd;
                    while (lo < hi) {
                        const qsizetype mid = lo + (hi - lo) / 2;
                        if (targetFacts.birthYear(target[mid]) < born)
                            lo = mid + 1;
                        else
                            hi = mid;
                    }
                    if (lo < runEnd) {
                        qsizetype& free = firstFree[size_t(lo)];
                        free = std::max(free, lo);
                        while (free < runEnd && taken[size_t(free)])
                            ++free;
                        for (qsizetype row = free; row < runEnd && targetFacts.birthYear(target[row]) == born; ++row)
                            if (!taken[size_t(row)] && targetFacts.deathYear(target[row]) == died
                                && targetFacts.gender(target[row]) == gender) {
                                match = row;
                                break;
                            }
                    }
                }
                if (match >= 0) {
                    taken[size_t(match)] = true;
                    matchOf[size_t(i)] = match;
                    ++result.matchedPairs;
                }
            }
        }
        // The pairs compared in the order of the source's records, which a database too large to be read whole
        // reads in blocks and gives back; only the accounts of the pairs that differ are kept for the report.
        QHash<qsizetype, std::pair<QString, QString>> accounts;
        {
            QList<qsizetype> rows(source.size());
            std::iota(rows.begin(), rows.end(), qsizetype(0));
            std::stable_sort(rows.begin(), rows.end(),
                [&](qsizetype a, qsizetype b) { return source[a]->primaryKey() < source[b]->primaryKey(); });
            // Pairs whose stored rows agree in all that is compared are identical: their records are not read.
            std::optional<PersonDigests> sourceDigests, targetDigests;
            if (result.matchedPairs > 0 && source.first()->moc() && target.first()->moc()) {
                sourceDigests.emplace(*source.first()->moc());
                targetDigests.emplace(*target.first()->moc());
            }
            std::optional<ReleasingWalk> sourceWalk, targetWalk;
            if (!source.isEmpty())
                sourceWalk.emplace(*source.first()->context());
            if (!target.isEmpty())
                targetWalk.emplace(*target.first()->context());
            RunProgress steps(progress, source.size());
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const qsizetype row = rows[i];
                if (FTPerson* t = matchOf[size_t(row)] >= 0 ? target[matchOf[size_t(row)]] : nullptr;
                    t && !(sourceDigests && PersonDigests::identical(*sourceDigests, source[row], *targetDigests, t))) {
                    sourceWalk->releasePoint();
                    targetWalk->releasePoint();
                    const PersonComparison c = PersonComparison::compare(source[row], t);
                    if (c.count > 0)
                        accounts.insert(row, { PersonComparison::accountHeading(source[row], t), c.text });
                }
                steps.after(i);
            }
        }
        for (qsizetype i = 0; i < source.size(); ++i) {
            if (matchOf[size_t(i)] < 0) {
                appendUnmatched(report, source[i], "UnableToFindMatch");
                result.unmatchedSource << source[i];
            } else if (const auto account = accounts.constFind(i); account != accounts.constEnd() && report) {
                PersonComparison::appendAccount(report, account->first, account->second);
            }
        }
        for (qsizetype row = 0; row < target.size(); ++row)
            if (!taken[size_t(row)])
                result.unmatchedTarget << target[row];
    } catch (...) {
        ExceptionReport::reportCurrentException(
            __FILE__, __LINE__, QStringLiteral("compareBasedOnNameGenderBirthDeathAndNumericId"));
    }
    return result;
}

AutoCompare::Result AutoCompare::compareBasedOnNumericId(QTextDocument* report, const QList<FTPerson*>& source,
    const QList<FTPerson*>& target, FTMoc* moc2, ModelProgress* progress)
{
    Result result;
    result.sourceCount = int(source.size());
    result.targetCount = int(target.size());
    try {
        // Every person of the open database by id, made once: asking the database for each id in turn would read
        // all its people once per person. An id held by several people stands for none of them.
        QHash<int, FTPerson*> byId;
        QSet<int> shared;
        if (moc2) {
            ReleasingWalk walk(*moc2);
            for (FTPerson* p : moc2->fetch<FTPerson>()) {
                walk.releasePoint();
                if (byId.contains(p->numericId()))
                    shared.insert(p->numericId());
                else
                    byId.insert(p->numericId(), p);
            }
        }
        QSet<const FTPerson*> matchedSource, matchedTarget;
        RunProgress steps(progress, source.size());
        for (qsizetype i = 0; i < source.size(); ++i) {
            FTPerson* s = source[i];
            const int id = s->numericId();
            FTPerson* match = id != 0 && !shared.contains(id) ? byId.value(id) : nullptr;
            if (match && matchedTarget.contains(match))
                match = nullptr;
            if (match) {
                PersonComparison::comparePerson(s, match, report);
                matchedSource.insert(s);
                matchedTarget.insert(match);
                ++result.matchedPairs;
            } else {
                appendUnmatched(report, s, "UnableToFindMatchOnId");
            }
            steps.after(i);
        }
        result.unmatchedSource = leftOver(source, matchedSource);
        result.unmatchedTarget = leftOver(target, matchedTarget);
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("compareBasedOnNumericId"));
    }
    return result;
}

void AutoCompare::appendSummaries(QTextDocument* report, const Result& r)
{
    QTextCursor cursor = endOf(report);
    // "2 of 3 people in the other database have a match": the noun goes with all of them, the verb with those
    // counted.
    auto line = [](const char* key, int counted, int count, const char* side, const char* other) {
        return QStringLiteral("\n%1\n").arg(Counted::text(count, key).arg(QString::number(counted), L(side),
            Counted::text(counted, "HasOrHave"), L(other)));
    };
    auto matchedLine = [&line](int matched, int count, const char* side, const char* other) {
        return line("AutoCompareMatched", matched, count, side, other);
    };
    auto unmatchedLine = [&line](int unmatched, int count, const char* side, const char* other) {
        return line("AutoCompareUnmatched", unmatched, count, side, other);
    };
    auto list = [&](const QList<FTPerson*>& people) {
        QString text;
        for (const FTPerson* p : people)
            text += p->nameWithIdBirthAndDeathYears() + '\n';
        if (!text.isEmpty())
            cursor.insertText(text, CompareFormats::plain());
    };
    const int sourceMatched = r.sourceCount - int(r.unmatchedSource.size());
    const int targetMatched = r.targetCount - int(r.unmatchedTarget.size());
    cursor.insertText(matchedLine(sourceMatched, r.sourceCount, "sourceDb", "targetDb"), CompareFormats::bold());
    cursor.insertText(unmatchedLine(int(r.unmatchedSource.size()), r.sourceCount, "sourceDb", "targetDb"),
        CompareFormats::bold());
    list(r.unmatchedSource);
    cursor.insertText(matchedLine(targetMatched, r.targetCount, "targetDb", "sourceDb"), CompareFormats::bold());
    cursor.insertText(unmatchedLine(int(r.unmatchedTarget.size()), r.targetCount, "targetDb", "sourceDb"),
        CompareFormats::bold());
    list(r.unmatchedTarget);
}

QString AutoCompare::finalCountText(const Result& r)
{
    return Counted::text(r.sourceCount, "AutoComparePeopleMatched").arg(r.matchedPairs);
}

void AutoCompare::createEventIndexesInMoc(FTMoc* moc)
{
    if (!moc)
        return;
    removeEventIndexesInMoc(moc);
    ReleasingWalk walk(*moc);
    moc->forEachObject(QStringLiteral("OtherPersonalEvent"), [&walk](ManagedObject* o) {
        walk.releasePoint();
        auto* event = static_cast<FTEvent*>(o);
        if (event->type() == FTEvent::OtherPersonalEvent)
            if (FTPerson* owner = event->person())
                owner->addOtherEventToOtherEventsSet(event);
        return true;
    });
}

void AutoCompare::removeEventIndexesInMoc(FTMoc* moc)
{
    if (!moc)
        return;
    ReleasingWalk walk(*moc);
    moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&walk](ManagedObject* o) {
        walk.releasePoint();
        static_cast<FTPerson*>(o)->removeGedcomExportIndexes();
        return true;
    });
}

AutoCompare::Result AutoCompare::autoCompare(ComparePeopleList& source, ComparePeopleList& target, FTMoc* moc1,
    FTMoc* moc2, const Header& header, ModelProgress* progress, std::unique_ptr<QTextDocument>* report)
{
    // The report is made from both databases, whose reads count from here: either may stop being the database
    // chosen while the run reads it.
    ResultReads reads(moc2);
    reads.alsoFrom(moc1);
    Result result;
    std::unique_ptr<QTextDocument> made = newReport();
    try {
        // The name match walks runs of equal names: both lists by name, whatever the mode. The whole of both
        // databases is compared, whoever a search or Remove Identical left in a list.
        for (auto [list, moc] : { std::pair { &source, moc1 }, std::pair { &target, moc2 } }) {
            list->setSearch({});
            list->setSortMode(0);
            if (moc && !list->holdsEveryoneOf(moc))
                list->setPeopleOf(moc);
        }
        Header compared = header;
        compared.sourcePeople = int(source.count());
        compared.targetPeople = int(target.count());
        createReportHeader(made.get(), compared);
        // The index of other events speeds up comparing every pair from its records, as the match by id does; the
        // match by name reads the records of only the pairs its digests cannot tell apart, and building the index
        // would read every event of both databases.
        if (header.matchMode == 1) {
            createEventIndexesInMoc(moc1);
            createEventIndexesInMoc(moc2);
        }
        if (header.matchMode == 0)
            result = compareBasedOnNameGenderBirthDeathAndNumericId(made.get(), source.arranged(), target.arranged(),
                progress, &source.foldedNames(), &target.foldedNames());
        else if (header.matchMode == 1)
            result = compareBasedOnNumericId(made.get(), source.arranged(), target.arranged(), moc2, progress);
        if (header.matchMode == 1) {
            removeEventIndexesInMoc(moc1);
            removeEventIndexesInMoc(moc2);
        }
        if (header.matchMode == 0 || header.matchMode == 1)
            appendSummaries(made.get(), result);
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("autoCompare"));
    }
    result.reads = reads;
    if (progress) {
        progress->setStatus(finalCountText(result));
        progress->setPercent(0);
    }
    if (report)
        *report = std::move(made);
    return result;
}

bool AutoCompare::writeRtf(const QTextDocument& document, const QString& path, WholeFile::Existing existing)
{
    const QByteArray rtf = RtfWriter::fromDocument(document).toLatin1();
    QString error;
    if (!WholeFile::writeFile(path, rtf, &error, existing)) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1: %2\n\n%3").arg(L("UnableToCreateReport"), path, error));
        return false;
    }
    return true;
}

QString AutoCompare::writeReport(const QTextDocument& report, const ResultReads& made)
{
    ReportFile file(QStringLiteral("rtf"), made);
    file.setByteOrderMark(false);
    file.setLastNumber(-1);
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    if (!file.writeWhole(L("AutoCompareReportFileName"), RtfWriter::fromDocument(report).toLatin1()))
        return {};
    const QString path = file.outputPath();
    FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}

QString AutoCompare::printSelected(const QString& m1Filename, const ComparisonDictionary::SideText& person1Details,
    const QString& m2Filename, const ComparisonDictionary::SideText& person2Details)
{
    const QString folder = DataFolders::reportsDirectory();
    if (folder.isEmpty())
        return {};
    const std::unique_ptr<QTextDocument> printout = newReport();
    QTextCursor cursor(printout.get());
    cursor.insertText(L("DBValues") + ' ' + m1Filename + QStringLiteral("\n\n"), CompareFormats::header());
    ComparisonDictionary::append(cursor, person1Details);
    cursor.insertText(QStringLiteral("\n\n") + L("CurrentDBValues") + ' ' + m2Filename + QStringLiteral("\n\n"),
        CompareFormats::header());
    ComparisonDictionary::append(cursor, person2Details);
    cursor.insertText(QStringLiteral("\n\n"), CompareFormats::plain());
    // One scratch file, shown and then of no further use: each printout takes its place.
    const QString path = folder + QStringLiteral("/temp.rtf");
    if (!writeRtf(*printout, path, WholeFile::Existing::Replace))
        return {};
    FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}
