/*
 * Turns images and ready bytes into files on a thread pool. Each write call wraps its input in a
 * function that submit() queues; a worker runs it to get the bytes and hands them to writeWhole().
 * All threads share m_room, which bounds the unfinished jobs, and the record of the first failure.
 * Files are finished in no fixed order, so that record is final only after waitForAll().
 */
#include "publishing/HtmlFileWriter.h"

#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>

HtmlFileWriter::HtmlFileWriter()
{
    const int threads = std::max(1, QThread::idealThreadCount());
    m_pool.setMaxThreadCount(threads);
    // Two files a thread keep every thread busy while the main thread draws the next diagram.
    m_room.release(2 * threads);
}

HtmlFileWriter::~HtmlFileWriter()
{
    // Queued jobs use this object's members, so they must end before the members are destroyed.
    waitForAll();
}

void HtmlFileWriter::waitForAll()
{
    m_pool.waitForDone();
}

QString HtmlFileWriter::firstFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_firstFailure;
}

QString HtmlFileWriter::firstFailureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_firstFailureReason;
}

void HtmlFileWriter::reset()
{
    // A job still running could record a failure after the clearing below, so all of them finish
    // first.
    waitForAll();
    QMutexLocker lock(&m_mutex);
    m_firstFailure.clear();
    m_firstFailureReason.clear();
    m_failed = false;
}

void HtmlFileWriter::fail(const QString& path, const QString& reason)
{
    QMutexLocker lock(&m_mutex);
    // exchange() returns the old value, so only the first job to fail stores its path and reason.
    if (!m_failed.exchange(true)) {
        m_firstFailure = path;
        m_firstFailureReason = reason;
    }
}

void HtmlFileWriter::writeJpeg(const QString& path, const QImage& image, int quality)
{
    writeJpeg(path, [image] { return image; }, quality);
}

void HtmlFileWriter::writeJpeg(const QString& path, std::function<QImage()> draw, int quality)
{
    submit(path, [draw = std::move(draw), quality](QByteArray& data) {
        data = jpegData(draw(), quality);
        return !data.isEmpty();
    });
}

void HtmlFileWriter::write(const QString& path, const QByteArray& bytes)
{
    submit(path, [bytes](QByteArray& data) {
        data = bytes;
        return true;
    });
}

void HtmlFileWriter::submit(const QString& path, std::function<bool(QByteArray&)> data)
{
    if (m_failed)
        return;
    // Blocks the caller while 2 * threads jobs are unfinished: with 8 threads the 17th waits for a
    // release.
    m_room.acquire();
    m_pool.start([this, path, data = std::move(data)] {
        // Tested again, as another file may have failed while this job was queued.
        if (!m_failed) {
            QByteArray bytes;
            QString reason;
            if (!data(bytes))
                fail(path, QStringLiteral("the picture could not be encoded"));
            else if (!writeWhole(path, bytes, &reason))
                fail(path, reason);
        }
        // Reached by skipped and failed jobs too; a permit kept back would shrink the room for
        // good.
        m_room.release();
    });
}

QByteArray HtmlFileWriter::jpegData(const QImage& image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return out;
}

bool HtmlFileWriter::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile f(path);
    errno = 0;
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok)
        ok = f.write(bytes) == bytes.size();
    if (ok)
        ok = f.flush();
    // A disk that fills part-way through the file: Qt says "Unknown error", the system knows why.
    const int why = errno;
    f.close();
    ok = ok && f.error() == QFileDevice::NoError;
    if (!ok && error)
        *error = WholeFile::reasonOf(f, why);
    return ok;
}
