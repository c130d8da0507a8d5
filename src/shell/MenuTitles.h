#pragma once

#include <QString>

// The titles of the menu bar's menus and how a menu's or an item's title reads to the user. A menu is named in the
// code by its English name ("Sources": what AppController::addMenuItem takes, and the menu's object name); its
// title is the text stored for it ("MenuSources" = "&Sources"), whose "&" marks the letter that opens the menu with
// Alt. A message or a page that names a menu or an item uses the same stored text, shown(), so that a rename
// follows.
//
//   bar->addMenu(MenuTitles::title(QStringLiteral("Edit")));      // "&Edit"
//   MenuTitles::shownTitle(QStringLiteral("Sources"))              // "Sources"
class MenuTitles {
public:
    // The title of the menu named `menu`, with its mnemonic: the text of the key "Menu" followed by the name without
    // its blanks ("MenuProjectViews"); the name itself where no text is stored.
    static QString title(const QString& menu);
    // The title as the user reads it in the bar.
    static QString shownTitle(const QString& menu);
    // A title as it reads: without the marks of its mnemonic, "&&" as one "&".
    static QString shown(const QString& title);
};
