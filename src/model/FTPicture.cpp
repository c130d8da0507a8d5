/*
 * Holds a picture's attribute and relation accessors, its creation, its descriptions and its
 * citations. Values live in the managed object under the keys below, so most accessors only pass
 * them through; setOwner and setSource add the rule that a picture keeps at least one holder.
 * initInMoc builds a picture in a fixed order, since numbering needs the owner and citing needs
 * the attributes already filled. Access by key name goes back through the same setters where a
 * rule or a file is involved.
 */
#include "model/FTPicture.h"

#include "model/FTOriginalPicture.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTThumbnail.h"
#include "model/Dates.h"
#include "model/FTMoc.h"
#include "model/ModelFlags.h"
#include "model/SourceCiting.h"
#include "model/UtilsPics.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>

namespace {
const Key kFilename("filename");
const Key kOriginalFilename("originalFilename");
const Key kName("name");
const Key kDate("date");
const Key kNotes("notes");
const Key kSeqNo("seqNo");
const Key kRotation("rotation");
const Key kRclCut("rclCut");
const Key kTranscriptionData("transcriptionData");
const Key kNumericId("numericId");
const Key kExtraData("extraData");
const Key kThumbNailImageData("thumbNailImageData");
const Key kLastChange("lastChange");
const Key kOwner("owner");
const Key kSource("source");
const Key kDefaultPictureOwner("defaultPictureOwner");
const Key kOriginalPicture("originalPicture");
const Key kThumbnail("thumbnail");
const Key kSourceRels("sourceRels");
}

QString FTPicture::originalFilename() const
{
    return ManagedObject::stringValue(kOriginalFilename);
}
void FTPicture::setOriginalFilename(const QString& value)
{
    ManagedObject::setString(kOriginalFilename, value);
}
QString FTPicture::name() const
{
    return ManagedObject::stringValue(kName);
}
void FTPicture::setName(const QString& value)
{
    ManagedObject::setString(kName, value);
}
QString FTPicture::date() const
{
    return ManagedObject::stringValue(kDate);
}
// The text is stored unchecked; one that is no valid date shows up only later, as 0 from lDate().
void FTPicture::setDate(const QString& value)
{
    ManagedObject::setString(kDate, value);
}
QString FTPicture::notes() const
{
    return ManagedObject::stringValue(kNotes);
}
void FTPicture::setNotes(const QString& value)
{
    ManagedObject::setString(kNotes, value);
}
int FTPicture::seqNo() const
{
    return int(ManagedObject::integerValue(kSeqNo));
}
void FTPicture::setSeqNo(int value)
{
    ManagedObject::setInteger(kSeqNo, value);
}
int FTPicture::rotation() const
{
    return int(ManagedObject::integerValue(kRotation));
}
void FTPicture::setRotation(int value)
{
    ManagedObject::setInteger(kRotation, value);
}
QString FTPicture::rclCut() const
{
    return ManagedObject::stringValue(kRclCut);
}
// Expects the text form that UtilsPics::stringFromRect makes, as initInMoc stores it.
void FTPicture::setRclCut(const QString& value)
{
    ManagedObject::setString(kRclCut, value);
}
QByteArray FTPicture::transcriptionData() const
{
    return ManagedObject::dataValue(kTranscriptionData);
}
void FTPicture::setTranscriptionData(const QByteArray& value)
{
    ManagedObject::setData(kTranscriptionData, value);
}
int FTPicture::numericId() const
{
    return int(ManagedObject::integerValue(kNumericId));
}
void FTPicture::setNumericId(int value)
{
    ManagedObject::setInteger(kNumericId, value);
}
QByteArray FTPicture::extraData() const
{
    return ManagedObject::dataValue(kExtraData);
}
void FTPicture::setExtraData(const QByteArray& value)
{
    ManagedObject::setData(kExtraData, value);
}
QByteArray FTPicture::thumbNailImageData() const
{
    return ManagedObject::dataValue(kThumbNailImageData);
}
void FTPicture::setThumbNailImageData(const QByteArray& value)
{
    ManagedObject::setData(kThumbNailImageData, value);
}
QDateTime FTPicture::lastChange() const
{
    return ManagedObject::dateValue(kLastChange);
}
void FTPicture::setLastChange(const QDateTime& value)
{
    ManagedObject::setDate(kLastChange, value);
}

