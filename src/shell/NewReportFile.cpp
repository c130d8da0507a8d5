/*
 * Picks a free name and writes the bytes through a WholeFile; `error` must not be null, as each
 * failure writes to it.
 */
#include "shell/NewReportFile.h"

#include "shell/Utils.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"

QString writeNewReportFile(const QString& name, const QString& extension, const QByteArray& bytes, QString* error)
{
    const QString failed = LocalizedString(QStringLiteral("UnableToCreateReport"));
    const QString path = Utils::createReportFileName(name, extension);
    if (path.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(failed, Utils::reportsDirectory());
        return {};
    }
    WholeFile file(path);
    file.setNameChooser([&] { return Utils::createReportFileName(name, extension); });
    // Stops at the first step that fails, so commit() follows only a successful write.
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        *error = QStringLiteral("%1: %2\n\n%3").arg(failed, file.path(), file.errorString());
        return {};
    }
    // Asked of the file, since the name chooser may have replaced `path`.
    return file.path();
}
