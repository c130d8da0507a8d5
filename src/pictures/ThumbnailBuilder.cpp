#include "pictures/ThumbnailBuilder.h"

#include "pictures/DecodeGate.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"
#include "model/UtilsPics.h"

#include "platform/AppPaths.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/HugePageScope.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/UndoStep.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <optional>

const QRectF ThumbnailBuilder::kIconCrop(20, 2, 88, 120);

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

struct Job {
    QString path;
    QRectF crop;
    qint64 decodeBytes = 0;
    qsizetype index = 0; // in its window
};

struct Made {
    QByteArray tiff;
    QRectF cropUsed;
    QString whyNot;
    qsizetype index = 0; // its job's
};

std::atomic<qint64> gDecodeBudget { ThumbnailBuilder::kDefaultDecodeBudget };

// One file that cannot be read (a huge one that does not fit in memory) is a failure of its own; the others go on.
Made makeThumbnail(const Job& job, DecodeGate& gate, const std::function<void(const QString&)>& decoding)
{
    Made made;
    try {
        QImage image;
        {
            const DecodeReservation reserved(gate, job.decodeBytes);
            std::optional<HugePageScope> hugePages;
            if (job.decodeBytes >= ThumbnailBuilder::kHugePageDecodeBytes)
                hugePages.emplace();
            if (decoding)
                decoding(job.path);
            image = ThumbnailBuilder::thumbnailImageForFile(job.path, job.crop, &made.cropUsed, &made.whyNot);
        }
        if (!image.isNull())
            made.tiff = UtilsPics::tiffRepresentation(image);
    } catch (const std::bad_alloc&) {
        made = Made();
        made.whyNot = LocalizedString(QStringLiteral("PicOutOfMemory")).arg(QFileInfo(job.path).fileName());
    } catch (const std::exception& e) {
        made = Made();
        made.whyNot = LocalizedString(QStringLiteral("PicDecodeError"))
                          .arg(QFileInfo(job.path).fileName(), QString::fromLocal8Bit(e.what()));
    }
    return made;
}
}

void ThumbnailBuilder::setDecodeBudget(qint64 bytes)
{
    gDecodeBudget = bytes > 0 ? bytes : kDefaultDecodeBudget;
}

qint64 ThumbnailBuilder::decodeBudget()
{
    return gDecodeBudget;
}

ThumbnailBuilder::ThumbnailBuilder(FTMoc* moc)
    : m_moc(moc)
{
}

void ThumbnailBuilder::start()
{
    m_active = true;
}

void ThumbnailBuilder::stop()
{
    m_active = false;
}

void ThumbnailBuilder::finish()
{
    m_active = false;
}

void ThumbnailBuilder::message(const QString& text) const
{
    if (messageChanged)
        messageChanged(text);
}

void ThumbnailBuilder::progress(int percent) const
{
    if (progressChanged)
        progressChanged(percent);
}

QString ThumbnailBuilder::iconPathFor(const QString& path)
{
    const QString kind = UtilsPics::fileKindOf(path);
    if (kind.isEmpty())
        return {};
    QString icon;
    if (UtilsPics::soundFileTypes().contains(kind))
        icon = QStringLiteral("iTunes-audible");
    else if (UtilsPics::movieFileTypes().contains(kind))
        icon = QStringLiteral("iTunes-movie");
    else if (kind == QLatin1String("txt") || kind == QLatin1String("pdf"))
        icon = QStringLiteral("txt");
    else if (kind.startsWith(QLatin1String("rtf")) || kind == QLatin1String("doc"))
        icon = QStringLiteral("rtf");
    else if (kind.startsWith(QLatin1String("htm")))
        icon = QStringLiteral("html");
    else
        return {};
    return AppPaths::sharedSupportDirectory() + QStringLiteral("/PictureIcons/") + icon + QStringLiteral(".png");
}