FTPerson* FTPicture::owner() const
{
    return ManagedObject::object<FTPerson>(kOwner);
}
void FTPicture::setOwner(FTPerson* value)
{
    // Null is accepted only while a source still holds the picture. With a person and no source,
    // setOwner(nullptr) returns and the person stays.
    if (!value && !source())
        return;
    ManagedObject::setObject(kOwner, value);
}
FTSource* FTPicture::source() const
{
    return ManagedObject::object<FTSource>(kSource);
}
void FTPicture::setSource(FTSource* value)
{
    // Setting the same source again changes nothing, and null is refused while no person holds the
    // picture.
    if (value == source() || (!value && !owner()))
        return;
    // Must be read before the relation changes, because afterwards the source no longer leads to
    // the picture it held.
    FTPicture* replaced = value ? value->picture() : nullptr;
    ManagedObject::setObject(kSource, value);
    // Comes after the change, since the test looks at what the replaced picture still has. One
    // that also belongs to a person survives.
    deleteIfOwnerless(replaced);
}
void FTPicture::deleteIfOwnerless(FTPicture* picture)
{
    // The isDeleted test comes first so that a picture already deleted is neither asked for its
    // relations nor deleted twice.
    if (picture && !picture->isDeleted() && !picture->owner() && !picture->source())
        picture->context()->deleteObject(picture);
}
FTPerson* FTPicture::defaultPictureOwner() const
{
    return ManagedObject::object<FTPerson>(kDefaultPictureOwner);
}
void FTPicture::setDefaultPictureOwner(FTPerson* value)
{
    ManagedObject::setObject(kDefaultPictureOwner, value);
}
FTOriginalPicture* FTPicture::originalPicture() const
{
    return ManagedObject::object<FTOriginalPicture>(kOriginalPicture);
}
void FTPicture::setOriginalPicture(FTOriginalPicture* value)
{
    ManagedObject::setObject(kOriginalPicture, value);
}
FTThumbnail* FTPicture::thumbnail() const
{
    return ManagedObject::object<FTThumbnail>(kThumbnail);
}
void FTPicture::setThumbnail(FTThumbnail* value)
{
    ManagedObject::setObject(kThumbnail, value);
}
QList<FTSourceRel*> FTPicture::sourceRels() const
{
    return ManagedObject::objectList<FTSourceRel>(kSourceRels);
}
void FTPicture::addSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::addObject(kSourceRels, value);
}
void FTPicture::removeSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::removeObject(kSourceRels, value);
}

// ---- Creating --------------------------------------------------------------------------------------------------

namespace {
// Pictures numbered this high are not counted among an owner's pictures when ordering a new one.
constexpr int kOrderedSeqNoLimit = 1000000;
}

FTPicture* FTPicture::initInMoc(FTMoc* moc, const QString& path, FTManagedObject* owner)
{
    // dynamic_cast turns a null owner into null, so both pointers are null then and the check
    // below stops before it reaches owner->context(). An owner living in another context is
    // refused as well.
    auto* person = dynamic_cast<FTPerson*>(owner);
    auto* source = dynamic_cast<FTSource*>(owner);
    // Checked before anything is inserted: a refused picture must not stay behind as a record of nobody.
    if ((!person && !source) || owner->context() != moc) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("AddPictureError")));
        return nullptr;
    }
    auto* picture = moc->insertObject<FTPicture>();
    nameNewObjectAction(moc, LocalizedString(QStringLiteral("AddPicture")));
    // A file that cannot be placed does not stop the creation: past the owner check the method
    // returns a picture, perhaps one without a filename.
    picture->setFilename(path);
    if (person)
        picture->setOwner(person);
    else
        picture->setSource(source);
    // Has to come before setSequenceNumber, which may make this picture the person's default one;
    // clearing afterwards would undo that.
    picture->setDefaultPictureOwner(nullptr);
    // An empty rectangle is stored as text, so a new picture starts without a crop.
    picture->setRclCut(UtilsPics::stringFromRect(QRectF()));
    picture->setTitleFromFileName(path);
    // Reads owner(), so the owner must be set by now. A picture held by a source has no person and
    // gets 1.
    picture->setSequenceNumber();
    picture->assignNumericId(FTCounter::Picture);
    // Left to the end because the citation text made during a merge names the attributes that are
    // filled, so the title and the others must be in place.
    if (gMergeFromAnotherDatabase)
        if (FTSource* active = moc->activeSourceToCite())
            picture->addReferenceToSource(active);
    return picture;
}

