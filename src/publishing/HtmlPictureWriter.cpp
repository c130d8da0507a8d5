/*
 * Puts thumbnails of people's pictures on the pages and copies the media files they link to. The
 * writers check privacy, see that a JPEG thumbnail lies in the person's numbered folder, and call
 * writeThumbnailFor(), which appends the image to section.msPics and, when media is copied, a link
 * area to section.imageMaps; notes gather in section.notes. Two maps, kept for one output
 * directory, tie each media name to its source, so that a file is copied once into a folder and
 * two sources do not share a name.
 */
#include "publishing/HtmlPictureWriter.h"

#include "model/HtmlEscape.h"
#include "publishing/HtmlFileWriter.h"
#include "publishing/HtmlWords.h"
#include "publishing/PublishAsHtml.h"

#include "model/FTOriginalPicture.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/UtilsPics.h"

#include "platform/FreeName.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QPainter>

namespace {
const QString& L(const char* key)
{
    return htmlWord(key);
}

// Thumbnails are encoded at the generator's fixed compression factor 0.4; reduced media at 0.2.
constexpr int kThumbnailQuality = 40;
// jpegData() takes 0 to 100, so the factor 0.2 becomes 20.
constexpr int kReducedQuality = 20;

// An empty suffix names the default picture's thumbnail; writeAllPicturesFor() passes "_00", "_01"
// and so on, which keeps the person's other thumbnails from colliding with it.
QString thumbnailPathFor(const PublishAsHtml& generator, const FTPerson* person, const QString& suffix)
{
    return generator.directory() + QLatin1Char('/')
           + PublishAsHtml::numberedFolder("HtmlDirThumbnails", generator.folderNumberFor(person)) + QLatin1Char('/')
           + PublishAsHtml::filenameForPerson(person) + suffix + QStringLiteral(".jpg");
}

// The path with its extension (if any) replaced by `extension`.
QString withExtension(const QString& path, const QString& extension)
{
    // A dot counts only after the first character: "scan.old.png" becomes "scan.old.jpg", but
    // ".png" is a name without extension and becomes ".png.jpg".
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.path() + QLatin1Char('/') + base + extension;
}
// "<name>_<n>.<ext>" of the path.
QString numbered(const QString& path, int n)
{
    // "media/photo.jpg" with 2 gives "media/photo_2.jpg"; a name without a dot, "photo", gives
    // "photo_2".
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return info.path() + QLatin1Char('/') + base + QStringLiteral("_%1").arg(n) + extension;
}
} // namespace

// ---- Shared helpers -----------------------------------------------------------------------------------------------

QImage HtmlPictureWriter::thumbnailImageOf(FTPicture* picture)
{
    if (!picture)
        return {};
    // Bytes held by the original picture come first, and what they decode to is the answer, even a
    // null image. The file and its cut rectangle are used only when there are no such bytes.
    if (const FTOriginalPicture* op = picture->originalPicture()) {
        const QByteArray data = op->data();
        if (!data.isEmpty())
            return QImage::fromData(data);
    }
    return UtilsPics::thumbnailImageForFile(picture->filename(), UtilsPics::rectFromString(picture->rclCut()));
}

bool HtmlPictureWriter::isMapImage(const FTPicture* picture)
{
    // Judged by the file name alone: the prefix must be followed by an underscore, and the folders
    // in the path play no part.
    return picture
           && QFileInfo(picture->filename()).fileName().startsWith(L("MapImageFilenamePrefix") + QLatin1Char('_'));
}

QString HtmlPictureWriter::mediaName(const QString& fileName)
{
    // Letters, digits, underscore and dot stay, a space becomes an underscore, and any other
    // UTF-16 unit becomes its decimal number between underscores: "My photo-1.jpg" gives
    // "My_photo_45_1.jpg". Two names can end up alike ("a b.jpg" and "a_b.jpg"), which
    // freeNameFor() sorts out.
    QString out;
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        if (u == u' ')
            out += QLatin1Char('_');
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                 || u == u'.')
            out += c;
        else
            out += QStringLiteral("_%1_").arg(int(u));
    }
    return out;
}

