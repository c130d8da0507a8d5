#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard through one step of a merge window (a field replaced, a relative or an event moved): a field being
// typed into ends its edit before the step reads the person (as a click elsewhere would end it), and the control
// that had the keyboard has it again once the step is done, so that Tab goes on from there and a screen reader is
// told the focus the keyboard has (not the list whose row the step chose). Where that control can no longer take it
// (a button left with nothing to move), the next control in Tab's order that can takes it.
//
//   void MergeTwoPeople::mergeField(int tag)
//   {
//       const MergeStepFocus keyboard(this);
//       ... the step ...
//   }
class MergeStepFocus {
public:
    explicit MergeStepFocus(QWidget* window);
    ~MergeStepFocus();
    MergeStepFocus(const MergeStepFocus&) = delete;
    MergeStepFocus& operator=(const MergeStepFocus&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
