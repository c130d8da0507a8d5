/*
 * Turns the marks that the record passes left on the lines of a GEDCOM file into text logs, and
 * decides when those logs take their names. Lines about to be released go through
 * keepTextOfReleasedLines(), which turns them into bytes; printUnprocessedGedRecs() then walks the
 * forest twice, once for the reasons and once for the lines not taken, and puts those bytes back
 * in file order. Both use Printer and Sink, so kept and live lines come out alike. The report uses
 * up the kept text and its counts, so releases have to come before it.
 */
#include "gedcom/GedcomImportLog.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomReadObserver.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <utility>
#include <vector>

namespace {

GedcomReadObserver gSilentLogObserver;

void write(WholeFile* f, const QString& text)
{
    if (f)
        f->write(text.toUtf8());  // unpaired surrogates become U+FFFD: no line is refused
}

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

} // namespace

const QString GedcomImportLog::kUnprocessedFileName = QStringLiteral("UnprocessedGedRecs.txt");
const QString GedcomImportLog::kCustomFileName = QStringLiteral("UnprocessedCustomGedRecs.txt");
const QString GedcomImportLog::kValidationFileName = QStringLiteral("ValidationErrors.txt");

GedcomImportLog::GedcomImportLog(const QString& folder, const QString& gedcomPath, const QString& databasePath,
                                 GedcomReadObserver* observer)
    : m_folder(folder)
    , m_gedcomPath(gedcomPath)
    , m_databasePath(databasePath)
    , m_observer(observer ? observer : &gSilentLogObserver)
{
}

// Defined here, where WholeFile is a complete type: destroying the held unique_ptrs needs it, and
// the class declaration has only a forward declaration.
GedcomImportLog::~GedcomImportLog() = default;

void GedcomImportLog::setDateRead(const QDateTime& when)
{
    m_dateRead = when;
}

QString GedcomImportLog::pathFor(const QString& fileName) const
{
    return QStringLiteral("%1/%2").arg(m_folder, fileName);
}

// The caller gets the file open and uncommitted, and has to commit, hold or cancel it. A name
// other than the three log names gets the byte-order mark and no header.
std::unique_ptr<WholeFile> GedcomImportLog::createOutputFile(const QString& fileName) const
{
    auto f = std::make_unique<WholeFile>(pathFor(fileName), WholeFile::Existing::Replace);
    if (!f->open()) {
        m_observer->showError(QStringLiteral("Unable to create the file for the %1").arg(fileName));
        return nullptr;
    }
    f->write("\xEF\xBB\xBF");
    const QDateTime when = m_dateRead.isValid() ? m_dateRead : QDateTime::currentDateTime();
    const QString date = QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (fileName == kUnprocessedFileName || fileName == kCustomFileName) {
        write(f.get(), QStringLiteral("Gedcom file read = %1\nDate Read = %2\nNew Model = %3\nUsing %4 Version: %5\n\n")
                           .arg(m_gedcomPath, date, m_databasePath, QStringLiteral("Kinloom"),
                                QStringLiteral(KINLOOM_VERSION)));
    } else if (fileName == kValidationFileName) {
        write(f.get(), QStringLiteral("Gedcom file read = %1\nDate Read = %2\nNew Model = %3\n\n"
                                      "The following validation errors were found in the imported data.\n")
                           .arg(m_gedcomPath, date, m_databasePath));
    }
    return f;
}

bool GedcomImportLog::appendToLogFile(const QString& fileName, const QByteArray& bytes) const
{
    const QString path = pathFor(fileName);
    return QFileInfo::exists(path) && WholeFile::appendFile(path, bytes);
}

