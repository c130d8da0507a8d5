#pragma once

#include <QString>

// Tells how many dropped pictures were added to whom ("3 pictures added to\nMary Brown."), once the drag has
// ended, as an alert with a box that stops it for later drops (user default "suppressDragDropConfirmation"):
// those then only sound the alert.
//
//   DragDropConfirmation::run(CdPictureDrop::confirmationMessage(3, person));
class DragDropConfirmation {
public:
    // Shows `message` and keeps the box's state, however the alert is closed.
    static void run(const QString& message);
};
