#include "platform/DesktopTrash.h"

#include "platform/FreeName.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// An information file of ours is three short lines; one larger than this, whatever it holds, is none of ours.
constexpr qint64 kLongestInfo = 16 * 1024;
const QLatin1String kInfoSuffix(".trashinfo");

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool lstatOf(const QString& path, struct stat* st)
{
    return ::lstat(encoded(path).constData(), st) == 0;
}

// A folder of the trash (the trash itself, its files or its information): made for this user alone when missing and
// `make` is set, and used only while it is a real folder (not a link), this user's, and closed to everybody else, so
// that no one else can put a file in or take one out.
bool ownFolder(const QString& path, bool make)
{
    if (make && ::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return lstatOf(path, &st) && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// A trash folder, and the disk's top folder its entries' paths are relative to (empty for the home trash, whose
// entries name absolute paths).
struct Trash {
    QString folder;
    QString top;
};

bool usable(const Trash& trash, bool make)
{
    return !trash.folder.isEmpty() && ownFolder(trash.folder, make)
        && ownFolder(trash.folder + QStringLiteral("/files"), make)
        && ownFolder(trash.folder + QStringLiteral("/info"), make);
}

// The trashes a file of the real folder `folder`, on the disk `device`, may go to, in the order the desktop takes
// them: the home trash where the home's data folder lies on that disk; else, at the top of the disk found from the
// mount point, "$topdir/.Trash/$uid" where the administrator made "$topdir/.Trash" for every user (a folder, not a
// link, with its sticky bit), then "$topdir/.Trash-$uid".
QList<Trash> trashesFor(const QString& folder, dev_t device, bool make)
{
    QList<Trash> trashes;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    if (make)
        QDir().mkpath(data);
    struct stat st;
    // The home's data folder is followed where it is a link: the trash is on the disk it leads to.
    if (::stat(encoded(data).constData(), &st) == 0 && st.st_dev == device)
        trashes.append({ data + QStringLiteral("/Trash"), QString() });

    const QStorageInfo disk(folder);
    if (!disk.isValid() || ::stat(encoded(disk.rootPath()).constData(), &st) != 0 || st.st_dev != device)
        return trashes;
    QString top = disk.rootPath();
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral(".Trash");
    if (lstatOf(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        trashes.append({ shared + QLatin1Char('/') + uid, top });
    trashes.append({ shared + QLatin1Char('-') + uid, top });
    return trashes;
}

// The name of a file in the trash: its own name, else a numbered one ("Ann Ash_1.tiff").
QString nameAt(const QString& name, int n)
{
    if (n == 0)
        return name;
    const QString suffix = QFileInfo(name).suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(name).suffix();
    return QStringLiteral("%1_%2%3").arg(name.left(name.size() - suffix.size())).arg(n).arg(suffix);
}

bool isNameOf(const QString& inTrash, const QString& name)
{
    if (inTrash == name)
        return true;
    const QString suffix = QFileInfo(name).suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(name).suffix();
    const QString base = name.left(name.size() - suffix.size()) + QLatin1Char('_');
    if (!inTrash.startsWith(base) || !inTrash.endsWith(suffix))
        return false;
    const QString number = inTrash.mid(base.size(), inTrash.size() - base.size() - suffix.size());
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok && n > 0 && nameAt(name, n) == inTrash;
}

QByteArray pathText(const QString& from, const Trash& trash)
{
    return QUrl::toPercentEncoding(trash.top.isEmpty() ? from : from.mid(trash.top.size()), "/");
}

// The file an information file of `trash` names, where it is one reserve() could have written for an entry named
// `inTrash` of a file lying directly in `folder`: read without following a link or waiting (a regular file of this
// user's only), and no more of it than such an entry can be.
QString entryOfOurs(const QString& info, const Trash& trash, const QString& inTrash, const QString& folder)
{
    const int fd = ::open(encoded(info).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    QByteArray text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_size <= kLongestInfo) {
        text.resize(kLongestInfo + 1);
        const ssize_t n = ::read(fd, text.data(), text.size());
        text.resize(n > 0 ? n : 0);
    }
    ::close(fd);
    static const QRegularExpression date(QStringLiteral("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    const QList<QByteArray> lines = text.split('\n');
    if (text.size() > kLongestInfo || lines.size() != 4 || lines[0] != "[Trash Info]" || !lines[1].startsWith("Path=")
        || !date.match(QString::fromLatin1(lines[2])).hasMatch() || !lines[3].isEmpty())
        return {};
    const QByteArray said = lines[1].mid(5);
    const QString named = QString::fromUtf8(QByteArray::fromPercentEncoding(said));
    const QString from = trash.top.isEmpty() ? named : trash.top + named;
    // Written exactly as reserve() writes the path of a file directly in the folder, and nothing else.
    if (named.isEmpty() || QDir::isAbsolutePath(named) != trash.top.isEmpty() || QDir::cleanPath(from) != from
        || pathText(from, trash) != said || QFileInfo(from).path() != folder
        || !isNameOf(inTrash, QFileInfo(from).fileName()))
        return {};
    return lstatOf(from, &st) && S_ISREG(st.st_mode) ? from : QString();
}
}

std::optional<DesktopTrash::Entry> DesktopTrash::reserve(const QString& path, QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return std::optional<Entry>();
    };
    // By its real path: the folder's links followed, never the file's own.
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return fail(systemReason(ENOENT));
    const QString name = file.fileName();
    const QString from = QDir::cleanPath(folder + QLatin1Char('/') + name);
    struct stat st;
    if (!lstatOf(from, &st))
        return fail(systemReason(errno));
    std::optional<Trash> trash;
    for (const Trash& t : trashesFor(folder, st.st_dev, true))
        if (!trash && usable(t, true))
            trash = t;
    if (!trash)
        return fail(QStringLiteral("no trash could be made on the disk of %1").arg(QDir::toNativeSeparators(from)));
    const QString files = trash->folder + QStringLiteral("/files");
    const QString info = trash->folder + QStringLiteral("/info");

    // A name free in both halves of the trash: where the file's own name is taken there, a numbered one.
    const QString infoPath = FreeName::first(0, FreeName::kLastNumber, [&](int n) {
        // A number whose file name is taken answers that taken name, so that the walk goes on past it.
        const QString inFiles = files + QLatin1Char('/') + nameAt(name, n);
        return FreeName::isTaken(inFiles) ? inFiles : info + QLatin1Char('/') + nameAt(name, n) + kInfoSuffix;
    });
    if (infoPath.isEmpty() || !infoPath.startsWith(info + QLatin1Char('/')))
        return fail(QStringLiteral("the trash has no free name for %1").arg(name));
    const Entry entry { from, infoPath, files + QLatin1Char('/') + QFileInfo(infoPath).completeBaseName() };

    QString reason;
    const QByteArray text = "[Trash Info]\nPath=" + pathText(from, *trash) + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + "\n";
    if (!WholeFile::writeFile(infoPath, text, &reason))
        return fail(reason);
    return entry;
}

QString DesktopTrash::moveIn(const Entry& entry, QString* why)
{
    if (::renameat2(AT_FDCWD, encoded(entry.from).constData(), AT_FDCWD, encoded(entry.to).constData(),
            RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        QFile::remove(entry.info);
        if (why)
            *why = systemReason(error);
        return {};
    }
    return entry.to;
}

QString DesktopTrash::moveToTrash(const QString& path, QString* why)
{
    const std::optional<Entry> entry = reserve(path, why);
    return entry ? moveIn(*entry, why) : QString();
}

QStringList DesktopTrash::takeBackUnfinished(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    struct stat st;
    if (real.isEmpty() || ::stat(encoded(real).constData(), &st) != 0)
        return {};
    QStringList stayed;
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const Trash& trash : trashesFor(real, st.st_dev, false)) {
        if (!usable(trash, false))
            continue;
        const QString files = trash.folder + QStringLiteral("/files/");
        const QString info = trash.folder + QStringLiteral("/info/");
        const QStringList arrivedNames = QDir(files).entryList(everything, QDir::NoSort);
        const QSet<QString> arrived(arrivedNames.cbegin(), arrivedNames.cend());
        for (const QString& name : QDir(info).entryList(everything, QDir::NoSort)) {
            if (!name.endsWith(kInfoSuffix))
                continue;
            const QString inTrash = name.chopped(kInfoSuffix.size());
            struct stat there;
            if (arrived.contains(inTrash) || lstatOf(files + inTrash, &there) || errno != ENOENT)
                continue;
            const QString from = entryOfOurs(info + name, trash, inTrash, real);
            if (!from.isEmpty() && ::unlink(encoded(info + name).constData()) == 0)
                stayed << from;
        }
    }
    return stayed;
}
