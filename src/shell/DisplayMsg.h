#pragma once

#include <QString>

// The plain alert: title "Kinloom", one "OK" button, `text` as the message; waits for the
// button. The text is shown as given (callers localise and format first).
void DisplayMsg(const QString& text);

class FTMoc;
// The closing alert of a command of many changes: saves `moc` and shows `result` (FTMoc::saveWithResult) under the
// information sign, or, when the changes are not saved, with the paragraph that says so under the warning sign.
void DisplayResult(FTMoc& moc, const QString& result);
