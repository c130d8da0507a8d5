/*
 * Paints a laid-out diagram on paper or into a PDF file by driving an HdPainter over a paint
 * device. Printing walks the page grid and, for each sheet, shifts the origin so that the page's
 * rectangle lands centred on it; the PDF route paints the whole view once on a page cut to its
 * size. Both hold the painter in printing mode through a scope object that puts its state back,
 * and both reckon in units of viewDpi(). A failed job returns false and fills `error` when the
 * caller gave one.
 */
#include "diagrams/HdPrinting.h"

#include "diagrams/DiagramFileName.h"
#include "diagrams/HdOptions.h"
#include "diagrams/HdPageGeometry.h"
#include "diagrams/HdPainter.h"

#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QScreen>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The painter in printing mode for the length of a job, every page naming the same moment.
class Printing {
public:
    explicit Printing(HdPainter& painter)
        : m_painter(painter)
        , m_was(painter.printing)
        , m_createdOn(painter.createdOn)
    {
        painter.printing = true;
        if (!painter.createdOn.isValid())
            painter.createdOn = QDateTime::currentDateTime();
    }
    // Puts both values back on every way out, early returns included. A createdOn that was invalid
    // becomes invalid again, so the next job takes its own time.
    ~Printing()
    {
        m_painter.printing = m_was;
        m_painter.createdOn = m_createdOn;
    }

private:
    HdPainter& m_painter;
    bool m_was;
    QDateTime m_createdOn;
};
}

// Screens belong to a QGuiApplication, so the cast keeps a program with a plain QCoreApplication,
// or with none, on the fallback of 96. The result is at least 1, since writePdf() divides by it.
int HdPrinting::viewDpi()
{
    // The resolution a text document without a device of its own is laid out at.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return std::max(1, qRound(screen->logicalDotsPerInchY()));
    return 96;
}

QSizeF HdPrinting::paperSizeFromPoints(const QSizeF& points)
{
    // A point is 1/72 inch: at 96 dpi a sheet of 595 x 842 points becomes about 793 x 1123 units.
    return points * (viewDpi() / 72.0);
}

QSizeF HdPrinting::paperSize(const QPageLayout& pageLayout)
{
    // The full sheet counts here, margins included.
    return paperSizeFromPoints(pageLayout.fullRectPoints().size());
}

bool HdPrinting::printPages(
    HdPainter& painter, QPagedPaintDevice& device, const HdPageGeometry& pages, int first, int last, QString* error)
{
    // The range is clipped before the device is touched: pages 3 to 9 of 6 print as 3 to 6, while
    // 7 to 9 leaves first above last and no job is started.
    first = std::max(first, 1);
    last = std::min(last, pages.pageCount());
    if (first > last) {
        if (error)
            *error = L("HdNothingToPrint");
        return false;
    }
    // The painter starts at the top left of the printable area; a page is placed on the whole sheet.
    const QPageLayout layout = device.pageLayout();
    const double unitsPerPoint = device.logicalDpiY() / 72.0;
    const QSizeF paper = layout.fullRectPoints().size() * unitsPerPoint;
    const QPointF printable = layout.paintRectPoints().topLeft() * unitsPerPoint;

    const Printing printing(painter);
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = L("HdPrinterNotStarted");
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = first; n <= last; ++n) {
        // begin() has already opened the first sheet, so a new one is asked for only from the
        // second page on; otherwise the job would start with a blank sheet.
        if (n > first && !device.newPage()) {
            p.end();
            if (error)
                *error = L("HdPrinterNoNewPage");
            return false;
        }
        const HdPageGeometry::Page page = pages.page(n);
        // Without the save and restore around each page the shifts would add up from sheet to
        // sheet.
        p.save();
        // The origin goes to the sheet's own corner first; the label is placed from there, before
        // the shift that centres the diagram.
        p.translate(-printable);
        HdPainter::drawPageLabel(p, page.row, page.column);
        // On a sheet 800 wide, a page rectangle at x 600 and 600 wide is shifted by 100 - 600 =
        // -500, so it runs from 100 to 700.
        p.translate((paper.width() - page.rect.width()) / 2 - page.rect.x(),
            (paper.height() - page.rect.height()) / 2 - page.rect.y());
        painter.paintPage(p, page.rect);
        p.restore();
    }
    if (!p.end()) {
        if (error)
            *error = L("HdPrinterNotFinished");
        return false;
    }
    return true;
}

QString HdPrinting::pdfPath(const QString& reportsFolder, const FTPerson* root, bool ancestors)
{
    const QString kind = L(ancestors ? "Ancestors" : "Descendants");
    // The arg() with several strings fills all places in one go, so a "%1" inside a person's name
    // is not taken for a place to fill.
    const QString name = QStringLiteral("%1_%2_%3").arg(kind, L("ConjunctiveOf"), HdOptions::nameWithYearsNow(root));
    return QStringLiteral("%1/%2.PDF").arg(reportsFolder, DiagramFileName::safeBaseName(name, kind));
}

bool HdPrinting::writePdf(HdPainter& painter, const QSizeF& viewSize, const QString& path, QString* error,
    const std::function<bool()>& drawnWhole)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The diagram of this person has one file: a new one takes the place of the old, whole.
    WholeFile whole(path, WholeFile::Existing::Replace);
    if (!whole.open())
        return fail(whole.errorString());
    QFile& file = *whole.device();
    const int dpi = viewDpi();
    // The extra 100 units are the 50 on each side. A view of 860 x 620 at 96 dpi gives 960 x 720
    // units, or 720 x 540 points.
    const QSizeF page = (viewSize + QSizeF(100.0, 100.0)) * (72.0 / dpi);
    {
        // The inner block ends the painter and the writer before file.error() is read, so that
        // what they write on closing is counted too.
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setCreator(QStringLiteral("Kinloom"));
        writer.setTitle(painter.dialogTitle);
        // ExactMatch keeps the computed size instead of a standard size close to it. With no page
        // margins the origin is the sheet's corner, so the shift by 50 is the whole margin.
        writer.setPageLayout(QPageLayout(
            QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF()));
        const Printing printing(painter);
        QPainter p;
        if (!p.begin(&writer))
            return fail(file.errorString().isEmpty() ? L("HdPdfNotStarted") : file.errorString());
        p.translate(50.0, 50.0);
        painter.paint(p, QRectF(QPointF(0, 0), viewSize), viewSize);
        p.end();
    }
    // Nothing reaches the path unless every byte was written.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // This is asked before commit(), the last point at which the older file can still be kept.
    if (drawnWhole && !drawnWhole()) {
        whole.cancel();
        return fail({});
    }
    if (!whole.commit())
        return fail(whole.errorString());
    return true;
}
