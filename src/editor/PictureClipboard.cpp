/*
 * Builds the clipboard data for copying a picture: the image as TIFF bytes and the picture's
 * record, both put in by one helper. The two public functions differ in which image they take and
 * in whether the file's URL goes along. No picture gives null silently, no image gives null after
 * a warning, and otherwise the caller owns the result.
 */
#include "editor/PictureClipboard.h"

#include "model/FTPicture.h"
#include "model/PicturePlist.h"
#include "model/UtilsPics.h"
#include "platform/AlertStyle.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

const QString PictureClipboard::kTiffMimeType = QStringLiteral("image/tiff");

namespace {
std::unique_ptr<QMimeData> imageAndRecord(const QImage& image, const FTPicture& picture)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(PictureClipboard::kTiffMimeType, UtilsPics::tiffRepresentation(image));
    PicturePlist::fromPicture(picture).writeTo(*mime);
    return mime;
}
}

std::unique_ptr<QMimeData> PictureClipboard::originalImage(FTPicture* picture)
{
    if (!picture)
        return nullptr;
    QImage image = picture->originalImage();
    if (image.isNull()) {
        image = picture->thumbnailImage();
        if (image.isNull()) {
            DisplayAlert(AlertStyle::Warning, QStringLiteral("No image found to copy"));
            return nullptr;
        }
        DisplayAlert(AlertStyle::Warning, QStringLiteral("No original image so thumbnail has been copied"));
    }
    auto mime = imageAndRecord(image, *picture);
    const QString filename = picture->filename();
    if (!filename.isEmpty()) {
        // The URL does not depend on which image was found, so a copied thumbnail can carry it
        // too. The alias is resolved first, so both the existence test and the URL concern the
        // target.
        const QString file = UtilsPics::resolveAliasedPath(filename);
        if (QFileInfo::exists(file))
            mime->setUrls({QUrl::fromLocalFile(file)});
    }
    return mime;
}

std::unique_ptr<QMimeData> PictureClipboard::thumbnailImage(FTPicture* picture)
{
    if (!picture)
        return nullptr;
    const QImage image = picture->thumbnailImage();
    if (image.isNull()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("No thumbnail image to copy"));
        return nullptr;
    }
    return imageAndRecord(image, *picture);
}
