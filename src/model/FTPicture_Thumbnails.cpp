/*
 * Supplies a picture's thumbnail and its seven enhancement values, and registers both with the
 * store schema as derived keys. The thumbnail lives as TIFF bytes in a linked FTOriginalPicture:
 * reading it makes and stores a missing one from the picture's file, and both ways of making one
 * end in setThumbnailImage(). The enhancement values share one extra-data map, so each write reads
 * the map, changes its entries and puts the whole map back. One table of keys and defaults serves
 * the accessors, the reset and the schema.
 */
#include "model/FTPicture.h"

#include "model/FTMoc.h"
#include "model/FTOriginalPicture.h"
#include "model/UtilsPics.h"

#include "platform/store/StoreSchema.h"
#include "platform/store/UndoStep.h"

#include <QCborValue>
#include <QImage>

namespace {
const Key kThumbnailImage("thumbnailImage");

struct Enhancement {
    const char* accessorKey;
    float defaultValue;
};
const Enhancement kEnhancements[] = { { "tnBrightness", 0.0f }, { "tnContrast", 1.0f }, { "tnExposure", 0.0f },
    { "tnGamma", 1.0f }, { "tnLuminance", 0.4f }, { "tnSaturation", 1.0f }, { "tnSepia", 0.0f } };

// "tnGamma" is kept as "fGamma".
QString storedKey(const QString& accessorKey)
{
    // Drops the first two characters unchecked, so accessor keys must differ after their "tn"
    // prefix or they would share an entry.
    return QLatin1Char('f') + accessorKey.mid(2);
}

float defaultFor(const QString& accessorKey)
{
    for (const Enhancement& e : kEnhancements)
        if (accessorKey == QLatin1String(e.accessorKey))
            return e.defaultValue;
    // A key without a row in the table falls back to zero.
    return 0.0f;
}
}

QImage FTPicture::thumbnailImage()
{
    if (const FTOriginalPicture* op = originalPicture()) {
        const QByteArray data = op->data();
        // A record without bytes counts as no thumbnail; the code below then fills that same
        // record.
        if (!data.isEmpty())
            return QImage::fromData(data);
    }
    const QImage thumbnail = UtilsPics::thumbnailImageForFile(filename(), UtilsPics::rectFromString(rclCut()));
    if (thumbnail.isNull())
        return {};
    {
        // A thumbnail made because the picture was shown is the program's cache, not a step the user took.
        const UndoStep::Unrecorded unrecorded(context());
        setThumbnailImage(thumbnail);
    }
    // Decoded from the stored bytes, so the first call returns the same form of image as later
    // ones. The record exists here because setThumbnailImage() has just filled or linked it.
    return QImage::fromData(originalPicture()->data());
}

void FTPicture::setThumbnailImage(const QImage& image)
{
    const QByteArray tiff = UtilsPics::tiffRepresentation(image);
    if (FTOriginalPicture* op = originalPicture()) {
        // Replacing the bytes leaves the originalPicture link as it was, so the change of the
        // derived key has to be announced by hand.
        willChangeValueForKey(kThumbnailImage);
        op->setData(tiff);
        didChangeValueForKey(kThumbnailImage);
        return;
    }
    // A new record is filled first: linking it announces "thumbnailImage" once, with the image in place.
    FTOriginalPicture* op = moc() ? FTOriginalPicture::initInMoc(moc()) : context()->insertObject<FTOriginalPicture>();
    op->setData(tiff);
    setOriginalPicture(op);
}

void FTPicture::setDefaultThumbnailImage()
{
    // The empty rectangle stands in place of the stored rclCut(). When no image can be made, the
    // present thumbnail stays.
    const QImage thumbnail = UtilsPics::thumbnailImageForFile(filename(), QRectF());
    if (!thumbnail.isNull())
        setThumbnailImage(thumbnail);
}

float FTPicture::enhancementValueForKey(const QString& accessorKey, float defaultValue) const
{
    const QCborValue v = extraDataMap().value(storedKey(accessorKey));
    return v.isDouble() || v.isInteger() ? float(v.toDouble()) : defaultValue;
}

void FTPicture::setEnhancementValue(float value, const QString& accessorKey)
{
    QCborMap map = extraDataMap();
    map.insert(storedKey(accessorKey), double(value));
    setExtraDataMap(map);
}

void FTPicture::setTnEnhancementDefaults()
{
    // One write of the whole map: one change to undo, not seven.
    QCborMap map = extraDataMap();
    // Only these seven entries are overwritten; whatever else the map holds is kept.
    for (const Enhancement& e : kEnhancements)
        map.insert(storedKey(QString::fromLatin1(e.accessorKey)), double(e.defaultValue));
    setExtraDataMap(map);
}

// Name must be a string literal, as QStringLiteral requires, and must match a table row for its
// default to be found.
#define FT_ENHANCEMENT(Getter, Setter, Name)                                                                           \
    float FTPicture::Getter() const                                                                                    \
    {                                                                                                                  \
        return enhancementValueForKey(QStringLiteral(Name), defaultFor(QStringLiteral(Name)));                         \
    }                                                                                                                  \
    void FTPicture::Setter(float value)                                                                                \
    {                                                                                                                  \
        setEnhancementValue(value, QStringLiteral(Name));                                                              \
    }
FT_ENHANCEMENT(tnBrightness, setTnBrightness, "tnBrightness")
FT_ENHANCEMENT(tnContrast, setTnContrast, "tnContrast")
FT_ENHANCEMENT(tnExposure, setTnExposure, "tnExposure")
FT_ENHANCEMENT(tnGamma, setTnGamma, "tnGamma")
FT_ENHANCEMENT(tnLuminance, setTnLuminance, "tnLuminance")
FT_ENHANCEMENT(tnSaturation, setTnSaturation, "tnSaturation")
FT_ENHANCEMENT(tnSepia, setTnSepia, "tnSepia")
#undef FT_ENHANCEMENT

void FTPicture::declareDerivedKeys(StoreSchema& schema)
{
    EntityDescription& picture = schema.entity(QString::fromLatin1(kEntityName));
    picture.derived(
        QStringLiteral("thumbnailImage"),
        [](const ManagedObject* o) {
            // Reading the key makes and stores a missing thumbnail, as the accessor does.
            return QVariant(const_cast<FTPicture*>(static_cast<const FTPicture*>(o))->thumbnailImage());
        },
        [](ManagedObject* o, const QVariant& v) { static_cast<FTPicture*>(o)->setThumbnailImage(v.value<QImage>()); },
        { QStringLiteral("originalPicture") });
    for (const Enhancement& e : kEnhancements) {
        // Key and fallback are captured by value, because the closures run after this loop's
        // locals are gone.
        const QString key = QString::fromLatin1(e.accessorKey);
        const float fallback = e.defaultValue;
        picture.derived(
            key,
            [key, fallback](const ManagedObject* o) {
                return QVariant(static_cast<const FTPicture*>(o)->enhancementValueForKey(key, fallback));
            },
            [key](ManagedObject* o, const QVariant& v) {
                static_cast<FTPicture*>(o)->setEnhancementValue(v.toFloat(), key);
            },
            { QStringLiteral("extraData") });
    }
}
