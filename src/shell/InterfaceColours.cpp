/*
 * Both colours are read from the user defaults at each call, so a changed choice shows at the
 * next; an invalid one yields the fixed colour.
 */
#include "shell/InterfaceColours.h"

#include "shell/UtilsFunctions.h"

#include "platform/UserDefaults.h"

#include <QColor>

QColor InterfaceColours::PanelColour()
{
    const QColor c = UserDefaults::standard().colorForKey(QStringLiteral("panelsBgColour"));
    return c.isValid() ? c : RGB(230, 230, 230);
}

QColor InterfaceColours::tableViewHighlightColour()
{
    const QColor c = UserDefaults::standard().colorForKey(QStringLiteral("tableViewHighlightColour"));
    return c.isValid() ? c : RGB(190, 220, 220);
}
