/*
 * Runs one GEDCOM export from start to end: it creates the file or takes the caller's device, has
 * the records written in order, and then either finishes the file or abandons it. The public entry
 * points all end in run(), which keeps its results in the private data for the accessors to read
 * afterwards. A flag shared by all exporters admits one run at a time. The callbacks are called in
 * the middle of a run, so code in them that asks for another export gets false.
 */
#include "gedcom/ExportToGedcom.h"

#include "model/ResultReads.h"

#include "gedcom/ExportToGedcomRun.h"
#include "gedcom/GedcomHeaderInfo.h"
#include "gedcom/GedcomWriter.h"

#include "model/FTMoc.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/WholeFile.h"

#include "shell/DataFolders.h"
#include "shell/ExceptionReport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {
// Shared by every exporter in the process, not kept per object, so a run of one exporter also
// turns away a run of another.
bool gExportThreadIsActive = false;

// Set for the length of a run, whatever way it ends.
struct ActiveRun {
    ActiveRun() { gExportThreadIsActive = true; }
    ~ActiveRun() { gExportThreadIsActive = false; }
};
}

// The settings last from run to run; the statistics, pictures, log and log path are emptied at the
// start of each run.
struct ExportToGedcom::Private {
    FTMoc* moc = nullptr;
    bool selectiveExport = false;
    QSet<FTPerson*> people;
    GedcomExportOptions options;
    // Empty means the data folder, which outputFolder() looks up at each call.
    QString outputFolder;
    // Filled once the run has created its file and emptied again if that run then fails; while it
    // is empty, gedcomFilename() proposes a free name instead.
    QString writtenPath;
    // Invalid until set, which makes run() take the current time.
    QDateTime now;
    QString version;
    Statistics statistics;
    QList<FTPicture*> exportedPictures;
    QStringList log;
    QString logPath;
};

ExportToGedcom::ExportToGedcom(FTMoc* moc) : d(std::make_unique<Private>()) { d->moc = moc; }
ExportToGedcom::~ExportToGedcom() = default;

FTMoc* ExportToGedcom::moc() const { return d->moc; }
QString ExportToGedcom::modelName() const { return d->moc->modelName(); }
QString ExportToGedcom::gedcomVersion() { return QStringLiteral("Gedcom 5.5"); }

QString ExportToGedcom::gedcomFormatHelpText()
{
    return QStringLiteral("For example:\n\n"
                          "In Gedcom 5.5 the multimedia (images) record format is:\n"
                          "0 @M1234@ OBJE\n"
                          "  1 FILE TheQueensPicture.jpg\n"
                          "  1 FORM jpg\n"
                          "  1 TITL The Queen\n\n\n"
                          "In Gedcom 5.5.1 the multimedia (images) record format is:\n"
                          "0 @M1234@ OBJE\n"
                          "  1 FILE TheQueensPicture.jpg\n"
                          "    2 FORM jpg\n"
                          "    2 TITL The Queen");
}

bool ExportToGedcom::selectiveExport() const { return d->selectiveExport; }
void ExportToGedcom::setSelectiveExport(bool selective) { d->selectiveExport = selective; }
const QSet<FTPerson*>& ExportToGedcom::setOfPeopleToExport() const { return d->people; }
void ExportToGedcom::setSetOfPeopleToExport(const QSet<FTPerson*>& people) { d->people = people; }

const GedcomExportOptions& ExportToGedcom::options() const { return d->options; }
void ExportToGedcom::setOptions(const GedcomExportOptions& options) { d->options = options; }

QString ExportToGedcom::outputFolder() const
{
    return d->outputFolder.isEmpty() ? DataFolders::KinloomDataDirectory() : d->outputFolder;
}
void ExportToGedcom::setOutputFolder(const QString& folder) { d->outputFolder = folder; }

QString ExportToGedcom::gedcomFilename() const
{
    if (!d->writtenPath.isEmpty())
        return d->writtenPath;
    // Looked up anew at each call, so the answer can change before the run as files appear in the
    // folder.
    return FreeName::inFolder(outputFolder(), modelName(), QStringLiteral("GED"));
}