void HtmlPictureWriter::beginRunIfNew(const PublishAsHtml& generator)
{
    // A run is known by its output directory. Names given in one directory say nothing about
    // another, so both maps are emptied together when it changes; further calls for the same
    // directory do nothing.
    if (m_run == generator.directory())
        return;
    m_run = generator.directory();
    m_sourceOfTarget.clear();
    m_targetOfSource.clear();
}

// ---- The writers --------------------------------------------------------------------------------------------------

int HtmlPictureWriter::writeDefaultPictureFor(PublishAsHtml& generator, FTPerson* person, HtmlPicturesSection& section,
                                              const QString& label)
{
    beginRunIfNew(generator);
    if (generator.privacy().depersonalizeDetailsOfPerson(person))
        return 0;
    FTPicture* picture = person->defaultPicture();
    if (!picture || isMapImage(picture))
        return 0;
    const QString path = thumbnailPathFor(generator, person, {});
    // A thumbnail already on disk is used as it stands, without decoding the picture again.
    if (!QFileInfo::exists(path)) {
        const QImage thumbnail = thumbnailImageOf(picture);
        if (!thumbnail.isNull())
            saveJPEGImageFor(thumbnail, path, person->firstName(), 13, kThumbnailQuality);
    }
    // Testing for the file covers a picture that gave no image as well as a failed save, so no
    // element points to a thumbnail that is not there.
    if (!QFileInfo::exists(path))
        return 0;
    const int written = writeThumbnailFor(generator, picture, path, 0, person, section);
    // One arg() call fills all three places in a single pass, so a "%1" typed in the notes stays
    // as typed.
    if (const QString notes = picture->notes().trimmed(); !notes.isEmpty())
        section.notes += QStringLiteral("%1 %2. %3<p>").arg(L("PictureShort"), label, HtmlEscape::text(notes));
    return written;
}

int HtmlPictureWriter::writePicturesOfSpousesOf(PublishAsHtml& generator, FTPerson* person,
                                                HtmlPicturesSection& section)
{
    const HtmlPrivacy& privacy = generator.privacy();
    if (privacy.depersonalizeDetailsOfPerson(person) || !generator.options().picturesOfSpouses)
        return 0;
    int n = 0;
    for (FTPerson* spouse : person->spouses()) {
        if (privacy.isHidden(spouse))
            continue;
        ++n; // every spouse shown counts, with a picture or without
        // The spouse is passed on as the person, so folder, file name and privacy check are the
        // spouse's own. With one hidden spouse, one without a picture and one with, the last is
        // numbered 2 and the method returns 2.
        if (!thumbnailImageOf(spouse->defaultPicture()).isNull())
            writeDefaultPictureFor(generator, spouse, section, QStringLiteral("%1%2").arg(L("SpouseShort")).arg(n));
    }
    return n;
}

int HtmlPictureWriter::writePicturesOfChildrenOf(PublishAsHtml& generator, FTPerson* person,
                                                 HtmlPicturesSection& section)
{
    const HtmlPrivacy& privacy = generator.privacy();
    if (privacy.depersonalizeDetailsOfPerson(person) || !generator.options().picturesOfChildren)
        return 0;
    int n = 0;
    for (FTPerson* child : person->childrenOfType(~0)) {
        // Unlike a spouse, a child without a thumbnail takes no number: if the second of three has
        // none, the labels are C1 and C2.
        if (privacy.isHidden(child) || thumbnailImageOf(child->defaultPicture()).isNull())
            continue;
        // Written once, before the first child with a thumbnail, and left out when there is none.
        if (n == 0)
            section.msPics += QStringLiteral("+= ");
        ++n;
        writeDefaultPictureFor(generator, child, section, QStringLiteral("C%1").arg(n));
    }
    return n;
}

int HtmlPictureWriter::writeAllPicturesFor(PublishAsHtml& generator, FTPerson* person, HtmlPicturesSection& section)
{
    beginRunIfNew(generator);
    if (generator.privacy().depersonalizeDetailsOfPerson(person))
        return 0;
    // Counts the pictures shown, while i is the place in the person's list. If the second of three
    // gives no image, the files end in _00 and _02 but the notes are numbered 1 and 2.
    int total = 0;
    const QList<FTPicture*> pictures = person->picturesArray();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        FTPicture* picture = pictures[i];
        const QImage thumbnail = thumbnailImageOf(picture);
        if (thumbnail.isNull())
            continue;
        const QString path = thumbnailPathFor(generator, person, QStringLiteral("_%1").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path))
            saveJPEGImageFor(thumbnail, path, picture->name(), 26, kThumbnailQuality);
        if (!QFileInfo::exists(path))
            continue;
        total += writeThumbnailFor(generator, picture, path, int(i), person, section);
        if (const QString notes = picture->notes().trimmed(); !notes.isEmpty())
            section.notes += QStringLiteral("%1 %2. %3<p>").arg(L("PictureShort")).arg(total).arg(HtmlEscape::text(notes));
    }
    return total;
}

