/*
 * Moves the hierarchy diagram's display options between an HdOptions value and the user defaults,
 * and keeps a second copy of the settings under one dictionary key. Reading starts from a
 * default-constructed HdOptions and lets stored values replace its fields, with numbers brought
 * into a usable range on the way in; writing stores the fields as they stand. Saving and restoring
 * the dictionary work on the stored keys alone, so they neither see nor change the fields of an
 * open diagram's options. The name functions at the end apply the option that withholds the birth
 * dates of living people.
 */
#include "diagrams/HdOptions.h"

#include "model/FTPerson.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {
// Leaves `out` untouched when the key is absent, so the value the caller put there beforehand
// serves as the default.
void readBool(const UserDefaults& d, const char* key, bool& out)
{
    const QString k = QString::fromLatin1(key);
    if (d.contains(k))
        out = d.boolForKey(k);
}

// Levels index tables of the layout: a value outside 0 to max (the "Add generation" answer raises it without
// bound, and the file may hold anything) is brought inside.
void readLevel(const UserDefaults& d, const char* key, int& out)
{
    const QString k = QString::fromLatin1(key);
    // The clamp runs on the 64-bit value before the cast to int. A stored 5000000000 therefore
    // becomes kMaxLevels - 1; cast first, it would typically wrap to 705032704, and other values
    // could even wrap to a plausible small level.
    if (d.contains(k))
        out = int(std::clamp<qlonglong>(d.integerForKey(k), 0, HdOptions::kMaxLevels - 1));
}

// Sizes divide and scale the layout: a value that is not a number above 0 keeps the factory value.
void readPositive(const UserDefaults& d, const char* key, double& out)
{
    const QString k = QString::fromLatin1(key);
    if (!d.contains(k))
        return;
    const double v = d.doubleForKey(k);
    // The finite test is needed beside the sign test because infinity is also above 0. Zero,
    // negative numbers, infinity and NaN all leave `out` as it was.
    if (std::isfinite(v) && v > 0)
        out = v;
}

// Unlike the other readers this one always assigns: when the store yields no valid colour, `out`
// becomes `missing`, not the colour the field held before.
void readColour(const UserDefaults& d, const char* key, QColor& out, QColor missing = Qt::black)
{
    const QColor c = d.colorForKey(QString::fromLatin1(key));
    out = c.isValid() ? c : missing;
}
}

// Not a pure read: with the siblings' grandchildren switched off it can also write
// hdMaxSiblingsDescendants back to the defaults. A key that is absent leaves its flag, level or
// size at the value HdOptions is constructed with.
HdOptions HdOptions::fromUserDefaults()
{
    UserDefaults& d = UserDefaults::standard();
    HdOptions o;
    readBool(d, "hdFullName", o.fullName);
    readBool(d, "hdIdNo", o.idNo);
    readBool(d, "hdTitle", o.title);
    readBool(d, "hdPictures", o.pictures);
    readBool(d, "hdExcludeMaps", o.excludeMaps);
    readBool(d, "hdSpousePictures", o.spousePictures);
    readBool(d, "hdBirthInfo", o.birthInfo);
    readBool(d, "hdDeathInfo", o.deathInfo);
    readBool(d, "hdSpouses", o.spouses);
    readBool(d, "hdNotes", o.notes);
    readBool(d, "hdNameOnly", o.nameOnly);
    readBool(d, "hdTruncateLines", o.truncateLines);
    readBool(d, "hdTruncateNotes", o.truncateNotes);
    readBool(d, "hdNameBold", o.nameBold);
    readBool(d, "hdShowGender", o.showGender);
    readBool(d, "hdBlackAndWhite", o.blackAndWhite);
    readBool(d, "hdRootsSiblings", o.rootsSiblings);
    readBool(d, "hdIncludeAllSiblings", o.includeAllSiblings);
    readBool(d, "hdIncludeAllSiblingsChildren", o.includeAllSiblingsChildren);
    readBool(d, "hdIncludeAllSiblingsGrandchildren", o.includeAllSiblingsGrandchildren);
    // Depends on the flag read just above, so the two must stay in this order. The stored depth
    // counts only while grandchildren are included.
    if (o.includeAllSiblingsGrandchildren) {
        readLevel(d, "hdMaxSiblingsDescendants", o.maxSiblingsDescendants);
    } else {
        // With grandchildren off the depth is fixed at 2, whatever was stored. A stored 5 gives 2
        // here and is overwritten with 2, so switching grandchildren on later starts from 2 and
        // not from the old 5.
        o.maxSiblingsDescendants = 2;
        // The comparison avoids a write to the defaults on each load when the value is already 2.
        if (d.integerForKey(QStringLiteral("hdMaxSiblingsDescendants")) != 2)
            d.setInteger(QStringLiteral("hdMaxSiblingsDescendants"), 2);
    }
    readBool(d, "hdIncludeSpousesAncestors", o.includeSpousesAncestors);
    readBool(d, "hdExcludeBirthDatesOfLiving", o.excludeBirthDatesOfLiving);
    readBool(d, "hdShowConsanguinity", o.showConsanguinity);

    readLevel(d, "hdGenerations", o.generations);
    readBool(d, "hdIncludeAdoptedChildren", o.includeAdoptedChildren);
    readBool(d, "hdIncludeStepChildren", o.includeStepChildren);

    readPositive(d, "hdPointSize", o.pointSize);
    readPositive(d, "hdColWidthFactor", o.colWidthFactor);
    readBool(d, "hdCascaded", o.cascaded);
    readBool(d, "hdScrunched", o.scrunched);
    readBool(d, "hdHorizontal", o.horizontal);
    readBool(d, "hdSizeToWidth", o.sizeToWidth);
    readBool(d, "hdShowRootPath", o.showRootPath);

    readBool(d, "hdShowContinuationLines", o.showContinuationLines);
    readBool(d, "hdDisplayTimeline", o.displayTimeline);
    readBool(d, "hdIncludeAuthorsByline", o.includeAuthorsByline);
    readBool(d, "hdIncludeKinloomFooter", o.includeKinloomFooter);
    if (d.contains(QStringLiteral("hdColourGradient"))) {
        const double g = d.doubleForKey(QStringLiteral("hdColourGradient"));
        // NaN has to be caught before the clamp, since it compares false with both bounds and
        // would pass through unchanged. 1.7 becomes 1.0 and -0.2 becomes 0.0, while NaN and
        // infinity both give 0.0. Zero is a legal value here, which is why readPositive is not
        // used.
        o.colourGradient = std::isfinite(g) ? std::clamp(g, 0.0, 1.0) : 0.0;
    }

    // The background falls back to white because the other colours fall back to black and would
    // vanish on a black ground.
    readColour(d, "hdBgColour", o.bgColour, Qt::white);
    readColour(d, "hdNameColour", o.nameColour);
    readColour(d, "hdTitleColour", o.titleColour);
    readColour(d, "hdIdNoColour", o.idNoColour);
    readColour(d, "hdBirthColour", o.birthColour);
    readColour(d, "hdSpouseColour", o.spouseColour);
    readColour(d, "hdDeathColour", o.deathColour);
    readColour(d, "hdNotesColour", o.notesColour);
    readColour(d, "hdSiblingsColour", o.siblingsColour);
    readColour(d, "hdSpousesAncestorsColour", o.spousesAncestorsColour);
    readColour(d, "hdHighlightColour", o.highlightColour);
    return o;
}

