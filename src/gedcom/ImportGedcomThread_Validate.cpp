// The checks and repairs of a newly imported database as a whole, and their report ("ValidationErrors.txt", also
// appended to "UnprocessedGedRecs.txt").
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedcomImportLog.h"
#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/MadeUpPartner.h"
#include "model/DateSpans.h"
#include "model/StoredPeople.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The bit the loop search marks a link with.
constexpr quint32 kLoopLink = 16;

QString elapsed(const QElapsedTimer& timer)
{
    return QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 3);
}

// The records of these keys (ascending), read many to a statement.
template <class T> QList<T*> recordsOf(const FTMoc& moc, const std::vector<qint64>& keys)
{
    QList<T*> out;
    out.reserve(qsizetype(keys.size()));
    StoredRows::forKeys(moc, QString::fromLatin1(T::kEntityName), keys, {},
        [&out](const StoredRows::Row& r) { out << static_cast<T*>(r.record()); });
    return out;
}

} // namespace

void ImportGedcomThread::runDatabaseIntegrityChecks()
{
    QElapsedTimer whole;
    whole.start();
    constexpr int kSteps = 9;
    int step = 0;
    const QString running = LocalizedString("RunningDbValidation");
    const auto next = [&](const QString& key) {
        setDialogMessage(QStringLiteral("%1 - %2").arg(running, key));
        m_percentDone = 0;
        setCurrentProgress(++step, kSteps);
    };

    setDialogMessage(running);
    setCurrentProgress(++step, kSteps);
    QString report;
    const QString folder = QFileInfo(m_request.databaseFilename).absolutePath();
    GedcomImportLog log(folder, m_request.gedcomFilename, m_request.databaseFilename);
    const QString fileName = LocalizedString("ValidationFileName");
    std::unique_ptr<WholeFile> file = log.createOutputFile(fileName);
    if (!file)
        showError(QStringLiteral("Unable to create the file for the %1").arg(fileName));

    next(LocalizedString("DbValidation1"));
    m_moc->validateNumericIds(false);
    next(LocalizedString("DbValidation2"));
    validateDates(report);
    next(LocalizedString("DbValidation3"));
    // Those related to somebody are told from the stored rows, once for both passes: only the others are read.
    const std::vector<qint64> unconnected = StoredPeople(*m_moc, StoredPeople::Links).unconnectedKeys(*m_moc);
    removeGhosts(report, unconnected);
    next(LocalizedString("DbValidation4"));
    removeUnconnectedPeople(report, unconnected);
    next(LocalizedString("DbValidation5"));
    checkForRecursion(report);
    next(LocalizedString("DbValidation6"));
    checkForMultipleNaturalParents(report);
    next(LocalizedString("DbValidation7"));
    // The one-time repairs put right what older versions of the program stored. A new import is written in the
    // current form, and running them would rewrite what the file said (trimmed notes, rebuilt family names), here or
    // at the first save after opening: the new database is marked as repaired.
    for (const QString& key : FTMoc::integrityCheckKeys())
        m_moc->setMetadataValue(key, true);
    // Its made-up partners carry their marks: a person the file itself names "Wife of ..." is nobody made up.
    m_moc->setMetadataValue(QString::fromLatin1(MadeUpPartner::kRepairFlag), true);

    next(LocalizedString("DbValidation8"));
    const QByteArray text = report.toUtf8();
    // During an import the logs wait with the report's for the new database to take its name (GedcomImportLog::
    // holdFiles); the validation's text goes at the end of the unprocessed lines' log while it waits too.
    GedcomImportLog* held = m_log.get();
    if (file && !file->write(text))
        showError(QStringLiteral("Unable to create the file for the %1").arg(fileName));
    else if (held)
        held->holdFile(fileName, std::move(file));
    else if (file && !file->commit())
        showError(QStringLiteral("Unable to create the file for the %1").arg(fileName));
    const QString unprocessedName = LocalizedString("UnprocessedGedFileName");
    if (WholeFile* unprocessed = held ? held->heldFile(unprocessedName) : nullptr)
        unprocessed->write("\n\n" + text);
    else if (!held)
        log.appendToLogFile(unprocessedName, "\n\n" + text);
    FTLog(QStringLiteral("%1 msecs in validateDatabaseIntegrity\n\n").arg(elapsed(whole)));
}

