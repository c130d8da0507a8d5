#include "publishing/SiteFolderCopy.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

constexpr qint64 kChunk = 1 << 20;
constexpr qint64 kSameTimeMs = 2000;

}

SiteFolderCopy::SiteFolderCopy(const QString& source, const QString& destination)
    : m_source(QDir::cleanPath(source))
    , m_destination(QDir::cleanPath(destination))
    , m_siteFolder(QFileInfo(m_destination).absolutePath())
{
}

QString SiteFolderCopy::linkLeadingOut(const QString& relative) const
{
    const QString site = QFileInfo(m_siteFolder).canonicalFilePath();
    const QString inside = QDir(m_siteFolder).relativeFilePath(m_destination)
                           + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    QString path = m_siteFolder;
    for (const QString& part : inside.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isSymLink()) {
            // A link that leads nowhere is refused too: a folder made through it would be made wherever it points.
            const QString target = info.canonicalFilePath();
            if (site.isEmpty() || target.isEmpty() || (target != site && !target.startsWith(site + QLatin1Char('/'))))
                return QDir(m_siteFolder).relativeFilePath(path);
        } else if (!info.exists()) {
            break; // nothing below is there yet, so no link either
        }
    }
    return {};
}

QString SiteFolderCopy::leadsOutText(const QString& link)
{
    return QStringLiteral("%1 %2").arg(L("LinkLeadsOutOfSiteFolder"), link);
}

bool SiteFolderCopy::estimate(QString* error)
{
    m_items.clear();
    m_unusable.clear();
    m_links.clear();
    const QFileInfo root(m_source);
    if (!root.isDir() || !root.isReadable()) {
        if (error)
            *error = QStringLiteral("%1 %2").arg(L("UnableToOpen"), m_source);
        return false;
    }
    const QDir base(m_source);
    QDirIterator it(m_source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = base.relativeFilePath(info.filePath());
        // A link is not followed, to a folder or to a file: it could lead out of the set (to a preview that shows
        // living people) or round in a circle.
        if (info.isSymLink())
            m_links << relative;
        else if (info.isDir())
            m_items.push_back({relative, 0, true});
        else if (info.isFile())
            m_items.push_back({relative, info.size(), false});
        else
            m_unusable << relative;
    }
    // Sorted by path, a folder comes before everything inside it.
    std::sort(m_items.begin(), m_items.end(),
              [](const Item& a, const Item& b) { return a.relativePath < b.relativePath; });
    return true;
}

qint64 SiteFolderCopy::totalBytes() const
{
    qint64 total = 0;
    for (const Item& item : m_items)
        total += item.size;
    return total;
}

int SiteFolderCopy::fileCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return !i.folder; }));
}

