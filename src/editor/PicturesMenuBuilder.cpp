/*
 * Puts the context menus together as plain lists of items; nothing is carried out here, as each
 * item only holds the action and picture for the page to act on. The picture menu takes its "Open
 * With" submenu from openWithMenu and lets addWhereUsed append the last section. Items are pushed
 * in the order they are to appear. Rules such as the number of pictures are evaluated while
 * building, so a menu describes the state at that moment.
 */
#include "editor/PicturesMenuBuilder.h"

#include "editor/PersonPictures.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/UtilsPics.h"

#include "platform/Counted.h"
#include "platform/Workspace.h"

#include "shell/FileOpener.h"

namespace {
PicturesMenuItem item(const QString& title, PicturesMenuItem::Action action, FTPicture* picture = nullptr,
    const char* iconName = nullptr)
{
    PicturesMenuItem it;
    it.title = title;
    it.action = action;
    it.picture = picture;
    // A null iconName becomes a null string, which stands for no icon.
    it.iconName = QString::fromLatin1(iconName);
    return it;
}
}

PicturesMenu PicturesMenuBuilder::pictureMenu(
    FTPicture* picture, const QList<FTPicture*>& pictures, FTPerson* pagePerson)
{
    using A = PicturesMenuItem::Action;
    PicturesMenu menu;
    if (!picture)
        return menu;
    if (!picture->filename().isEmpty()) {
        // The item has no action of its own, so isEnabled() depends on the submenu: with no
        // application found it shows disabled.
        PicturesMenuItem openWith = item(QStringLiteral("Open With"), A::None, picture, "document-open");
        openWith.submenu = openWithMenu(picture);
        menu.push_back(openWith);
        menu.push_back(PicturesMenuItem::separator());
    }
    menu.push_back(item(QStringLiteral("Edit Title, Date, Notes, Cropping... (Ctrl+Click)"), A::PictureEdit, picture, "document-properties"));
    PicturesMenuItem remove = item(QStringLiteral("Remove Picture"), A::PictureRemove, picture, "list-remove");
    remove.keyEquivalent = QKeySequence(Qt::Key_Delete);
    menu.push_back(remove);
    // Both an empty list and the first picture leave the item out.
    if (!pictures.isEmpty() && pictures.first() != picture)
        menu.push_back(item(QStringLiteral("Make Default"), A::PictureMakeDefault, picture, "starred"));
    PicturesMenuItem transcribe = item(QStringLiteral("Transcribe Picture..."), A::PictureTranscribe, picture, "accessories-text-editor");
    // The item stays in the menu when transcribing is not possible, but disabled.
    transcribe.enabled = PersonPictures::canTranscribeFromMenu(picture);
    menu.push_back(transcribe);
    menu.push_back(PicturesMenuItem::separator());

    const FTMoc* moc = picture->moc();
    // A picture without a moc is treated like one without an active source.
    const FTSource* active = moc ? moc->activeSource() : nullptr;
    // Number 12 with the type "Census" gives "Add Reference to Source No. 12 (Census)"; an empty
    // type adds no brackets. The number and type go into the title in a single arg call, so a
    // percent sign in the type is not taken for a placeholder.
    const QString type = active && !active->type().isEmpty() ? QStringLiteral(" (%1)").arg(active->type()) : QString();
    // Without an active source the item names no number: choosing it offers to pick one.
    menu.push_back(item(active ? QStringLiteral("Add Reference to Source No. %1%2").arg(QString::number(active->numericId()), type)
                               : QStringLiteral("Add Reference to a Source..."),
        A::AttachPictureToActiveSource, picture));
    menu.push_back(PicturesMenuItem::separator());
    menu.push_back(item(QStringLiteral("Copy to Clipboard - Original Image"), A::CopyOriginalImage, picture, "edit-copy"));
    menu.push_back(item(QStringLiteral("Copy to Clipboard - Thumbnail Image"), A::CopyThumbNailImage, picture, "edit-copy"));
    addWhereUsed(menu, picture, pagePerson);
    return menu;
}

