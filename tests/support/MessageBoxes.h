#pragma once

// The program's real message boxes in a ui test, and a look at the one that is up.

#include "InstalledPrompts.h"

#include "platform/ui/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The program's own message boxes in place of the installed prompts for as long as this lives.
class RealMessageBoxes {
public:
    RealMessageBoxes() : m_inPlace(m_boxes) {}

private:
    QtPrompts m_boxes;
    PromptsInPlace m_inPlace;
};

namespace TestSupport {
// Once the event loop turns (in the modal loop of the alert about to be shown), `look` gets the message box that
// is up; the test fails when there is none. `look` answers it, or the test hangs.
inline void onNextMessageBox(std::function<void(QMessageBox*)> look)
{
    QTimer::singleShot(0, [look = std::move(look)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is up";
        look(box);
    });
}
}
