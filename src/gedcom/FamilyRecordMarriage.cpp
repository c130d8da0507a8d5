/*
 * Keeps a trimmed copy of a marriage's notes in its extra data, and later counts the event as
 * untouched while that copy still equals the notes and the other fields checked are blank or
 * default.
 */
#include "gedcom/FamilyRecordMarriage.h"

#include "model/FTEvent.h"

#include <QCborMap>

void FamilyRecordMarriage::mark(FTEvent* marriage)
{
    if (marriage)
        marriage->setExtraDataValue(QLatin1String(kMarkKey), marriage->notes().trimmed());
}

bool FamilyRecordMarriage::isMarked(const FTEvent& marriage)
{
    return marriage.extraDataMap().value(QLatin1String(kMarkKey)).isString();
}

bool FamilyRecordMarriage::heldByFamilyRecord(const FTEvent& marriage, const QString& nameOfItsKind)
{
    // The cheap questions first: most marriages have a date or a place.
    if (!marriage.stringValue("date").isEmpty() || marriage.lDate() != 0 || !marriage.place().trimmed().isEmpty()
        || !marriage.causeOfEvent().trimmed().isEmpty())
        return false;
    const QString name = marriage.stringValue("name").trimmed();
    if (!name.isEmpty() && name != nameOfItsKind)
        return false;
    // Without the key this is no string, so an unmarked marriage fails the test below.
    const QCborValue notes = marriage.extraDataMap().value(QLatin1String(kMarkKey));
    return notes.isString() && notes.toString() == marriage.notes().trimmed();
}
