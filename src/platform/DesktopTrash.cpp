#include "platform/DesktopTrash.h"

#include "platform/FreeName.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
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

// The trash at the top of the disk that holds `folder`, found from the mount point of its real path (a folder
// reached through a link lies on the link's target's disk): "$topdir/.Trash/$uid" where the administrator made
// "$topdir/.Trash" for every user (a folder, not a link, with its sticky bit), else "$topdir/.Trash-$uid".
QString diskTrash(const QString& folder, dev_t device)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QStorageInfo disk(real);
    struct stat st;
    if (real.isEmpty() || !disk.isValid() || !statOf(disk.rootPath(), &st) || st.st_dev != device)
        return {};
    QString top = disk.rootPath();
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral(".Trash");
    if (statOf(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
        && ownFolder(shared + QLatin1Char('/') + uid))
        return shared + QLatin1Char('/') + uid;
    const QString own = shared + QLatin1Char('-') + uid;
    return ownFolder(own) ? own : QString();
}

QByteArray journalText(const DesktopTrash::Entry& entry)
{
    return (QStringList { entry.from, entry.info, entry.to }.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

void clearJournal(const QString& journal)
{
    if (!journal.isEmpty())
        QFile::remove(journal);
}
}

std::optional<DesktopTrash::Entry> DesktopTrash::reserve(const QString& path, const QString& journal, QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return std::optional<Entry>();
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
    const Entry entry { absolute, infoPath, files + QLatin1Char('/') + QFileInfo(infoPath).completeBaseName() };

    QString reason;
    if (!journal.isEmpty() && !WholeFile::writeFile(journal, journalText(entry), &reason, WholeFile::Existing::Replace))
        return fail(reason);
    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + "\n";
    if (!WholeFile::writeFile(infoPath, text, &reason)) {
        clearJournal(journal);
        return fail(reason);
    }
    return entry;
}

QString DesktopTrash::moveIn(const Entry& entry, const QString& journal, QString* why)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(entry.from).constData(), AT_FDCWD,
            QFile::encodeName(entry.to).constData(), RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        QFile::remove(entry.info);
        clearJournal(journal);
        if (why)
            *why = systemReason(error);
        return {};
    }
    clearJournal(journal);
    return entry.to;
}

QString DesktopTrash::moveToTrash(const QString& path, QString* why, const QString& journal)
{
    const std::optional<Entry> entry = reserve(path, journal, why);
    return entry ? moveIn(*entry, journal, why) : QString();
}

QString DesktopTrash::takeBackUnfinished(const QString& journal)
{
    QFile file(journal);
    if (journal.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    // Written whole, so either all three lines or no journal; anything else names nothing of ours.
    QString stayed;
    if (lines.size() == 4
        && QFileInfo(lines[1]).fileName() == QFileInfo(lines[2]).fileName() + QLatin1String(".trashinfo")) {
        const Entry entry { lines[0], lines[1], lines[2] };
        struct stat st;
        if (!statOf(entry.to, &st)) {
            QFile::remove(entry.info);
            if (statOf(entry.from, &st))
                stayed = entry.from;
        }
    }
    clearJournal(journal);
    return stayed;
}