// The reasons are single bits but are compared as whole numbers: 4 gives "invalid value", while a
// combination such as 4 + 2 = 6 falls through to "undefined error". Zero, no reason, gives an
// empty string.
QString GedcomImportLog::reasonTitle(int reason)
{
    switch (reason) {
    case 1: return QStringLiteral("custom tag not recognised by Kinloom");
    case 2: return QStringLiteral("tag not defined in Gedcom V5.5");
    case 4: return QStringLiteral("invalid value");
    case 8: return QStringLiteral("invalid record format");
    case 16: return QStringLiteral("date format not valid for Kinloom");
    case 32: return QStringLiteral("tag not recognised by Kinloom");
    case 64: return QStringLiteral("invalid Gedcom pointer value");
    case 128: return QStringLiteral("wrong file extension or it is a movie file that is ignored by Gedcom Load");
    case 256: return QStringLiteral("duplicate name");
    case 512: return QStringLiteral("unrecognised value");
    case 1024: return QStringLiteral("Unable to process a Family Reference No for a single parent family");
    case 2048: return QStringLiteral("Overlength PAGE record");
    case 4096: return QStringLiteral("Empty Source Citation Record");
    case 8192: return QStringLiteral("the CONC and CONT subrecords not defined in Gedcom V5.5");
    case 16384: return QStringLiteral("the source has a picture already and a source holds only one");
    case 32768: return QStringLiteral("stated a second time");
    case 65536: return QStringLiteral("not read by any part of the import");
    case 131072: return QStringLiteral("a coordinate is kept only with the other one of its pair, neither of them 0");
    case 262144: return QStringLiteral("no picture is kept: the file its line names was refused");
    case 524288: return QStringLiteral("another line of the file states otherwise, and is kept");
    case 1048576: return QStringLiteral("not a file on this computer");
    case 2097152: return QStringLiteral("read by Kinloom and not kept");
    case 0: return QString();
    default: return QStringLiteral("undefined error");
    }
}

// Adds to the title what the reason is about: the quoted value, the pointer for reason 64 or the
// record's text for reason 8. A line with reason 4 and the value abc gives: invalid value = "abc".
// Reasons not listed here, such as 2048, give the title alone.
QString GedcomImportLog::errorReasonText(const GedRec& rec)
{
    const QString title = reasonTitle(rec.errorReason());
    switch (rec.errorReason()) {
    case 4: return title + QStringLiteral(" = ") + quoted(rec.value());
    case 8: return title + u' ' + rec.recordText();
    case 16: return title + QStringLiteral(", value = ") + quoted(rec.value());
    case 128: return rec.value().isEmpty() ? title : title + QStringLiteral(", value = ") + quoted(rec.value());
    case 1048576: return title + QStringLiteral(", value = ") + quoted(rec.value());
    case 64: return title + QStringLiteral(" = ") + quoted(rec.fwdPtr());
    case 512: return title + u' ' + quoted(rec.value());
    case 4096: return title + QStringLiteral(". Value = ") + quoted(rec.value());
    default: return title;
    }
}

// Both halves matter: a pass may consume a line and then set it aside with ActionIgnored, and such
// a line counts as not taken. Other actions, such as appending to the notes, leave a consumed line
// taken, even with an error reason.
bool GedcomImportLog::taken(const GedRec& rec)
{
    return (rec.flags() & GedRec::Consumed) && rec.errorAction() != GedRec::ActionIgnored;
}

// Has a side effect: a line with no reason of its own or from above is marked ReasonNotRead and
// ActionIgnored, so it gets an error line, and untaken lines under it find that reason. Call it on
// owners before their sub-records. Where a line ignored for reason 2 stands over an unread line
// with no reason, both count under 2 and the second stays without an error line.
int GedcomImportLog::reasonNotTaken(GedRec* rec)
{
    if (taken(*rec))
        return 0;
    if (rec->errorReason() != 0)
        return rec->errorReason();
    // Pre-order: the lines above were looked at first, and one not taken holds its reason by now.
    for (const GedRec* above = rec->owner(); above && !taken(*above); above = above->owner())
        if (above->errorReason() != 0)
            return above->errorReason();
    rec->setErrorReason(GedRec::ReasonNotRead, GedRec::ActionIgnored);
    return GedRec::ReasonNotRead;
}

QString GedcomImportLog::errorActionText(int action)
{
    switch (action) {
    case 1: return QStringLiteral("record ignored");
    case 2: return QStringLiteral("appended to Notes");
    case 4: return QStringLiteral("appended to Notes with sub-records");
    case 8: return QStringLiteral("appended to Comments");
    case 16: return QStringLiteral("appended to Comments with sub-records");
    case 32: return QStringLiteral("date converted to an about date");
    case 64: return QStringLiteral("loaded as an EVEN event record");
    case 128: return QStringLiteral("kept as the nearest kind of link");
    case 256: return QStringLiteral("the kind of link left unstated");
    default: return QStringLiteral("no action");
    }
}

QString GedcomImportLog::errorLine(const GedRec& rec)
{
    // The number is filled in first and the three texts together in a second call, so a percent
    // sign with a digit in a path or value stays as it is.
    QString line = QStringLiteral("line %1. %2, %3, %4")
                       .arg(rec.lineNo())
                       .arg(rec.path(), errorReasonText(rec), errorActionText(rec.errorAction()));
    if (!rec.errorString().isEmpty())
        line += QStringLiteral(", ") + rec.errorString();
    return line;
}

