#pragma once

#include <QColor>

// The colours of the program's own controls that the user may choose.
class InterfaceColours {
public:
    // The background of every alert and panel: the user default "panelsBgColour", else 230, 230, 230.
    static QColor PanelColour();

    // The background of a table's selected row: the user default "tableViewHighlightColour", else 190, 220, 220.
    static QColor tableViewHighlightColour();
};
