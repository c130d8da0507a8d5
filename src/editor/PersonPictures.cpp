/*
 * Keeps one person's pictures as an ordered list in memory and carries out the commands that
 * delete, reorder, sort and add to it. A command changes the list first or together with the
 * database, then derives the stored numbers and the default picture from the list, so the list
 * must be current before either is written. remove() and removeDuplicates() call saveMoc() once
 * their undo step has gone out of scope; the other commands do not save here. The static functions
 * at the end keep no state and derive texts, icons and permissions from a single picture.
 */
#include "editor/PersonPictures.h"

#include "model/BidiText.h"
#include "shell/DisplayMsg.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSourceRel.h"
#include "model/UtilsPics.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/UndoStep.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Sorts by the packed date and the title (ignoring case), the date first or second; answers the dates read.
QHash<const FTPicture*, quint32> sortByDateAndTitle(QList<FTPicture*>& pictures, bool dateFirst)
{
    // Dates are read once per picture, so the comparisons use fixed values and the caller can
    // count the undated ones afterwards. A date of 0 sorts before all others, and pictures equal
    // in both date and title keep their earlier order.
    QHash<const FTPicture*, quint32> dates;
    for (const FTPicture* p : std::as_const(pictures))
        dates.insert(p, p->lDate());
    std::stable_sort(pictures.begin(), pictures.end(), [&dates, dateFirst](const FTPicture* a, const FTPicture* b) {
        const quint32 da = dates.value(a), db = dates.value(b);
        const int byTitle = a->name().compare(b->name(), Qt::CaseInsensitive);
        if (dateFirst)
            return da != db ? da < db : byTitle < 0;
        return byTitle != 0 ? byTitle < 0 : da < db;
    });
    return dates;
}

// The attributes two duplicates may differ in: the change date, the number, the thumbnail and the order.
constexpr unsigned kDuplicateOptions = FTManagedObject::CompareWithoutLastChange
    | FTManagedObject::CompareWithoutNumericId | FTManagedObject::CompareWithoutThumbNailImageData
    | FTManagedObject::CompareWithoutSeqNo;

bool sameAttributes(const FTManagedObject* a, const FTManagedObject* b, unsigned options)
{
    const std::optional<QStringList> differing = a->compareWith(b, options);
    // A comparison that gives no result counts as different, so a picture is treated as a
    // duplicate only on a definite, empty list of differences.
    return differing && differing->isEmpty();
}

// The citations of a duplicate go to the picture kept, except those it already has in the same form (they go
// with the duplicate).
void moveCitations(FTPicture* from, FTPicture* to)
{
    // Taken before the loop, so the citations moved over are not themselves compared with those
    // that follow.
    const QList<FTSourceRel*> kept = to->sourceRels();
    for (FTSourceRel* citation : from->sourceRels()) {
        const bool known = std::any_of(kept.begin(), kept.end(), [citation](const FTSourceRel* k) {
            return k->source() == citation->source()
                && sameAttributes(k, citation, FTManagedObject::CompareWithoutLastChange);
        });
        if (!known)
            citation->setPicture(to);
    }
}
}

void PersonPictures::setPerson(FTPerson* person)
{
    // Setting the same person again keeps the selection, provided the picture is still found by
    // the reload.
    if (person != m_person)
        m_selected = nullptr;
    m_person = person;
    reload();
}

void PersonPictures::reload()
{
    m_pictures = m_person ? m_person->picturesArray() : QList<FTPicture*>();
    dropSelectionIfGone();
}

void PersonPictures::clear()
{
    m_person = nullptr;
    m_pictures.clear();
    m_selected = nullptr;
}

void PersonPictures::dropSelectionIfGone()
{
    if (m_selected && !m_pictures.contains(m_selected))
        m_selected = nullptr;
}

int PersonPictures::indexOf(const FTPicture* picture) const
{
    return picture ? int(m_pictures.indexOf(picture)) : -1;
}

void PersonPictures::append(const QList<FTPicture*>& added)
{
    // Changes the list in memory only: no seqNo and no default picture is written. A picture that
    // occurs twice in the added list goes in once.
    for (FTPicture* picture : added)
        if (picture && !m_pictures.contains(picture))
            m_pictures << picture;
}

void PersonPictures::writeOrder()
{
    for (int i = 0; i < m_pictures.size(); ++i)
        m_pictures[i]->setSeqNo(i + 1);
}

void PersonPictures::makeFirstDefault()
{
    // An empty list sets the default picture to null, which is what remove() relies on after the
    // last picture is deleted.
    if (m_person)
        m_person->setDefaultPicture(m_pictures.isEmpty() ? nullptr : m_pictures.first());
}

