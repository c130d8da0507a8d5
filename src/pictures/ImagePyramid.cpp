/*
 * Keeps copies of one picture in a list whose index is the number of halvings. Both ways of
 * setting a picture end in setReducedImage, which fills one slot; level fills others on demand, by
 * halving a larger copy or asking the decoder. levelFor turns a scale into an index, and thumbnail
 * cuts from the copy it picks. The references handed out point into the list, so use them before
 * the next call that may add a copy.
 */
#include "pictures/ImagePyramid.h"

#include "pictures/PictureRotation.h"

#include "model/UtilsPics.h"

#include <algorithm>

namespace {
// Copies are made down to this size on their longer side.
constexpr int kSmallestSide = 64;
}

void ImagePyramid::setImage(const QImage& image)
{
    setReducedImage(image, 0, image.size(), {});
}

void ImagePyramid::setFileImage(const QString& path, int rotation, const QImage& image, int halvings, const QSize& size)
{
    const QImage turned = PictureRotation::rotatedImage(image, rotation);
    // The turns PictureRotation makes; any other rotation leaves the picture as it is.
    const bool across = rotation == 90 || rotation == 270;
    // An unreduced image knows its own size after the turn. A reduced one needs the file's size,
    // with the sides swapped for a quarter turn.
    setReducedImage(turned, halvings, halvings == 0 ? turned.size() : across ? size.transposed() : size,
        [path, rotation](int wanted) {
            int halvings = 0;
            QSize size;
            const QImage larger = UtilsPics::reducedImageForFile(path, 0, wanted, &halvings, &size);
            // A copy halved fewer times than asked would have the wrong size for its slot, so it
            // counts as a failure.
            return halvings == wanted ? PictureRotation::rotatedImage(larger, rotation) : QImage();
        });
}

void ImagePyramid::setReducedImage(const QImage& image, int halvings, const QSize& size, Decoder decode)
{
    m_levels.clear();
    m_decode = std::move(decode);
    if (image.isNull()) {
        m_size = QSize();
        m_given = 0;
        return;
    }
    m_size = size;
    m_given = std::max(0, halvings);
    m_levels.resize(m_given + 1);
    m_levels[m_given] = image;
}

const QImage& ImagePyramid::image() const
{
    static const QImage none;
    if (isNull())
        return none;
    int index = 0;
    return level(index);
}

const QImage& ImagePyramid::level(int& index) const
{
    index = std::max(0, index);
    if (index < m_levels.size() && !m_levels[index].isNull())
        return m_levels[index];
    // The nearest larger copy made already, halved as often as needed.
    int from = std::min(index, int(m_levels.size()) - 1);
    while (from >= 0 && m_levels[from].isNull())
        --from;
    if (from < 0) {
        // Only smaller copies: a larger one comes from the file.
        const QImage decoded = m_decode ? m_decode(index) : QImage();
        if (decoded.isNull()) {
            // The index changes with the copy, so levelFor reports the factor of what it really
            // returns.
            index = m_given;
            return m_levels[m_given];
        }
        m_levels[index] = decoded;
        return m_levels[index];
    }
    // The list must grow before the loop, since `previous` refers into it and a resize would leave
    // it dangling.
    if (m_levels.size() <= index)
        m_levels.resize(index + 1);
    for (int i = from + 1; i <= index; ++i) {
        const QImage& previous = m_levels[i - 1];
        m_levels[i] = previous.scaled(std::max(1, previous.width() / 2), std::max(1, previous.height() / 2),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return m_levels[index];
}

const QImage& ImagePyramid::levelFor(double scale, double* factor)
{
    int index = 0;
    const int longer = std::max(m_size.width(), m_size.height());
    double f = 1.0;
    // For a picture 4000 wide at scale 0.1, f stops at 0.125 (index 3), because 0.0625 would fall
    // below the scale.
    while (!isNull() && f / 2 >= scale && longer * f / 2 >= kSmallestSide) {
        f /= 2;
        ++index;
    }
    const QImage& chosen = level(index);
    if (factor)
        *factor = 1.0 / double(1 << index);
    return chosen;
}

QImage ImagePyramid::thumbnail(const QRectF& crop)
{
    if (isNull())
        return {};
    const QRectF whole(0, 0, m_size.width(), m_size.height());
    const QRectF source = crop.width() > 0 && crop.height() > 0 ? crop : whole;
    const double longer = std::max(source.width(), source.height());
    double factor = 1.0;
    // A crop 1600 long asks for scale 200 / 1600 = 0.125, so the copy of an eighth still gives it
    // 200 pixels.
    const QImage& image = levelFor(2.0 * UtilsPics::kThumbnailSize / longer, &factor);
    const QRectF scaled(source.x() * factor, source.y() * factor, source.width() * factor, source.height() * factor);
    return UtilsPics::makeThumbnailImageFrom(image, crop.width() > 0 && crop.height() > 0 ? scaled : QRectF());
}