void ImportGedcomThread::validateDates(QString& report)
{
    QElapsedTimer timer;
    timer.start();
    if (const int corrected = m_moc->cleanDateFormats())
        report += QStringLiteral("\n\n") + Counted::text(corrected, "CorrectedDates");

    // The deaths with a year whose owner's dates look wrong, found from the stored rows: only they are read. A
    // person's death is the death event of the person's dates (another one naming the person lost to it).
    QList<FTEvent*> deaths;
    {
        const StoredPeople people(*m_moc, StoredPeople::Dates | StoredPeople::DeathEvents);
        std::vector<qint64> keys;
        for (const qint64 key : people.keys()) {
            const StoredPeople::Person& p = people[key];
            const quint32 birth = p.birth.longDate();
            const quint32 death = p.death.longDate();
            if (p.death.year != 0 && birth != 0 && death != 0
                && !plausibleLifespan(birth, death, p.death.month, p.death.day, 120))
                keys.push_back(people.deathEvent(key));
        }
        std::sort(keys.begin(), keys.end());
        deaths = recordsOf<FTEvent>(*m_moc, keys);
    }
    ReleasingWalk walk(*m_moc);
    // The events were made in the order of their numbers (unique by now): mostly no sort is needed.
    const auto byNumber = [](const FTEvent* a, const FTEvent* b) { return a->numericId() < b->numericId(); };
    if (!std::is_sorted(deaths.begin(), deaths.end(), byNumber))
        std::sort(deaths.begin(), deaths.end(), byNumber);
    bool first = true;
    for (const FTEvent* death : deaths) {
        walk.releasePoint();
        FTPerson* person = death->person();
        if (!person || death->checkOwnersBirthAndDeathDates(120))
            continue;
        if (first)
            report += u'\n';
        first = false;
        report
            += QStringLiteral("\n%1 %2, %3 %4, %5 %6")
                   .arg(LocalizedString("InconsistentDates"), BidiText::shownNameOf(person), LocalizedString("born"),
                       person->birth() ? person->birth()->date() : QString(), LocalizedString("died"), death->date());
    }
    FTLog(QStringLiteral("%1 msecs in validateDates\n\n").arg(elapsed(timer)));
}

void ImportGedcomThread::removeGhosts(QString& report, const std::vector<qint64>& unconnected)
{
    QElapsedTimer timer;
    timer.start();
    // Nameless people related to nobody: listed by number, since they have nothing else to show.
    QList<FTPerson*> ghosts;
    {
        ReleasingWalk walk(*m_moc);
        for (FTPerson* p : recordsOf<FTPerson>(*m_moc, unconnected)) {
            walk.releasePoint();
            if (p->name().isEmpty() && p->isUnconnected())
                ghosts << p;
        }
    }
    std::sort(ghosts.begin(), ghosts.end(),
        [](const FTPerson* a, const FTPerson* b) { return a->numericId() < b->numericId(); });
    QString list;
    for (const FTPerson* ghost : ghosts)
        list += QStringLiteral("\nID = %1").arg(ghost->numericId());
    for (FTPerson* ghost : std::as_const(ghosts))
        m_moc->deleteObject(ghost);
    if (!ghosts.isEmpty())
        report += QStringLiteral("\n\n") + Counted::text(ghosts.size(), "GhostsRemoved") + list;
    FTLog(QStringLiteral("%1 msecs in removeGhosts\n\n").arg(elapsed(timer)));
}

