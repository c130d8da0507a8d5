#pragma once

#include "platform/Prompts.h"

#include <QString>

// The plain alert: title "Kinloom", one "OK" button, `text` as the message; waits for the
// button. The text is shown as given (callers localise and format first). A failure or a refusal says so with
// its `style`.
void DisplayMsg(const QString& text, Prompts::AlertStyle style = Prompts::AlertStyle::Informational);
