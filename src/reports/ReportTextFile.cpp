#include "reports/ReportTextFile.h"

#include "shell/Utils.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"


ReportTextFile::ReportTextFile() = default;

ReportTextFile::~ReportTextFile() = default;

bool ReportTextFile::create(const QString& baseName, const QString& extension, int lastNumber)
{
    QString error;
    const QString folder = Utils::reportsDirectory();
    m_path = Utils::uniquePathInFolder(
        folder, Utils::safeFileName(baseName, QStringLiteral("Report")), extension, lastNumber, &error);
    if (m_path.isEmpty()) {
        // With a folder, every name was taken: a limit the user can clear, not a failure.
        DisplayAlert(folder.isEmpty() ? AlertStyle::Critical : AlertStyle::Warning,
            error.isEmpty() ? LocalizedString(QStringLiteral("UnableToCreateReport")) : error);
        return false;
    }
    m_file = std::make_unique<WholeFile>(m_path);
    m_file->setNameChooser([this, folder, baseName, extension, lastNumber] {
        return Utils::uniquePathInFolder(
            folder, Utils::safeFileName(baseName, QStringLiteral("Report")), extension, lastNumber, nullptr);
    });
    // A report never replaces a file that is already there, even one made since the name was chosen.
    if (!m_file->open())
        return fail("UnableToCreateReport");
    m_ok = true;
    return true;
}

bool ReportTextFile::write(const QString& text)
{
    if (!m_file || !m_ok)
        return false;
    QByteArray bytes = text.toUtf8();
    // A NUL in a name would end the line for many readers.
    bytes.replace('\0', QByteArray());
    m_ok = m_file->write(bytes);
    return m_ok;
}

bool ReportTextFile::close()
{
    if (!m_file)
        return false;
    // What could not be written whole is of no use to anyone: it never gets its name.
    const bool ok = m_ok && m_file->commit();
    if (ok)
        m_path = m_file->path();
    m_file.reset();
    return ok || fail("UnableToCreateReport");
}

bool ReportTextFile::fail(const char* key)
{
    m_ok = false;
    DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(LocalizedString(QString::fromLatin1(key)), m_path));
    return false;
}
