#pragma once

#include <QLineEdit>

#include <functional>

// The toolbar's search field. Every click into it (and tabbing to it) shows the last results again, after a
// check; Escape hides them, and Down moves into them.
//
// What was typed for the search under way is one step of its own undo, however it was typed: Ctrl+Z gives back the
// text the search began from, Ctrl+Shift+Z the text typed. A search is over once its person is chosen
// (searchDone()); its typing is then no step of the field's, so that the next Ctrl+Z takes back a change of the
// database, never the searches before.
class FindPersonSearchField : public QLineEdit {
public:
    explicit FindPersonSearchField(QWidget* parent = nullptr);
    // The search is over: the text it leaves is where the next one begins.
    void searchDone();
    std::function<void()> didBecomeFirstResponder;
    std::function<void()> escapePressed;
    std::function<void()> downPressed;
    // Wide enough for the prompt that says where it searches ("Find in Names and Titles").
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The field's undo made one step, from the text the search began from to the text it shows; none when the two
    // are the same.
    void keepTypingAsOneStep();
    QString m_searchBegan;
};