QStringList SiteFolderCopy::copy(const QStringList& only, const std::atomic_bool& abort, const Callbacks& callbacks)
{
    m_aborted = false;
    const auto row = [&](Row r) {
        if (callbacks.row)
            callbacks.row(r);
    };
    const bool retry = !only.isEmpty();
    // A retry after a whole set failed (a full disk) names every file again: each is looked up, not searched for.
    const QSet<QString> retried(only.cbegin(), only.cend());
    // The items stay where they are listed: a set of a hundred thousand pages is not held twice while it is copied.
    std::vector<const Item*> files;
    std::vector<const Item*> folders;
    for (const Item& item : std::as_const(m_items)) {
        if (item.folder)
            folders.push_back(&item);
        else if (!retry || retried.contains(item.relativePath))
            files.push_back(&item);
    }
    QStringList failed;
    for (const QString& path : m_links)
        if (!retry || retried.contains(path)) {
            row({L("CopyFile"), path, L("LinkNotCopied"), 0, true});
            failed << path;
        }
    for (const QString& path : m_unusable)
        if (!retry || retried.contains(path)) {
            row({L("CopyFile"), path, L("NotAFileOrFolder"), 0, true});
            failed << path;
        }

    Progress progress;
    for (const Item* f : files)
        progress.bytesTotal += f->size;
    progress.filesLeft = int(files.size());
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto report = [&](bool now) {
        if (callbacks.progress && (now || sinceReport.elapsed() >= 100)) {
            callbacks.progress(progress);
            sinceReport.restart();
        }
    };
    report(true);

    // The set's own folder, then every folder inside it (on a retry, those that could not be made); each file also
    // makes its own folder when it is missing.
    const QFileInfo target(m_destination);
    // Nothing is written through a symbolic link that leads out of the site folder: such a link is refused with
    // its name, and what lies below it is not copied.
    if (!retry) {
        const QString out = linkLeadingOut({});
        const bool existed = out.isEmpty() && target.isDir();
        if (!out.isEmpty() || (!existed && !QDir().mkpath(m_destination))) {
            row({L("CreateFolder"), QStringLiteral("."), out.isEmpty() ? L("UnableToCreateFolder") : leadsOutText(out),
                 0, true});
            for (const Item* f : files)
                failed << f->relativePath;
            return failed;
        }
        row({L("CreateFolder"), QStringLiteral("."), existed ? L("FolderExists") : L("AddedFolder")});
    }
    for (const Item* f : folders) {
        const Item& folder = *f;
        if (retry && !retried.contains(folder.relativePath))
            continue;
        if (abort) {
            m_aborted = true;
            break;
        }
        const QString out = linkLeadingOut(folder.relativePath);
        const QFileInfo made(m_destination + QLatin1Char('/') + folder.relativePath);
        if (out.isEmpty() && made.isDir())
            continue;
        const bool ok = out.isEmpty() && !made.exists() && QDir().mkpath(made.filePath());
        row({L("CreateFolder"), folder.relativePath,
             ok ? L("AddedFolder") : out.isEmpty() ? L("UnableToCreateFolder") : leadsOutText(out), 0, !ok});
        // A folder not made counts as not copied, even when nothing is to go into it.
        if (!ok)
            failed << folder.relativePath;
    }

    for (const Item* f : files) {
        const Item& file = *f;
        if (abort || m_aborted) {
            m_aborted = true;
            failed << file.relativePath;
            continue;
        }
        const qint64 before = progress.bytesDone;
        QString result;
        const bool ok = copyFile(file, abort, [&](qint64 bytes) {
            progress.bytesDone += bytes;
            report(false);
        }, &result);
        // Only what arrived counts as done: a file that failed is still to be copied, and its bytes are not.
        progress.bytesDone = ok ? before + file.size : before;
        if (ok)
            --progress.filesLeft;
        if (!ok) {
            if (abort)
                m_aborted = true;
            failed << file.relativePath;
        }
        row({m_aborted ? L("AbortUpload") : L("CopyFile"), file.relativePath, result, file.size, !ok});
        report(false);
    }
    report(true);
    return failed;
}

bool SiteFolderCopy::copyFile(const Item& item, const std::atomic_bool& abort,
                              const std::function<void(qint64)>& advance, QString* result)
{
    const QString from = m_source + QLatin1Char('/') + item.relativePath;
    const QString to = m_destination + QLatin1Char('/') + item.relativePath;
    const QFileInfo source(from);
    const QFileInfo existing(to);
    const QString parent = QFileInfo(item.relativePath).path();
    const QString link = linkLeadingOut(parent == QStringLiteral(".") ? QString() : parent);
    if (!link.isEmpty()) {
        *result = leadsOutText(link);
        return false;
    }
    if (existing.isFile() && !existing.isSymLink() && existing.size() == source.size()
        && std::abs(existing.lastModified().msecsTo(source.lastModified())) < kSameTimeMs) {
        *result = L("Unchanged");
        ++m_unchanged;
        return true;
    }
    const QString folder = existing.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        *result = QStringLiteral("%1 %2").arg(L("UnableToCreateFolder"), folder);
        return false;
    }
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *result = in.errorString();
        return false;
    }
    // Written beside its place under a name of its own, then renamed over it in one step. Not synced, as a copy
    // by the file manager is not: a set has thousands of files, and syncing each made the copy several times slower;
    // the set itself stays in the reports folder to be copied again.
    WholeFile out(to, WholeFile::Existing::Replace);
    out.setSynced(false);
    if (!out.open()) {
        *result = out.errorString();
        return false;
    }
    const auto fail = [&](const QString& why) {
        *result = why;
        out.cancel();
        return false;
    };
    QByteArray buffer;
    while (!in.atEnd()) {
        if (abort)
            return fail(L("Aborted"));
        errno = 0;
        buffer = in.read(kChunk);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(WholeFile::reasonOf(in, errno));
        if (!out.write(buffer))
            return fail(out.errorString());
        advance(buffer.size());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(WholeFile::reasonOf(in, 0));
    errno = 0;
    if (!out.device()->flush())
        return fail(WholeFile::reasonOf(*out.device(), errno));
    // Keeping the source's time is what lets the next copy of the same set leave this file alone.
    out.device()->setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    if (!out.commit()) {
        *result = out.errorString();
        return false;
    }
    *result = L("Copied");
    ++m_copied;
    return true;
}
