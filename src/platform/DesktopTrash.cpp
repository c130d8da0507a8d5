#include "platform/DesktopTrash.h"

#include "platform/FreeName.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool statOf(const QString& path, struct stat* st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

// A folder of the trash: made for this user alone when missing; never one that a link stands for.
bool ownFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash of the home folder, when it lies on the disk `device`.
QString homeTrash(dev_t device)
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    if (!QDir().mkpath(data))
        return {};
    struct stat st;
    if (!statOf(data, &st) || st.st_dev != device)
        return {};
    const QString trash = data + QStringLiteral("/Trash");
    return ownFolder(trash) ? trash : QString();
}

// The trash at the top of the disk `device` that holds `folder`: "$topdir/.Trash/$uid" where the administrator made
// "$topdir/.Trash" for every user (a folder, not a link, with its sticky bit), else "$topdir/.Trash-$uid".
QString diskTrash(const QString& folder, dev_t device)
{
    QString top = QDir::cleanPath(folder);
    for (;;) {
        const QString up = QFileInfo(top).path();
        struct stat st;
        if (up == top || !statOf(up, &st) || st.st_dev != device)
            break;
        top = up;
    }
    const QString uid = QString::number(::getuid());
    const QString shared
        = top + (top.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral(".Trash");
    struct stat st;
    if (statOf(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
        && ownFolder(shared + QLatin1Char('/') + uid))
        return shared + QLatin1Char('/') + uid;
    const QString own = shared + QLatin1Char('-') + uid;
    return ownFolder(own) ? own : QString();
}
}

QString DesktopTrash::moveToTrash(const QString& path, QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return QString();
    };
    const QFileInfo file(path);
    const QString absolute = QDir::cleanPath(file.absoluteFilePath());
    struct stat st;
    if (!statOf(absolute, &st))
        return fail(systemReason(errno));
    QString trash = homeTrash(st.st_dev);
    if (trash.isEmpty())
        trash = diskTrash(file.absolutePath(), st.st_dev);
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (trash.isEmpty() || !ownFolder(files) || !ownFolder(info))
        return fail(QStringLiteral("no trash could be made on the disk of %1").arg(QDir::toNativeSeparators(absolute)));

    // A name free in both halves of the trash: where the file's own name is taken there, a numbered one.
    const QString name = file.fileName();
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size());
    const auto nameAt = [&](int n) { return n == 0 ? name : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix); };
    const QString infoPath = FreeName::first(0, FreeName::kLastNumber, [&](int n) {
        // A number whose file name is taken answers that taken name, so that the walk goes on past it.
        const QString inFiles = files + QLatin1Char('/') + nameAt(n);
        return FreeName::isTaken(inFiles) ? inFiles
                                          : info + QLatin1Char('/') + nameAt(n) + QStringLiteral(".trashinfo");
    });
    if (infoPath.isEmpty() || !infoPath.startsWith(info + QLatin1Char('/')))
        return fail(QStringLiteral("the trash has no free name for %1").arg(name));
    const QString trashedName = QFileInfo(infoPath).completeBaseName();
    const QString target = files + QLatin1Char('/') + trashedName;

    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + "\n";
    QString reason;
    if (!WholeFile::writeFile(infoPath, text, &reason))
        return fail(reason);
    if (::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
            RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        QFile::remove(infoPath);
        return fail(systemReason(error));
    }
    return target;
}
