/*
 * Lists the pictures whose files are not in the pictures folder and links them to files of the
 * same name that the user offers. findMissingPictures runs the whole job: it builds a table of the
 * offered names, loads the missing list if that has not been done, matches by stored name and then
 * by original name, and saves when something was linked. The matching passes share m_missing, and
 * each leaves in it what it could not link. printListOfMissingPictures writes the same list as
 * text. Both reuse a list once loaded, so later changes to the folder show only after
 * loadMissingPicsArray runs again.
 */
#include "pictures/MissingPictureFiles.h"

#include "pictures/PictureIntake.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"
#include "model/UtilsPics.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "shell/DisplayMsg.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/NotificationCenter.h"
#include "platform/store/ReleasingWalk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The database's import flag for one re-linking run, put back however the run ends.
class ImportFlagScope {
public:
    explicit ImportFlagScope(FTMoc* moc)
        : m_moc(moc)
        , m_was(moc->importThreadIsActive())
    {
        m_moc->setImportThreadIsActive(true);
    }
    // The earlier value comes back rather than false, so a run started while the flag was set
    // leaves it set.
    ~ImportFlagScope() { m_moc->setImportThreadIsActive(m_was); }
    ImportFlagScope(const ImportFlagScope&) = delete;
    ImportFlagScope& operator=(const ImportFlagScope&) = delete;

private:
    FTMoc* m_moc;
    bool m_was;
};

QString valueFor(const FTPicture* picture, bool byFilename)
{
    return byFilename ? picture->filename() : picture->originalFilename();
}

void sortCaseInsensitively(QStringList& list)
{
    // Names that differ only in case are ordered by their exact text. findMissingPictures fills
    // its list from a hash set, whose order can change from run to run.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}
}

MissingPictureFiles::MissingPictureFiles(FTMoc* moc)
    : m_moc(moc)
{
}

QStringList MissingPictureFiles::contentsOfPicturesDirectory()
{
    const QString folder = UtilsPics::picturesDirectory();
    QStringList out;
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    // QDir::System makes the listing include broken links too; loadMissingPicsArray drops those
    // itself.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
             QDir::Name))
        out << folder + QLatin1Char('/') + name;
    return out;
}

QStringList MissingPictureFiles::imageFilesInFolder(const QString& folder, const FTMoc* moc)
{
    const QSet<QString> types = PictureIntake::acceptedFileTypes(moc);
    QStringList out;
    const QDir dir(folder);
    // Subfolders are not searched. The suffix is compared as written, so "JPG" passes only if the
    // accepted types hold it in upper case.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (types.contains(entry.suffix()))
            out << folder + QLatin1Char('/') + entry.fileName();
    return out;
}

QStringList MissingPictureFiles::filesOffered(const QMimeData& mime, const FTMoc* moc)
{
    const QStringList files = PictureIntake::imageFilesInFilenamesPasteboard(mime, moc);
    if (!files.isEmpty() || !mime.hasUrls())
        return files;
    // Reached only when no file was accepted directly. The first local folder is searched and
    // later ones are ignored; cleanPath removes a trailing slash, which would otherwise be doubled
    // when the names are joined on.
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
            return imageFilesInFolder(QDir::cleanPath(url.toLocalFile()), moc);
    return {};
}

void MissingPictureFiles::loadMissingPicsArray()
{
    m_loaded = true;
    m_missing.clear();
    // Created before the folder and the records are read and finished after the loop, so its
    // verdict covers all of them. The copy in m_found lets the report decide later whether this
    // list may be printed.
    ResultReads found(m_moc);
    QSet<QString> present;
    for (const QString& path : contentsOfPicturesDirectory())
        if (QFileInfo::exists(path)) // a link whose file is gone does not count
            present.insert(path);
    int neither = 0;
    ReleasingWalk walk(*m_moc);
    for (FTPicture* picture : m_moc->fetch<FTPicture>()) {
        walk.releasePoint();
        const QString filename = picture->filename();
        if (!filename.isEmpty()) {
            // Whole paths are compared, so a picture stored in another folder counts as missing
            // even when its file exists there.
            if (!present.contains(filename))
                m_missing << picture;
        } else if (!picture->originalFilename().isEmpty()) {
            // No file was ever stored, but the original name is enough for the second matching
            // pass.
            m_missing << picture;
        } else {
            // Without either name there is nothing to search for, so the picture is only counted
            // for the message and stays off the list.
            ++neither;
        }
    }
    found.finish();
    m_found = found;
    if (neither != 0)
        DisplayAlert(
            AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(L("Found"), QString::number(neither), L("FoundPics")));
}

