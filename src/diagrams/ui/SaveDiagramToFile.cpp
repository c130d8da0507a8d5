#include "diagrams/ui/SaveDiagramToFile.h"

#include "diagrams/DiagramFileName.h"

#include "shell/DataFolders.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ReportFile.h"
#include "shell/SystemFlags.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/PersonEditorPane.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTabBar>
#include <QFile>
#include <QStatusBar>

#include <cmath>

namespace {
// Around the window in the PDF file, in the window's pixels: left and right, top and bottom.
constexpr int kSideMargin = 25;
constexpr int kTopMargin = 35;
// The largest picture of the diagram in the save dialog.
constexpr QSize kPreviewSize(240, 150);

QString defaultFilePanel(const QString& proposedPath, const QImage& picture)
{
    const QFileInfo proposed(proposedPath);
    QFileDialog dialog(QApplication::activeWindow(), LocalizedString(QStringLiteral("SaveDiagramPanelTitle")),
                       proposed.absolutePath(), LocalizedString(QStringLiteral("SaveDiagramJpegFilter")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The picture is shown beside the file list, which only the dialog of Qt's own lets us add.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("JPG"));
    dialog.selectFile(proposed.fileName());
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    dialog.setPalette(palette);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // A small picture under the file list and the name field, which keep their room.
        auto* preview = new QLabel;
        preview->setObjectName(QStringLiteral("preview"));
        preview->setPixmap(QPixmap::fromImage(
            picture.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        preview->setAlignment(Qt::AlignCenter);
        grid->addWidget(preview, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

SaveDiagramToFile::FilePanel& filePanel()
{
    static SaveDiagramToFile::FilePanel panel = defaultFilePanel;
    return panel;
}

void reportFailure(const QString& path, const QString& reason)
{
    DisplayAlert(AlertStyle::Critical, QStringLiteral("Failed to save the diagram"),
        QStringLiteral("%1\n\n%2").arg(path, reason));
}

// Where the file went, in the window's status line for a while (the line leaves again with its message).
void tellWhereSaved(QMainWindow* window, const QString& path)
{
    if (!window)
        return;
    QStatusBar* line = window->findChild<QStatusBar*>(QStringLiteral("savedNotice"), Qt::FindDirectChildrenOnly);
    if (!line) {
        line = new QStatusBar(window);
        line->setObjectName(QStringLiteral("savedNotice"));
        QObject::connect(line, &QStatusBar::messageChanged, line, [line](const QString& message) {
            if (message.isEmpty())
                line->hide();
        });
        window->setStatusBar(line);
    }
    line->show();
    line->showMessage(LocalizedString(QStringLiteral("DiagramSavedAs")).arg(QDir::toNativeSeparators(path)), 20000);
}

// Keeps the widgets it watches from painting.
class PaintSwallower : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

// Draws `window` with its top left corner at `at`. A tab bar with scroll buttons clips its painting to a region,
// and a PDF painter applies that region where the bar would be as the outermost widget: each tab label came out
// blank. So the window is drawn without its tab bars, and each bar is drawn on its own as the outermost widget,
// where the region lands right, then placed where it shows.
void renderForPrinting(QWidget& window, QPainter& painter, QPoint at)
{
    QList<QTabBar*> bars;
    PaintSwallower swallower;
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisible() || bar->window() != &window)
            continue;
        bars << bar;
        bar->installEventFilter(&swallower);
        for (QWidget* inside : bar->findChildren<QWidget*>())
            inside->installEventFilter(&swallower);
    }
    window.render(&painter, at);
    for (QTabBar* bar : bars) {
        bar->removeEventFilter(&swallower);
        for (QWidget* inside : bar->findChildren<QWidget*>())
            inside->removeEventFilter(&swallower);
    }
    for (QTabBar* bar : bars) {
        QPicture drawn;
        QPainter recorder(&drawn);
        bar->render(&recorder);
        recorder.end();
        const QPoint place = at + bar->mapTo(&window, QPoint());
        // Only what the screen shows of the bar: a bar its parents cut off is cut off here too.
        painter.save();
        painter.setClipRect(bar->visibleRegion().boundingRect().translated(place));
        painter.drawPicture(place, drawn);
        painter.restore();
    }
}

FTPerson* focalPersonOf(const DOvurDocument& document)
{
    return document.moc() ? document.moc()->focalPerson() : nullptr;
}

// A picture of part of the family passes for the whole: none is made of a diagram made in part, nor while `output`
// (the reads since the save began) was refused one. True after telling why.
bool refuseIncomplete(DOvurDocument& document, const ResultReads& output)
{
    const ResultReads made = document.pcd() ? document.pcd()->made() : ResultReads();
    if (made.whole() && output.whole())
        return false;
    DisplayAlert(AlertStyle::Warning, ResultReads::notMade(made, output));
    return true;
}
}

void SaveDiagramToFile::setFilePanel(FilePanel panel)
{
    filePanel() = panel ? std::move(panel) : FilePanel(defaultFilePanel);
}

void SaveDiagramToFile::saveDiagramToFile(DOvurDocument& document)
{
    if (!document.dovurWindow() || !document.pcd())
        return;
    document.endEditing();
    const int answer = Prompts::current().chooseWithTitle(
        QStringLiteral("Print"), QStringLiteral("Full Window or Diagram Only?"),
        QStringLiteral("Full Window - saved as a PDF file and displayed in your PDF viewer\n\n"
                       "Diagram Only - saved as a JPEG image\n\n"),
        {QStringLiteral("Full Window"), QStringLiteral("Diagram Only"), QStringLiteral("Cancel")});
    if (answer == 0)
        saveFullWindow(document);
    else if (answer == 1)
        saveDiagramOnly(document);
}

QString SaveDiagramToFile::saveFullWindow(DOvurDocument& document)
{
    QMainWindow* window = document.dovurWindow();
    if (!window)
        return {};
    const ResultReads output(document.moc());
    if (refuseIncomplete(document, output))
        return {};
    const QString folder = DataFolders::reportsDirectory();
    if (folder.isEmpty()) {
        reportFailure(DiagramFileName::path(folder, focalPersonOf(document), QStringLiteral("PDF")),
                      LocalizedString(QStringLiteral("SaveDiagramNoReportsFolder")));
        return {};
    }
    // A new file each time, as every report is: the one saved before stays.
    const QString title = DiagramFileName::baseName(focalPersonOf(document));
    const auto freeName = [&] { return ReportFile::createReportFileName(title, QStringLiteral("PDF")); };
    if (PersonEditorPane* editor = document.pInfoArea())
        editor->prepareForPrinting();
    const QString path = writeFile(freeName(), freeName, [&](QIODevice& device, QString*) {
        QPdfWriter writer(&device);
        writer.setCreator(QStringLiteral("Kinloom"));
        writer.setTitle(title);
        // One unit of the page is one pixel of the window, so that its texts keep their sizes.
        const int dpi = window->logicalDpiX();
        writer.setResolution(dpi);
        const QSizeF pixels = QSizeF(window->size()) + QSizeF(2 * kSideMargin, 2 * kTopMargin);
        writer.setPageSize(QPageSize(pixels * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        gPrinting = true;
        renderForPrinting(*window, painter, QPoint(kSideMargin, kTopMargin));
        gPrinting = false;
        // The diagram's lines to people off its edges run on past the window here (a PDF file keeps no clip of
        // a widget's own): the margin is painted over afterwards, a little past the page's edges, which the
        // page's size in points rounds.
        const QRectF inside = QRectF(QPointF(), pixels).adjusted(kSideMargin, kTopMargin, -kSideMargin, -kTopMargin);
        const QRectF page = QRectF(QPointF(), pixels).adjusted(-2, -2, 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(page.topLeft(), QPointF(page.right(), inside.top())));
        painter.drawRect(QRectF(QPointF(page.left(), inside.bottom()), page.bottomRight()));
        painter.drawRect(QRectF(QPointF(page.left(), inside.top()), inside.bottomLeft()));
        painter.drawRect(QRectF(inside.topRight(), QPointF(page.right(), inside.bottom())));
        return painter.end();
    }, [&] { return refuseIncomplete(document, output); });
    if (path.isEmpty())
        return {};
    tellWhereSaved(window, path);
    FileOpener::displayFile(path, QString());
    return path;
}

QString SaveDiagramToFile::saveDiagramOnly(DOvurDocument& document)
{
    FamilyDiagramPane* pcd = document.pcd();
    if (!pcd)
        return {};
    const ResultReads output(document.moc());
    QPixmap grabbed = pcd->grab();
    if (refuseIncomplete(document, output))
        return {};
    grabbed.setDevicePixelRatio(1);
    const QImage picture = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const QString proposed
        = DiagramFileName::path(DataFolders::reportsDirectory(), focalPersonOf(document), QStringLiteral("JPG"));
    QString path = filePanel()(proposed, picture);
    if (path.isEmpty())
        return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")) {
        path += QStringLiteral(".JPG");
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path)
            && Prompts::current().choose(
                   LocalizedString(QStringLiteral("SaveDiagramReplaceQuestion")).arg(QFileInfo(path).fileName()),
                   LocalizedString(QStringLiteral("SaveDiagramReplaceInfo")),
                   {LocalizedString(QStringLiteral("SaveDiagramReplaceButton")), LocalizedString(QStringLiteral("Cancel"))})
                != 0)
            return {};
    }
    const bool written = !writeFile(path, {}, [&](QIODevice& device, QString* reason) {
        QImageWriter writer(&device, "jpg");
        if (writer.write(picture))
            return true;
        *reason = writer.errorString();
        return false;
    }, [&] { return refuseIncomplete(document, output); }).isEmpty();
    if (!written)
        return {};
    tellWhereSaved(document.dovurWindow(), path);
    const QStringList applications = FileOpener::applicationsThatOpenFile(path);
    if (!applications.isEmpty())
        FileOpener::displayFile(path, applications.constFirst());
    return path;
}

QString SaveDiagramToFile::writeFile(const QString& path, const std::function<QString()>& nextFreeName,
                                     const std::function<bool(QIODevice&, QString*)>& write,
                                     const std::function<bool()>& refused)
{
    // All or nothing: a file that was there (the user agreed to replace it) stays as it was unless the new one is
    // complete. With a name chooser nothing is replaced: a name taken meanwhile gives way to the next free one.
    WholeFile whole(path, nextFreeName ? WholeFile::Existing::Keep : WholeFile::Existing::Replace);
    if (nextFreeName)
        whole.setNameChooser(nextFreeName);
    if (!whole.open()) {
        reportFailure(path, whole.errorString());
        return {};
    }
    QFile& file = *whole.device();
    QString reason;
    if (!write(file, &reason)) {
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (reason.isEmpty())
            reason = LocalizedString(QStringLiteral("SaveDiagramNotWritten"));
        whole.cancel();
        reportFailure(path, reason);
        return {};
    }
    if (refused && file.error() == QFileDevice::NoError && refused()) {
        whole.cancel();
        return {};
    }
    if (file.error() != QFileDevice::NoError || !whole.commit()) {
        reportFailure(path, file.error() != QFileDevice::NoError ? file.errorString() : whole.errorString());
        return {};
    }
    return whole.path();
}
