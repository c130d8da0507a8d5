#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomFileReader.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomImportLog.h"
#include "gedcom/GedcomReadObserver.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/FreeName.h"
#include "platform/HugePageScope.h"
#include "platform/Localizer.h"
#include "platform/MainThread.h"
#include "platform/PagesAhead.h"
#include "platform/WholeFile.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/Faults.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreTextLimit.h"
#include "platform/store/StoredRows.h"
#include "platform/store/UndoStep.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <memory>

namespace {

std::atomic<bool> g_importRunning{false};

ImportGedcomListener gSilentListener;

// The least time between two messages that only count what is left, and between two steps of a pass's progress.
constexpr qint64 kCountingMessageMsecs = 50;
constexpr qint64 kProgressMsecs = 50;

// A record of the new database as the import log names it: by the identifier it had in the file where it has one.
QString recordNameOf(ManagedObject* o)
{
    const auto shortened = [](const QString& text) { return text.size() > 60 ? text.left(60) + u'…' : text; };
    if (auto* person = dynamic_cast<FTPerson*>(o))
        return QStringLiteral("the person @I%1@ (%2)").arg(person->numericId()).arg(shortened(person->name()));
    if (auto* source = dynamic_cast<FTSource*>(o))
        return QStringLiteral("the source @S%1@ (%2)").arg(source->numericId()).arg(shortened(source->title()));
    if (auto* event = dynamic_cast<FTEvent*>(o))
        return QStringLiteral("the event \"%1\" of %2").arg(shortened(event->name()), shortened(event->ownerName()));
    return QStringLiteral("a record of the kind %1").arg(o->entity()->name());
}

QString msecs(const QElapsedTimer& timer)
{
    return QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 3);
}

// The listener of the running import, shared by the worker and every call it has queued: emptied on the main
// thread (forgetListener), read there when a queued call arrives.
using ListenerSlot = std::shared_ptr<std::atomic<ImportGedcomListener*>>;

struct RunningImport {
    QPointer<QThread> thread;
    ListenerSlot listener;
};
// Main thread only.
RunningImport& runningImport()
{
    static RunningImport running;
    return running;
}

// Hands every call to the main thread, in order; the import dialog's controls live there.
class QueuedListener : public ImportGedcomListener {
public:
    explicit QueuedListener(ListenerSlot target) : m_target(std::move(target)) {}

    void setDialogMessage(const QString& text) override
    {
        post([text](ImportGedcomListener* l) { l->setDialogMessage(text); });
    }
    void setGedcomSourceInfo(const QString& text) override
    {
        post([text](ImportGedcomListener* l) { l->setGedcomSourceInfo(text); });
    }
    void setNumLinesInGedcomFile(const QString& text) override
    {
        post([text](ImportGedcomListener* l) { l->setNumLinesInGedcomFile(text); });
    }
    void setOverallProgress(double percent, const QString& elapsed) override
    {
        post([percent, elapsed](ImportGedcomListener* l) { l->setOverallProgress(percent, elapsed); });
    }
    void setCurrentProgress(double percent) override
    {
        post([percent](ImportGedcomListener* l) { l->setCurrentProgress(percent); });
    }
    void showMessage(const QString& text) override
    {
        post([text](ImportGedcomListener* l) { l->showMessage(text); });
    }
    void showError(const QString& text) override
    {
        post([text](ImportGedcomListener* l) { l->showError(text); });
    }
    void importFinished(const ImportGedcomOutcome& outcome) override
    {
        // The worker's context is closed by now: the next import may start as soon as this one is heard of.
        g_importRunning = false;
        post([outcome](ImportGedcomListener* l) { l->importFinished(outcome); });
    }

private:
    template <class F> void post(F fn)
    {
        if (m_target->load())
            MainThread::post([target = m_target, fn] {
                if (ImportGedcomListener* listener = target->load())
                    fn(listener);
            });
    }
    ListenerSlot m_target;
};

} // namespace

