/*
 * Keeps the installed Prompts and the count of escaped alerts, and implements the scripted
 * version, which shows nothing: an alert appends a record, and questions then take their reply
 * from a queue filled beforehand. Several methods build on a simpler one and afterwards complete
 * the record it appended, so the simpler call must come first.
 */
#include "platform/Prompts.h"

#include "platform/ScriptedPrompts.h"

namespace {
Prompts* g_installed = nullptr;
int g_escapedAlerts = 0;
}

Prompts& Prompts::current()
{
    static ScriptedPrompts fallback;
    return g_installed ? *g_installed : fallback;
}

void Prompts::install(Prompts* p) { g_installed = p; }

int Prompts::escapedAlerts() { return g_escapedAlerts; }

void Prompts::noteEscapedAlert() { ++g_escapedAlerts; }

void ScriptedPrompts::message(const QString& text, const QString& info)
{
    records.append({Message, text, info, {}});
    // Alerts with a style or a suppression box use up this count too, as they go through
    // message().
    if (m_escapedMessages > 0) {
        --m_escapedMessages;
        noteEscapedAlert();
    }
}
void ScriptedPrompts::messageAsSheet(QObject*, const QString& text) { records.append({Sheet, text, {}, {}}); }
void ScriptedPrompts::alert(AlertStyle style, const QString& text, const QString& info)
{
    message(text, info);
    records.last().style = style;
}
void ScriptedPrompts::alertAsSheet(QObject* window, AlertStyle style, const QString& text)
{
    messageAsSheet(window, text);
    records.last().style = style;
}
bool ScriptedPrompts::messageWithSuppression(const QString& text, const QString& suppressText, bool suppressed)
{
    message(text);
    records.last().suppression = suppressText;
    if (m_suppressions.empty())
        return suppressed;
    const bool ticked = m_suppressions.front();
    m_suppressions.pop_front();
    return ticked;
}
void ScriptedPrompts::showMe(const QString& windowTitle, const QString& text)
{
    records.append({ShowMe, windowTitle, text, {}});
}

int ScriptedPrompts::choose(const QString& text, const QString& info, const QStringList& buttons)
{
    // Escape stands for the last button here: with three buttons it answers 2.
    return chooseWithEscape(kAlertTitle, text, info, buttons, int(buttons.size()) - 1);
}

int ScriptedPrompts::chooseWithEscape(const QString&, const QString& text, const QString& info,
                                      const QStringList& buttons, int escapeButton)
{
    records.append({Choose, text, info, buttons});
    if (m_answers.empty())
        return 0;
    // Each question uses up one answer. With kEscape queued and an escapeButton of 1, the alert is
    // counted as escaped and 1 is returned; other numbers come back unchanged.
    int a = m_answers.front();
    m_answers.pop_front();
    if (a != kEscape)
        return a;
    noteEscapedAlert();
    return escapeButton;
}

int ScriptedPrompts::chooseSafely(const QString& windowTitle, const QString& text, const QString& info,
                                  const QStringList& buttons, int safeButton)
{
    const int answer = chooseWithEscape(windowTitle, text, info, buttons, safeButton);
    records.last().defaultButton = safeButton;
    return answer;
}
