#pragma once

#include "platform/ScriptedPrompts.h"

#include <QCoreApplication>

// Scripted alerts that turn the event loop while they are up, as a modal alert does: what waits for the end of the
// turn (the undo group that a change opened) happens then, as it does in the program. Every alert and question of
// ScriptedPrompts comes through one of these two.
class ModalPrompts : public ScriptedPrompts {
public:
    void message(const QString& text, const QString& info = {}) override
    {
        QCoreApplication::processEvents();
        ScriptedPrompts::message(text, info);
    }
    void alert(AlertStyle style, const QString& text, const QString& info) override
    {
        QCoreApplication::processEvents();
        ScriptedPrompts::alert(style, text, info);
    }
    int chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
        const QStringList& buttons, int escapeButton) override
    {
        QCoreApplication::processEvents();
        return ScriptedPrompts::chooseWithEscape(windowTitle, text, info, buttons, escapeButton);
    }
};