void FTPicture::setTitleFromFileName(const QString& path)
{
    if (path.isEmpty()) {
        // The single blank counts as no title in pictureDescription, which trims before it tests.
        setName(QStringLiteral(" "));
        return;
    }
    // completeBaseName cuts only the last extension: "My_Family.1900.jpg" becomes "My
    // Family.1900".
    QString title = QFileInfo(path).completeBaseName();
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    setName(title);
}

void FTPicture::setSequenceNumber()
{
    FTPerson* person = owner();
    if (!person) {
        setSeqNo(1);
        return;
    }
    // Starting from 0 gives the first picture number 1. With others at 1, 4 and 1000000 the
    // highest counted is 4 and the new picture gets 5; gaps are not filled.
    int highest = 0;
    bool others = false;
    for (const FTPicture* p : person->pictures()) {
        // This picture is already among the person's pictures and must not count itself. Pictures
        // at or above the limit do not count as others either, so a person who has only those
        // still gets this one as number 1 and as default.
        if (p == this || p->seqNo() >= kOrderedSeqNoLimit)
            continue;
        others = true;
        highest = std::max(highest, p->seqNo());
    }
    setSeqNo(highest + 1);
    if (!others)
        person->setDefaultPicture(this);
}

// ---- Descriptions ----------------------------------------------------------------------------------------------

quint32 FTPicture::lDate() const
{
    // Parsed from the text on each call, so the key follows setDate at once.
    const std::optional<DateValue> v = Dates::getDateComponents(date(), Dates::ReadOptions { .quiet = true });
    return v ? v->longDate() : 0;
}

QImage FTPicture::originalImage() const
{
    return UtilsPics::originalImageForFile(filename());
}

QString FTPicture::ownersName() const
{
    // The person goes first when the picture has both a person and a source.
    if (const FTPerson* p = owner())
        return p->nameWithBirthAndDeathYears();
    if (const FTSource* s = source())
        return s->shortDescription();
    return {};
}

QString FTPicture::pictureDescription() const
{
    const FTOriginalPicture* op = originalPicture();
    // A picture without an OriginalPicture record reports 0 bytes.
    const qsizetype thumbnailBytes = op ? op->data().size() : 0;
    // Joined piece by piece: a title or note holding "%1" must come out as written. A value the picture lacks
    // leaves its label out.
    QStringList lines;
    // The trim serves only the test; the value itself is written with its blanks. The label is
    // localized at the time of the call.
    auto line = [&lines](const char* key, const QString& separator, const QString& value) {
        if (!value.trimmed().isEmpty())
            lines << LocalizedString(QString::fromLatin1(key)) + separator + value;
    };
    const QString colon = QStringLiteral(": ");
    const QString equals = QStringLiteral(" = ");
    line("PicDescTitl", colon, name());
    line("PicDescDate", colon, date());
    line("PicDescFile", colon, filename());
    line("PicDescOrig", colon, originalFilename());
    // This line is always present, since even "0 bytes" is not blank.
    line("PicDescThmb", colon, QString::number(thumbnailBytes) + QStringLiteral(" bytes"));
    line("PicDescCrop", equals, rclCut());
    line("PicDescNote", equals, notes());
    return lines.join(QLatin1Char('\n'));
}

