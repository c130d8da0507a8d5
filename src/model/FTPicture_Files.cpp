#include "model/FTPicture.h"

#include "model/FTMoc.h"
#include "model/ModelHooks.h"
#include "model/PlacedPictureFiles.h"
#include "model/UtilsPics.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/statvfs.h>

namespace {
const Key kFilename("filename");
const QString kTempPicsDirName = QStringLiteral("tempPicsDir");
// Links are numbered until a name is free; this only bounds a folder gone wrong.
constexpr int kLastLinkNumber = 100000;

bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile() || fa.size() != fb.size())
        return false;
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!fa.atEnd()) {
        if (fa.read(kChunk) != fb.read(kChunk))
            return false;
    }
    return fb.atEnd();
}

bool isUnderHomeFolder(const QString& path)
{
    const QString home = QDir::homePath();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return absolute == home || absolute.startsWith(home + QLatin1Char('/'));
}

bool isDirectlyInFolder(const QString& path, const QString& folder)
{
    const QFileInfo info(path);
    return !folder.isEmpty() && info.isAbsolute() && path == QDir::cleanPath(path)
        && info.path() == QDir::cleanPath(folder);
}

void tell(AlertStyle style, const QString& text)
{
    DisplayAlert(style, text);
}

// Where placeFile puts a file that is there: the copy is the only way that takes room on the disk. `pictures` is
// the pictures folder (UtilsPics::picturesDirectory(), which looks at the disk: asked once by the caller).
bool isCopied(const QString& path, bool movie, const QString& pictures)
{
    if (path.contains(kTempPicsDirName))
        return true;
    if (isDirectlyInFolder(path, pictures))
        return false;
    return !isUnderHomeFolder(path)
        || (UserDefaults::standard().boolForKey(QStringLiteral("alwaysCopyToPicturesFolder")) && !movie);
}

// The bytes a user may still write to the file system that holds `folder`, or -1 when it cannot be told: one call of
// the system, where QStorageInfo first reads the whole table of mounted file systems (asked once a file, as a relink
// of thousands of pictures asks it).
qint64 bytesAvailableIn(const QString& folder)
{
    struct statvfs st;
    if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// `copied`: the file is copied whatever isCopied says (a relink copies every file it finds).
QString whyNotPlacedAs(const QString& path, bool movie, const QString& pictures, bool copied)
{
    // A file in the pictures folder is the database's already (a copy made before, a value put back by an undo).
    if (isDirectlyInFolder(path, pictures))
        return {};
    const QFileInfo file(path);
    const qint64 size = file.size();
    const QString named = QDir::toNativeSeparators(file.absoluteFilePath());
    // The size of a file from elsewhere says nothing of its contents: a picture's first bytes can stand before
    // gigabytes of nothing.
    if (!movie && size > FTPicture::kMaxFileBytes)
        return LocalizedString(QStringLiteral("PicFileTooLarge"))
            .arg(named, sizeText(size), QLocale().toString(size), sizeText(FTPicture::kMaxFileBytes),
                QLocale().toString(FTPicture::kMaxFileBytes));
    if (!copied && !isCopied(path, movie, pictures))
        return {};
    // Never a copy begun that the disk cannot hold: it would fill the disk before it failed.
    const qint64 available = bytesAvailableIn(pictures);
    if (available >= 0 && size > available)
        return LocalizedString(QStringLiteral("PicNoRoom"))
            .arg(named, sizeText(size), QDir::toNativeSeparators(pictures), sizeText(available));
    return {};
}

// "<folder>/<name>_<n>.<ext><tail>", without the dot when the name has no extension.
QString numberedName(const QString& folder, const QFileInfo& file, int n, const QString& tail = {})
{
    const QString suffix = file.suffix();
    return folder + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('_') + QString::number(n)
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix) + tail;
}
}

QString FTPicture::filename() const
{
    return workingPath(stringValue(kFilename));
}

QString FTPicture::workingPath(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    const QString data = ModelHooks::dataDirectoryPath();
    if (data.isEmpty() || stored.startsWith(data + QLatin1Char('/')))
        return stored;
    // A database brought from an older installation names its files under that installation's data folder.
    for (const QString& folder : { QStringLiteral("KinloomForVovovData/"), QStringLiteral("KinloomData/") }) {
        const qsizetype at = stored.indexOf(folder);
        if (at >= 0)
            return data + QLatin1Char('/') + stored.mid(at + folder.size());
    }
    return stored;
}

void FTPicture::setFilename(const QString& path)
{
    placeFile(path, QString());
}

void FTPicture::setFileOfKind(const QString& path, const QString& kind)
{
    placeFile(path, QFileInfo(path).suffix().isEmpty() && !kind.isEmpty()
            ? QFileInfo(path).fileName() + QLatin1Char('.') + kind
            : QString());
}

void FTPicture::placeFile(const QString& path, const QString& name)
{
    QString original = path;
    QString stored;
    const bool there = !path.isEmpty() && QFileInfo::exists(path);
    const bool movie = there && isMovieFile(path);
    const QString pictures = UtilsPics::picturesDirectory();
    const QString refused = there ? whyNotPlacedAs(path, movie, pictures, false) : QString();
    if (!refused.isEmpty())
        tell(AlertStyle::Critical, refused);
    // A missing file keeps the chosen path to show, and no working file; so does one refused.
    if (!there || !refused.isEmpty()) {
        stored = QString();
        if (path.contains(kTempPicsDirName))
            original = QString(); // the temporary folder is emptied later
    } else if (path.contains(kTempPicsDirName)) {
        original = QString(); // the temporary folder is emptied later: only the copy counts
        stored = copyPictureFile(path, pictures, name);
        // A failed copy (the user has been told) must not leave the picture naming a file about to be deleted.
        if (stored == path)
            stored = QString();
    } else if (isDirectlyInFolder(path, pictures)) {
        stored = path; // already in place: nothing to copy, link or compare
    } else if (isCopied(path, movie, pictures)) {
        stored = copyPictureFile(path, pictures, name);
    } else {
        stored = createAliasLinkInPicturesDirectory(path, name);
    }
    setOriginalFilename(original);
    setString(kFilename, stored);
    setTranscription(QString());
}

