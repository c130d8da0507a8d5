#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

// A large picture with copies of half, a quarter, ... its size, made when first needed, so that drawing it small
// and cutting thumbnails from it read a few pixels rather than millions. It may start from one of the smaller
// copies (a JPEG decoded at a reduced scale); a larger one is then decoded only when a scale asks for it.
//
//   ImagePyramid pyramid(image);
//   double factor = 1;
//   const QImage& level = pyramid.levelFor(0.1, &factor);   // draw `level` at 0.1 / factor
//   const QImage thumbnail = pyramid.thumbnail(crop);
class ImagePyramid {
public:
    // The picture at 1/2^halvings of its size, or a null image when it cannot be had.
    using Decoder = std::function<QImage(int halvings)>;

    ImagePyramid() = default;
    explicit ImagePyramid(const QImage& image) { setImage(image); }

    // A window shows a large picture whole at first: it is decoded with at least this many pixels on its longer side.
    static constexpr int kShownSide = 1200;

    void setImage(const QImage& image);
    // The image a picture file gave (halved `halvings` times from its `size`, as UtilsPics::reducedImageForFile
    // gives them), turned by `rotation` as PictureRotation turns it; the larger copies are decoded from the file.
    void setFileImage(const QString& path, int rotation, const QImage& image, int halvings, const QSize& size);
    // `image` is the picture of `size` halved `halvings` times; `decode` gives the larger copies when they are
    // needed.
    void setReducedImage(const QImage& image, int halvings, const QSize& size, Decoder decode);
    // The whole picture at its own size, decoded when first asked for.
    const QImage& image() const;
    // The picture's own size; empty without a picture.
    QSize size() const { return m_size; }
    bool isNull() const { return m_size.isEmpty(); }

    // The smallest copy that still has at least one pixel for each view point at `scale` (view points per pixel
    // of the whole picture); `factor` receives its pixels per pixel of the whole picture.
    const QImage& levelFor(double scale, double* factor);
    // The thumbnail of `crop` (pixels of the whole picture; empty: all of it) as UtilsPics::makeThumbnailImageFrom
    // makes it, cut from a copy with at least twice the thumbnail's pixels.
    QImage thumbnail(const QRectF& crop);

private:
    // The copy at 1/2^index of the picture's size; where it cannot be decoded, the one given first, with `index`
    // set to its own.
    const QImage& level(int& index) const;
    QSize m_size;
    int m_given = 0; // the index of the copy given
    mutable QList<QImage> m_levels; // whole, half, quarter, ...; null where not made yet
    mutable Decoder m_decode;
};