void PersonPictures::remove(FTPicture* picture)
{
    FTMoc* moc = picture ? picture->moc() : nullptr;
    if (!moc)
        return;
    int remembered = -1;
    if (picture == m_selected) {
        // The position must be taken while the picture is still listed. With A, B, C and B
        // selected it is 1, and after the removal position 1 holds C. Had C been selected,
        // position 2 would be past the end and nothing would be selected.
        remembered = indexOf(picture);
        m_selected = nullptr;
    }
    {
        // The picture, and the default picture that follows from it.
        const UndoStep step(moc, QStringLiteral("%1: %2").arg(L("DeltePic"), picture->name()));
        moc->deleteObject(picture);
        // The other numbers are not rewritten, since a gap in seqNo leaves their ascending order
        // intact.
        m_pictures.removeAll(picture);
        makeFirstDefault();
    }
    moc->saveMoc();
    if (remembered >= 0 && remembered < m_pictures.size())
        m_selected = m_pictures[remembered];
}

bool PersonPictures::makeDefault(FTPicture* picture)
{
    const int at = indexOf(picture);
    // Covers both a picture that is not listed (-1) and one already in front (0); neither writes
    // anything.
    if (at <= 0)
        return false;
    m_pictures.move(at, 0);
    makeFirstDefault();
    writeOrder();
    return true;
}

FTPicture* PersonPictures::addPlaceholder()
{
    FTMoc* moc = m_person ? m_person->moc() : nullptr;
    if (!moc)
        return nullptr;
    const int answer = Prompts::current().choose(QStringLiteral("Add a placeholder as the default picture?"),
        QStringLiteral("This function may sometimes be convenient if you have some pictures but none of them is "
                       "suitable as the default picture or maybe you do not want to display a picture for privacy "
                       "reasons."),
        {L("Continue"), L("Cancel")});
    // The answer is the position of the chosen button, so 0 is Continue and anything else leaves
    // the database untouched.
    if (answer != 0)
        return nullptr;
    const UndoStep step(moc, L("AddPlaceholder"));
    FTPicture* placeholder = FTPicture::initInMoc(moc, QString(), m_person);
    if (!placeholder)
        return nullptr;
    placeholder->setName(QStringLiteral("Placeholder"));
    // Removing first keeps the list free of a double entry should the new picture already be in
    // it.
    m_pictures.removeAll(placeholder);
    m_pictures.prepend(placeholder);
    makeFirstDefault();
    writeOrder();
    return placeholder;
}

void PersonPictures::sortByDate()
{
    if (m_pictures.size() < 2)
        return;
    const QHash<const FTPicture*, quint32> dates = sortByDateAndTitle(m_pictures, true);
    writeOrder();
    // The wording "the first %1 pictures" holds because undated pictures sort to the front: dates
    // 0, 0 and 5 give a count of 2, and those are the first two.
    const auto undated = std::count_if(
        m_pictures.cbegin(), m_pictures.cend(), [&dates](const FTPicture* p) { return dates.value(p) == 0; });
    QString text;
    if (undated > 0)
        text = Counted::form(undated, QStringLiteral("The first picture did not have a valid date.|The first %1 pictures did not have a valid date."));
    // Tested after the sort but before the default is set, as the message depends on the old
    // default still being in place.
    if (m_person->defaultPicture() != m_pictures.first()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("%1's default picture has changed.").arg(BidiText::shownNameOf(m_person));
        makeFirstDefault();
    }
    if (!text.isEmpty())
        DisplayMsg(text);
}

void PersonPictures::sortByTitle()
{
    if (m_pictures.size() < 2)
        return;
    // The dates returned are not needed here, and the default picture follows the new order
    // without a message.
    sortByDateAndTitle(m_pictures, false);
    writeOrder();
    makeFirstDefault();
}

void PersonPictures::removeDuplicates()
{
    if (m_pictures.size() < 2)
        return;
    DisplayMsg(QStringLiteral("Remove Duplicates - will delete pictures for the selected person if:\n\nTwo of his/her "
                              "pictures have the same filename, title, date, notes and crop rectangle"));
    QList<FTPicture*> byFile = m_pictures;
    // Sorts a copy, so the order on display is not disturbed. As the sort is stable, the picture
    // listed first among equals comes first here too and is the one kept.
    std::stable_sort(byFile.begin(), byFile.end(),
        [](const FTPicture* a, const FTPicture* b) { return a->filename() < b->filename(); });
    // Duplicates share their file, so each picture is compared with the pictures of its file kept so far: a
    // duplicate is found even when a different picture of the same file sorts between the two.
    struct Duplicate {
        FTPicture* picture;
        FTPicture* kept;
    };
    QList<Duplicate> duplicates;
    QList<FTPicture*> keptOfFile;
    for (int i = 0; i < byFile.size(); ++i) {
        FTPicture* picture = byFile[i];
        if (i == 0 || picture->filename() != byFile[i - 1]->filename())
            keptOfFile.clear();
        const auto same = std::find_if(keptOfFile.begin(), keptOfFile.end(),
            [picture](const FTPicture* k) { return sameAttributes(picture, k, kDuplicateOptions); });
        // For one file with P1, a differing P2 and P3 equal to P1, the kept list grows to P1, P2
        // and then P3 is paired with P1. A kept picture is never in the duplicates itself, so
        // citations do not move to a picture about to be deleted.
        if (same != keptOfFile.end())
            duplicates << Duplicate {picture, *same};
        else
            keptOfFile << picture;
    }
    if (duplicates.isEmpty()) {
        DisplayMsg(QStringLiteral("No duplicate pictures for %1").arg(BidiText::shownNameWithYears(m_person)));
        return;
    }
    DisplayMsg(Counted::form(duplicates.size(), QStringLiteral("%1 duplicate deleted.|%1 duplicates deleted.")));
    FTMoc* moc = m_person->moc();
    {
        const UndoStep step(moc, L("DeleteDupePics"));
        bool defaultDeleted = false;
        for (const Duplicate& d : std::as_const(duplicates)) {
            // Both the citations and the question whether this is the default picture must be
            // dealt with before the deletion. The flag stays set once one duplicate was the
            // default.
            moveCitations(d.picture, d.kept);
            defaultDeleted = defaultDeleted || m_person->defaultPicture() == d.picture;
            moc->deleteObject(d.picture);
            m_pictures.removeAll(d.picture);
        }
        // Unlike remove(), a deleted selection is not passed on to a neighbour.
        dropSelectionIfGone();
        if (defaultDeleted || !m_person->defaultPicture())
            makeFirstDefault();
    }
    moc->saveMoc();
}

