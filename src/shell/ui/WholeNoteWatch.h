#pragma once

#include <QObject>

class ObjectContext;
class QWidget;

// Every window of a database (a sheet, a child window or a dialog of its main window, and any window opened from
// those) shows what it made from that database: a list, a table, a page. What a window made while part of the
// database could not be read (ResultReads: another database copied over its file) is never shown as the whole:
// the window shows the WholeNote once at its top, above all it lists. Windows are made in many ways (a sheet, a
// modal window, a child window), so the watch follows them all from one place, as they first show, and looks
// again each time one is drawn: a list drawn reads the records it shows, and those the file was asked for while
// its reads were refused read as nothing. Once a window has said so, it says so until it closes: the watch
// cannot tell which of its lists were made again since. A window shown again over another database's window (the
// preferences serve each in turn) counts that database's reads from then.
//
//   WholeNoteWatch::install();                          // once, when the program starts
//   WholeNoteWatch::setShowsNoDatabase(this);            // in a window that shows nothing read from a database
//   WholeNoteWatch::readsAlso(window(), otherMoc);       // a window that lists another database too
//
// Left alone: the database's own window (its diagram and person editor say so themselves), Qt's own dialogs and
// message boxes, menus and tool tips, windows that show a note of their own (newWholeNote()), and windows that
// belong to no database's window.
class WholeNoteWatch : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from its first showing; once. After WindowPlacement::install(), so
    // that a window is placed with its note.
    static void install();

    // `window` shows nothing read from a database (the preferences, a list of files or folders): it never shows
    // the note.
    static void setShowsNoDatabase(QWidget* window);
    static bool showsNoDatabase(const QWidget* window);

    // `window` also shows what it read from `other`, another database opened beside its own (a merge or a copy);
    // its reads count from now, and a note names that database when its reads were refused. Null when the window
    // lets go of it. A note that named the other database goes when another (or the same one again) is read.
    static void readsAlso(QWidget* window, const ObjectContext* other);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
