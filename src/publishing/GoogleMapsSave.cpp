/*
 * Stores a map's address on events and its picture with people. The constructor reads the
 * remembered choices and collects the events at the place and their people; these lists are not
 * refreshed afterwards, which is why the saving steps skip whatever has been deleted since. save()
 * then stores the address, writes the image file and attaches it to the chosen people, all within
 * one undo step, and saves the database last.
 */
#include "publishing/GoogleMapsSave.h"

#include "diagrams/DiagramFileName.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"
#include "model/PlacedPictureFiles.h"
#include "model/UtilsPics.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/WholeFile.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"
#include "model/PlaceParts.h"

#include "shell/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {
const QString kApplyToAllEvents = QStringLiteral("applyToAllEvents");
const QString kApplyToAllPeople = QStringLiteral("applyToAllPeople");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A person's own event gives that person, otherwise a couple's event gives both partners, and an
// event with neither adds nothing. Nulls and repeats are not filtered here; the callers deal with
// them.
void addOwners(const FTEvent* event, QList<FTPerson*>& people)
{
    if (FTPerson* p = event->person())
        people << p;
    else if (const FTSpouseRel* couple = event->spouseRel())
        people << couple->partners();
}
}

GoogleMapsSave::GoogleMapsSave(FTEvent* event)
    : m_event(event)
    , m_moc(event ? event->moc() : nullptr)
{
    const UserDefaults& defaults = UserDefaults::standard();
    applyToAllEvents = defaults.boolForKey(kApplyToAllEvents);
    // A stored number outside the three choices is pulled to the nearest one: 7 becomes kNobody
    // and -1 becomes kAllPeople.
    applyToAllPeople = int(std::clamp<qlonglong>(defaults.integerForKey(kApplyToAllPeople), kAllPeople, kNobody));
    getPeopleAndEventsArrays();
}

void GoogleMapsSave::getPeopleAndEventsArrays()
{
    m_allPeople.clear();
    m_allEvents.clear();
    if (!m_event || !m_moc)
        return;
    // Events without a place must not be grouped together, so an empty place leaves both lists
    // empty.
    const QString place = m_event->place();
    if (place.isEmpty())
        return;
    ReleasingWalk walk(*m_moc);
    m_allEvents = m_moc->fetch<FTEvent>([&](const FTEvent* e) {
        walk.releasePoint();
        // Places must be equal to the letter; a different spelling or case counts as another
        // place.
        return e->place() == place;
    });
    QList<FTPerson*> people;
    for (const FTEvent* e : m_allEvents)
        addOwners(e, people);
    // Someone with three events at the place arrives here three times but is listed once, so the
    // count in the titles is right and saveImage() handles the person once.
    QSet<FTPerson*> seen;
    for (FTPerson* p : people)
        if (p && !seen.contains(p)) {
            seen.insert(p);
            m_allPeople << p;
        }
    TextMatch::sortByName(m_allPeople, [](const FTPerson* p) { return p->nameWithBirthAndDeathYears(); });
    // Case is ignored and the sort is stable, so events whose names differ only in case keep the
    // order in which they were fetched.
    std::stable_sort(m_allEvents.begin(), m_allEvents.end(), [](const FTEvent* a, const FTEvent* b) {
        return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
    });
}

QString GoogleMapsSave::allPeopleCheckBoxTitle() const
{
    if (m_allPeople.size() > 1)
        return QStringLiteral("%1 %2 %3").arg(L("All"), QString::number(m_allPeople.size()), L("peopleAtPlace"));
    return L("OnePersonAtPlace");
}

QString GoogleMapsSave::allEventsCheckBoxTitle() const
{
    if (m_allEvents.size() > 1)
        return QStringLiteral("%1 %2 %3").arg(L("All"), QString::number(m_allEvents.size()), L("EventsAtPlace"));
    return L("OneEventAtPlace");
}

void GoogleMapsSave::save()
{
    if (!m_event || !m_moc)
        return;
    {
        // The map links and the pictures, whatever alert about the image file comes between them.
        const UndoStep step(m_moc, L("AddMaps"));
        saveGeocoding();
        saveImage();
    }
    // Runs after the closing brace above has destroyed the undo step, so the step has ended before
    // the database is saved.
    m_moc->saveMoc();
}

// Dereferences the event without a test; save() makes that test before calling. The choice is
// remembered even when it is to leave the other events alone.
int GoogleMapsSave::saveGeocoding()
{
    m_event->saveGoogleMapUrl(geocoding);
    UserDefaults::standard().setBool(kApplyToAllEvents, applyToAllEvents);
    int changed = 1;
    if (!applyToAllEvents)
        return changed;
    // Read back from the event rather than taken from the geocoding text, so the comparison below
    // is between addresses in the same stored form.
    const QString address = m_event->googleMapUrl().toString();
    // Events that already have the address are neither written nor counted. With three events at
    // the place, one of the others already up to date, the result is 2: this event and one more.
    for (FTEvent* e : m_allEvents) {
        if (e == m_event || e->isDeleted() || e->googleMapUrl().toString() == address)
            continue;
        e->saveGoogleMapUrl(geocoding);
        ++changed;
    }
    return changed;
}

