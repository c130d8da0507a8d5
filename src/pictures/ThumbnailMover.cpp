/*
 * Moves image data out of pictures into linked records, batch by batch. Each picture handled waits
 * in m_unsaved until the next save, after which its data is released, so the images of a whole
 * database need not stay in memory together.
 */
#include "pictures/ThumbnailMover.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/UndoStep.h"

#include <QElapsedTimer>

ThumbnailMover::ThumbnailMover(FTMoc& moc, QList<FTPicture*> pictures)
    : m_moc(moc)
    , m_pictures(std::move(pictures))
{
}

void ThumbnailMover::saveMoc()
{
    m_moc.saveMoc();
    // Released only after the save, since until then these objects carry changes still to be
    // written. The linked record is released too, as it now holds the image.
    for (FTPicture* p : std::as_const(m_unsaved)) {
        if (FTOriginalPicture* op = p->originalPicture())
            m_moc.releaseLazyValues(op);
        m_moc.releaseLazyValues(p);
    }
    m_unsaved.clear();
}

int ThumbnailMover::moveAllThumbnails()
{
    QElapsedTimer timer;
    timer.start();
    UndoStep::Unrecorded unrecorded(&m_moc);
    int done = 0;
    for (FTPicture* picture : std::as_const(m_pictures)) {
        const QByteArray data = picture->thumbNailImageData();
        // A picture that already has a record keeps it and gets its data replaced; a second record
        // is not made.
        FTOriginalPicture* record = picture->originalPicture();
        if (!record)
            record = FTOriginalPicture::initInMoc(&m_moc);
        record->setData(data);
        picture->setThumbNailImageData(QByteArray());
        picture->setOriginalPicture(record);
        m_unsaved << picture;
        // With 250 pictures this saves after 100 and 200, and the save below the loop takes the
        // last 50.
        if (++done % kSaveEvery == 0) {
            saveMoc();
            if (progressChanged)
                progressChanged(done);
            if (messageChanged)
                messageChanged(QStringLiteral("%1 %2 %3").arg(QString::number(done),
                    LocalizedString(QStringLiteral("thumbnailsMoved")), QString::number(m_pictures.size())));
        }
    }
    saveMoc();
    unrecorded.end();
    if (progressChanged)
        progressChanged(done);
    if (messageChanged)
        messageChanged(LocalizedString(QStringLiteral("AllThumbnailsMoved")));
    FTLog(QStringLiteral("%1 secs to %2 moveThumbnails to new table")
              .arg(double(timer.nsecsElapsed()) / 1e9, 0, 'f', 3)
              .arg(m_pictures.size()));
    return done;
}