QString MissingPictureFiles::progressText(qint64 elapsedMilliseconds, qsizetype done, qsizetype total)
{
    const double elapsed = double(elapsedMilliseconds) / 1000;
    // With 100 of 400 done after 10 seconds, 10 × 300 / 100 = 30 seconds remain and the total is
    // 40. Before the first record is done there is no rate, and dividing by zero is avoided.
    const qint64 remaining = done > 0 ? qint64(elapsed * double(total - done) / double(done)) : 0;
    const qint64 estimated = qint64(elapsed + double(remaining));
    return QStringLiteral("%1 %2 %3 %4. %5 = %6, %7 = %8")
        .arg(QString::number(done), L("ConjunctiveOf"), QString::number(total), L("recordsProcessed"),
            L("EstimatedTotalTime"), Counted::timeToText(int(estimated)), L("TimeRemaining"),
            Counted::timeToText(int(estimated - qint64(elapsed))));
}

// Walks the missing pictures in groups of equal value, so that one copied file can serve a whole
// group. It returns the number of pictures linked, not of files copied, and leaves the others in
// m_missing. `key` chooses the stored name when it is "filename" and the original name otherwise.
int MissingPictureFiles::matchMissingFilenamesAgainst(const QHash<QString, QString>& byName, const QString& key)
{
    const bool byFilename = key == QLatin1String("filename");
    // Each value read once; equal values end up side by side.
    QList<std::pair<QString, FTPicture*>> list;
    list.reserve(m_missing.size());
    for (FTPicture* p : std::as_const(m_missing))
        list.append({ valueFor(p, byFilename), p });
    // The exact comparison on ties matters: with case ignored throughout, "A.jpg" and "a.jpg"
    // could alternate and break up the runs of equal values that the inner loop below depends on.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.first < b.first;
    });

    const QString pictures = UtilsPics::picturesDirectory();
    QElapsedTimer timer;
    timer.start();
    const qsizetype total = list.size();
    qsizetype examined = 0;
    int relinked = 0;
    int shown = 0;
    auto examine = [&] {
        if (++examined % 100 == 0 && messageChanged)
            messageChanged(progressText(timer.elapsed(), examined, total));
    };
    // The file found is the picture's own under its name: what was transcribed from it still stands, and so does
    // the path it was first chosen from (setFilename would put the copy's own path there).
    auto relink = [](FTPicture* picture, const QString& stored) {
        // Both values must be read before setFilename runs. They are written back only where they
        // differ afterwards, so a record that kept them is not set again.
        const QByteArray transcription = picture->transcriptionData();
        const QString original = picture->originalFilename();
        picture->setFilename(stored);
        if (picture->originalFilename() != original)
            picture->setOriginalFilename(original);
        if (picture->transcriptionData() != transcription)
            picture->setTranscriptionData(transcription);
    };
    QList<FTPicture*> still;
    qsizetype i = 0;
    while (i < total) {
        const QString& value = list[i].first;
        FTPicture* first = list[i].second;
        examine();
        qsizetype next = i + 1;
        // Only the file's name counts, in upper case like the keys of the table: a stored
        // "/old/Anna.JPG" finds an offered "anna.jpg". An empty value finds nothing.
        const QString found = value.isEmpty() ? QString() : byName.value(QFileInfo(value).fileName().toUpper());
        bool linked = false;
        // A file the database does not take (larger than any picture, or more than the disk of the pictures folder
        // has room for: a relink copies every file it finds) is refused as a drop or the import refuses it, told
        // once, and its pictures stay missing.
        const bool there = !found.isEmpty() && QFileInfo(found).isFile();
        const QString refused = there ? FTPicture::whyNotPlaced(found, FTPicture::Placing::Copied) : QString();
        if (!refused.isEmpty())
            DisplayAlert(AlertStyle::Critical, refused);
        if (refused.isEmpty() && there) {
            // Success is judged by where the answer lies. The slash added to the folder in the
            // test below keeps a sibling such as "Pictures2" from passing as the pictures folder.
            const QString stored = FTPicture::copyPictureFile(found, pictures);
            // A failed copy has been told; its pictures stay missing.
            if (!pictures.isEmpty() && stored.startsWith(pictures + QLatin1Char('/'))) {
                linked = true;
                relink(first, stored);
                ++relinked;
                // The pictures sharing this value follow directly and take the copy just made:
                // three records of one photo cost one copy and count as three links.
                while (next < total && list[next].first == value) {
                    examine();
                    relink(list[next].second, stored);
                    ++relinked;
                    ++next;
                }
            }
        }
        if (!linked)
            still << first;
        const int percent = int(examined * 100 / total);
        // Progress moves in steps of at least three points: after 10, the next value reported is
        // 13 or more.
        if (percent > shown + 2) {
            shown = percent;
            if (progressChanged)
                progressChanged(percent);
        }
        m_moc->releaseLazyValues(first);
        i = next;
    }
    // Replaced only after the loop, so the next pass starts from exactly the pictures this one did
    // not link.
    m_missing = still;
    return relinked;
}