namespace {

// Where report text goes: a log file, or bytes kept for it. Each piece is converted on its own, so
// kept text reads byte for byte as if it had been written then.
struct Sink {
    // Either target may be null, and with both null the text is dropped: the report still runs and
    // counts when a log could not be created.
    WholeFile* file = nullptr;
    QByteArray* bytes = nullptr;

    void put(const QString& text) const
    {
        const QByteArray utf8 = text.toUtf8();  // unpaired surrogates become U+FFFD: no line is refused
        if (file)
            file->write(utf8);
        if (bytes)
            bytes->append(utf8);
    }
    void put(const QByteArray& utf8) const
    {
        if (file)
            file->write(utf8);
        if (bytes)
            bytes->append(utf8);
    }
};

} // namespace

// Writes every line no pass used, after its ancestors not written yet, each of them once; custom-tag
// lines (and all under them) go to the custom file as well. With a `top` line, the lines above the
// top's sub-records are left to the caller: `needsTop` says whether a line wanted them written first.
struct GedcomImportLog::Printer {
    Sink unprocessed;
    Sink custom;
    const GedRec* top = nullptr;
    bool topCustom = false;  // what the report will find the top to be
    bool needsTop = false;
    int unprocessedCount = 0;
    int customCount = 0;

    // The custom mark passes down from owner to line, so lines have to be visited from the top
    // down, and the mark is set before print() because print() sorts by it. While released lines
    // are kept, the report has not visited the top yet and its flag may be missing, hence
    // topCustom.
    void visit(GedRec* r)
    {
        const GedRec* owner = r->owner();
        const bool ownerCustom = owner && (owner == top ? topCustom : (owner->flags() & GedRec::Custom) != 0);
        if (r->type().startsWith(u'_') || ownerCustom)
            r->setFlags(r->flags() | GedRec::Custom);
        if (!(r->flags() & GedRec::Printed) && !GedcomImportLog::taken(*r))
            print(r);
    }

    void print(GedRec* rec)
    {
        std::vector<GedRec*> chain;
        GedRec* r = rec;
        for (; r && r != top && !(r->flags() & GedRec::Printed); r = r->owner())
            chain.push_back(r);
        // The chain ended at the top, so the top's line has to stand before this text. That is
        // only noted, since the report may by then have written it for another line.
        if (r && r == top)
            needsTop = true;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            GedRec* line = *it;
            QString text = QStringLiteral("line %1. ").arg(line->lineNo());
            // Every line not taken is marked, one read and then set aside too: the marks are the total's lines.
            if (!GedcomImportLog::taken(*line)) {
                text += QStringLiteral("->");
                ++unprocessedCount;
            }
            text += line->stringRepresentation() + u'\n';
            line->setFlags(line->flags() | GedRec::Printed);
            if (line->flags() & GedRec::Custom) {
                // Counts custom lines written, so an ancestor that was taken and is written just
                // for context counts here, though not in unprocessedCount.
                ++customCount;
                custom.put(text);
            }
            unprocessed.put(text);
        }
    }
};

// Makes the report's two rounds, reasons and then lines, over each released sub-record while its
// lines still exist, but into bytes. The record itself has to live until the report, which looks
// the text up by the record's address.
void GedcomImportLog::keepTextOfReleasedLines(GedRec* record)
{
    // A line gives the report text only when it has an error reason or no pass used it; the lines of
    // most records all were used, so they are looked over once, without building any text.
    auto givesText = [](const GedRec* r) { return r->errorReason() != 0 || !(r->flags() & GedRec::Consumed); };
    // The record's own reason first, as the report finds it before its lines (it counts there).
    reasonNotTaken(record);
    // Released neighbours share an entry, placed by the number of kept sub-records before it. With
    // K kept and R released, K R R K R gives two entries, at 1 and 2, provided that both have text
    // to write.
    std::vector<ReleasedText> runs;
    qsizetype kept = 0;
    bool runOpen = false;  // the current run of released sub-records has its entry in `runs`
    for (GedRec* sub : record->subRecords()) {
        if (!sub->isReleasedEarly()) {
            ++kept;
            runOpen = false;
            continue;
        }
        if (!sub->anyLine(givesText))
            continue;  // nothing of it is written; a later sub-record of the same run opens it
        if (!runOpen)
            runs.emplace_back().keptBefore = kept;
        runOpen = true;
        ReleasedText& run = runs.back();
        sub->forEachLine([&](GedRec* r) {
            // Asked before errorReason() is tested, as it may give the line the very reason that
            // the test looks for. The counts go to a map of their own because the report clears
            // m_notTaken as it starts.
            if (const int why = reasonNotTaken(r))
                ++m_notTakenReleased[why];
            if (r->errorReason() != 0)
                Sink{nullptr, &run.errors}.put(errorLine(*r) + u'\n');
        });
        Printer printer{{nullptr, &run.unprocessed}, {nullptr, &run.custom}, record};
        printer.topCustom = record->type().startsWith(u'_') || (record->flags() & GedRec::Custom);
        sub->forEachLine([&](GedRec* r) { printer.visit(r); });
        run.unprocessedCount += printer.unprocessedCount;
        run.customCount += printer.customCount;
        run.needsRecordLine = run.needsRecordLine || printer.needsTop;
    }
    // Only what the report will write is kept.
    std::erase_if(runs, [](const ReleasedText& run) { return run.errors.isEmpty() && run.unprocessed.isEmpty(); });
    if (!runs.empty())
        m_releasedText.insert(record, std::move(runs));
}

