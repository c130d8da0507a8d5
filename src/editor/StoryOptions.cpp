/*
 * Reads the story settings out of the user defaults, sets them back, and maps between settings and
 * the keys or bits they are stored under. fromUserDefaults() starts from the member defaults of
 * the struct and overwrites only what the store holds, so a partly filled store still gives a
 * complete set of options. The key lists serve restoreFactoryValues(), and the flag table is the
 * one source for the mask that separates the groups' bits from the rest of the scope value.
 */
#include "editor/StoryOptions.h"

#include "shell/FirstRunDefaults.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QStringList>

const QList<StoryOptions::ScopeFlag>& StoryOptions::scopeFlags()
{
    static const QList<ScopeFlag> flags = {
        {"bParents", Parents},
        {"bChildren", Children},
        {"bSiblings", Siblings},
        {"bGrandparents", Grandparents},
        {"bGrandchildren", Grandchildren},
        {"bGreatGrandchildren", GreatGrandchildren},
        {"bParentsInLaw", ParentsInLaw},
        {"bAuntsAndUncles", AuntsAndUncles},
        {"bCousins", Cousins},
        {"bSiblingsInLaw", SiblingsInLaw},
        {"bNephewsAndNieces", NephewsAndNieces},
        {"bStepRels", StepRels},
        {"bAdoptedRels", AdoptedRels},
    };
    return flags;
}

// Built from the table, so a group added there is covered here too. The present bits give 0x67FF;
// 0x800 and 0x1000 belong to no group.
qlonglong StoryOptions::scopeMask()
{
    qlonglong mask = 0;
    for (const ScopeFlag& flag : scopeFlags())
        mask |= flag.bit;
    return mask;
}

// Clears the groups' bits in the old value, then adds the chosen ones; stray bits in `chosen` are
// masked off. For example, 0x1805 with 0x82 chosen keeps 0x1800 and gives 0x1882.
qlonglong StoryOptions::scopeWithGroups(qlonglong previous, qlonglong chosen)
{
    return (previous & ~scopeMask()) | (chosen & scopeMask());
}

QString StoryOptions::modeName(qlonglong mode)
{
    switch (mode) {
    case Prepend:
        return QStringLiteral("Prepend");
    case Append:
        return QStringLiteral("Append");
    case Replace:
        return QStringLiteral("Replace");
    default:
        return {};
    }
}

const QStringList& StoryOptions::booleanKeys()
{
    static const QStringList keys = {
        QStringLiteral("soDefaultPicture"),       QStringLiteral("soDefaultPicturesOfChildren"),
        QStringLiteral("soExcludeGoogleMaps"),    QStringLiteral("soCropTo4x3"),
        QStringLiteral("soIncludeBirthsOfLiving"), QStringLiteral("soTitleOrOccupation"),
        QStringLiteral("soCauseOfDeath"),         QStringLiteral("soIncludeSources"),
        QStringLiteral("soIncludeNotes"),         QStringLiteral("soIncludeComments"),
        QStringLiteral("soIncludeEvents"),        QStringLiteral("soIncludeOthersEvents"),
        QStringLiteral("soIncludeStepRels"),
    };
    return keys;
}

const QStringList& StoryOptions::colourKeys()
{
    static const QStringList keys = {QStringLiteral("soNotesColour"), QStringLiteral("soCommentsColour"),
                                     QStringLiteral("soSourcesColour"), QStringLiteral("soEventsColour")};
    return keys;
}

LivingBirths StoryOptions::livingBirths() const
{
    return LivingBirths(includeBirthsOfLiving, LocalizedString(QStringLiteral("IsAlive")));
}

StoryOptions StoryOptions::fromUserDefaults()
{
    const UserDefaults& d = UserDefaults::standard();
    StoryOptions o;
    // An absent key must leave the member alone, since several of these options default to true.
    auto flag = [&d](const char* key, bool& value) {
        const QString k = QString::fromLatin1(key);
        if (d.contains(k))
            value = d.boolForKey(k);
    };
    // Validity is the test here instead of presence: a colour that does not come back valid leaves
    // the default in place.
    auto colour = [&d](const char* key, QColor& value) {
        const QColor c = d.colorForKey(QString::fromLatin1(key));
        if (c.isValid())
            value = c;
    };
    // The number is taken as stored, without a range check; insertGeneratedText() turns down a
    // mode it does not know.
    if (d.contains(QStringLiteral("soPrependAppendReplace")))
        o.mode = d.integerForKey(QStringLiteral("soPrependAppendReplace"));
    // Without a stored value the scope stays -1, which has every bit set and so selects all
    // groups.
    if (d.contains(QStringLiteral("storyScopeOptions")))
        o.scope = d.integerForKey(QStringLiteral("storyScopeOptions"));
    flag("soDefaultPicture", o.defaultPicture);
    flag("soDefaultPicturesOfChildren", o.defaultPicturesOfChildren);
    flag("soExcludeGoogleMaps", o.excludeGoogleMaps);
    flag("soCropTo4x3", o.cropTo4x3);
    flag("soIncludeBirthsOfLiving", o.includeBirthsOfLiving);
    flag("soTitleOrOccupation", o.titleOrOccupation);
    flag("soCauseOfDeath", o.causeOfDeath);
    flag("soIncludeSources", o.includeSources);
    flag("soIncludeNotes", o.includeNotes);
    flag("soIncludeComments", o.includeComments);
    flag("soIncludeEvents", o.includeEvents);
    flag("soIncludeOthersEvents", o.includeOthersEvents);
    flag("soIncludeStepRels", o.includeStepRels);
    colour("soNotesColour", o.notesColour);
    colour("soCommentsColour", o.commentsColour);
    colour("soSourcesColour", o.sourcesColour);
    colour("soEventsColour", o.eventsColour);
    return o;
}

void StoryOptions::restoreFactoryValues()
{
    UserDefaults& d = UserDefaults::standard();
    // A boolean or colour key that fromUserDefaults() reads has to be in these lists as well, or
    // it would keep its value through a reset.
    QStringList keys = booleanKeys() + colourKeys();
    keys << QStringLiteral("soPrependAppendReplace") << QStringLiteral("storyScopeOptions");
    for (const QString& key : std::as_const(keys))
        d.removeObject(key);
    // The first-run registration sets exactly the keys that are absent now.
    FirstRunDefaults::initialiseStoryUserDefaults();
}