QImage ThumbnailBuilder::thumbnailImageForFile(
    const QString& path, const QRectF& crop, QRectF* cropUsed, QString* whyNot)
{
    if (whyNot)
        whyNot->clear();
    const QString kind = UtilsPics::fileKindOf(path);
    if (kind != QLatin1String("pdf") && UtilsPics::imageFileTypes().contains(kind)) {
        if (cropUsed)
            *cropUsed = crop;
        return UtilsPics::thumbnailImageForFile(path, crop, whyNot);
    }
    if (cropUsed)
        *cropUsed = kIconCrop;
    const QString icon = iconPathFor(path);
    if (icon.isEmpty())
        return {};
    const QImage image(icon);
    if (image.isNull()) {
        FTLog(QStringLiteral("No icon at %1").arg(icon));
        return {};
    }
    // The icon's artwork may be drawn at a higher resolution than its 128 points.
    const double scale = double(image.width()) / kIconPoints;
    const QRectF pixels(kIconCrop.x() * scale, kIconCrop.y() * scale, kIconCrop.width() * scale,
        kIconCrop.height() * scale);
    return UtilsPics::makeThumbnailImageFrom(image, pixels);
}

QList<FTPicture*> ThumbnailBuilder::arrayOfPicsNeedingThumbnailsInMoc()
{
    message(L("SearchingThumbs"));
    progress(0);
    QList<FTPicture*> out;
    if (!m_moc)
        return out;
    ReleasingWalk walk(*m_moc);
    const QList<FTPicture*> candidates = m_moc->fetch<FTPicture>([&walk](const FTPicture* p) {
        walk.releasePoint();
        return !p->filename().isEmpty() && !p->originalPicture();
    });
    int shown = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        walk.releasePoint();
        if (QFileInfo::exists(candidates[i]->filename()))
            out << candidates[i];
        const int percent = int((i + 1) * 100 / candidates.size());
        if (percent > shown + 1) {
            shown = percent;
            progress(percent);
        }
    }
    progress(0);
    return out;
}

QString ThumbnailBuilder::prebuildQuestion(qsizetype count)
{
    return QStringLiteral("%1 %2 %3.\n\n%4 = %5")
        .arg(L("Prebuild"), QString::number(count), L("Thumbnails"), L("EstimatedTime"),
            Counted::timeToText(estimatedSeconds(count)));
}

void ThumbnailBuilder::saveTnMoc()
{
    // A failed save is reported by the context itself.
    m_moc->saveMoc();
    for (ManagedObject* o : std::as_const(m_unsaved))
        m_moc->releaseLazyValues(o);
    m_unsaved.clear();
    if (saved)
        saved();
}

