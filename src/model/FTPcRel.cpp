/*
 * Stores the link between a parent and a child and controls how its type is set. The type comes in
 * as a code through setPcRelType() or as a word through setStringPcRelType(), which first checks
 * the natural parents and then ends in the same setter. Access by string key is routed to these
 * methods, and what they don't handle goes to FTManagedObject. When the type or either end
 * changes, keyDidChange() clears the ancestor sets of the project views.
 */
#include "model/FTPcRel.h"

#include "model/BidiText.h"
#include "model/FTPerson.h"

#include "model/FTMoc.h"
#include "model/FTProjectView.h"
#include "model/NaturalParentLimit.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <algorithm>

namespace {
const Key kPcRelType("pcRelType");
const Key kExtraData("extraData");
const Key kLastChange("lastChange");
const Key kParent("parent");
const Key kChild("child");
}

int FTPcRel::pcRelType() const
{
    return int(ManagedObject::integerValue(kPcRelType));
}
QByteArray FTPcRel::extraData() const
{
    return ManagedObject::dataValue(kExtraData);
}
void FTPcRel::setExtraData(const QByteArray& value)
{
    ManagedObject::setData(kExtraData, value);
}
QDateTime FTPcRel::lastChange() const
{
    return ManagedObject::dateValue(kLastChange);
}
void FTPcRel::setLastChange(const QDateTime& value)
{
    ManagedObject::setDate(kLastChange, value);
}

FTPerson* FTPcRel::parent() const
{
    return ManagedObject::object<FTPerson>(kParent);
}
void FTPcRel::setParent(FTPerson* value)
{
    ManagedObject::setObject(kParent, value);
}
FTPerson* FTPcRel::child() const
{
    return ManagedObject::object<FTPerson>(kChild);
}
void FTPcRel::setChild(FTPerson* value)
{
    ManagedObject::setObject(kChild, value);
}

// ---- Type --------------------------------------------------------------------------------------------------------

FTPcRel* FTPcRel::initInMoc(FTMoc* moc)
{
    auto* link = moc->insertObject<FTPcRel>();
    if (!moc->importThreadIsActive()) // the undo manager ignores names while importing
        nameNewObjectAction(moc, LocalizedString("AddPcRel"));
    return link;
}

void FTPcRel::setPcRelType(int value)
{
    // Older files wrote adoption as 3; it is never written again.
    ManagedObject::setInteger(kPcRelType, value == 3 ? kAdopted : value);
}

// Maps 3 to 8 on reading too, since a record may still hold a 3 that never passed through
// setPcRelType().
int FTPcRel::intPcRelType() const
{
    const int type = pcRelType();
    return type == 3 ? kAdopted : type;
}

QString FTPcRel::stringPcRelType() const
{
    return LinkKinds::word(intPcRelType());
}

void FTPcRel::setStringPcRelType(const QString& word)
{
    // A negative answer from kindOfWord() is raised to 0, so a word without a kind becomes
    // kUnknown.
    const int type = std::max(LinkKinds::kindOfWord(word), int(kUnknown));
    // Compares with the mapped type: a stored 3 given the word for adopted counts as 8 == 8 and is
    // left as it is, with no alert and no write.
    if (type == intPcRelType())
        return;
    const FTPerson* c = child();
    const FTPerson* p = parent();
    // The limit concerns natural links with both ends set. setPcRelType() does not make this
    // check, so a caller that passes a code must do so itself.
    if (type == kNatural && c && p) {
        if (const auto refusal = NaturalParentLimit::refusal(c, p); refusal != NaturalParentLimit::None) {
            const char* why = refusal == NaturalParentLimit::SecondMother ? "cannotMother"
                : refusal == NaturalParentLimit::SecondFather             ? "cannotFather"
                                                                          : "cannotThirdParent";
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("%1 %2").arg(BidiText::shownNameOf(c), LocalizedString(QString::fromLatin1(why))));
            // Leaves before the setter, so a refused link keeps its former type.
            return;
        }
    }
    setPcRelType(type);
}

QString FTPcRel::parentType() const
{
    const FTPerson* p = parent();
    return RelationshipWords::byGenderKey(p, "Father", "Mother", "Parent");
}

QString FTPcRel::childType() const
{
    const FTPerson* c = child();
    return RelationshipWords::byGenderKey(c, "Son", "Daughter", "Child");
}

QString FTPcRel::notes() const
{
    const QCborMap map = extraDataMap();
    return map.contains(QStringLiteral("notes")) ? map.value(QStringLiteral("notes")).toString() : QString();
}

void FTPcRel::setNotes(const QString& notes)
{
    // Null text is passed on as an invalid variant, which keeps "no notes" distinct from text that
    // is merely empty.
    setExtraDataValue(QStringLiteral("notes"), notes.isNull() ? QVariant() : QVariant(notes));
}

// ---- Key-value access ----------------------------------------------------------------------------------------------

namespace {
// Shared by the reading and the writing side of key-value access. The strings are also the
// extraData keys, so changing one would lose touch with the flags already stored.
const QStringList& evidenceKeys()
{
    static const QStringList keys { "directEvidence", "indirectEvidence", "primaryInformation", "secondaryInformation",
        "originalSource", "derivativeSource" };
    return keys;
}
}

// Answers the computed keys first. The key "pcRelType" is not among them and goes to the base
// class, while "intPcRelType" gives the type with 3 mapped to 8.
QVariant FTPcRel::valueForKey(const QString& key) const
{
    if (key == QLatin1String("intPcRelType"))
        return intPcRelType();
    if (key == QLatin1String("stringPcRelType"))
        return stringPcRelType();
    if (key == QLatin1String("parentType"))
        return parentType();
    if (key == QLatin1String("childType"))
        return childType();
    if (key == QLatin1String("notes"))
        return notes().isNull() ? QVariant() : QVariant(notes());
    if (key == QLatin1String("certainty"))
        return certainty();
    if (key == QLatin1String("evidenceAsString"))
        return evidenceAsString();
    if (evidenceKeys().contains(key))
        return evidenceValueForKey(key);
    return FTManagedObject::valueForKey(key);
}

void FTPcRel::setValueForKey(const QString& key, const QVariant& value)
{
    // An invalid variant converts to 0 here, which is kUnknown.
    if (key == QLatin1String("pcRelType"))
        setPcRelType(value.toInt());
    else if (key == QLatin1String("stringPcRelType"))
        setStringPcRelType(value.toString());
    else if (key == QLatin1String("notes"))
        setNotes(value.isValid() ? value.toString() : QString());
    else if (key == QLatin1String("certainty"))
        setCertainty(value.toInt());
    else if (evidenceKeys().contains(key))
        setEvidenceValue(value.toBool(), key);
    else
        FTManagedObject::setValueForKey(key, value);
}

// ---- Relatives area ----------------------------------------------------------------------------------------------

void FTPcRel::keyDidChange(const Key& key)
{
    // The base class handles the change first, for all keys; the test below then lets through just
    // the three that alter who is an ancestor of whom.
    FTManagedObject::keyDidChange(key);
    if (key != kPcRelType && key != kParent && key != kChild)
        return;
    // A link without a context object is not taken as importing, so the clearing still runs for
    // it.
    const FTMoc* m = moc();
    if (m && m->importThreadIsActive())
        return;
    FTProjectView::clearAncestorsSetsOfAllViews(context());
}
