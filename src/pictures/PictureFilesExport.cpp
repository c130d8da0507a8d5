/*
 * Totals the disk space a database's pictures need, and writes their files, their thumbnails or a
 * text list of them into the data folder. loadPictures() fills m_pictures and m_found, which both
 * exports and the list then use. The exports share one order: check the reads, begin a folder at a
 * temporary path, write into it, check the reads again, then commit it under its name. Leaving
 * before the commit answers -1, so m_lastFolder and the closing message stand only for a committed
 * folder.
 */
#include "pictures/PictureFilesExport.h"

#include "model/FTMoc.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"
#include "model/UtilsPics.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "shell/DisplayMsg.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/store/ReleasingWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The file's own name, without the " alias" that links in the pictures folder carry.
QString plainFileName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype alias = name.lastIndexOf(QStringLiteral(" alias"), -1, Qt::CaseInsensitive);
    // The 6 is the length of " alias", which must end the name: "photo.jpg alias" gives
    // "photo.jpg", while "my alias.jpg" stays (2 + 6 is not 12). A name that is nothing but "
    // alias" is kept, as cutting it would leave an empty one.
    if (alias > 0 && alias + 6 == name.size())
        name.truncate(alias);
    return name;
}

QList<FTPicture*> sortedByFilename(QList<FTPicture*> pictures)
{
    // Each filename is read once here instead of at every comparison of the sort.
    QList<std::pair<QString, FTPicture*>> keyed;
    keyed.reserve(pictures.size());
    for (FTPicture* p : std::as_const(pictures))
        keyed.append({ p->filename(), p });
    // Stable, so pictures whose names differ only in case, or not at all, keep the order they came
    // in.
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        pictures[i] = keyed[i].second;
    return pictures;
}
}

PictureFilesExport::PictureFilesExport(FTMoc* moc, QList<FTPicture*> pictures)
    : m_moc(moc)
    , m_pictures(std::move(pictures))
{
    // A volume that cannot be examined counts as 0 free bytes. That disables the export, since
    // kSpareBytes alone is already more.
    freeDiskSpace = [] {
        const QStorageInfo volume(ModelHooks::dataDirectoryPath());
        return volume.isValid() ? quint64(volume.bytesAvailable()) : quint64(0);
    };
}

QString PictureFilesExport::dialogTitle() const
{
    return QStringLiteral("%1 %2").arg(L("PicsToExport"), m_moc ? m_moc->modelName() : QString());
}

QString PictureFilesExport::sizeText(quint64 bytes)
{
    constexpr quint64 kb = 1024, mb = kb * 1024, gb = mb * 1024;
    // The largest unit is tried first and the division drops the fraction: 5000000 bytes give "4
    // Mb". The comparison is strict, so 1048576 bytes still read "1024 Kb" and one byte more reads
    // "1 Mb".
    if (bytes > gb)
        return QStringLiteral("%1 Gb").arg(bytes / gb);
    if (bytes > mb)
        return QStringLiteral("%1 Mb").arg(bytes / mb);
    if (bytes > kb)
        return QStringLiteral("%1 Kb").arg(bytes / kb);
    // A size says itself in bytes where no unit is passed: never "Required Disk Space = " with nothing after it.
    return QStringLiteral("%1 bytes").arg(bytes);
}

void PictureFilesExport::loadPictures()
{
    QList<FTPicture*> listed;
    // Made before the fetch, so that the fetch and the filename reads of the loop come after it.
    // Its copy in m_found is what refuseIncomplete() consults before any export or list.
    ResultReads found(m_moc);
    // Set back to 0 so that loading a second time does not add to the earlier total.
    m_bytesNeeded = 0;
    QString previous;
    bool first = true;
    ReleasingWalk walk(*m_moc);
    for (FTPicture* picture : sortedByFilename(m_moc->fetch<FTPicture>())) {
        walk.releasePoint();
        const QString filename = picture->filename();
        if (!first && filename == previous)
            continue;
        first = false;
        previous = filename;
        if (!filename.isEmpty()) {
            listed << picture;
            // A file of 5000 bytes adds 7048; a missing one has size 0 and adds only 2048. The
            // floor of 0 keeps a negative size from turning into a huge unsigned number.
            m_bytesNeeded += quint64(std::max<qint64>(0, QFileInfo(filename).size())) + kBytesPerFile;
        }
        m_moc->releaseLazyValues(picture);
    }
    m_pictures = listed;
    found.finish();
    m_found = found;
    // Loading can therefore raise the disk space warning itself and change exportEnabled().
    displayDiskSpaceRequirements(m_bytesNeeded);
}