int ThumbnailBuilder::createThumbnails(const QList<FTPicture*>& pictures)
{
    if (!m_active || !m_moc)
        return 0;
    if (pictures.isEmpty()) {
        message(L("AllThumbsGood"));
        return 0;
    }
    m_failures.clear();
    m_peakDecodeBytes = 0;
    UndoStep::forgetHistory(m_moc);
    UndoStep::Unrecorded unrecorded(m_moc);
    message(L("BuildingThumbnails"));
    progress(0);
    QElapsedTimer elapsed;
    elapsed.start();
    QElapsedTimer lap;
    lap.start();

    const qsizetype total = pictures.size();
    // Decoded a window ahead of the writing, on every core, while the records of the window before are written.
    const qsizetype window = std::max<qsizetype>(kSaveEvery, qsizetype(QThread::idealThreadCount()) * 4);
    const auto gate = std::make_shared<DecodeGate>(decodeBudget());
    // False when the build was stopped while it waited.
    auto await = [&](auto& future) {
        if (!keepAlive) {
            future.waitForFinished();
            return true;
        }
        // The work's end posts an event to this thread, so the wait for the next event ends with the work or with
        // the user's next event (a Stop), whichever comes first.
        QFutureWatcher<void> ended;
        ended.setFuture(QFuture<void>(future));
        while (!future.isFinished()) {
            keepAlive();
            if (!m_active)
                return false;
            if (!future.isFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    };
    // The headers of a window's files are read on the workers while the window before it decodes: a file on a
    // server that went away holds up a worker, never this thread. The jobs are the workers' own until they finish.
    struct Window {
        std::shared_ptr<QList<Job>> jobs;
        QFuture<void> sizing;
    };
    auto readHeaders = [&](qsizetype from) {
        Window w { std::make_shared<QList<Job>>(), {} };
        for (qsizetype i = from; i < std::min(total, from + window); ++i)
            w.jobs->append({ pictures[i]->filename(), UtilsPics::rectFromString(pictures[i]->rclCut()), 0, i - from });
        w.sizing = QtConcurrent::map(*w.jobs,
            [jobs = w.jobs](Job& job) { job.decodeBytes = UtilsPics::thumbnailDecodeBytes(job.path, job.crop); });
        return w;
    };
    QFuture<Made> current;
    // False when the build was stopped while the headers were read.
    auto launch = [&](Window& w) {
        if (!await(w.sizing))
            return false;
        // The largest decodes of a window go first, while the workers hold the least: each thread keeps the memory
        // its earlier decodes freed (the allocator's pools are per thread), and a decode of hundreds of megabytes
        // cannot use it.
        QList<Job> jobs = *w.jobs;
        std::stable_sort(
            jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.decodeBytes > b.decodeBytes; });
        // The workers hold only their jobs, the gate and the hook, all their own: a stopped build may return while
        // they finish.
        current = QtConcurrent::mapped(std::move(jobs), [gate, decoding = decoding](const Job& job) {
            Made made = makeThumbnail(job, *gate, decoding);
            made.index = job.index;
            return made;
        });
        return true;
    };

    int created = 0;
    int shown = 0;
    Window next = readHeaders(0);
    bool stopped = !launch(next);
    if (window < total)
        next = readHeaders(window);
    for (qsizetype from = 0; from < total && !stopped; from += window) {
        if (!await(current)) {
            stopped = true;
            break;
        }
        // Back in the order of the pictures.
        QList<Made> made = current.results();
        std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.index < b.index; });
        if (from + window < total) {
            // A stop while it waits ends the build after the pictures of this window that are written below.
            if (launch(next) && from + 2 * window < total)
                next = readHeaders(from + 2 * window);
        }
        for (qsizetype k = 0; k < made.size(); ++k) {
            FTPicture* picture = pictures[from + k];
            const Made& m = made[k];
            if (m.tiff.isEmpty()) {
                m_failures << (m.whyNot.isEmpty() ? picture->filename() : m.whyNot);
            } else {
                auto* record = FTOriginalPicture::initInMoc(m_moc);
                record->setData(m.tiff);
                picture->setOriginalPicture(record);
                if (UtilsPics::rectFromString(picture->rclCut()) != m.cropUsed || picture->rclCut().isEmpty())
                    picture->setRclCut(UtilsPics::stringFromRect(m.cropUsed));
                m_unsaved << picture << record;
                ++created;
                if (created % kSaveEvery == 0) {
                    saveTnMoc();
                    const int percent = int(qint64(created) * 100 / total);
                    if (percent > shown + 1) {
                        shown = percent;
                        progress(percent);
                    }
                    const double seconds = double(elapsed.elapsed()) / 1000;
                    const int remaining = int(seconds / created * (total - created));
                    QString times = QStringLiteral("%1 = %2. %3 = %4")
                                        .arg(L("TimeRemaining"), Counted::timeToText(remaining), L("ElapsedTime"),
                                            Counted::timeToText(int(seconds)));
                    if (gDevelopmentVersion)
                        times += QStringLiteral(", Current Average = %1")
                                     .arg(double(lap.elapsed()) / 1000 / kSaveEvery, 0, 'f', 3);
                    lap.restart();
                    message(QStringLiteral("%1 %2 %3 %4. %5")
                                .arg(QString::number(created), L("ConjunctiveOf"), QString::number(total),
                                    L("thumbnailsCreated"), times));
                }
            }
            if (keepAlive)
                keepAlive();
            if (!m_active) {
                stopped = true;
                break;
            }
        }
    }
    // The decodes under way end on their own; those not begun are dropped.
    if (stopped) {
        current.cancel();
        next.sizing.cancel();
    }
    m_peakDecodeBytes = gate->peak();
    message(QStringLiteral("%1 %2 %3 %4 %5 %6. (%7 %8)")
                .arg(QString::number(created), L("ConjunctiveOf"), QString::number(total), L("thumbnailsCreated"),
                    L("ConjunctiveIn"), Counted::timeToText(int(elapsed.elapsed() / 1000)),
                    QString::number(total - created), L("couldntBeCreated")));
    saveTnMoc();
    unrecorded.end();
    progress(0);
    for (const QString& failure : std::as_const(m_failures))
        FTLog(QStringLiteral("No thumbnail: %1").arg(failure));
    return created;
}