QString FTPicture::attributesBeingMerged() const
{
    // Built on the first call and reused. These names must match the attribute keys exactly, so
    // renaming a key means changing it here too.
    static const QStringList kLeftOut { QStringLiteral("extraData"), QStringLiteral("lastChange"),
        QStringLiteral("numericId"), QStringLiteral("transcriptionData") };
    return attributesWithValues(LocalizedString(QStringLiteral("Picture")), kLeftOut,
        { { QStringLiteral("rclCut"), LocalizedString(QStringLiteral("CropRect")) } });
}

QString FTPicture::transcription() const
{
    return QString::fromUtf8(transcriptionData());
}

void FTPicture::setTranscription(const QString& html)
{
    // Stored as UTF-8, which transcription() decodes; the two must keep the same encoding.
    setTranscriptionData(html.isEmpty() ? QByteArray("") : html.toUtf8());
}

QString FTPicture::transcriptionString() const
{
    const QString html = transcription();
    if (html.isEmpty())
        return {};
    // The document parses the HTML and gives back its text without formatting, so a word in bold
    // comes out as the plain word.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// ---- Citations -------------------------------------------------------------------------------------------------

FTSourceRel* FTPicture::addReferenceToSource(FTSource* source)
{
    if (!source)
        return nullptr;
    // The members are filled by position, so the order here must follow SourceCiting's
    // declaration. The existing citations are collected before cite() runs. During a merge the
    // item described is the list of filled attributes, otherwise the fixed three words.
    return SourceCiting {
        CitationDialogs::Kind::Picture,
        this,
        sourceRels(),
        gMergeFromAnotherDatabase ? attributesBeingMerged()
                                  : QStringLiteral("%1, %2, %3")
                                        .arg(LocalizedString(QStringLiteral("Image")),
                                            LocalizedString(QStringLiteral("Date")),
                                            LocalizedString(QStringLiteral("Notes"))),
        [] { return LocalizedString(QStringLiteral("AddSourceInfo")); },
        [source](int count) {
            // Each arg() fills the lowest marker left, so the order of the calls fixes the
            // sentence. With 3 citations of the source numbered 12, the 3 stands after the first
            // text and the 12 between the two SourceChosenMultiple texts.
            return QStringLiteral("%1 %2 %3 %4 %5")
                .arg(LocalizedString(QStringLiteral("ThereAre")))
                .arg(count)
                .arg(LocalizedString(QStringLiteral("SourceChosenMultiple1")))
                .arg(source->numericId())
                .arg(LocalizedString(QStringLiteral("SourceChosenMultiple2")));
        },
        {},
    }.cite(source);
}

void FTPicture::cloneSourceReferencesFrom(const FTPicture* other)
{
    // Copying from itself would cite the same sources a second time.
    if (!other || other == this)
        return;
    // A citation of another database's source is left behind: that source is not this database's to cite.
    for (const FTSourceRel* r : other->sourceRels())
        r->copyFor(this);
}

// ---- By name ---------------------------------------------------------------------------------------------------

QVariant FTPicture::valueForKey(const QString& key) const
{
    if (key == QLatin1String("filename")) {
        const QString path = filename();
        // A null path becomes an invalid QVariant, so a caller can tell a missing filename from a
        // text value.
        return path.isNull() ? QVariant() : QVariant(path);
    }
    return FTManagedObject::valueForKey(key);
}

// A value that is not of the expected class casts to null, and then the setter's rule decides: the
// call is ignored if that holder is the only one, otherwise the holder is removed.
void FTPicture::setValueForKey(const QString& key, const QVariant& value)
{
    // Setting the filename by name does the full work of placing the file and clears the
    // transcription. Code that sets several keys must therefore set "filename" before
    // "transcriptionData", or the transcription is lost.
    if (key == QLatin1String("filename"))
        setFilename(value.toString());
    else if (key == QLatin1String("owner"))
        setOwner(dynamic_cast<FTPerson*>(fromVariant(value)));
    else if (key == QLatin1String("source"))
        setSource(dynamic_cast<FTSource*>(fromVariant(value)));
    else
        FTManagedObject::setValueForKey(key, value);
}