void PictureFilesExport::displayDiskSpaceRequirements(quint64 bytesNeeded)
{
    const quint64 free = freeDiskSpace ? freeDiskSpace() : 0;
    const QString needed = sizeText(bytesNeeded);
    const QString available = sizeText(free);
    // Exactly enough is enough: 7048 bytes needed ask for 10492808 free. Callers read the answer
    // through exportEnabled(); the export methods do not test it.
    m_exportEnabled = bytesNeeded + kSpareBytes <= free;
    if (!m_exportEnabled)
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 = %2.\n%3 = %4.\n\n%5")
                .arg(L("RequiredDiskSpace"), needed, L("AvailableDiskSpace"), available, L("WarnDiskSpace")));
    m_required = QStringLiteral("%1 = %2").arg(L("RequiredDiskSpace"), needed);
    m_available = QStringLiteral("%1 = %2").arg(L("AvailableDiskSpace"), available);
}

QString PictureFilesExport::exportFolder(bool thumbnails) const
{
    return QStringLiteral("%1/%2_%3")
        .arg(ModelHooks::dataDirectoryPath(), m_moc ? m_moc->modelName() : QString(),
            L(thumbnails ? "ExportThumbsDirectory" : "ExportPicsDirectory"));
}

std::unique_ptr<WholeFile> PictureFilesExport::makeExportFolder(bool thumbnails)
{
    // Never into a folder that holds anything: what is there is the user's (notes, another export kept on
    // purpose), and nothing this run did not write is removed or written over. An empty folder of the name is
    // taken: the whole one takes its place, which the system allows only while it is still empty.
    const QString base = exportFolder(thumbnails);
    // Only the parent is created. The export folder itself must not be made here, because it takes
    // its name at the commit.
    QDir().mkpath(QFileInfo(base).absolutePath());
    // The candidates run "base", "base 2", "base 3". Both parts go into one arg() call, so a
    // percent sign in the database's name is not taken for a placeholder.
    const QString name = FreeName::first(
        1, 1000, [&](int n) { return n == 1 ? base : QStringLiteral("%1 %2").arg(base, QString::number(n)); },
        [](const QString& taken) {
            const QFileInfo info(taken);
            // A link is turned down even when it leads to an empty folder. Hidden and system
            // entries count as content, so a folder with a single dot file is passed over too.
            return !info.isSymLink() && info.isDir()
                && QDir(taken).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        });
    if (!name.isEmpty()) {
        // Built under a name of its own beside it, so that an export killed part-way leaves nothing under the name.
        auto folder = std::make_unique<WholeFile>(name, WholeFile::Existing::Replace);
        folder->setFolder(true);
        if (folder->open())
            return folder;
    }
    // Reached when no candidate name was free and also when the folder could not be begun. The
    // message names the base in both cases.
    DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("UnableToCreateDir"), base));
    return nullptr;
}

bool PictureFilesExport::finishExportFolder(WholeFile& folder)
{
    if (folder.commit()) {
        // Set only after a successful commit, so a failed export leaves the path of the previous
        // one in place.
        m_lastFolder = folder.path();
        return true;
    }
    DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("UnableToCreateDir"), folder.path()),
        folder.errorString());
    return false;
}

QString PictureFilesExport::doneText(int count, const char* copiedKey, const QString& folder, bool thumbnails) const
{
    QString text = QStringLiteral("%1:\n\n %2").arg(Counted::text(count, copiedKey), folder);
    const QString base = exportFolder(thumbnails);
    // The folder differs from the base only when a numbered variant was taken, and then the user
    // learns why the usual name was not used.
    if (folder != base)
        text += QStringLiteral("\n\n") + L("ExportFolderHeldFiles").arg(base);
    return text;
}

void PictureFilesExport::progress(qsizetype index, int* shown) const
{
    const int percent = m_pictures.isEmpty() ? 100 : int(index * 100 / m_pictures.size());
    // *shown holds the last percentage reported, and steps under 2 points are held back. With 300
    // pictures, index 5 gives 1 and is silent, index 6 gives 2 and is reported. The index stays
    // below the size, so 100 is never reached here and the callers send it after their loops.
    if (percent >= *shown + 2) {
        *shown = percent;
        if (progressChanged)
            progressChanged(percent);
    }
}

// Each run asks this twice: before anything is written, and again after the loop, whose own reads
// of names and thumbnails may have been refused meanwhile.
bool PictureFilesExport::refuseIncomplete(const ResultReads& output) const
{
    if (m_found.whole() && output.whole())
        return false;
    DisplayAlert(AlertStyle::Warning, ResultReads::notMade(m_found, output));
    return true;
}