void ExportToGedcom::setNow(const QDateTime& now) { d->now = now; }
void ExportToGedcom::setVersion(const QString& version) { d->version = version; }

bool ExportToGedcom::exportIsActive() { return gExportThreadIsActive; }
const ExportToGedcom::Statistics& ExportToGedcom::statistics() const { return d->statistics; }
const QList<FTPicture*>& ExportToGedcom::exportedPicturesArray() const { return d->exportedPictures; }
const QStringList& ExportToGedcom::exportLog() const { return d->log; }
QString ExportToGedcom::exportLogFilename() const { return d->logPath; }

QString ExportToGedcom::exportLogPathFor(const QString& gedcomPath)
{
    const QFileInfo file(gedcomPath);
    // completeBaseName() drops only the last suffix: "Smith.old.GED" gives
    // "Smith.old_ExportLog.txt", so databases whose names differ after a dot keep separate logs.
    return QStringLiteral("%1/%2_ExportLog.txt").arg(file.path(), file.completeBaseName());
}

bool ExportToGedcom::generateGedcomFile()
{
    // Tested before the options are read, so that a call made from a callback of a running export
    // does not replace the options under it.
    if (gExportThreadIsActive)
        return false;
    d->options = GedcomExportOptions::fromUserDefaults();
    return generationThread();
}

bool ExportToGedcom::generationThread() { return run(nullptr); }

// A null device is refused here because run() takes null to mean a new file in the output folder.
bool ExportToGedcom::writeTo(QIODevice* device) { return device && run(device); }