int HtmlPictureWriter::writeThumbnailFor(PublishAsHtml& generator, FTPicture* picture, const QString& thumbNailPath,
                                         int picNum, FTPerson* person, HtmlPicturesSection& section)
{
    // Person 57 with picture 3 gives "P57_03".
    QString map = QStringLiteral("P%1_%2").arg(person->numericId()).arg(picNum, 2, 10, QLatin1Char('0'));
    // A page can show a picture's thumbnail under the same name twice (the default picture, then the first of all
    // the person's pictures; a relative who is both spouse and child): each keeps a map id of its own.
    const auto used = [&section](const QString& name) { return section.msPics.contains(QStringLiteral("usemap='#%1'").arg(name)); };
    // The search text ends with the closing quote; without it "P57_00" would also be found inside
    // "P57_00_2". The second use of an id gets "_2", the third "_3".
    if (used(map))
        for (int n = 2;; ++n)
            if (const QString next = QStringLiteral("%1_%2").arg(map).arg(n); !used(next)) {
                map = next;
                break;
            }
    const QString alt = HtmlEscape::attribute(generator.privacy().fullName(person));
    const int folder = generator.folderNumberFor(person);
    // The path climbs two folders, so it fits pages lying two levels below the output directory.
    // As with the notes, one arg() call keeps a percent sign in a person's name from being read as
    // a place.
    section.msPics += QStringLiteral("<img src='../../%1/%2' alt='%3' usemap='#%4'/> \n")
                          .arg(PublishAsHtml::numberedFolder("HtmlDirThumbnails", folder),
                               QFileInfo(thumbNailPath).fileName(), alt, map);
    // The link area exists only when there is a copy to link to. It spans the picture's own size,
    // so the caption strip below is not part of it.
    if (generator.options().copyMediaFiles) {
        const QString media = copyMediaFile(generator, picture, person);
        if (!media.isEmpty()) {
            const QImage thumbnail = thumbnailImageOf(picture);
            section.imageMaps += QStringLiteral("<map id='%1' name='%1'>\n").arg(map);
            section.imageMaps += QStringLiteral("<area shape='rect' coords='0,0,%1,%2' href='../../%3/%4' alt='%5' />\n")
                                     .arg(thumbnail.width())
                                     .arg(thumbnail.height())
                                     .arg(PublishAsHtml::numberedFolder("HtmlDirMedia", folder),
                                          QFileInfo(media).fileName(), alt);
            section.imageMaps += QStringLiteral("</map>\n");
        }
    }
    return 1;
}

bool HtmlPictureWriter::saveJPEGImageFor(const QImage& image, const QString& path, const QString& caption,
                                         int captionHeight, int quality)
{
    if (image.isNull())
        return false;
    // The canvas is the picture plus the strip: 120 by 90 with a caption height of 13 gives 120 by
    // 103. A negative height counts as no strip.
    const int w = image.width(), h = image.height(), c = std::max(captionHeight, 0);
    QImage canvas(w, h + c, QImage::Format_RGB32);
    const QColor grey(220, 220, 220);
    // The grey fills the strip and also shows through transparent parts of the picture.
    canvas.fill(grey);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(0, 0, w, h), image);
    // The caption strip lies under the picture, its text one pixel up from the bottom.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, h - 1, w, c), Qt::AlignCenter, QStringLiteral(" %1 ").arg(caption));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawRect(QRectF(0, 0, w, h));
    painter.end();
    // Encoded and written on this thread, not queued, because the callers look for the file right
    // after this returns.
    const QByteArray jpeg = HtmlFileWriter::jpegData(canvas, quality);
    return !jpeg.isEmpty() && HtmlFileWriter::writeWhole(path, jpeg);
}

