/*
 * Looks up a menu's stored title by a key built from its name and strips the mnemonic marks for
 * display.
 */
#include "shell/MenuTitles.h"

#include "platform/Localizer.h"

QString MenuTitles::title(const QString& menu)
{
    QString key = QStringLiteral("Menu") + menu;
    key.remove(QLatin1Char(' '));
    return Localizer::shared().hasKey(key) ? LocalizedString(key) : menu;
}

QString MenuTitles::shownTitle(const QString& menu)
{
    return shown(title(menu));
}

QString MenuTitles::shown(const QString& title)
{
    QString out;
    out.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        // The character after a mark is copied untested, so "R&&&D" gives "R&D"; a final "&"
        // stays.
        if (title[i] == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        out += title[i];
    }
    return out;
}
