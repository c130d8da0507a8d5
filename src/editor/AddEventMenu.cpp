/*
 * Builds menu entries from event names and turns a picked name back into a tag. Nothing is kept
 * between the two steps: the name is looked up afresh among the dictionary's values, and the
 * marriage-events entry is recognised by its localised text, so the menu and the answer must use
 * the same localisation.
 */
#include "editor/AddEventMenu.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include "model/EventTypesVocabulary.h"

#include <QMap>

#include <algorithm>

namespace {
// Searches the dictionary from value to key. The map is walked in key order, so of two tags
// sharing a name the lower key wins.
QString tagOfName(const QString& name)
{
    const QMap<QString, QString> all = EventTypesVocabulary::dictionary(-1);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return {};
}

AddEventMenu::Entry item(const QString& name)
{
    return AddEventMenu::Entry { AddEventMenu::Entry::Item, name, name, {} };
}
}

QStringList AddEventMenu::defaultEventNames()
{
    return EventTypesVocabulary::otherPersonalEventTypesArray();
}

QStringList AddEventMenu::eventsPageEventNames()
{
    // values() follows the order of the keys, not of the names, hence the sort.
    QStringList names = EventTypesVocabulary::dictionary(143).values();
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<AddEventMenu::Entry> AddEventMenu::eventMenu(const QStringList& names)
{
    const QString lds = LocalizedString(QStringLiteral("LDS"));
    QList<Entry> menu;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // Every string starts with an empty one, so without the isEmpty() test below an empty
        // prefix would draw ordinary names into the submenu.
        if (name == QLatin1String("SEPARATOR")) {
            menu << Entry { Entry::Separator, {}, {}, {} };
        } else if (!lds.isEmpty() && name.startsWith(lds)) {
            Entry group { Entry::Submenu, LocalizedString(QStringLiteral("LDS Events")), {}, {} };
            for (; i < names.size() && names[i].startsWith(lds); ++i)
                group.items << item(names[i]);
            // The inner loop stops one past the run: for a run at 1 and 2 it leaves i at 3, and
            // stepping back lets the outer ++i land on 3 again.
            --i;
            menu << group;
        } else {
            menu << item(name);
        }
    }
    menu << Entry { Entry::Separator, {}, {}, {} };
    menu << item(LocalizedString(QStringLiteral("MarriageEvents")));
    return menu;
}

QList<AddEventMenu::Entry> AddEventMenu::marriageEventMenu()
{
    QList<Entry> menu;
    for (const QString& name : EventTypesVocabulary::otherMarriageEventTypesArray())
        menu << item(name);
    return menu;
}

QString AddEventMenu::tagForEventChoice(const QString& chosen)
{
    if (chosen == LocalizedString(QStringLiteral("MarriageEvents"))) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("marriageEventsMisuse")));
        return {};
    }
    QString name = chosen;
    if (const qsizetype remark = name.indexOf(QLatin1String(" (")); remark >= 0)
        name.truncate(remark);
    // The vocabulary is asked first; "None" counts only when no tag bears that name.
    if (const QString tag = tagOfName(name); !tag.isEmpty())
        return tag;
    const QString none = LocalizedString(QStringLiteral("None"));
    return name == none ? none : QString();
}

QString AddEventMenu::tagForMarriageEventChoice(const QString& name)
{
    return tagOfName(name);
}

QPoint AddEventMenu::popupPoint(const QRect& buttonFrame, int topLevelEntries)
{
    // A frame at (100, 200), 80 wide and 24 high, with 5 entries gives (180, 204).
    return QPoint(buttonFrame.x() + buttonFrame.width(), buttonFrame.y() + buttonFrame.height() - 4 * topLevelEntries);
}
