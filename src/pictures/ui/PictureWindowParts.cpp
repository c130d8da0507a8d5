/*
 * Gives the picture windows a common look, opens paths on the desktop and paints a picture with
 * its drag box. The functions keep no state; the two that draw change the caller's painter (hints,
 * and for the box also pen and brush) and do not restore it.
 */
#include "pictures/ui/PictureWindowParts.h"

#include "pictures/CropGeometry.h"
#include "pictures/ImagePyramid.h"

#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/Workspace.h"

#include <QDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

void preparePictureWindow(QDialog* window, const QString& title)
{
    window->setWindowTitle(title);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QPushButton* pictureWindowButton(const char* textKey, const char* iconName, const char* objectName)
{
    auto* b = new QPushButton(themeIcon(QString::fromLatin1(iconName)), LocalizedString(QString::fromLatin1(textKey)));
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

void openInDesktopApplication(const QString& path)
{
    if (QFileInfo(path).isDir())
        Workspace::shared().openUrl(QUrl::fromLocalFile(path));
    else
        FileOpener::displayFile(path, QString());
}

void drawExposedPicture(
    QPainter& p, ImagePyramid& pyramid, double scale, const QRectF& exposed, const QRectF& imageRect, bool smooth)
{
    double factor = 1.0;
    const QImage& level = pyramid.levelFor(scale, &factor);
    // Clipping to the picture keeps the source rectangle inside the copy that is drawn.
    const QRectF target = exposed.intersected(imageRect);
    // Dividing by `scale` turns view points into full-size pixels, and `factor` turns those into
    // pixels of the chosen copy. At scale 0.2 with a copy of factor 0.25, k is 1.25, so 100 points
    // read 125 pixels.
    const double k = factor / scale;
    const QRectF source(target.x() * k, target.y() * k, target.width() * k, target.height() * k);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth && scale < 1.0);
    p.drawImage(target, level, source);
}

void drawDragBox(QPainter& p, const QRectF& box)
{
    // A pen is centred on its line, so moving the line out by half its width leaves the inside of
    // the box uncovered.
    const double half = CropGeometry::kFrameWidth / 2;
    p.setPen(QPen(Qt::blue, CropGeometry::kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(-half, -half, half, half));
    // Switched on only after the straight frame is drawn, for the round handle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::red);
    p.drawEllipse(CropGeometry::handleRect(box));
}
