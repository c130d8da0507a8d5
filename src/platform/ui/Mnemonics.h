#pragma once

#include <QString>

// A text for a button, a menu item, a tab or a label with a buddy, where Qt takes a single "&" as the mark of a
// keyboard shortcut and hides it: each "&" doubled, so that "Close & Quit" reads as written. The program marks no
// shortcuts in its texts but the titles of the menu bar's menus (MenuTitles), so every other "&" in them is meant as
// a character.
QString withLiteralAmpersands(const QString& text);