int PictureFilesExport::exportPictureFiles()
{
    const ResultReads output(m_moc);
    if (refuseIncomplete(output))
        return -1;
    const std::unique_ptr<WholeFile> whole = makeExportFolder(false);
    if (!whole)
        return -1;
    const QString folder = whole->temporaryPath();
    if (progressChanged)
        progressChanged(0);
    int exported = 0;
    int shown = 0;
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        FTPicture* picture = m_pictures[i];
        const QString filename = picture->filename();
        if (filename.isEmpty())
            continue;
        const QString resolved = UtilsPics::resolveAliasedPath(filename);
        // The name the GEDCOM file gives the picture.
        const QString target = folder + QLatin1Char('/') + plainFileName(resolved);
        // The thumbnail stands in only where no file exists. A file that is there but fails to
        // copy is left uncounted and does not fall back to it.
        if (QFileInfo(resolved).isFile()) {
            if (WholeFile::copyFile(resolved, target))
                ++exported;
        } else if (const FTOriginalPicture* thumbnail = picture->originalPicture()) {
            const QByteArray data = thumbnail->data();
            if (!data.isEmpty() && WholeFile::writeFile(target, data))
                ++exported;
        }
        // Must follow the last use of the thumbnail and its data for this picture.
        m_moc->releaseLazyValues(picture);
        progress(i, &shown);
    }
    if (progressChanged)
        progressChanged(100);
    // Covers empty filenames, names already taken, failed writes, and missing files without
    // thumbnail data. Of 10 pictures, two sharing a name and one with neither file nor thumbnail
    // give 8 exported and 2 reported. The export still goes on to its commit.
    const qint64 notCopied = m_pictures.size() - exported;
    if (notCopied != 0)
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3").arg(L("UnableToCopy"), Counted::text(notCopied, "CountPictures"), L("duplicateFilenames")));
    if (refuseIncomplete(output))
        return -1; // the folder begun goes with it
    if (!finishExportFolder(*whole))
        return -1;
    // Needs finishExportFolder() to have run, which puts this run's folder into m_lastFolder.
    DisplayMsg(doneText(exported, "imagesCopied", m_lastFolder, false));
    return exported;
}

int PictureFilesExport::exportThumbnails()
{
    const ResultReads output(m_moc);
    if (refuseIncomplete(output))
        return -1;
    const std::unique_ptr<WholeFile> whole = makeExportFolder(true);
    if (!whole)
        return -1;
    const QString folder = whole->temporaryPath();
    if (progressChanged)
        progressChanged(0);
    int written = 0;
    int shown = 0;
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        FTPicture* picture = m_pictures[i];
        const QString filename = picture->filename();
        const FTOriginalPicture* thumbnail = picture->originalPicture();
        const QByteArray data = thumbnail ? thumbnail->data() : QByteArray();
        // Pictures without a name or thumbnail data are passed over without a message; only the
        // returned count shows it.
        if (!filename.isEmpty() && !data.isEmpty()) {
            // Only the last extension goes: "smith.old.jpg" becomes "smith.old.tif".
            const QString base = QFileInfo(plainFileName(UtilsPics::resolveAliasedPath(filename))).completeBaseName();
            // Two files of one name in different folders, or differing only in extension, keep a thumbnail each.
            const QString target = FreeName::inFolder(folder, base, QStringLiteral("tif"));
            if (!target.isEmpty() && WholeFile::writeFile(target, data))
                ++written;
        }
        m_moc->releaseLazyValues(picture);
        progress(i, &shown);
    }
    if (progressChanged)
        progressChanged(100);
    // The order matters: the folder is committed only if the reads proved whole.
    if (refuseIncomplete(output) || !finishExportFolder(*whole))
        return -1;
    DisplayMsg(doneText(written, "thumbsCopied", m_lastFolder, true));
    return written;
}

QString PictureFilesExport::printListOfPictures()
{
    const ResultReads output(m_moc);
    if (refuseIncomplete(output))
        return {};
    const QString path = ModelHooks::dataDirectoryPath() + QLatin1Char('/') + L("PicsListFilename");
    // The UTF-8 byte order mark, matching the toUtf8() lines below, lets readers recognise the
    // encoding.
    QByteArray text("\xEF\xBB\xBF");
    QString previous;
    // Sorted again because a list handed to the constructor comes in the caller's order.
    // m_pictures itself is not rearranged.
    for (const FTPicture* picture : sortedByFilename(m_pictures)) {
        const QString filename = picture->filename();
        if (filename.isEmpty() || filename == previous)
            continue;
        previous = filename;
        QString line = filename;
        if (!QFileInfo::exists(filename))
            line += QStringLiteral(" (file not found)");
        text += (line + QStringLiteral("\r\n")).toUtf8();
    }
    // Checked before the write, so an incomplete list never replaces the one already on disk.
    if (refuseIncomplete(output))
        return {};
    // The one list of pictures: a new one takes the place of the old, whole.
    if (!WholeFile::writeFile(path, text, nullptr, WholeFile::Existing::Replace)) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("UnableToCreateOpen"), path));
        return {};
    }
    return path;
}
