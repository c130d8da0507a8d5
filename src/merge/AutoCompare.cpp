#include "merge/AutoCompare.h"

#include "merge/CompareFormats.h"
#include "merge/ComparePeopleList.h"
#include "merge/PersonComparison.h"
#include "merge/PersonDigests.h"
#include "merge/StoredPersonNames.h"

#include "shell/RtfWriter.h"
#include "shell/Utils.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/WholeFile.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"

#include <QFileInfo>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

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

// A text as QString::compare() without letter case sees it: two texts are equal so when their foldings are.
QString folded(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

// The target rows of one name with years, in list order. Each is taken once: those before `next` are, so a run of
// a thousand equal names is not walked again for each of them.
struct Candidates {
    QList<qsizetype> rows;
    qsizetype next = 0;

    template <class Fits>
    FTPerson* take(const QList<FTPerson*>& target, const QSet<const FTPerson*>& taken, Fits fits)
    {
        while (next < rows.size() && taken.contains(target[rows[next]]))
            ++next;
        for (qsizetype i = next; i < rows.size(); ++i)
            if (FTPerson* t = target[rows[i]]; !taken.contains(t) && fits(t))
                return t;
        return nullptr;
    }
};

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
        Utils::reportCurrentException(__FILE__, __LINE__, QStringLiteral("createReportHeader"));
    }
}