int ImportGedcomThread::removeUnconnectedPeople(QString& report, const std::vector<qint64>& unconnected)
{
    QElapsedTimer timer;
    timer.start();
    // The ghosts deleted meanwhile are passed over: deleted records are not read.
    ReleasingWalk walk(*m_moc);
    // Sorted by the names as stored, each then written as every text output writes a name: a right-to-left one
    // keeps its years after it, and a stray override in it turns nothing else around.
    QList<std::pair<QString, qsizetype>> names;
    for (const FTPerson* p : recordsOf<FTPerson>(*m_moc, unconnected)) {
        walk.releasePoint();
        if (p->isUnconnected())
            names.push_back({p->nameWithBirthAndDeathYears(), p->name().size()});
    }
    TextMatch::sortByName(names, [](const std::pair<QString, qsizetype>& n) { return n.first; });
    if (!names.isEmpty()) {
        report += QStringLiteral("\n\n%1:\n").arg(Counted::text(names.size(), "UnconnectedPeople1"));
        for (const auto& [name, length] : std::as_const(names))
            report += u'\n' + BidiText::shownName(name, length);
    }
    FTLog(QStringLiteral("%1 msecs in removeUnconnectedPeople\n\n").arg(elapsed(timer)));
    return int(names.size());
}

void ImportGedcomThread::checkForRecursion(QString& report)
{
    QElapsedTimer timer;
    timer.start();
    m_moc->recursionCheck(false);
    ReleasingWalk walk(*m_moc);
    QList<FTPcRel*> links = m_moc->fetch<FTPcRel>([&walk](const FTPcRel* l) {
        walk.releasePoint();
        return (l->flagBits() & kLoopLink) && l->parent() && l->child();
    });
    std::sort(links.begin(), links.end(), [](const FTPcRel* a, const FTPcRel* b) {
        if (a->child()->numericId() != b->child()->numericId())
            return a->child()->numericId() < b->child()->numericId();
        return a->parent()->numericId() < b->parent()->numericId();
    });
    if (links.isEmpty()) {
        report += QStringLiteral("\n\n%1").arg(LocalizedString("NoRecursionErrors"));
    } else {
        const QString heading = QStringLiteral("%1 %2 %3")
                                    .arg(LocalizedString("RecursionFound"), QString::number(links.size()),
                                        LocalizedString("RecursionFound2"));
        showMessage(
            QStringLiteral("%1 %2 %3").arg(heading, LocalizedString("ReferTo"), LocalizedString("ValidationFileName")));
        report += QStringLiteral("\n\n%1\n%2").arg(heading, LocalizedString("RecursionFound3"));
        for (FTPcRel* link : std::as_const(links)) {
            report
                += QStringLiteral("\n%1 = %2 (ID = %3), %4 = %5 (ID = %6)")
                       .arg(LocalizedString("Child"), BidiText::shownNameWithYears(link->child()),
                           QString::number(link->child()->numericId()), LocalizedString("Parent"),
                           BidiText::shownNameWithYears(link->parent()), QString::number(link->parent()->numericId()));
            // A step link closes no loop of natural descent.
            link->setPcRelType(FTPcRel::kStep);
        }
    }
    FTLog(QStringLiteral("%1 msecs in checkForRecursion\n\n").arg(elapsed(timer)));
}

int ImportGedcomThread::checkForMultipleNaturalParents(QString& report)
{
    QElapsedTimer timer;
    timer.start();
    QString list;
    const QList<FTPerson*> children = m_moc->findChildrenWithMultipleNaturalParents(&list, false);
    int changed = 0;
    if (!children.isEmpty())
        changed = m_moc->convertMultipleNaturalParentsIntoStepRels(children);
    if (changed) {
        const qsizetype n = children.size();
        report += QStringLiteral("\n\n%1 %2\n%3\n%4\n%5\n\n%6")
                      .arg(Counted::text(n, "CountPeople"), LocalizedString("SameGenderNaturals"),
                          LocalizedString("SameGenderNaturals2"), Counted::text(changed, "SameGenderNaturals3"),
                          list.trimmed(), LocalizedString("ValidationFileFooter"));
    }
    FTLog(QStringLiteral("%1 msecs in checkForMultipleNaturalParents\n\n").arg(elapsed(timer)));
    return changed;
}