bool PersonPictures::reorder(FTPicture* dragged, int index)
{
    const int from = indexOf(dragged);
    if (from < 0)
        return false;
    m_pictures.removeAt(from);
    m_pictures.append(dragged);
    if (index >= 0) {
        // The index counts positions before the picture was taken out, so a move towards the end
        // is one less. In A, B, C, D, dragging A to 3 inserts at 2 and gives B, C, A, D; dragging
        // D to 1 inserts at 1 and gives A, D, B, C. The copy appended above is then dropped from
        // the end.
        m_pictures.insert(from < index ? index - 1 : index, dragged);
        m_pictures.removeLast();
    }
    writeOrder();
    if (!m_pictures.isEmpty())
        makeFirstDefault();
    return true;
}

QString PersonPictures::description(const FTPicture* picture)
{
    if (!picture)
        return QStringLiteral(" ");
    const QString title = picture->name();
    // Trimming serves the test alone; a title with text is shown with its blanks.
    QString text = title.trimmed().isEmpty() ? QStringLiteral("No title") : title;
    text += picture->date().isEmpty() ? QStringLiteral(",  No date") : QStringLiteral(",  %1").arg(picture->date());
    const QString filename = picture->filename();
    text += filename.isEmpty() ? QStringLiteral(",  No filename")
                               : QStringLiteral(",  File: %1").arg(QFileInfo(filename).fileName());
    QString notes = picture->notes();
    if (!notes.isEmpty()) {
        // The carriage return and line feed pair stands first, so it becomes one blank instead of
        // two.
        static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r|\u2028|\u2029"));
        notes.replace(lineBreaks, QStringLiteral(" "));
        text += QLatin1Char('\n') + notes;
    }
    return text;
}

bool PersonPictures::isFramed(const FTPicture* picture)
{
    // Takes the plain suffix rather than fileKindOf(): "a.jpg alias" yields "jpg alias", which has
    // to be in the list as a whole to count.
    const QString suffix = picture ? QFileInfo(picture->filename()).suffix().toLower() : QString();
    return !suffix.isEmpty() && UtilsPics::imageFileTypes().contains(suffix);
}

QString PersonPictures::iconNameFor(const FTPicture* picture)
{
    const QString kind = picture ? UtilsPics::fileKindOf(picture->filename()) : QString();
    if (kind.isEmpty())
        return QStringLiteral("image-x-generic");
    if (UtilsPics::soundFileTypes().contains(kind))
        return QStringLiteral("audio-x-generic");
    if (UtilsPics::movieFileTypes().contains(kind))
        return QStringLiteral("video-x-generic");
    if (UtilsPics::imageFileTypes().contains(kind))
        return QStringLiteral("image-missing");
    // Any kind that is none of sound, movie or image ends here.
    return QStringLiteral("text-x-generic");
}

bool PersonPictures::canTranscribeFromButton(const FTPicture* picture)
{
    const QString kind = picture ? UtilsPics::fileKindOf(picture->filename()) : QString();
    // The pdf test stands apart, so pdf is refused whether or not the image types include it.
    return !kind.isEmpty() && kind != QLatin1String("pdf") && UtilsPics::imageFileTypes().contains(kind);
}

bool PersonPictures::canTranscribeFromMenu(const FTPicture* picture)
{
    const QString kind = picture ? UtilsPics::fileKindOf(picture->filename()) : QString();
    // An empty kind, which a null picture also gives, is accepted here but refused by the button.
    return kind.isEmpty() || (kind != QLatin1String("pdf") && UtilsPics::imageFileTypes().contains(kind));
}