void GedcomImportLog::printUnprocessedGedRecs(GedcomForest& forest, const QStringList& parserMessages, int numLines,
                                              int blobRecordsIgnored)
{
    QElapsedTimer timer;
    timer.start();
    m_observer->setDialogMessage(QStringLiteral("Printing unprocessed Gedcom records"));
    m_observer->setCurrentProgress(0, forest.size());
    m_numCustomTagRecords = 0;
    m_totalUnprocessed = 0;
    m_notTaken.clear();

    std::unique_ptr<WholeFile> unprocessed = createOutputFile(kUnprocessedFileName);
    std::unique_ptr<WholeFile> custom = createOutputFile(kCustomFileName);
    const Sink toUnprocessed{unprocessed.get()};
    const Sink toCustom{custom.get()};

    for (const QString& m : parserMessages)
        toUnprocessed.put(m + u'\n');

    // The lines of each record in file order, with the text of its released lines in their place.
    const std::vector<ReleasedText> none;
    auto inFileOrder = [&](GedRec* root, auto&& onLine, auto&& onReleased) {
        onLine(root);
        const auto found = m_releasedText.constFind(root);
        const std::vector<ReleasedText>& runs = found == m_releasedText.constEnd() ? none : *found;
        auto run = runs.begin();
        const GedRecList subs = root->subRecords();
        // Runs to k == size() so that a run behind the last remaining sub-record is reached: with
        // two left, a run with keptBefore 2 comes out at k = 2. The runs stand in rising order of
        // keptBefore, so one iterator serves.
        for (qsizetype k = 0; k <= subs.size(); ++k) {
            for (; run != runs.end() && run->keptBefore == k; ++run)
                onReleased(*run);
            if (k < subs.size())
                subs[k]->forEachLine(onLine);
        }
        for (; run != runs.end(); ++run)
            onReleased(*run);
    };

    for (GedRec* root : forest.records())
        inFileOrder(
            root,
            [&](GedRec* r) {
                // The call may set the line's reason, so it comes before the test below; asked
                // after it, a line that no pass read would be counted but get no error line.
                if (const int why = reasonNotTaken(r))
                    ++m_notTaken[why];
                if (r->errorReason() != 0)
                    toUnprocessed.put(errorLine(*r) + u'\n');
            },
            [&](const ReleasedText& run) { toUnprocessed.put(run.errors); });
    // The lines released early were counted as they went.
    for (const auto& [why, n] : m_notTakenReleased)
        m_notTaken[why] += n;
    // Emptied once merged, or a second report would add the same counts again.
    m_notTakenReleased.clear();

    toUnprocessed.put(QStringLiteral("--------------------------- \nUnprocessed GedRecs follow  \n"
                                     "Unprocessed Custom Tags GedRecs (if any) are also in file %1\n"
                                     "--------------------------- \n")
                          .arg(kCustomFileName));

    Printer printer{toUnprocessed, toCustom};
    qsizetype done = 0;
    for (GedRec* root : forest.records()) {
        m_observer->setCurrentProgress(++done, forest.size());
        inFileOrder(
            root, [&](GedRec* r) { printer.visit(r); },
            [&](const ReleasedText& run) {
                // A record that was taken itself is not written by its own visit, yet its released
                // text may start below it. The Printed flag keeps it to one time when several runs
                // ask for it.
                if (run.needsRecordLine && !(root->flags() & GedRec::Printed))
                    printer.print(root);
                toUnprocessed.put(run.unprocessed);
                toCustom.put(run.custom);
                printer.unprocessedCount += run.unprocessedCount;
                printer.customCount += run.customCount;
            });
    }
    // The keys are addresses of records, so they are not kept past the report that used them.
    m_releasedText.clear();
    m_totalUnprocessed = printer.unprocessedCount;
    m_numCustomTagRecords = printer.customCount;

    const QString customCount =
        QStringLiteral("\n\nGedRecs with custom tags (incl their subRecords) that were ignored = %1\n")
            .arg(m_numCustomTagRecords);
    toUnprocessed.put(customCount);
    toCustom.put(customCount);
    // One total: the lines not taken, each marked "->" in the list, whether no pass read it or one read it and set
    // it aside; then the same lines by the reason their error line gives (a line under one not taken, that one's).
    const double percent = numLines > 0 ? m_totalUnprocessed * 100.0 / numLines : 0.0;
    toUnprocessed.put(QStringLiteral("\nTotal unprocessed GedRecs: %1 = %2% of %3 lines\n")
                          .arg(m_totalUnprocessed)
                          .arg(percent, 0, 'f', 2)
                          .arg(numLines));
    if (m_totalUnprocessed > 0) {
        toUnprocessed.put(QStringLiteral("The lines marked with an arrow above, by reason (a line under one not "
                                         "taken counts under that one's):\n"));
        for (const auto& [why, n] : m_notTaken)
            toUnprocessed.put(QStringLiteral("   %1: %2\n").arg(reasonTitle(why)).arg(n));
    }
    if (blobRecordsIgnored != 0)
        toUnprocessed.put(QStringLiteral("In addition %1 BLOB subRecords were ignored\n").arg(blobRecordsIgnored));

    // A file that could not be created is null here and is passed over, its message having been
    // shown by createOutputFile(). The other log is still finished.
    if (m_holdFiles) {
        if (unprocessed)
            holdFile(kUnprocessedFileName, std::move(unprocessed));
        if (custom && m_numCustomTagRecords == 0) {
            custom->cancel();
            // The old file's removal waits as well, so that an import stopped before its logs are
            // named leaves an earlier import's log where it was.
            m_removeCustomFile = true;
        } else if (custom) {
            holdFile(kCustomFileName, std::move(custom));
        }
    } else {
        if (unprocessed && !unprocessed->commit())
            m_observer->showError(QStringLiteral("Unable to create the file for the %1").arg(kUnprocessedFileName));
        if (custom && m_numCustomTagRecords == 0) {
            // No custom line: no file, not even an earlier import's.
            custom->cancel();
            QFile::remove(pathFor(kCustomFileName));
        } else if (custom && !custom->commit()) {
            m_observer->showError(QStringLiteral("Unable to create the file for the %1").arg(kCustomFileName));
        }
    }
    FTLog(QStringLiteral("%1 msecs total for printUnprocessedGedRecs method").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3));
}