QList<FTPerson*> GoogleMapsSave::owners() const
{
    QList<FTPerson*> people;
    addOwners(m_event, people);
    return people;
}

int GoogleMapsSave::saveImage()
{
    // Stored before the early return, so that "nobody" is remembered as well.
    UserDefaults::standard().setInteger(kApplyToAllPeople, applyToAllPeople);
    if (applyToAllPeople == kNobody)
        return 0;
    const QList<FTPerson*> people = applyToAllPeople == kAllPeople ? m_allPeople : owners();
    // The file is written once, and everyone's picture refers to that one path. Writing comes
    // first, so that a failure leaves no one with a picture record for a file that could not be
    // written.
    const QString path = saveImageToFile(PlaceParts::shownOf(m_event));
    if (path.isEmpty())
        return 0;
    int given = 0;
    for (FTPerson* p : people)
        if (p && !p->isDeleted()) {
            addPictureWithFilename(path, p);
            ++given;
        }
    return given;
}

QString GoogleMapsSave::mapImagePath(const QString& picturesFolder, const QString& place)
{
    // The name depends on nothing but the folder, the prefix and the place, so a later map of the
    // same place arrives at the same file and replaces it.
    const QString prefix = L("MapImageFilenamePrefix");
    const QString name = DiagramFileName::safeBaseName(QStringLiteral("%1_%2").arg(prefix, place), prefix);
    return QStringLiteral("%1/%2.JPG").arg(picturesFolder, name);
}

QString GoogleMapsSave::saveImageToFile(const QString& place)
{
    const QString folder = DataFolders::picturesDirectory();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateFolderCalled"), folder));
        return {};
    }
    const QString path = mapImagePath(folder, place);
    // Has to be found out before the write, after which the file exists in either case. The link
    // test is needed because exists() follows links and is false for one whose target is gone,
    // though something already stands at that path.
    const bool made = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    // The one map picture of the place: a new one takes the place of the old, whole.
    if (!WholeFile::writeFile(path, bitmapData, nullptr, WholeFile::Existing::Replace)) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("UnableToWriteImage"), path));
        return {};
    }
    // A map the step made goes when nothing can bring its pictures back; one it wrote over was there before it.
    if (made)
        PlacedPictureFiles::noteMade(path);
    return path;
}

void GoogleMapsSave::addPictureWithFilename(const QString& path, FTPerson* person)
{
    const QString fileName = QFileInfo(path).fileName();
    FTPicture* picture = nullptr;
    // The first match is reused, so saving the map again refreshes that picture instead of adding
    // another to the person.
    for (FTPicture* existing : person->picturesArray())
        if (TextMatch::contains(existing->filename(), fileName)) {
            picture = existing;
            break;
        }
    // An empty rectangle takes off the old crop, which was chosen on the earlier image and need
    // not fit the new one.
    if (picture)
        picture->setRclCut(UtilsPics::stringFromRect(QRectF()));
    else
        picture = FTPicture::initInMoc(m_moc, path, person);
    if (!picture)
        return;
    // Cuts at the last dot, so a dot within the place name survives. With the prefix "Map",
    // "Map_New_York.JPG" becomes "Map New York" and, once the prefix is removed, "New York".
    QString title = QFileInfo(path).completeBaseName();
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString prefix = L("MapImageFilenamePrefix") + QLatin1Char(' ');
    if (title.startsWith(prefix))
        title = title.mid(prefix.size());
    picture->setName(title);
    // The old thumbnail is cleared first, since a reused picture would otherwise keep showing the
    // earlier map. The call after it is made for its effect of building the new thumbnail; its
    // result is not used.
    picture->setThumbnailImage(QImage());
    picture->thumbnailImage();
}

QList<GoogleMapsSave::Listing> GoogleMapsSave::showMeTexts() const
{
    // The place is in its shown form here, while the lists were matched on the stored text. Names
    // follow the sorted order set up by the constructor.
    const QString place = PlaceParts::shownOf(m_event);
    QStringList people, events;
    // One name after another: each kept to itself, so that a right-to-left name leaves the years and names after
    // it in their order.
    for (const FTPerson* p : m_allPeople)
        people << BidiText::shownNameWithYears(p);
    for (const FTEvent* e : m_allEvents)
        events << e->name();
    return {
        {QStringLiteral("%1 %2 %3").arg(Counted::text(m_allPeople.size(), "CountPeopleTitle"), L("InvolvedAtPlace"), place),
         people.join(QStringLiteral(", "))},
        {QStringLiteral("%1 %2 %3").arg(Counted::text(m_allEvents.size(), "CountEventsTitle"), L("EventOccurredAt"), place),
         events.join(QStringLiteral(", "))},
    };
}
