#include "shell/ReportFile.h"

#include "model/BidiText.h"

#include "shell/DataFolders.h"
#include "shell/FileNames.h"
#include "shell/FileOpener.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// Extensions that a report's base name may already carry.
bool isReportExtension(const QString& suffix)
{
    static const QStringList known{"rtf", "rtfd", "csv", "txt", "html", "htm", "ged"};
    return known.contains(suffix.toLower());
}
}

ReportFile::ReportFile(const QString& type, const ObjectContext* madeFrom)
    : m_reads(madeFrom)
{
    setFileType(type);
}

ReportFile::ReportFile(const QString& type, const ResultReads& made)
    : m_reads(made)
{
    setFileType(type);
}

bool ReportFile::refuseIncomplete()
{
    if (m_reads.whole())
        return false;
    discardOutputFile();
    m_error = m_reads.notMade();
    m_toldWhy = true;
    DisplayAlert(AlertStyle::Warning, m_error);
    return true;
}

// A file not closed was not finished: it leaves nothing.
ReportFile::~ReportFile() = default;

void ReportFile::setFileType(const QString& type) { m_fileType = type.isEmpty() ? QStringLiteral("rtf") : type; }

bool ReportFile::fail(const QString& key, const QString& path)
{
    const QString text = LocalizedString(key);
    if (text.contains(QStringLiteral("%1")))
        DisplayAlert(AlertStyle::Critical, text.arg(path, m_error));
    else if (m_error.isEmpty())
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(text, path));
    else
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2\n\n%3").arg(text, path, m_error));
    return false;
}

bool ReportFile::createOutputFileName(const QString& baseName)
{
    QString name = baseName;
    const QFileInfo fi(FileNames::replaceForwardSlashInString(name));
    if (isReportExtension(fi.suffix()) && !fi.completeBaseName().isEmpty())
        name = fi.completeBaseName();
    name = FileNames::safeFileName(name, QStringLiteral("Report"));
    QString error;
    const QString folder = DataFolders::reportsDirectory();
    const QString path = FreeName::inFolder(folder, name, m_fileType, m_lastNumber, &error);
    if (path.isEmpty()) {
        // With a folder, every name was taken: a limit the user can clear, not a failure.
        DisplayAlert(folder.isEmpty() ? AlertStyle::Critical : AlertStyle::Warning, error);
        return false;
    }
    m_localFilename = QFileInfo(path).fileName();
    m_folder.reset();
    m_file.reset();
    m_failed = false;
    m_error.clear();
    m_baseName = name;
    const QString inFolder = textFileInFolder();
    if (!inFolder.isEmpty()) {
        // The folder is made under a name of its own and named at the close, with the text and pictures in it.
        m_folder = std::make_unique<WholeFile>(path);
        m_folder->setFolder(true);
        m_folder->setNameChooser([this] { return nextName(); });
        if (!m_folder->open()) {
            m_error = m_folder->errorString();
            m_folder.reset();
            return fail(QStringLiteral("UnableToCreateReport"), path);
        }
        m_wrapperPath = path;
        m_textFilePath = path + QLatin1Char('/') + inFolder;
    } else {
        m_wrapperPath.clear();
        m_textFilePath = path;
    }
    return true;
}

QString ReportFile::nextName() const
{
    return FreeName::inFolder(DataFolders::reportsDirectory(), m_baseName, m_fileType, m_lastNumber, nullptr);
}

QString ReportFile::folderInProgress() const
{
    return m_folder ? m_folder->temporaryPath() : m_wrapperPath;
}

bool ReportFile::openOutputFile()
{
    if (m_textFilePath.isEmpty())
        return false;
    // Nothing of a database whose reads are refused would be whole: no file is begun.
    if (refuseIncomplete())
        return false;
    if (m_folder) {
        // Inside a folder that is itself named only when whole.
        m_file = std::make_unique<WholeFile>(folderInProgress() + QLatin1Char('/') + textFileInFolder());
    } else {
        m_file = std::make_unique<WholeFile>(m_textFilePath);
        m_file->setNameChooser([this] { return nextName(); });
    }
    // A report never replaces a file that is already there, even one made since the name was chosen.
    if (!m_file->open()) {
        m_error = m_file->errorString();
        m_file.reset();
        return fail(m_messageWhenNotMade, m_textFilePath);
    }
    if (m_byteOrderMark && !m_file->write("\xEF\xBB\xBF", 3)) {
        m_error = m_file->errorString();
        m_file.reset();
        return fail(m_messageWhenNotMade, m_textFilePath);
    }
    return true;
}

bool ReportFile::rewind() { return m_file && m_file->device() && m_file->device()->seek(0); }

QByteArray ReportFile::textBytes(const QString& text)
{
    // Text never carries a NUL, nor a stray embedding, override or isolate, which would turn around what a reader
    // shows after it; pictures go through writeBytes.
    QByteArray bytes = BidiText::withoutScopedControls(text).toUtf8();
    bytes.replace('\0', QByteArray());
    return bytes;
}

bool ReportFile::write(const QString& text) { return writeBytes(textBytes(text)); }

bool ReportFile::writeBytes(const QByteArray& bytes)
{
    if (!m_file || !m_file->device())
        return false;
    if (!m_failed && !m_file->write(bytes)) {
        m_failed = true;
        m_error = m_file->errorString();
    }
    return !m_failed;
}

bool ReportFile::closeOutputFile()
{
    if (!m_file)
        return false;
    // A read refused while the file was written left part of the database out of it.
    if (refuseIncomplete())
        return false;
    // Only a file written whole gets its name; one that failed anywhere leaves nothing.
    bool ok = !m_failed && m_file->commit();
    if (!ok && m_error.isEmpty())
        m_error = m_file->errorString();
    if (ok && !m_folder)
        m_textFilePath = m_file->path();
    m_file.reset();
    if (m_folder) {
        if (ok && m_folder->commit()) {
            m_wrapperPath = m_folder->path();
            m_textFilePath = m_wrapperPath + QLatin1Char('/') + textFileInFolder();
        } else {
            if (ok)
                m_error = m_folder->errorString();
            ok = false;
        }
        m_folder.reset();
    }
    if (ok)
        m_localFilename = QFileInfo(outputPath()).fileName();
    return ok;
}

void ReportFile::discardOutputFile()
{
    m_file.reset();
    m_folder.reset();
}

bool ReportFile::writeWhole(const QString& baseName, const QByteArray& bytes)
{
    if (!createOutputFileName(baseName) || !openOutputFile())
        return false;
    if (!writeBytes(bytes) || !closeOutputFile()) {
        discardOutputFile();
        if (m_toldWhy)
            return false;
        return fail(m_messageWhenNotMade, outputPath());
    }
    return true;
}

QString ReportFile::savedMessage() const
{
    return QStringLiteral("%1: %2").arg(LocalizedString("ReportSavedToFile"), outputPath());
}

bool ReportFile::handOver() const
{
    return FileOpener::displayFile(outputPath(), m_openingChosen ? m_openingApplication : defaultApplication());
}

QString ReportFile::createReportFileName(const QString& name, const QString& extension)
{
    return FreeName::inFolder(
        DataFolders::reportsDirectory(), FileNames::safeFileName(name, QStringLiteral("Report")), extension);
}

QString ReportFile::createReportFileName(
    const QString& databaseName, const QString& reportName, const QString& extension)
{
    return createReportFileName(QStringLiteral("%1_%2").arg(databaseName, reportName), extension);
}
