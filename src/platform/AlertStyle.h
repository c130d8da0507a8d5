#pragma once

#include <QString>

class QObject;

// What an alert tells: a plain message, a warning (something was refused or may go wrong), or an error (something
// failed). The desktop shows each with its own icon.
enum class AlertStyle { Informational, Warning, Critical };

// An alert with one "OK" button in `style` through the installed Prompts, from any thread: `text` the message,
// `info` the smaller informative text. Where the installed implementation shows no styles, a plain message.
void DisplayAlert(AlertStyle style, const QString& text, const QString& info = {});
// The same alert as a sheet on `window`; returns at once.
void DisplayAlertAsSheet(QObject* window, AlertStyle style, const QString& text);

// Implemented beside Prompts by an implementation that shows the styles (the program's message boxes).
class StyledPrompts {
public:
    virtual ~StyledPrompts() = default;
    virtual void alert(AlertStyle style, const QString& text, const QString& info) = 0;
    virtual void alertAsSheet(QObject* window, AlertStyle style, const QString& text) = 0;
};