// Stores each field without checking its range; the limits are applied when fromUserDefaults reads
// the values back. Options still at their default are written too, so afterwards their keys exist
// and the stored value wins over the constructed one. A new option needs a line here, one in
// fromUserDefaults under the same key, and an entry in userDefaultsKeys if it is to be saved and
// restored.
void HdOptions::writeToUserDefaults() const
{
    UserDefaults& d = UserDefaults::standard();
    const auto b = [&d](const char* key, bool value) { d.setBool(QString::fromLatin1(key), value); };
    const auto colour = [&d](const char* key, const QColor& value) { d.setColor(QString::fromLatin1(key), value); };
    b("hdFullName", fullName);
    b("hdIdNo", idNo);
    b("hdTitle", title);
    b("hdPictures", pictures);
    b("hdExcludeMaps", excludeMaps);
    b("hdSpousePictures", spousePictures);
    b("hdBirthInfo", birthInfo);
    b("hdDeathInfo", deathInfo);
    b("hdSpouses", spouses);
    b("hdNotes", notes);
    b("hdNameOnly", nameOnly);
    b("hdTruncateLines", truncateLines);
    b("hdTruncateNotes", truncateNotes);
    b("hdNameBold", nameBold);
    b("hdShowGender", showGender);
    b("hdBlackAndWhite", blackAndWhite);
    b("hdRootsSiblings", rootsSiblings);
    b("hdIncludeAllSiblings", includeAllSiblings);
    b("hdIncludeAllSiblingsChildren", includeAllSiblingsChildren);
    b("hdIncludeAllSiblingsGrandchildren", includeAllSiblingsGrandchildren);
    // Written even when grandchildren are off; the next fromUserDefaults then sets it back to 2.
    d.setInteger(QStringLiteral("hdMaxSiblingsDescendants"), maxSiblingsDescendants);
    b("hdIncludeSpousesAncestors", includeSpousesAncestors);
    b("hdExcludeBirthDatesOfLiving", excludeBirthDatesOfLiving);
    b("hdShowConsanguinity", showConsanguinity);
    d.setInteger(QStringLiteral("hdGenerations"), generations);
    b("hdIncludeAdoptedChildren", includeAdoptedChildren);
    b("hdIncludeStepChildren", includeStepChildren);
    d.setDouble(QStringLiteral("hdPointSize"), pointSize);
    d.setDouble(QStringLiteral("hdColWidthFactor"), colWidthFactor);
    b("hdCascaded", cascaded);
    b("hdScrunched", scrunched);
    b("hdHorizontal", horizontal);
    b("hdSizeToWidth", sizeToWidth);
    b("hdShowRootPath", showRootPath);
    b("hdShowContinuationLines", showContinuationLines);
    b("hdDisplayTimeline", displayTimeline);
    b("hdIncludeAuthorsByline", includeAuthorsByline);
    b("hdIncludeKinloomFooter", includeKinloomFooter);
    d.setDouble(QStringLiteral("hdColourGradient"), colourGradient);
    colour("hdBgColour", bgColour);
    colour("hdNameColour", nameColour);
    colour("hdTitleColour", titleColour);
    colour("hdIdNoColour", idNoColour);
    colour("hdBirthColour", birthColour);
    colour("hdSpouseColour", spouseColour);
    colour("hdDeathColour", deathColour);
    colour("hdNotesColour", notesColour);
    colour("hdSiblingsColour", siblingsColour);
    colour("hdSpousesAncestorsColour", spousesAncestorsColour);
    colour("hdHighlightColour", highlightColour);
}