PicturesMenu PicturesMenuBuilder::emptySpaceMenu(int count, int imagesOnClipboard)
{
    using A = PicturesMenuItem::Action;
    PicturesMenu menu;
    menu.push_back(item(QStringLiteral("Add Picture..."), A::PictureAdd, nullptr, "list-add"));
    PicturesMenuItem paste = item(QStringLiteral("Paste Images"), A::Paste, nullptr, "edit-paste");
    // The text holds the singular and the plural form, split by the bar, for Counted to pick from.
    // With no images the plain title stays.
    if (imagesOnClipboard > 0)
        paste.title = Counted::form(imagesOnClipboard, QStringLiteral("Paste %1 Image from Clipboard|Paste %1 Images from Clipboard"));
    else
        paste.enabled = false;
    menu.push_back(paste);
    const struct {
        const char* title;
        A action;
    } twoOrMore[] = {
        {"Sort all by Date / Title", A::SortByDate},
        {"Sort all by Title / Date", A::SortByTitle},
        {"Remove all Duplicates", A::RemoveDuplicates},
    };
    for (const auto& c : twoOrMore) {
        PicturesMenuItem it = item(QString::fromLatin1(c.title), c.action);
        // With fewer than two pictures there is nothing to order or compare, so the items are
        // disabled but keep their places.
        it.enabled = count >= 2;
        menu.push_back(it);
    }
    return menu;
}

PicturesMenu PicturesMenuBuilder::openWithMenu(FTPicture* picture)
{
    PicturesMenu menu;
    // pictureMenu has already made this test, but the function is public and can be called
    // directly.
    if (!picture || picture->filename().isEmpty())
        return menu;
    // A link in the pictures folder stands for its target, which has the real extension.
    const QStringList ids = FileOpener::applicationsThatOpenFile(UtilsPics::resolveAliasedPath(picture->filename()));
    for (const QString& id : ids) {
        const auto app = Workspace::shared().application(id);
        // An application that is unknown or has no name is listed under its id. The id is also
        // stored in the item, since the shown name does not identify the application.
        PicturesMenuItem it = item(app && !app->name.isEmpty() ? app->name : id,
            PicturesMenuItem::Action::OpenPictureWith, picture);
        it.application = id;
        menu.push_back(it);
        // The size is 1 just after the first application, so exactly one separator is added,
        // behind it. A single application therefore leaves the separator as the last entry.
        if (menu.size() == 1)
            menu.push_back(PicturesMenuItem::separator());
    }
    return menu;
}

void PicturesMenuBuilder::addWhereUsed(PicturesMenu& menu, FTPicture* picture, FTPerson* pagePerson)
{
    const QList<FTPicture*> users = UtilsPics::referencesToPicture(picture);
    menu.push_back(PicturesMenuItem::separator());
    // DoNothing keeps the heading enabled when entries follow; None makes isEnabled() false when
    // there are none.
    menu.push_back(item(QStringLiteral("People linked to the same file name: (%1)").arg(users.size()),
        users.isEmpty() ? PicturesMenuItem::Action::None : PicturesMenuItem::Action::DoNothing));
    for (qsizetype i = 0; i < users.size(); ++i) {
        FTPerson* owner = users[i]->owner();
        // Only neighbours are compared, so one entry for each person depends on the list keeping
        // an owner's pictures together. Owners A, A, B give entries for A and B, and A's entry
        // carries the first of the two pictures. Pictures without an owner are passed over.
        if (!owner || (i > 0 && users[i - 1]->owner() == owner))
            continue;
        PicturesMenuItem it = item(QStringLiteral("   %1...").arg(BidiText::shownNameWithYears(owner)),
            PicturesMenuItem::Action::SelectPersonOrPictureEdit, users[i]);
        // Only this entry sets a font and colour; the others leave them unset and take the menu's.
        if (owner == pagePerson) {
            it.font = QFont(QStringLiteral("Arial"), 13);
            it.colour = QColor(Qt::red);
        }
        menu.push_back(it);
    }
}
