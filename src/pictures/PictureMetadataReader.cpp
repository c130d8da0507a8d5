/*
 * Builds a tree of an image file's properties with exiv2 and a small preview with Qt's image
 * reader, two separate attempts, so one can fail and the other still count. The constructor does
 * all the reading. Properties first gather in one sorted map per group, and only when exiv2 has
 * got through the file without an error do the maps become nodes. The static notes function needs
 * just such a finished tree and finds the IPTC group by its key.
 */
#include "pictures/PictureMetadataReader.h"
#include "platform/Counted.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <map>
#include <mutex>

namespace {
// Binary properties (maker notes, embedded tables) longer than this are left out: they mean nothing to read.
constexpr long kLongestBinaryValue = 64;

struct Property {
    QString label;
    QStringList values;
};
using Group = std::map<QString, Property>;

// The size is passed along, so a zero byte inside the text does not cut it short.
QString fromStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
}

// A key met again adds its value to the same property, so two IPTC keywords "Harbor" and "Boats"
// end as one line "Harbor, Boats". The first label stays; a tag without a label shows its key.
void add(Group& group, const QString& key, const std::string& label, const QString& value)
{
    Property& p = group[key];
    if (p.label.isEmpty())
        p.label = fromStd(label).isEmpty() ? key : fromStd(label);
    p.values << value;
}

// The children follow the map's keys, not the labels shown, so the labels can look out of
// alphabetical order.
MetadataNode groupNode(const QString& name, const Group& group)
{
    MetadataNode node { name, QString(), {} };
    for (const auto& [key, property] : group)
        node.children << MetadataNode { property.label, property.values.join(QStringLiteral(", ")), {} };
    return node;
}

// Array values are joined item by item to get the same ", " as repeated properties; other values
// are left to exiv2's own printing.
QString xmpValue(const Exiv2::Xmpdatum& datum)
{
    const Exiv2::Value& value = datum.value();
    if (dynamic_cast<const Exiv2::XmpArrayValue*>(&value)) {
        QStringList items;
        for (long i = 0; i < value.count(); ++i)
            items << fromStd(value.toString(i));
        return items.join(QStringLiteral(", "));
    }
    return fromStd(datum.print());
}

// Setting up the XMP parser is not thread-safe in exiv2, so call_once lets one thread do it while
// others wait. It must come before the first file is opened.
void muteExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}
}

PictureMetadataReader::PictureMetadataReader(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return;
    // A failure does not end the constructor here, since Qt may still decode an image that exiv2
    // cannot read.
    const bool readable = readTree(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is the stored one, before the orientation is applied: 4000 x 3000 is scaled to 128
    // x 96 and a quarter turn then makes it 96 x 128. The limit is a square, so both fit. Smaller
    // images are not enlarged.
    if (size.isValid() && (size.width() > kPreviewSize || size.height() > kPreviewSize))
        reader.setScaledSize(size.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
    m_preview = reader.read();
    if (!readable && m_preview.isNull())
        return;
    m_filePath = info.absoluteFilePath();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    m_fileType = QStringLiteral("%1\n%2").arg(type.comment(), type.name());
    m_fileSize = Counted::form(info.size(), QStringLiteral("%1 byte|%1 bytes"));
}

bool PictureMetadataReader::readTree(const QString& path)
{
    muteExiv2();
    Group exif, gps, iptc, xmp;
    int width = 0, height = 0;
    try {
        // exiv2 takes the path as bytes, so it is given in the encoding Qt uses for file names.
        const QByteArray file = QFile::encodeName(path);
        auto image = Exiv2::ImageFactory::open(std::string(file.constData(), size_t(file.size())), false);
        if (!image.get())
            return false;
        image->readMetadata();
        width = image->pixelWidth();
        height = image->pixelHeight();
        const Exiv2::ExifData& exifData = image->exifData();
        for (const Exiv2::Exifdatum& d : exifData) {
            const std::string groupName = d.groupName();
            const std::string tag = d.tagName();
            // Maker notes, the embedded thumbnail's tags and the pointers between directories mean nothing to read.
            if (groupName == "Thumbnail" || Exiv2::ExifTags::isMakerGroup(groupName) || tag == "MakerNote"
                || tag == "ExifTag" || tag == "GPSTag" || tag == "InteroperabilityTag")
                continue;
            // An undefined value of exactly 64 bytes is still kept; values of other types are kept
            // at any length.
            if (d.typeId() == Exiv2::undefined && d.count() > kLongestBinaryValue)
                continue;
            // All directories but GPS share one map keyed by tag name alone, so a tag found in two
            // of them becomes one property with both values. Printing gets the whole EXIF data
            // because some tags are worded with the help of others.
            add(groupName == "GPSInfo" ? gps : exif, fromStd(tag), d.tagLabel(), fromStd(d.print(&exifData)));
        }
        for (const Exiv2::Iptcdatum& d : image->iptcData())
            add(iptc, fromStd(d.tagName()), d.tagLabel(), fromStd(d.print()));
        // The namespace prefix is part of the key, as in "dc:title", which keeps equal tag names
        // of different namespaces apart.
        for (const Exiv2::Xmpdatum& d : image->xmpData())
            add(xmp, fromStd(d.groupName() + ":" + d.tagName()), d.tagLabel(), xmpValue(d));
    } catch (const Exiv2::AnyError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }

    // Top-level nodes in the order of their keys: "PixelHeight", "PixelWidth", "{Exif}", "{GPS}", "{IPTC}", "{XMP}".
    if (height > 0)
        m_tree << MetadataNode { QStringLiteral("Pixel Height"), QString::number(height), {} };
    if (width > 0)
        m_tree << MetadataNode { QStringLiteral("Pixel Width"), QString::number(width), {} };
    if (!exif.empty())
        m_tree << groupNode(QStringLiteral("EXIF Properties"), exif);
    if (!gps.empty())
        m_tree << groupNode(QStringLiteral("GPS Properties"), gps);
    if (!iptc.empty()) {
        // The flag is set together with the node, so it is true exactly when the tree has the
        // group.
        m_tree << groupNode(kIptcGroup, iptc);
        m_hasIptc = true;
    }
    if (!xmp.empty())
        m_tree << groupNode(QStringLiteral("XMP Properties"), xmp);
    return true;
}

std::optional<QString> PictureMetadataReader::notesWithIptc(
    const QList<MetadataNode>& tree, const QString& notes, bool doubleSpacing)
{
    QString lines;
    for (const MetadataNode& node : tree) {
        if (node.key != kIptcGroup)
            continue;
        for (const MetadataNode& child : node.children) {
            // Both texts go in with one arg call, so a "%1" inside a property's name or value is
            // not taken for a placeholder.
            lines += QStringLiteral("%1: %2\n").arg(child.key, child.val);
            if (doubleSpacing)
                lines += QLatin1Char('\n');
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    const QString kept = notes.trimmed();
    return kept.isEmpty() ? lines : kept + QStringLiteral("\n\n") + lines;
}