// The keys that saveAsUserDefaults and restoreUserDefaults copy. It also holds "hdFrameColour" and
// "authorsByline", which have no field read or written above, so those two travel only through the
// saved dictionary.
const QStringList& HdOptions::userDefaultsKeys()
{
    // Built once on the first call, so the returned reference stays valid for callers to keep.
    static const QStringList keys = {
        "hdFullName", "hdIdNo", "hdTitle", "hdPictures", "hdExcludeMaps", "hdSpousePictures", "hdBirthInfo",
        "hdDeathInfo", "hdSpouses", "hdGenerations", "hdPointSize", "hdColWidthFactor", "hdScrunched", "hdHorizontal",
        "hdSizeToWidth", "hdNameOnly", "hdBgColour", "hdNameColour", "hdTitleColour", "hdIdNoColour", "hdBirthColour",
        "hdDeathColour", "hdSpouseColour", "hdTruncateLines", "hdNotes", "hdNotesColour", "hdSiblingsColour",
        "hdShowContinuationLines", "hdShowRootPath", "hdRootsSiblings", "hdBlackAndWhite", "hdNameBold",
        "hdShowGender", "hdHighlightColour", "hdColourGradient", "hdFrameColour", "hdTruncateNotes",
        "hdDisplayTimeline", "hdIncludeAdoptedChildren", "hdIncludeStepChildren", "hdIncludeAllSiblings",
        "hdIncludeAllSiblingsChildren", "hdIncludeAllSiblingsGrandchildren", "hdMaxSiblingsDescendants",
        "hdIncludeAuthorsByline", "authorsByline", "hdIncludeSpousesAncestors", "hdSpousesAncestorsColour",
        "hdExcludeBirthDatesOfLiving", "hdShowConsanguinity", "hdIncludeKinloomFooter",
    };
    return keys;
}

// Copies what is in the store, not this object's fields: changes made only in an HdOptions have to
// go through writeToUserDefaults first to be included.
void HdOptions::saveAsUserDefaults()
{
    UserDefaults& d = UserDefaults::standard();
    QVariantMap saved;
    // Absent keys are left out of the dictionary, so a later restore leaves whatever those keys
    // hold by then.
    for (const QString& key : userDefaultsKeys())
        if (d.contains(key))
            saved.insert(key, d.objectForKey(key));
    d.setObject(QStringLiteral("hdUserDefaults"), saved);
}

// Returns true if at least one key was copied back. Only the store changes, so a caller has to run
// fromUserDefaults afterwards to get the restored values into an HdOptions; that call also applies
// the range limits, as values are copied here unchecked.
bool HdOptions::restoreUserDefaults()
{
    // Only the keys saved: whatever else the dictionary may hold (a hand-edited file) stays out, and so does
    // "hdCascaded", which belongs to the open diagram.
    UserDefaults& d = UserDefaults::standard();
    // A missing entry or one of another kind converts to an empty map, so the loop copies nothing
    // and the result is false.
    const QVariantMap saved = d.objectForKey(QStringLiteral("hdUserDefaults")).toMap();
    bool copied = false;
    for (const QString& key : userDefaultsKeys()) {
        const auto it = saved.constFind(key);
        if (it == saved.constEnd() || !it->isValid())
            continue;
        d.setObject(key, *it);
        copied = true;
    }
    return copied;
}

// Gives an empty string for no person, the bare name when the birth must be withheld, and
// otherwise the name with its years, each in the short or the full form.
QString HdOptions::nameWithYears(const FTPerson* person, bool shortName) const
{
    if (!person)
        return {};
    // A living person has no death year: without the birth year nothing is left to show.
    if (livingBirths().withholdsBirthOf(person))
        return shortName ? person->shortName() : person->name();
    return shortName ? person->shortNameWithBirthAndDeathYears() : person->nameWithBirthAndDeathYears();
}

// For callers without an HdOptions at hand. It reads just the one setting that matters to the
// name, which spares the full load and the write that fromUserDefaults may make, and it picks up a
// changed setting on the next call.
QString HdOptions::nameWithYearsNow(const FTPerson* person)
{
    HdOptions options;
    readBool(UserDefaults::standard(), "hdExcludeBirthDatesOfLiving", options.excludeBirthDatesOfLiving);
    return options.nameWithYears(person);
}
