#pragma once

// The one reader of what a window shows in text, for every test that judges a window's words: its title and tool
// tip; each label (rich text as plain), button, group box's title, field (its text and hint), text area, choice box
// (each item and the current text), tab (and its tip), every cell (and its tip) and heading of every table, list
// and tree (a tree's rows below their parents too), every action of the window (text and tip), and each widget's
// tool tip; each with where it is and what kind of text it is.
//
//   for (const WindowTexts::Text& t : WindowTexts::read(window, "Edit Event Places"))
//       if (t.kind == WindowTexts::Kind::Cell && ...) ...
//   QStringList all = WindowTexts::plain(WindowTexts::read(window));

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace WindowTexts {
enum class Kind { Title, ToolTip, Label, Button, GroupTitle, Field, Hint, TextArea, ChoiceItem, Choice, Tab, Cell,
    Heading, Action };

struct Text {
    QString where;
    QString text;
    Kind kind = Kind::Label;
    // A line or box the user types into: it holds the text as typed, as a field must.
    bool typed = false;
    // The widget it is read from (the window itself for its title and actions).
    const QWidget* widget = nullptr;
};

enum Option {
    // Widgets shown in the window (a hidden page of a tab widget counts as shown), not hidden ones.
    Shown = 0,
    // Hidden widgets too: texts that a window may show later.
    HiddenToo = 1,
    // Only the window's own widgets, not those of a window inside it.
    OwnOnly = 2,
};

// The rows of a table, list or tree read at most; a tree's rows below their parents count.
constexpr int kRowsRead = 2000;

// Every text of `window`, empty ones left out; `where` goes before each place named.
QList<Text> read(QWidget* window, const QString& where = {}, int options = Shown);
// The texts alone.
QStringList plain(const QList<Text>& texts);
// A label's text as read: rich text as plain.
QString plainOf(const QString& maybeRich);
}