void FTPicture::keyDidChange(const Key& key)
{
    FTManagedObject::keyDidChange(key);
    // A copy or link made for it (by placeFile, or by the paste that brought it) is held while a picture or a step
    // names it.
    if (key == kFilename)
        if (FTMoc* m = moc())
            PlacedPictureFiles::noteNamed(*m, filename());
}

QString FTPicture::whyNotPlaced(const QString& path, Placing placing)
{
    return whyNotPlacedAs(path, isMovieFile(path), UtilsPics::picturesDirectory(), placing == Placing::Copied);
}

bool FTPicture::isMovieFile(const QString& path)
{
    // The kinds are the program's own, the same for every file: made once, not for each of a relink's thousands.
    static const QSet<QString> movies = [] {
        QSet<QString> kinds;
        UtilsPics::multimediaFileTypes(&kinds);
        return kinds;
    }();
    const QString kind = UtilsPics::fileKindOf(path);
    return !kind.isEmpty() && movies.contains(kind);
}

QString FTPicture::copyPictureFile(const QString& path, const QString& directory, const QString& name)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo file(name.isEmpty() ? path : name);
    QString target = directory + QLatin1Char('/') + file.fileName();
    bool free = false;
    if (!directory.isEmpty()) {
        // A hundred pastes of one name must each keep a copy of their own; one of the same picture is taken again,
        // unless another program is removing a file of the folder meanwhile (then a copy of its own is made).
        const PlacedPictureFiles::FolderLock reusing(directory, PlacedPictureFiles::FolderLock::Kind::Shared);
        const QString found = FreeName::first(
            0, FreeName::kLastNumber,
            [&](int n) { return n == 0 ? target : numberedName(directory, file, n); },
            [&](const QString& taken) { return reusing.isHeld() && sameContents(taken, path); });
        if (!found.isEmpty() && FreeName::isTaken(found))
            return found;
        free = !found.isEmpty();
        if (free)
            target = found;
    }
    // Whole or not at all under its name. A copy of a file that stays where it is could be made again; one of a
    // pasted picture, whose temporary file goes, is synced to the disk as well.
    QString reason;
    if (free
        && WholeFile::copyFile(path, target, &reason, WholeFile::Existing::Keep, path.contains(kTempPicsDirName))) {
        PlacedPictureFiles::noteMade(target);
        return target;
    }
    if (!free)
        reason = directory.isEmpty() ? LocalizedString(QStringLiteral("NoPicturesFolder"))
                                     : LocalizedString(QStringLiteral("NoFreePictureName"));
    tell(AlertStyle::Critical,
        QStringLiteral("%1 %2 %3 %4\n\n%5")
            .arg(LocalizedString(QStringLiteral("UnableToCopy")), path, LocalizedString(QStringLiteral("ConjunctiveTo")),
                target, LocalizedString(QStringLiteral("SystemReason")).arg(reason)));
    return path;
}

QString FTPicture::createAliasLinkInPicturesDirectory(const QString& path, const QString& name)
{
    if (path.contains(kTempPicsDirName) || !isUnderHomeFolder(path)) {
        tell(AlertStyle::Critical,
            QStringLiteral("%1 %2 %3")
                .arg(LocalizedString(QStringLiteral("PicNotifyErr1")), ModelHooks::supportAddress(),
                    LocalizedString(QStringLiteral("PicNotifyErr2"))));
        return path;
    }
    const QString pictures = UtilsPics::picturesDirectory();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!pictures.isEmpty() && QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(pictures))
        return path;
    const QFileInfo file(name.isEmpty() ? path : name);
    if (!pictures.isEmpty()) {
        const QString alias = QStringLiteral(" alias");
        // A link to the same file, or a copy of it, is taken again (not while another program removes one).
        const PlacedPictureFiles::FolderLock reusing(pictures, PlacedPictureFiles::FolderLock::Kind::Shared);
        const QString candidate = FreeName::first(
            0, kLastLinkNumber,
            [&](int n) {
                return n == 0 ? pictures + QLatin1Char('/') + file.fileName() + alias
                              : numberedName(pictures, file, n, alias);
            },
            [&](const QString& taken) {
                const QFileInfo there(taken);
                return reusing.isHeld()
                    && ((there.isSymLink() && QDir::cleanPath(there.symLinkTarget()) == QDir::cleanPath(absolute))
                        || sameContents(taken, path));
            });
        if (!candidate.isEmpty() && FreeName::isTaken(candidate))
            return candidate;
        if (!candidate.isEmpty() && WholeFile::link(absolute, candidate)) {
            PlacedPictureFiles::noteMade(candidate);
            return candidate;
        }
    }
    tell(AlertStyle::Critical,
        QStringLiteral("%1 %2").arg(LocalizedString(QStringLiteral("UnableToCreateSymbolic")), path));
    return path;
}

bool FTPicture::isImageFile() const
{
    const QString kind = UtilsPics::fileKindOf(filename());
    return !kind.isEmpty() && kind != QLatin1String("pdf") && UtilsPics::imageFileTypes().contains(kind);
}

bool FTPicture::isMovie(const QString& path) const
{
    return isMovieFile(path.isEmpty() ? filename() : path);
}
