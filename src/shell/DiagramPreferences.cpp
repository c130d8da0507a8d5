/*
 * Keeps the diagram's settings in the user defaults and tells a diagram when to follow them. A new
 * name option is stored first and nameOptionChanged() then reads it back, so the warning and the
 * diagram work from the stored value. A rebuild is asked for before the redraw, which would
 * otherwise come too early to show it. setDefaults() overwrites the same store.
 */
#include "shell/DiagramPreferences.h"

#include "shell/FirstRunDefaults.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QVariant>

#include <algorithm>
#include <utility>

QStringList DiagramPreferences::nameOptionTitles()
{
    // A title's position is the option number stored in "cdNameOption", so the order must hold:
    // kConsanguinity and kAhnentafel point at entries 10 and 11, and a reordering would also
    // change what stored numbers mean.
    static const char* const keys[] = {"DiagOptFullName", "DiagOptFirstLast", "DiagOptTitOc",     "DiagOptBirthDeath",
                                       "DiagOptMarriages", "DiagOptChildren", "DiagOptMigration", "DiagOptReligious",
                                       "DiagOptBurial",    "DiagOptDeathCause", "DiagOptConsang", "DiagOptAhnentafel",
                                       "DiagOptSources",   "DiagOptLastChange"};
    QStringList titles;
    for (const char* key : keys)
        titles << LocalizedString(QString::fromLatin1(key));
    // The ahnentafel title is a format that takes the accented letter of its name.
    titles[kAhnentafel] = titles[kAhnentafel].arg(QChar(0x00E9));
    return titles;
}

int DiagramPreferences::nameOption()
{
    return int(UserDefaults::standard().integerForKey(QStringLiteral("cdNameOption")));
}

void DiagramPreferences::setNameOption(int option, FTMoc* moc, Diagram* diagram)
{
    // With 14 titles the range is 0 to 13: 20 becomes 13 and -1 becomes 0.
    option = std::clamp(option, 0, int(nameOptionTitles().size()) - 1);
    UserDefaults::standard().setInteger(QStringLiteral("cdNameOption"), option);
    nameOptionChanged(moc, diagram);
}

void DiagramPreferences::nameOptionChanged(FTMoc* moc, Diagram* diagram)
{
    // The warning does not undo the choice: the option stays stored and the diagram is still
    // rebuilt. Without a database no warning is shown.
    const int option = nameOption();
    if ((option == kConsanguinity || option == kAhnentafel) && moc && !moc->projectView())
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("AncestralViewNeeded")));
    if (diagram) {
        diagram->setRefreshArray(true);
        diagram->redraw();
    }
}

QFont DiagramPreferences::defaultCdFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setItalic(true);
    font.setPointSizeF(11);
    return font;
}

QStringList DiagramPreferences::resetColourKeys()
{
    return {QStringLiteral("cdBgColour"),          QStringLiteral("selectedPersonColour"),
            QStringLiteral("spouseColour"),        QStringLiteral("otherPersonColour"),
            QStringLiteral("ancestralViewColour"), QStringLiteral("mainWindowBgColour"),
            QStringLiteral("panelsBgColour")};
}

void DiagramPreferences::setDefaults(Diagram* diagram)
{
    UserDefaults& d = UserDefaults::standard();
    // Built once, on the first call. The type of each literal is the type handed to the store: 5.0
    // goes in as a double, 3 as an int.
    static const std::pair<const char*, QVariant> values[] = {
        {"fontSize", 11.0},
        {"speakIt", false},
        {"childrenOnLeft", true},
        {"showGhostOutlines", true},
        {"showTimeline", true},
        {"showStepRelsOfFocalPerson", true},
        {"showShadows", true},
        {"cdShadowSize", 5.0},
        {"showPcdToolTips", true},
        {"showFullPcdToolTips", false},
        {"showFocalPersonsId", true},
        {"showFullNameInDiagram", false},
        {"alwaysShowFamilyDialog", false},
        {"maxAncestorLevel", 3},
        {"showRelationshipHandles", true},
        {"alwaysCopyToPicturesFolder", true},
        {"cdShowMugShots", false},
        {"cdShowGenderSymbolsForAll", false},
        {"cdNameOption", 0},
        {"cdHighlightBadPcRels", true},
        {"cdCheckForMissingCitations", true},
        {"binaryAhnentafelNumbers", true},
        {"cdColourGradient", 0.4},
        {"cdPersonColourGradient", 0.25},
    };
    for (const auto& [key, value] : values)
        d.setObject(QString::fromLatin1(key), value);
    for (const QString& key : resetColourKeys())
        d.setString(key, FirstRunDefaults::mainColourFirstRunValue(key));
    if (diagram) {
        // No redraw() is asked for here, only the rebuild that precedes the next drawing.
        diagram->setCdFont(defaultCdFont());
        diagram->setRefreshArray(true);
    } else {
        d.setFont(QStringLiteral("cdFont"), defaultCdFont());
    }
}
