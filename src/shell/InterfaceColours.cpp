#include "shell/InterfaceColours.h"

#include "shell/UtilsFunctions.h"

#include "platform/UserDefaults.h"

#include <QColor>

QColor InterfaceColours::tableViewHighlightColour()
{
    const QColor c = UserDefaults::standard().colorForKey(QStringLiteral("tableViewHighlightColour"));
    return c.isValid() ? c : RGB(190, 220, 220);
}
