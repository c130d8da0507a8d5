#pragma once

#include <QObject>

// Text the program shows is laid out in its window's direction, whatever the script of its first letter. Qt lets a
// text document choose its own: a selectable or rich-text label, or a text area, lays out a paragraph that begins
// with a Hebrew or Arabic name (or a place) right to left, and "[0001] <name> (1998 - 1948)" reads
// "(1948 - 1998) <name> [0001]". Every label and every read-only text area keeps its window's direction instead; a
// text area being typed into keeps the direction of what is typed. A read-only field (QLineEdit) cannot be told:
// what it shows goes through BidiText::shownName, whose first mark sets its direction.
//
//   WindowDirection::install(); // once, when the program starts
class WindowDirection : public QObject {
    Q_OBJECT
public:
    // Gives every label and text area of the application its window's direction; once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
