#include "editor/ui/NotesButton.h"

NotesButton::NotesButton(QWidget* parent)
    : QPushButton(parent)
{
    // Reached by Tab as every control is; a click leaves the focus in the field being typed into.
    setFocusPolicy(Qt::TabFocus);
}