// The file reader's progress and messages go to the dialog like the passes' own.
struct ImportGedcomThread::ReadObserver : GedcomReadObserver {
    explicit ReadObserver(ImportGedcomThread* t) : thread(t) {}
    void setDialogMessage(const QString& text) override { thread->setDialogMessage(text); }
    void setCurrentProgress(qint64 current, qint64 total) override { thread->setCurrentProgress(current, total); }
    void showMessage(const QString& text) override { thread->showMessage(text); }
    void showError(const QString& text) override { thread->showError(text); }
    ImportGedcomThread* thread;
};

ImportGedcomThread::ImportGedcomThread(const Request& request, ImportGedcomListener* listener)
    : m_request(request)
    , m_listener(listener ? listener : &gSilentListener)
    , m_readObserver(std::make_unique<ReadObserver>(this))
{
    m_male = LocalizedString("MaleShort");
    m_female = LocalizedString("FemaleShort");
}

ImportGedcomThread::~ImportGedcomThread() = default;

// ---- Starting ------------------------------------------------------------------------------------------------------

bool ImportGedcomThread::startImport(const Request& request, ImportGedcomListener* listener)
{
    bool idle = false;
    if (!g_importRunning.compare_exchange_strong(idle, true))
        return false;
    auto slot = std::make_shared<std::atomic<ImportGedcomListener*>>(listener);
    // The worker makes a record for every line of the file and a row object for every record: on a virtual machine
    // the first touch of each new 4 KB page costs several microseconds, a third of a small file's import. With 2 MB
    // pages asked for before the thread starts, its memory comes a few pages at a time.
    const qint64 fileBytes = QFileInfo(request.gedcomFilename).size();
    std::shared_ptr<HugePageScope> hugePages;
    if (fileBytes <= kHugePageFileBytes)
        hugePages = std::make_shared<HugePageScope>(HugePageScope::Reach::AllMemory);
    QThread* thread = QThread::create([request, slot, hugePages, fileBytes]() mutable {
        {
            // Those pages are made on another core while the worker starts (the new database, the file's reading),
            // for as much memory as a small file's import fills.
            const PagesAhead ahead(hugePages ? std::size_t(std::min(fileBytes * kMemoryPerFileByte, kMostMemoryAhead))
                                             : 0);
            QueuedListener queued(slot);
            ImportGedcomThread worker(request, &queued);
            worker.loadGedFileThread();
        }
        hugePages.reset();
    });
    thread->setObjectName(QStringLiteral("ImportGedcomThread"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    runningImport() = {thread, slot};
    thread->start();
    return true;
}

bool ImportGedcomThread::importIsRunning()
{
    return g_importRunning;
}

bool ImportGedcomThread::waitForImport(int msecs)
{
    const QDeadlineTimer deadline = msecs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(msecs);
    // The worker's alerts wait for the main thread to show them: waiting there without turning the event loop
    // (user input left out) would make each thread wait for the other for ever. The loop also deletes the thread
    // object once it has finished, hence the guarded pointer.
    QPointer<QThread> thread = runningImport().thread;
    if (!MainThread::isMainThread())
        return !thread || thread->wait(deadline);
    while (thread && !thread->wait(QDeadlineTimer(20))) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

void ImportGedcomThread::forgetListener(ImportGedcomListener* listener)
{
    if (const ListenerSlot& slot = runningImport().listener) {
        ImportGedcomListener* expected = listener;
        slot->compare_exchange_strong(expected, nullptr);
    }
}

int ImportGedcomThread::calculateLoadTime(int numGedRecs, int numLines, QString* text)
{
    // The import reads about 200,000 records a second on an ordinary desktop of today (the import benchmark on
    // 100,000 people); half that leaves room for slower computers and busy disks.
    constexpr int kRecordsPerSecond = 100000;
    const int seconds = std::max(1, (numGedRecs + kRecordsPerSecond - 1) / kRecordsPerSecond);
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (text)
        *text = QStringLiteral("Number of Lines in Gedcom File = %1.\nEstimated load time = %2 and %3.")
                    .arg(numLines)
                    .arg(Counted::form(minutes, QStringLiteral("%1 minute|%1 minutes")),
                        Counted::form(rest, QStringLiteral("%1 second|%1 seconds")));
    return seconds;
}

// ---- The pipeline --------------------------------------------------------------------------------------------------

ImportGedcomOutcome ImportGedcomThread::loadGedFileThread()
{
    m_startTime.start();
    FTLog(QStringLiteral("Loading Gedcom File (start of thread)"));
    ImportGedcomOutcome outcome;
    outcome.gedcomFilename = m_request.gedcomFilename;
    outcome.modelName = QFileInfo(m_request.databaseFilename).completeBaseName();

    bool ok = false;
    try {
        ok = runPipeline();
    } catch (const std::exception& e) {
        ok = fail(QStringLiteral("An unexpected error stopped the import: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        ok = fail(QStringLiteral("An unexpected error stopped the import."));
    }

    if (ok)
        fillCounts(outcome);
    m_ldsChildSealingFamcRecords.clear();
    m_joinedSealings.clear();
    m_familyPartners.clear();
    m_oneNamedFamilies.clear();
    m_couples.clear();
    m_links.clear();
    m_picturesOfRecords.clear();
    m_pictureLinks.clear();
    m_linkTypes = {};
    m_nullSource = nullptr;
    m_forest.reset();
    m_moc.reset();
    // Only a complete database gets the name the user will open, and its logs theirs after it: a log says what was
    // made of the file's lines.
    if (ok && !m_databaseFile->commit())
        ok = fail(QStringLiteral("The new database could not be put in place as \"%1\": %2")
                      .arg(QDir::toNativeSeparators(m_request.databaseFilename), m_databaseFile->errorString()));
    if (ok && m_log)
        m_log->commitHeldFiles();
    m_log.reset();
    if (ok) {
        outcome.succeeded = true;
        outcome.databaseFilename = m_databaseFile->path();
        outcome.modelName = QFileInfo(outcome.databaseFilename).completeBaseName();
    }
    // One that is not complete goes.
    m_databaseFile.reset();

    outcome.numLines = m_numLines;
    outcome.unprocessedLines = m_unprocessedLines;
    outcome.recordsWithErrors = m_recordsWithErrors;
    outcome.picturesFromOutside = m_picturesFromOutside;
    outcome.seconds = double(m_startTime.nsecsElapsed()) / 1e9;
    const QString folder = QFileInfo(m_request.databaseFilename).absolutePath();
    outcome.logFiles = GedcomImportLog(folder, m_request.gedcomFilename, m_request.databaseFilename).existingLogFiles();

    if (ok) {
        setOverallProgress(100);
        m_percentDone = 0;
        setCurrentProgress(0, 1);
        const QString elapsed = Counted::timeToText(int(outcome.seconds));
        outcome.message = QStringLiteral("%1 to load GEDCOM file %2 into database: %3.RezUdu\n\n")
                              .arg(elapsed, QFileInfo(m_request.gedcomFilename).fileName(), outcome.modelName);
        if (outcome.picturesFromOutside > 0)
            outcome.message += QStringLiteral("%1 from outside the folder of the GEDCOM file (%2): the log names "
                                              "each of them.\n\n")
                                   .arg(outcome.picturesFromOutside == 1
                                           ? QStringLiteral("1 picture file was taken into the database")
                                           : QStringLiteral("%1 picture files were taken into the database")
                                                 .arg(outcome.picturesFromOutside),
                                       QDir::toNativeSeparators(QFileInfo(m_request.gedcomFilename).absolutePath()));
        if (!m_picturesRefusedForSize.isEmpty()) {
            // Each is in the log; the window says the first, with its size, so that no one wonders where it went.
            const qsizetype count = m_picturesRefusedForSize.size();
            const QString first = m_picturesRefusedForSize.first();
            const QString refused = count == 1
                ? QStringLiteral("1 picture file was not taken into the database: %1\n\n").arg(first)
                : QStringLiteral("%1 picture files were not taken into the database, the log names each. The first: "
                                 "%2\n\n")
                      .arg(count)
                      .arg(first);
            outcome.message += refused;
            showMessage(refused.trimmed());
        }
        if (!m_endsEarly.isEmpty()) {
            outcome.message += m_endsEarly;
            showMessage(m_endsEarly);
        }
        setDialogMessage(outcome.message);
        FTLog(outcome.message);
    } else {
        outcome.message = m_failure;
        setDialogMessage(m_failure);
        FTLog(QStringLiteral("Gedcom import failed: %1").arg(m_failure));
    }
    FTLog(QStringLiteral("Loading Gedcom File - end of thread."));
    m_listener->importFinished(outcome);
    return outcome;
}

bool ImportGedcomThread::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_failure = reason;
    }
    return false;
}

bool ImportGedcomThread::runPipeline()
{
    m_eventNamesDictionary = EventTypesVocabulary::dictionary(-1);
    if (!QFileInfo(m_request.gedcomFilename).isFile())
        return fail(QStringLiteral("Unable to read the Gedcom file.\n\n%1").arg(m_request.gedcomFilename));
    if (!createMoc())
        return false;

    // What the import does is not the user's to undo, and nothing of it is numbered, stamped or announced.
    m_moc->setImportThreadIsActive(true);
    UndoStep::forgetHistory(m_moc.get());
    const UndoStep::Unrecorded unrecorded(m_moc.get());
    // The file is new and is removed if the import fails, so no save needs a rollback journal or the disk syncs:
    // the whole file is synced once, before it takes its name (WholeFile::commit).
    m_moc->setBulkWriting(true);

    for (ManagedObject* o : m_moc->fetchAllForEntity(QString::fromLatin1(FTEventType::kEntityName))) {
        auto* type = static_cast<FTEventType*>(o);
        m_eventTypesDictionary.insert(type->gedcomCode(), type);
    }

    QElapsedTimer step;
    step.start();
    {
        GedcomFileReader reader(m_readObserver.get());
        reader.setTempFolder(m_request.tempFolder);
        // Most lines of a large file are people's: names, events, attributes. No pass after the events pass
        // reads them but for the source citations (the citations pass), the family links and adoptions (read
        // once the families exist) and the child sealings, so the rest is built apart and released as the
        // events pass leaves each person: the forest need not stay beside the whole model.
        reader.setReleasedEarly(QStringLiteral("INDI"), {QStringLiteral("SOUR"), QStringLiteral("FAMC"),
                                                         QStringLiteral("ADOP"), QStringLiteral("SLGC")});
        reader.setMaxValueBytes(StoreTextLimit::maxTextBytes(*m_moc));
        if (!reader.readFile(m_request.gedcomFilename))
            return fail(reader.failureReason().isEmpty()
                            ? QStringLiteral("Unable to read the Gedcom file.")
                            : QStringLiteral("Unable to read the Gedcom file.\n\n%1").arg(reader.failureReason()));
        m_header = reader.headerInfo();
        m_fileSize = reader.fileSize();
        m_numLines = reader.numLines();
        m_numGedRecs = reader.numGedRecs();
        m_blobRecordsIgnored = reader.blobRecordsIgnored();
        m_errorMessages = reader.takeErrorMessages();
        m_forest = reader.takeForest();
        if (reader.endsEarly()) {
            m_endsEarly = QStringLiteral("%1: the file ends before its last line: it may have been cut short. "
                                         "Everything read before its end was kept.")
                              .arg(QFileInfo(m_request.gedcomFilename).fileName());
            m_errorMessages.prepend(m_endsEarly);
        }
    } // the decoded text goes: the records hold what is needed
    // A large file's records would otherwise all stay in memory beside its lines until the end: the records of
    // a large database are given back after each save instead (see saveMoc).
    if (makesLargeDatabase())
        m_moc->setLarge();
    FTLog(QStringLiteral("%1 msecs to end of create GedRecs\n\n").arg(msecs(step)));

    QString estimate;
    calculateLoadTime(m_numGedRecs, m_numLines, &estimate);
    m_listener->setNumLinesInGedcomFile(estimate);

    if (!processHeaderAndTrailerRecords())
        return fail(QStringLiteral("Unable to process the Header and Trailer records in the Gedcom file."));
    m_moc->setMetadataValue(QStringLiteral("GedcomLoadInformation"),
                            m_header.loadInformation(m_request.gedcomFilename, m_request.databaseFilename,
                                                     QDateTime::currentDateTime()));

    const QString folder = QFileInfo(m_request.databaseFilename).absolutePath();
    m_log = std::make_unique<GedcomImportLog>(folder, m_request.gedcomFilename, m_request.databaseFilename,
                                              m_readObserver.get());
    m_log->holdFiles(true);
    findPictureLinks();
    const std::vector<ImportStep> steps = importSteps();
    // The steps, the report, the validation, releasing the records, and the save.
    const double total = double(steps.size() + 4);
    int k = 0;
    for (const ImportStep& s : steps) {
        setOverallProgress(++k * 100.0 / total);
        if (!s.run())
            return fail(QStringLiteral("The step %1 of the import failed.").arg(s.name));
    }

    setOverallProgress(++k * 100.0 / total);
    recordsNoPassReads();
    m_log->printUnprocessedGedRecs(*m_forest, m_errorMessages, m_numLines, m_blobRecordsIgnored);
    m_unprocessedLines = m_log->totalUnprocessed();
    m_errorMessages.clear();
    // Nothing reads the records after the report: their memory is given back before the validation, which
    // makes more of its own.
    m_ldsChildSealingFamcRecords.clear();
    m_joinedSealings.clear();
    m_familyPartners.clear();
    m_oneNamedFamilies.clear();
    m_couples.clear();
    m_links.clear();
    m_picturesOfRecords.clear();
    m_linkTypes = {};
    m_forest.reset();

    setOverallProgress(++k * 100.0 / total);
    runDatabaseIntegrityChecks();

    setOverallProgress(++k * 100.0 / total);
    setDialogMessage(QStringLiteral("Releasing memory"));

    // The numbering counters of ModelDefaults are above every number imported already: the validation's numbering
    // (FTMoc::validateNumericIds) raised them to the highest numbers, and nothing numbered was made since.
    setOverallProgress(++k * 100.0 / total);
    setDialogMessage(QStringLiteral("Saving Kinloom database, please be patient it may take 10 to 20 seconds or more"));
    setDialogMessage(QStringLiteral("Final Validation and Save"));
    return saveMoc();
}

std::vector<ImportGedcomThread::ImportStep> ImportGedcomThread::importSteps()
{
    std::vector<ImportStep> steps;
    steps.push_back({QStringLiteral("processSourceRecords"), [this] {
                         // Sources keep the numbers of their identifiers; those made for one citation alone come
                         // after all of them.
                         m_maxSourceId = 0;
                         for (GedRec* r : m_forest->recordsOfType(QStringLiteral("SOUR")))
                             m_maxSourceId = qMax(m_maxSourceId, r->numericId());
                         return runRecordPass({QStringLiteral("processSourceRecords"), QStringLiteral("SOUR"),
                                               QStringLiteral("Processing Source Records"),
                                               QStringLiteral("Processing Source Records"), 1000,
                                               [this](GedRec* r) { processSOURCE_RECORD(r); }});
                     }});
    steps.push_back({QStringLiteral("processIndividualsRecords"), [this] {
                         // Numbers are those of the identifiers; a record without one gets the next free number.
                         m_maxPersonId = 0;
                         m_maxPictureId = 0;
                         for (GedRec* r : m_forest->recordsOfType(QStringLiteral("INDI")))
                             m_maxPersonId = qMax(m_maxPersonId, r->numericId());
                         return runRecordPass({QStringLiteral("processIndividualsRecords"), QStringLiteral("INDI"),
                                               QStringLiteral("Processing Individuals' Attributes"), QString(), 5000,
                                               [this](GedRec* r) { processINDI(r); }});
                     }});
    steps.push_back({QStringLiteral("processIndividualsAssociations"), [this] {
                         return runRecordPass({QStringLiteral("processIndividualsAssociations"),
                                               QStringLiteral("INDI"),
                                               QStringLiteral("Processing Individuals' Associations"), QString(),
                                               5000, [this](GedRec* r) { processINDIAssocs(r); }});
                     }});
    steps.push_back({QStringLiteral("processIndividualsEvents"), [this] {
                         return runRecordPass({QStringLiteral("processIndividualsEvents"), QStringLiteral("INDI"),
                                               QStringLiteral("Processing Individuals' Events"), QString(), 5000,
                                               [this](GedRec* r) { processINDIEvents(r); }, true});
                     }});
    steps.push_back({QStringLiteral("processIndividualsSources"), [this] {
                         return runRecordPass({QStringLiteral("processIndividualsSources"), QStringLiteral("INDI"),
                                               QStringLiteral("Processing Individuals' Source Citations"), QString(),
                                               5000, [this](GedRec* r) { processINDISources(r); }});
                     }});
    steps.push_back({QStringLiteral("processFamilyRecords"), [this] {
                         m_maxSpouseRelId = 0;
                         return runRecordPass({QStringLiteral("processFamilyRecords"), QStringLiteral("FAM"),
                                               QStringLiteral("Processing Family Records"),
                                               QStringLiteral("Processing Family Records"), 1000,
                                               [this](GedRec* r) { processFAM(r); }});
                     }});
    steps.push_back({QStringLiteral("processLDSChildSealingFamcRecords"),
                     [this] { return processLDSChildSealingFamcRecords(); }});
    steps.push_back({QStringLiteral("processIndividualAdoptionRecords"),
                     [this] { return processIndividualAdoptionRecords(); }});
    return steps;
}

bool ImportGedcomThread::runRecordPass(const RecordPass& pass)
{
    QElapsedTimer timer;
    timer.start();
    if (!pass.openingText.isEmpty())
        setDialogMessage(pass.openingText);

    const std::vector<GedRec*> records = m_forest->recordsOfType(pass.tag);
    const qint64 count = qint64(records.size());
    m_percentDone = 0;
    setCurrentProgress(0, count);

    qint64 remaining = count;
    qint64 done = 0;
    // The count of records left is shown at a rate a reader can follow: each message wakes the main
    // thread, and a large file would send thousands a second.
    QElapsedTimer shown;
    for (GedRec* record : records) {
        setCurrentProgress(++done, count);
        try {
            pass.reader(record);
        } catch (const std::exception& e) {
            recordFailed(record, pass.methodName, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            recordFailed(record, pass.methodName, QStringLiteral("an unknown error"));
        }
        if (pass.releasesLines)
            m_forest->releaseLines(record, [this](GedRec* r) { m_log->keepTextOfReleasedLines(r); });
        --remaining;
        if (remaining == 0) {
            setDialogMessage(QStringLiteral("%1 - Validating and Saving").arg(pass.runningText));
        } else if (remaining % 100 == 0 && (!shown.isValid() || shown.elapsed() >= kCountingMessageMsecs)) {
            setDialogMessage(QStringLiteral("%1 - %2").arg(pass.runningText).arg(remaining));
            shown.start();
        }
        if (remaining % pass.saveEvery == 0 && !saveMoc())
            return false;
    }
    if (!saveMoc())
        return false;
    FTLog(QStringLiteral("%1 msecs in %2\n\n").arg(msecs(timer), pass.methodName));
    return true;
}

void ImportGedcomThread::recordsNoPassReads()
{
    static const QHash<QString, QString> kinds {
        { QStringLiteral("SUBM"), QStringLiteral("submitters are not kept") },
        { QStringLiteral("SUBN"), QStringLiteral("submissions are not kept") },
        { QStringLiteral("NOTE"), QStringLiteral("a note no line points to") },
        { QStringLiteral("REPO"), QStringLiteral("a repository no source cites") },
        { QStringLiteral("OBJE"), QStringLiteral("a picture nothing links to") },
        { QStringLiteral("_CMTS"), QStringLiteral("comments no person points to") },
    };
    for (GedRec* record : m_forest->records()) {
        if (record->isConsumed() || record->errorReason() != 0)
            continue;
        if (const auto links = m_pictureLinks.constFind(record); links != m_pictureLinks.constEnd()) {
            // Linked, but where no picture was kept: each linking line is in the log with its own reason.
            const auto [first, count] = *links;
            notTaken(record, GedRec::ReasonTagNotRecognised,
                Counted::form(count, QStringLiteral("a picture no line that links to it brought in: %1 line links "
                                                    "to it, line %2|a picture no line that links to it brought in: "
                                                    "%1 lines link to it, the first line %2"))
                    .arg(first));
            continue;
        }
        const auto kind = kinds.constFind(record->type());
        if (kind != kinds.constEnd())
            notTaken(record, record->type().startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotRecognised,
                *kind);
        else
            processInvalidTagFor(QStringLiteral("RECORD"), record);
    }
}

void ImportGedcomThread::findPictureLinks()
{
    m_pictureLinks.clear();
    m_forest->forEachLine([this](GedRec* line) {
        // OBJE links, and other programs' own lines that choose a picture (_PHOTO): the tag first, the cheaper test.
        if (line->level() == 0 || !(line->hasType("OBJE") || line->type().startsWith(u'_')) || !line->valueIsPointer())
            return;
        GedRec* record = recordForPointerOf(line);
        if (!record || !record->hasType("OBJE"))
            return;
        auto& [first, count] = m_pictureLinks[record];
        if (count++ == 0)
            first = line->lineNo();
    });
}

void ImportGedcomThread::recordFailed(GedRec* record, const QString& method, const QString& reason)
{
    ++m_recordsWithErrors;
    const QString what =
        record->ptr().isEmpty() ? record->type() : QStringLiteral("%1 @%2@").arg(record->type(), record->ptr());
    const QString text = QStringLiteral("line %1. The %2 record could not be imported completely (%3: %4). "
                                        "Its lines that were not imported are listed below.")
                             .arg(record->lineNo())
                             .arg(what, method, reason);
    m_errorMessages.append(text);
    FTLog(text);
}

bool ImportGedcomThread::processHeaderAndTrailerRecords()
{
    setDialogMessage(QStringLiteral("Processing the Header Record"));
    int heads = 0;
    for (GedRec* r : m_forest->records()) {
        if (r->hasType("HEAD")) {
            if (++heads > 1) {
                showError(QStringLiteral("Cannot process a Gedcom file with more than one HEADer record"));
                return false;
            }
            processHEAD(r);
        } else if (r->hasType("TRLR")) {
            use(r);
        }
    }
    return true;
}

// ---- The database --------------------------------------------------------------------------------------------------

bool ImportGedcomThread::createMoc()
{
    const QString& path = m_request.databaseFilename;
    if (FTMoc::storeTypeForFile(path) != FTMoc::StoreType::SQLite)
        return fail(QStringLiteral("Unable to create the Kinloom database\n\nA database file must end in "
                                   "\".RezUdu\": %1")
                        .arg(path));
    // Never over an existing file: the user's databases are not the import's to replace. (The final rename
    // checks again.)
    const auto exists = [](const QString& p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); };
    if (exists(path))
        return fail(QStringLiteral("Unable to create the file for the new database\n\n%1\n\n%2")
                        .arg(path, QStringLiteral("A file of that name exists already.")));
    // Built under a temporary name: a kill, a power cut or a logout leaves no partial database under the name
    // that is opened (the start-up removes what is left). A file that takes the name meanwhile (another program's,
    // a new database made while this one was built) keeps it, and a long import is not lost for it: the next free
    // name is taken.
    m_databaseFile = std::make_unique<WholeFile>(path);
    m_databaseFile->setFilledByCaller(true);
    m_databaseFile->setNameSynced(true);
    const QFileInfo named(path);
    m_databaseFile->setNameChooser(
        [folder = named.absolutePath(), base = named.completeBaseName(), extension = named.suffix()] {
            return FreeName::inFolder(folder, base, extension, 1000);
        });
    if (!m_databaseFile->open())
        return fail(QStringLiteral("Unable to create the file for the new database\n\n%1\n\n%2")
                        .arg(path, m_databaseFile->errorString()));
    FTMoc::OpenError error;
    m_moc = FTMoc::initForNewStoreIn(*m_databaseFile, true, &error);
    if (!m_moc && error.storeError == ObjectContext::ErrorCode::DiskFull)
        return fail(QStringLiteral("Unable to create the file for the new database\n\n%1\n\n%2")
                        .arg(path, QStringLiteral("The disk is full.")));
    if (!m_moc)
        return fail(QStringLiteral("Unable to create database and load GED File"));
    return true;
}

bool ImportGedcomThread::saveMoc()
{
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!m_moc->save(&error)) {
        FTLog(QStringLiteral("Gedcom import: the save failed: %1").arg(error));
        return fail(QStringLiteral("An error has occurred.\n%1\n\nThe new database could not be saved, so it has "
                                   "been removed.")
                        .arg(error));
    }
    // Texts gathered from several lines (a note and its CONT lines) can outgrow the database where no line did.
    for (const StoreTextLimit::CutText& cut : StoreTextLimit::takeCutTexts(*m_moc))
        m_errorMessages.append(QStringLiteral("The text \"%1\" of %2 is %3 characters long, more than the database can hold: "
                                              "it was kept cut at %4 characters, and its last %5 characters were "
                                              "left out.")
                                   .arg(cut.key, recordNameOf(cut.object))
                                   .arg(cut.characters)
                                   .arg(cut.keptCharacters)
                                   .arg(cut.characters - cut.keptCharacters));
    FTLog(QStringLiteral("%1 msecs to save the new database").arg(msecs(timer)));
    // Saved records are read again from the file when a later pass or the validation needs them.
    if (m_moc->isLarge())
        StoreFaults::forEachLoadedObject(*m_moc, [](ManagedObject* o) {
            StoreFaults::refreshObject(o);
            return true;
        });
    return true;
}

bool ImportGedcomThread::makesLargeDatabase() const
{
    // Each record makes a row, and most lines directly under one make another (an event, a link, a citation):
    // a cheap count of the rows the file will make, good enough to tell a large database from a small one.
    const qint64 limit = ReleasingWalk::largeDatabaseRows();
    if (m_numLines <= limit)
        return false;
    qint64 rows = 0;
    for (const GedRec* r : m_forest->records())
        rows += 1 + r->subRecords().size();
    return rows > limit;
}

void ImportGedcomThread::fillCounts(ImportGedcomOutcome& outcome) const
{
    // Counted in the file after the final save: a large database's records are not read back for them.
    auto n = [this](const char* entity) { return int(StoredRows::count(*m_moc, QString::fromLatin1(entity))); };
    outcome.people = n("Person");
    outcome.families = n("SpouseRel");
    outcome.parentChildLinks = n("PcRel");
    outcome.events = n("Event");
    outcome.sources = n("Source");
    outcome.citations = n("SourceRel");
    outcome.pictures = n("Picture");
    outcome.associations = n("Association");
}

// ---- Progress ------------------------------------------------------------------------------------------------------

void ImportGedcomThread::setDialogMessage(const QString& text)
{
    m_listener->setDialogMessage(text);
}

void ImportGedcomThread::setCurrentProgress(qint64 current, qint64 total)
{
    if (total < 1)
        return;
    const double percent = double(current) * 100.0 / double(total);
    if (current != 0 && percent <= m_percentDone + 5.0 && current != total)
        return;
    m_percentDone = percent;
    // Each step shown wakes the main thread; a small file's passes take a few milliseconds each, so most of their
    // steps would be drawn over before anyone could see them. A pass's start and end are always shown.
    const bool soon = m_progressShown.isValid() && m_progressShown.elapsed() < kProgressMsecs;
    if (soon && current != 0 && current != total)
        return;
    m_progressShown.start();
    m_listener->setCurrentProgress(percent);
}

void ImportGedcomThread::setOverallProgress(double percent)
{
    const qint64 seconds = m_startTime.isValid() ? m_startTime.elapsed() / 1000 : 0;
    m_listener->setOverallProgress(
        percent, QStringLiteral("Elapsed time to end of last step = %1").arg(Counted::timeToText(int(seconds))));
}

void ImportGedcomThread::showMessage(const QString& text)
{
    m_listener->showMessage(text);
}

void ImportGedcomThread::showError(const QString& text)
{
    m_listener->showError(text);
}

// ---- Shared helpers ------------------------------------------------------------------------------------------------

void ImportGedcomThread::use(GedRec* line)
{
    line->setFlags(line->flags() | GedRec::Consumed);
}

GedRec* ImportGedcomThread::recordForPointerOf(const GedRec* line) const
{
    return m_forest ? m_forest->recordForPointerOf(line) : nullptr;
}

GedRec* ImportGedcomThread::recordForPointerOf(const GedRec* line, const char* tag) const
{
    GedRec* record = recordForPointerOf(line);
    return record && record->hasType(tag) ? record : nullptr;
}
