#pragma once

#include "platform/AlertStyle.h"
#include "platform/Prompts.h"

#include <QList>

#include <deque>

// Records every alert, with its style, and answers `choose` from a queue (0, the first button, when the queue is
// empty).
class ScriptedPrompts : public Prompts, public StyledPrompts {
public:
    enum Kind { Message, Sheet, ShowMe, Choose };
    struct Record {
        Kind kind;
        QString text;
        QString info;
        QStringList buttons;
        AlertStyle style = AlertStyle::Informational;
        // The button Return gives.
        int defaultButton = 0;
        // The text beside the box that stops the alert from then on; none for an alert without one.
        QString suppression = {};
    };

    void message(const QString& text, const QString& info = {}) override;
    void messageAsSheet(QObject* window, const QString& text) override;
    void alert(AlertStyle style, const QString& text, const QString& info) override;
    void alertAsSheet(QObject* window, AlertStyle style, const QString& text) override;
    // Leaves the box as it was unless tickSuppression() says otherwise.
    bool messageWithSuppression(const QString& text, const QString& suppressText, bool suppressed) override;
    void showMe(const QString& windowTitle, const QString& text) override;
    int choose(const QString& text, const QString& info, const QStringList& buttons) override;
    int chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
                         const QStringList& buttons, int escapeButton) override;
    int chooseSafely(const QString& windowTitle, const QString& text, const QString& info,
                     const QStringList& buttons, int safeButton) override;

    // The answer of an alert closed without a choice: the last button, or the one chooseWithEscape names.
    static constexpr int kEscape = -1;
    void answer(int buttonIndex) { m_answers.push_back(buttonIndex); }
    // The next alert with a box that stops it is closed with the box ticked, or not.
    void tickSuppression(bool ticked) { m_suppressions.push_back(ticked); }
    // The next `count` messages (alerts with one OK button) are closed with Escape.
    void escapeMessages(int count = 1) { m_escapedMessages += count; }
    QList<Record> records;
    void clear()
    {
        records.clear();
        m_answers.clear();
        m_suppressions.clear();
        m_escapedMessages = 0;
    }

private:
    std::deque<int> m_answers;
    std::deque<bool> m_suppressions;
    int m_escapedMessages = 0;
};