bool ExportToGedcom::run(QIODevice* device)
{
    if (gExportThreadIsActive)
        return false;
    // From here on every return, and an exception too, lowers the flag again through the
    // destructor.
    ActiveRun active;
    QElapsedTimer timer;
    timer.start();
    // Emptied before anything can fail, so that a failed run does not show the results of the one
    // before.
    d->statistics = {};
    d->exportedPictures.clear();
    d->log.clear();
    d->logPath.clear();
    auto progress = [this](int percent) {
        if (progressChanged)
            progressChanged(percent);
    };
    auto message = [this](const QString& text) {
        if (messageChanged)
            messageChanged(text);
    };

    // A file of part of the database would pass for the whole: none is begun while reads of it are refused, and
    // one during whose writing a read was refused is dropped.
    const ResultReads reads(d->moc);
    if (!reads.whole()) {
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return false;
    }
    GedcomWriter writer(d->options);
    QString error;
    QString path;
    if (device) {
        writer.writeTo(device);
    } else {
        const QString folder = outputFolder();
        // With no folder to write to, the path and the error both stay empty, and the alert below
        // falls back to its general text.
        path = folder.isEmpty() ? QString() : writer.createUnique(folder, modelName(), QStringLiteral("GED"), &error);
        if (path.isEmpty()) {
            DisplayAlert(AlertStyle::Critical,
                error.isEmpty() ? QStringLiteral("Unable to create the file for the Gedcom output") : error);
            return false;
        }
        d->writtenPath = path;
        message(QStringLiteral("Exporting to %1").arg(path));
    }

    // One moment serves the whole run: the header names it and the run judges by it who is living,
    // even if writing passes midnight.
    const QDateTime now = d->now.isValid() ? d->now : QDateTime::currentDateTime();
    bool finished = false;
    try {
        ExportToGedcomRun run(d->moc, writer, d->options, d->selectiveExport, d->people, now);
        run.progress = progress;
        run.message = message;
        // Numbers and families must be complete before the first record is written, since records
        // refer to each other by them.
        run.prepare();

        GedcomWriter::HeaderInfo header;
        header.modelName = modelName();
        // A device has no file name, so the header is given the name a file would have had, such
        // as "Smith.GED".
        header.fileName = path.isEmpty() ? modelName() + QStringLiteral(".GED") : QFileInfo(path).fileName();
        header.version = d->version;
        header.now = now;
        header.placeForm = GedcomHeaderInfo::placeFormOf(d->moc->metadata());
        writer.writeHeaderRecords(header);
        // Building the families reported its progress within the first half, so the writing of
        // records starts at 50.
        progress(50);

        message(QStringLiteral("Writing GEDCOM records for individuals."));
        run.writeINDI_Records();
        message(QStringLiteral("Writing GEDCOM records for families."));
        run.writeFAM_Records();
        // Pictures are written as links inside the records that show them.
        message(QStringLiteral("Writing GEDCOM records for pictures."));
        message(QStringLiteral("Writing GEDCOM records for sources."));
        run.writeSOURCE_Records();
        writer.writeTrailer();

        d->statistics.individuals = run.individualsWritten();
        d->statistics.families = run.familiesWritten();
        d->statistics.sources = run.sourcesWritten();
        d->exportedPictures = run.exportedPictures();
        d->log = writer.log();
        finished = true;
    } catch (...) {
        // The exception ends here: it is reported, the output is dropped and the caller just gets
        // false. Clearing the path makes gedcomFilename() propose a free name again.
        writer.abandon();
        d->writtenPath.clear();
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("generationThread"));
        return false;
    }

    // Asked before writer.finish(), while the output can still be abandoned. The reads made for
    // the last records are covered as well.
    if (finished && !reads.whole()) {
        writer.abandon();
        d->writtenPath.clear();
        d->exportedPictures.clear();
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return false;
    }
    if (!finished)
        writer.abandon();
    if (!finished || !writer.finish(&error)) {
        d->writtenPath.clear();
        d->exportedPictures.clear();
        DisplayAlert(AlertStyle::Critical, error);
        return false;
    }
    // Read back from the writer after finish(), so that gedcomFilename() and the name of the log
    // follow the path the writer reports at the end. A run into a device leaves it alone.
    if (!path.isEmpty())
        path = d->writtenPath = writer.path();
    progress(100);
    d->statistics.seconds = double(timer.nsecsElapsed()) / 1e9;
    // Six characters wide with one decimal: 12.34 seconds shows as "  12.3".
    const QString elapsed = QStringLiteral("%1 seconds to generate GEDCOM file").arg(d->statistics.seconds, 6, 'f', 1);
    FTLog(elapsed);
    message(elapsed);
    // Characters that could not be carried do not fail the export: they are logged, and the last
    // message tells of them.
    if (!d->log.isEmpty()) {
        for (const QString& line : std::as_const(d->log))
            FTLog(QStringLiteral("Gedcom export: %1").arg(line));
        message(writeExportLog(path));
    }
    return true;
}

QString ExportToGedcom::writeExportLog(const QString& gedcomPath)
{
    const QString summary = Counted::form(d->log.size(), QStringLiteral("%1 place holds characters GEDCOM cannot carry|%1 "
                                                                         "places hold characters GEDCOM cannot carry"));
    // A run into a device has no folder to put a log in, so the count alone is told.
    if (gedcomPath.isEmpty())
        return summary + u'.';
    const QString logPath = exportLogPathFor(gedcomPath);
    const QByteArray text = (QStringLiteral("Gedcom file written = %1\n\n").arg(gedcomPath)
                             + d->log.join(u'\n') + u'\n').toUtf8();
    // The name follows the new GEDCOM file's, which was free: a log under it belonged to a file no longer there.
    QString error;
    // A log that cannot be written leaves the export successful: the message gives the reason and
    // exportLogFilename() stays empty.
    if (!WholeFile::writeFile(logPath, text, &error, WholeFile::Existing::Replace))
        return summary + QStringLiteral(" (the log %1 could not be written: %2).").arg(logPath, error);
    d->logPath = logPath;
    // The file's folder is on show already: a whole path would not fit the window's line.
    return summary + QStringLiteral(": see %1 beside the file.").arg(QFileInfo(logPath).fileName());
}
