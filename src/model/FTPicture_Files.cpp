#include "model/FTPicture.h"

#include "model/FTMoc.h"
#include "model/ModelHooks.h"
#include "model/UtilsPics.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString stored = stringValue(kFilename);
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
    // A missing file keeps the chosen path to show, and no working file.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        stored = QString();
    } else if (path.contains(kTempPicsDirName)) {
        original = QString(); // the temporary folder is emptied later: only the copy counts
        stored = copyPictureFile(path, UtilsPics::picturesDirectory(), name);
        // A failed copy (the user has been told) must not leave the picture naming a file about to be deleted.
        if (stored == path)
            stored = QString();
    } else if (isDirectlyInFolder(path, UtilsPics::picturesDirectory())) {
        stored = path; // already in place: nothing to copy, link or compare
    } else if (!isUnderHomeFolder(path)
        || (UserDefaults::standard().boolForKey(QStringLiteral("alwaysCopyToPicturesFolder")) && !isMovie(path))) {
        stored = copyPictureFile(path, UtilsPics::picturesDirectory(), name);
    } else {
        stored = createAliasLinkInPicturesDirectory(path, name);
    }
    setOriginalFilename(original);
    setString(kFilename, stored);
    setTranscription(QString());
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
        // A hundred pastes of one name must each keep a copy of their own; one of the same picture is taken again.
        const QString found = FreeName::first(
            0, FreeName::kLastNumber,
            [&](int n) { return n == 0 ? target : numberedName(directory, file, n); },
            [&](const QString& taken) { return sameContents(taken, path); });
        if (!found.isEmpty() && FreeName::isTaken(found))
            return found;
        free = !found.isEmpty();
        if (free)
            target = found;
    }
    // Whole or not at all under its name. A copy of a file that stays where it is could be made again; one of a
    // pasted picture, whose temporary file goes, is synced to the disk as well.
    QString reason;
    if (free && WholeFile::copyFile(path, target, &reason, WholeFile::Existing::Keep, path.contains(kTempPicsDirName)))
        return target;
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
        // A link to the same file, or a copy of it, is taken again.
        const QString candidate = FreeName::first(
            0, kLastLinkNumber,
            [&](int n) {
                return n == 0 ? pictures + QLatin1Char('/') + file.fileName() + alias
                              : numberedName(pictures, file, n, alias);
            },
            [&](const QString& taken) {
                const QFileInfo there(taken);
                return (there.isSymLink() && QDir::cleanPath(there.symLinkTarget()) == QDir::cleanPath(absolute))
                    || sameContents(taken, path);
            });
        if (!candidate.isEmpty() && (FreeName::isTaken(candidate) || WholeFile::link(absolute, candidate)))
            return candidate;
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
    const QString kind = UtilsPics::fileKindOf(path.isEmpty() ? filename() : path);
    if (kind.isEmpty())
        return false;
    const FTMoc* m = moc();
    QSet<QString> movies;
    UtilsPics::multimediaFileTypes(&movies, !(m && m->importThreadIsActive()));
    return movies.contains(kind);
}
