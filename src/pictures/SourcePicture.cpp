/*
 * Manages the single picture of a source through static functions that keep no state between
 * calls. A paste or drop is first reduced to one file with its texts, which the caller then hands
 * on to be stored in the source's picture record. The menu and the hints are worked out afresh
 * from the source on each call, together with what the caller knows of the clipboard and of the
 * image on display.
 */
#include "pictures/SourcePicture.h"

#include "pictures/PictureIntake.h"

#include "editor/PicturesMenuBuilder.h"

#include "platform/AlertStyle.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/PicturePlist.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"

#include <QMimeData>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

const QString SourcePicture::kDefaultFilename = QStringLiteral("Source");

std::optional<SourcePicture::Offer> SourcePicture::pictureOffered(
    const QMimeData& mime, const FTMoc* moc, bool dragging)
{
    const int offered = PictureIntake::numImageFilesInPasteboard(mime, moc);
    if (offered != 1) {
        if (!dragging)
            DisplayAlert(AlertStyle::Warning, L(offered == 0 ? "NoClipboardPic" : "OneAtATime"));
        return std::nullopt;
    }
    // Set when the intake has already explained a refusal, so that the user does not get a second
    // message for the same paste.
    bool told = false;
    const std::optional<QString> path = PictureIntake::onePictureFile(mime, kDefaultFilename, moc, &told);
    if (!path) {
        // Image data that gives no image is nothing usable too.
        if (!dragging && !told)
            DisplayAlert(AlertStyle::Warning, L("NoClipboardPic"));
        return std::nullopt;
    }
    Offer offer { *path, {}, {}, {} };
    // Without a picture record the three texts stay empty, and setPictureFilename then takes the
    // title from the file name.
    if (const std::optional<PicturePlist> record = PicturePlist::readFrom(mime)) {
        offer.title = record->title;
        offer.date = record->date;
        offer.notes = record->notes;
    }
    return offer;
}

bool SourcePicture::dragEntered(const QMimeData& mime, const FTMoc* moc)
{
    const int offered = PictureIntake::numImageFilesInPasteboard(mime, moc);
    // This is the message for several pictures that pictureOffered leaves out when it is called
    // for a drop.
    if (offered > 1)
        DisplayAlert(AlertStyle::Warning, L("OneAtATimeDrag"));
    return offered == 1;
}

// Updates the existing picture in place where there is one, so the source keeps the same record.
// Unlike removePicture, it sets no undo action name.
FTPicture* SourcePicture::setPictureFilename(
    FTSource* source, const QString& path, const QString& title, const QString& date, const QString& notes)
{
    FTMoc* moc = source ? source->moc() : nullptr;
    if (!moc)
        return nullptr;
    FTPicture* picture = source->picture();
    if (picture) {
        picture->setFilename(path);
        // The old crop was measured on the old file and would cut the new one in the wrong place;
        // the empty rectangle stands for the whole picture.
        picture->setRclCut(UtilsPics::stringFromRect(QRectF()));
    } else {
        picture = FTPicture::initInMoc(moc, path, source);
        if (!picture)
            return nullptr;
    }
    // Reached only once the picture has its file; when no picture could be made, the folder is
    // left as it is.
    UtilsPics::removeTempPicsDirectory();
    if (title.isEmpty())
        picture->setTitleFromFileName(path);
    else
        picture->setName(title);
    // Set even when empty, so a replaced file does not keep the notes and date of the one before.
    picture->setNotes(notes);
    picture->setDate(date);
    // The thumbnail's record goes with its image: the next look at the thumbnail makes it from the new file.
    if (FTOriginalPicture* old = picture->originalPicture()) {
        // Unlinked before the deletion, so the picture does not refer to a deleted record.
        picture->setOriginalPicture(nullptr);
        moc->deleteObject(old);
    }
    return picture;
}

bool SourcePicture::removePicture(FTSource* source)
{
    FTPicture* picture = source ? source->picture() : nullptr;
    // The context comes from the picture, so one check covers no source, no picture and a picture
    // without a context.
    FTMoc* moc = picture ? picture->moc() : nullptr;
    if (!moc)
        return false;
    moc->undoManager()->setActionName(L("DeletePictureOfSource"));
    moc->deleteObject(picture);
    return true;
}

bool SourcePicture::isPdf(const QString& path)
{
    return UtilsPics::fileKindOf(path) == QLatin1String("pdf");
}

QString SourcePicture::pictureFilename(const FTSource* source)
{
    const FTPicture* picture = source ? source->picture() : nullptr;
    return picture ? picture->filename() : QString();
}

bool SourcePicture::validateMenuItem(Command command, const FTSource* source, int imagesOnClipboard)
{
    switch (command) {
    case Command::Paste:
        return imagesOnClipboard == 1;
    case Command::Remove:
        // A picture whose file went missing can be removed too.
        return source && source->picture();
    case Command::DisplayPDF:
        return isPdf(pictureFilename(source));
    // Covers OpenWith too, whose state menu() then replaces, as only there the list of
    // applications is known.
    default:
        return true;
    }
}

QList<SourcePicture::MenuItem> SourcePicture::menu(FTSource* source, int imagesOnClipboard)
{
    QList<MenuItem> items;
    // The returned reference points into the list and holds only until the next append, so it must
    // be used before another item is added.
    auto add = [&](Command command, const char* key) -> MenuItem& {
        items.append({ command, L(key), validateMenuItem(command, source, imagesOnClipboard), {} });
        return items.last();
    };
    add(Command::Paste, "Paste");
    if (source && source->picture())
        add(Command::Remove, "Remove");
    const QString filename = pictureFilename(source);
    if (!filename.isEmpty()) {
        if (isPdf(filename)) {
            add(Command::DisplayPDF, "DisplayPDF");
        } else {
            add(Command::EditPic, "EditPic");
            add(Command::Transcribe, "Transcribe");
        }
        MenuItem& openWith = add(Command::OpenWith, "OpenWith");
        // A file name that is not empty proves that both the source and its picture exist, so
        // neither is checked again.
        openWith.applications = PicturesMenuBuilder::openWithMenu(source->picture());
        openWith.enabled = !openWith.applications.empty();
    }
    add(Command::Help, "Help");
    return items;
}

SourcePicture::Hint SourcePicture::hintFor(const FTSource* source, bool imageShown)
{
    // This has to come first: pictureFilename is also empty without a source, which would
    // otherwise show the initial hint.
    if (!source)
        return Hint::None;
    if (pictureFilename(source).isEmpty())
        return Hint::Initial;
    return imageShown ? Hint::None : Hint::Load;
}

QString SourcePicture::initialHint()
{
    return QStringLiteral("%1\n\n%2\n\n%3").arg(L("Cut&Paste"), L("Drag&Drop"), L("SourcePic"));
}

QString SourcePicture::loadHint(const QString& filename)
{
    // One arg call fills both places, so a "%" sequence in the file name is shown as it is.
    return QStringLiteral("%1\n%2").arg(L("NoPicFile"), filename);
}