AutoCompare::Result AutoCompare::compareBasedOnNameGenderBirthDeathAndNumericId(
    QTextDocument* report, const QList<FTPerson*>& source, const QList<FTPerson*>& target, ModelProgress* progress)
{
    Result result;
    result.sourceCount = int(source.size());
    result.targetCount = int(target.size());
    try {
        QSet<const FTPerson*> matchedTarget;
        // The match of each source row (null: none), in list order: who is taken depends on who was taken before.
        QList<FTPerson*> matchOf(source.size(), nullptr);
        {
            // Names, genders and years of both sides from the stored rows: the people's own records are read only for
            // the pairs compared and for made-up partners. All of it goes before the pairs are compared.
            const StoredPersonNames sourceNames(source), targetNames(target);
            // The first row of each name in the target list, which is by name: a person's candidates are the rows of
            // its name from there on. Within that run they are found by their name with years, which the list leaves
            // in no order: each such group keeps its rows in list order, and where its first one not yet matched is.
            QHash<QString, qsizetype> firstRowOfName;
            QHash<std::pair<qsizetype, QString>, Candidates> byNameWithYears;
            // The partners the import made up for a family without partners are named after each other's record
            // number, which another import may number otherwise: they are found by the couple they belong to.
            QHash<QString, QList<FTPerson*>> madeUpPartners;
            qsizetype runStart = 0;
            QString previous;
            for (qsizetype i = 0; i < target.size(); ++i) {
                QString name = targetNames.name(target[i]);
                const bool newRun = i == 0 || previous.compare(name, Qt::CaseInsensitive) != 0;
                if (newRun)
                    runStart = i;
                previous = name;
                if (name.isEmpty())
                    continue;
                if (newRun)
                    firstRowOfName.insert(name.toLower(), i);
                byNameWithYears[{ runStart, folded(targetNames.withYears(target[i])) }].rows.append(i);
                if (PersonComparison::isMadeUpPartnerName(name))
                    if (const QString compared = PersonComparison::comparisonName(target[i]); compared != name)
                        madeUpPartners[compared.toLower()] << target[i];
            }
            for (qsizetype i = 0; i < source.size(); ++i) {
                FTPerson* s = source[i];
                FTPerson* match = nullptr;
                const QString name = sourceNames.name(s);
                const QString compared
                    = PersonComparison::isMadeUpPartnerName(name) ? PersonComparison::comparisonName(s) : name;
                if (compared != name) {
                    const QString years = PersonComparison::comparisonNameWithYears(s);
                    for (FTPerson* t : madeUpPartners.value(compared.toLower()))
                        if (t->gender() == s->gender()
                            && PersonComparison::comparisonNameWithYears(t).compare(years, Qt::CaseInsensitive) == 0
                            && !matchedTarget.contains(t)) {
                            match = t;
                            break;
                        }
                } else if (const auto start = firstRowOfName.constFind(name.toLower());
                           start != firstRowOfName.constEnd()
                           && targetNames.name(target[start.value()]).compare(name, Qt::CaseInsensitive) == 0) {
                    const auto group = byNameWithYears.find({ start.value(), folded(sourceNames.withYears(s)) });
                    if (group != byNameWithYears.end())
                        match = group->take(target, matchedTarget, [&](const FTPerson* t) {
                            return targetNames.gender(t) == sourceNames.gender(s);
                        });
                }
                if (match) {
                    matchedTarget.insert(match);
                    matchOf[i] = match;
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
                if (FTPerson* t = matchOf[row];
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
            if (!matchOf[i]) {
                appendUnmatched(report, source[i], "UnableToFindMatch");
                result.unmatchedSource << source[i];
            } else if (const auto account = accounts.constFind(i); account != accounts.constEnd() && report) {
                PersonComparison::appendAccount(report, account->first, account->second);
            }
        }
        for (FTPerson* t : target)
            if (!matchedTarget.contains(t))
                result.unmatchedTarget << t;
    } catch (...) {
        Utils::reportCurrentException(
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
        Utils::reportCurrentException(__FILE__, __LINE__, QStringLiteral("compareBasedOnNumericId"));
    }
    return result;
}

void AutoCompare::appendSummaries(QTextDocument* report, const Result& r)
{
    QTextCursor cursor = endOf(report);
    auto matchedLine = [](int matched, int count, const char* side, const char* other) {
        return QStringLiteral("\n%1 %2 %3 %4 %5 %6 %7.\n")
            .arg(matched)
            .arg(L("ConjunctiveOf"))
            .arg(count)
            .arg(L("peopleInThe"), L(side), L("haveMatching"), L(other));
    };
    auto unmatchedLine = [](int unmatched, int count, const char* side, const char* other) {
        return QStringLiteral("\n%1 %2 %3 %4 %5 %6 %7, %8:\n")
            .arg(unmatched)
            .arg(L("ConjunctiveOf"))
            .arg(count)
            .arg(L("peopleInThe"), L(side), L("haveNotMatching"), L(other), L("asFollows"));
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
    return QStringLiteral("%1 %2 %3 %4").arg(r.matchedPairs).arg(L("ConjunctiveOf")).arg(r.sourceCount).arg(
        L("peopleMatched"));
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
            result = compareBasedOnNameGenderBirthDeathAndNumericId(
                made.get(), source.arranged(), target.arranged(), progress);
        else if (header.matchMode == 1)
            result = compareBasedOnNumericId(made.get(), source.arranged(), target.arranged(), moc2, progress);
        if (header.matchMode == 1) {
            removeEventIndexesInMoc(moc1);
            removeEventIndexesInMoc(moc2);
        }
        if (header.matchMode == 0 || header.matchMode == 1)
            appendSummaries(made.get(), result);
    } catch (...) {
        Utils::reportCurrentException(__FILE__, __LINE__, QStringLiteral("autoCompare"));
    }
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
    const QByteArray rtf = Utils::encodeRTFwithPictures(document).toLatin1();
    QString error;
    if (!WholeFile::writeFile(path, rtf, &error, existing)) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1: %2\n\n%3").arg(L("UnableToCreateReport"), path, error));
        return false;
    }
    return true;
}

QString AutoCompare::writeReport(const QTextDocument& report)
{
    const QString path = Utils::createReportFileName(L("AutoCompareReportFileName"), QStringLiteral("rtf"));
    if (path.isEmpty()) {
        DisplayAlert(
            AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), Utils::reportsDirectory()));
        return {};
    }
    if (!writeRtf(report, path))
        return {};
    Utils::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}

QString AutoCompare::printSelected(const QString& m1Filename, const ComparisonDictionary::SideText& person1Details,
    const QString& m2Filename, const ComparisonDictionary::SideText& person2Details)
{
    const QString folder = Utils::reportsDirectory();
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
    Utils::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}