void GedcomImportLog::holdFile(const QString& fileName, std::unique_ptr<WholeFile> file)
{
    if (file)
        m_held.emplace_back(fileName, std::move(file));
}

// The log stays owned by m_held: the pointer is good until commitHeldFiles() empties the list.
// With two logs of one name, the first one held is found.
WholeFile* GedcomImportLog::heldFile(const QString& fileName) const
{
    for (const auto& [name, file] : m_held)
        if (name == fileName)
            return file.get();
    return nullptr;
}

// One failure does not stop the others: each log gets its try, and the result tells whether all
// were named. The list is emptied either way, so a second call does not try a failed log again.
bool GedcomImportLog::commitHeldFiles()
{
    bool named = true;
    for (auto& [name, file] : m_held) {
        if (file->commit())
            continue;
        m_observer->showError(QStringLiteral("Unable to create the file for the %1").arg(name));
        named = false;
    }
    m_held.clear();
    // No custom line: no file, not even an earlier import's.
    if (std::exchange(m_removeCustomFile, false))
        QFile::remove(pathFor(kCustomFileName));
    return named;
}

QStringList GedcomImportLog::existingLogFiles() const
{
    QStringList found;
    for (const QString& name : {kUnprocessedFileName, kCustomFileName, kValidationFileName})
        if (QFileInfo::exists(pathFor(name)))
            found.append(pathFor(name));
    return found;
}