int MissingPictureFiles::findMissingPictures(const QStringList& paths)
{
    // Lives until the function returns, so the flag covers the matching, the save and the closing
    // notification.
    ImportFlagScope importing(m_moc);
    if (progressChanged)
        progressChanged(0);
    if (messageChanged)
        messageChanged(L("SearchingForPicLinks"));
    QHash<QString, QString> byName;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        // When two offered files share a name apart from case, the later path replaces the earlier
        // one.
        if (!name.isEmpty())
            byName.insert(name.toUpper(), path);
    }
    if (!m_loaded)
        loadMissingPicsArray();
    int relinked = 0;
    if (!byName.isEmpty() && !m_missing.isEmpty()) {
        // Pictures linked by their stored name have left m_missing before the second pass, so none
        // is linked or counted twice. Those without a stored name fall through to the original
        // name.
        relinked = matchMissingFilenamesAgainst(byName, QStringLiteral("filename"));
        relinked += matchMissingFilenamesAgainst(byName, QStringLiteral("originalFilename"));
    }
    if (relinked > 0) {
        if (messageChanged)
            messageChanged(L("SavingChanges"));
        m_moc->saveMoc(); // a failed save is reported by the context
    }

    // Collects distinct names rather than records: three missing pictures with one name give one
    // entry, which is why the message below shows two counts.
    QSet<QString> names;
    for (const FTPicture* p : std::as_const(m_missing)) {
        const QString filename = p->filename();
        const QString name = filename.isEmpty() ? p->originalFilename() : filename;
        if (!name.isEmpty())
            names.insert(name);
    }
    m_filenames = QStringList(names.begin(), names.end());
    sortCaseInsensitively(m_filenames);

    if (messageChanged) {
        if (!m_missing.isEmpty())
            messageChanged(QStringLiteral("%1 %2").arg(
                Counted::text(m_missing.size(), "ImportPicsInfo1"), Counted::text(m_filenames.size(), "ImportPicsInfo2")));
        else
            messageChanged(QStringLiteral("%1 %2%3").arg(
                L("ImportPicsInfoSuccess1"), QStringLiteral("KinloomData"), L("ImportPicsInfoSuccess2")));
    }
    // Sent after every run, also when nothing was linked.
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"));
    if (progressChanged)
        progressChanged(0);
    return relinked;
}

// Answers the report's path, or an empty string when no report was written: after incomplete
// reads, with nothing missing, or when writing failed.
QString MissingPictureFiles::printListOfMissingPictures()
{
    if (!m_loaded)
        loadMissingPicsArray();
    // A list of part of the pictures passes for all that are missing: none is made of pictures found while part of
    // the database could not be read, nor while its reads are refused.
    const ResultReads output(m_moc);
    const auto refused = [&] {
        if (m_found.whole() && output.whole())
            return false;
        DisplayAlert(AlertStyle::Warning, ResultReads::notMade(m_found, output));
        return true;
    };
    // Asked before the test for an empty list, so that a failed read is not announced as having no
    // missing pictures.
    if (refused())
        return {};
    if (m_missing.isEmpty()) {
        DisplayMsg(L("NoPics"));
        return {};
    }
    const QString path = ModelHooks::dataDirectoryPath() + QLatin1Char('/') + L("MissingPicturesFileName");
    QList<std::pair<QString, FTPicture*>> sorted;
    for (FTPicture* p : std::as_const(m_missing))
        sorted.append({ p->originalFilename(), p });
    // Case is ignored, and pictures with the same original name keep their order from the list.
    // Those without one come first.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    // The text starts with the UTF-8 byte order mark, by which editors can recognise the encoding.
    QByteArray text("\xEF\xBB\xBF");
    text += L("PicsReport1").toUtf8();
    for (const auto& [original, picture] : std::as_const(sorted)) {
        text += QStringLiteral("%1 = %2\n%3 = %4\n%5 = %6\n\n")
                    .arg(L("originalFilename"), original, L("filename"), picture->filename(), L("owner"),
                        picture->ownersName())
                    .toUtf8();
        m_moc->releaseLazyValues(picture);
    }
    // Asked again because the loop has read names and owners since; a read that failed there would
    // leave gaps in the text.
    if (refused())
        return {};
    // The one list of missing pictures: a new one takes the place of the old, whole.
    if (!WholeFile::writeFile(path, text, nullptr, WholeFile::Existing::Replace)) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("MissingPicsReport"), path));
        return {};
    }
    return path;
}