// ---- Media copies -------------------------------------------------------------------------------------------------

QString HtmlPictureWriter::freeNameFor(const QString& target, const QString& source) const
{
    // A name this run gave another file is taken, one it gave this file is the answer again.
    return FreeName::first(
        1, FreeName::kLastNumber, [&](int n) { return n == 1 ? target : numbered(target, n); },
        [&](const QString& taken) { return m_sourceOfTarget.value(taken) == source; });
}

// Returns the path of the copy in the person's media folder, or an empty string when there is
// nothing to link to: no picture, no source file, or a copy that failed.
QString HtmlPictureWriter::copyMediaFile(PublishAsHtml& generator, FTPicture* picture, FTPerson* person)
{
    beginRunIfNew(generator);
    const QString source = picture ? picture->filename() : QString();
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || !sourceInfo.exists())
        return {};
    const QString folder = generator.directory() + QLatin1Char('/')
                           + PublishAsHtml::numberedFolder("HtmlDirMedia", generator.folderNumberFor(person));
    const QString identity = sourceInfo.absoluteFilePath();
    // The folder belongs to the key: a picture shared by two people whose pages use different
    // folders is copied into each of them.
    const QString key = folder + QLatin1Char('|') + identity;
    // A file already copied into this folder in this run is the answer again.
    if (const auto done = m_targetOfSource.constFind(key); done != m_targetOfSource.cend())
        return *done;

    // A picture linked from the pictures folder is stored as "<file> alias": the copy takes the file's own name.
    QString fileName = sourceInfo.fileName();
    // Six characters are the space and the word: "portrait.jpg alias" gives "portrait.jpg".
    if (fileName.endsWith(QStringLiteral(" alias")))
        fileName.chop(6);
    const QString mediaPath = folder + QLatin1Char('/') + mediaName(fileName);
    // Fills both maps together, and only for a file that is in place; a failed copy leaves no
    // entry, so the next use of the picture tries again.
    const auto remember = [&](const QString& target) {
        m_sourceOfTarget.insert(target, identity);
        m_targetOfSource.insert(key, target);
        return target;
    };

    const bool reducible = generator.options().compressMediaFiles
                           && UtilsPics::fileKindOf(source) != QLatin1String("pdf")
                           && picture->isImageFile();
    if (reducible) {
        const QImage image = UtilsPics::originalImageForFile(source);
        // Being large in bytes or in width is enough to be reduced. A small picture, or one that
        // cannot be decoded, falls through to the plain copy below and keeps its format.
        if (!image.isNull() && (sourceInfo.size() > kSmallFileBytes || image.width() > kReducedWidth)) {
            // The extension changes before a free name is sought, so "a.png" and "a.bmp" compete
            // for "a.jpg" and the later one is numbered.
            const QString target = freeNameFor(withExtension(mediaPath, QStringLiteral(".jpg")), identity);
            if (QFileInfo::exists(target))
                return remember(target);
            // Keeps the proportions: twice kReducedWidth halves the height. The product is taken
            // in 64 bits so that it cannot overflow, and a very flat picture keeps at least one
            // row. Narrower pictures keep their size and are only encoded again.
            const QSize size = image.width() > kReducedWidth
                                   ? QSize(kReducedWidth, std::max(1, int(qint64(image.height()) * kReducedWidth
                                                                          / image.width())))
                                   : image.size();
            QImage reduced(size, QImage::Format_RGB32);
            reduced.fill(Qt::white); // under any transparent parts, which JPEG cannot keep
            QPainter painter(&reduced);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
            painter.end();
            const QByteArray jpeg = HtmlFileWriter::jpegData(reduced, kReducedQuality);
            if (jpeg.isEmpty() || !HtmlFileWriter::writeWhole(target, jpeg))
                return {};
            return remember(target);
        }
    }
    // Number 1 stands for the name itself, so "photo.jpg" is tried before "photo_2.jpg".
    const QString target = freeNameFor(mediaPath, identity);
    if (QFileInfo::exists(target))
        return remember(target);
    // Whole or not at all; not synced, as the pages beside it are not: a page set is made again from the database.
    if (!WholeFile::copyFile(source, target, nullptr, WholeFile::Existing::Keep, false))
        return {};
    return remember(target);
}
