#pragma once

#include "platform/Prompts.h"

#include <QStringList>

// Answers every alert as Escape would (the last button, mostly Cancel) and keeps its title and texts; a question
// that offers one of `preferred` (while a window is being closed, the buttons that let it go) is answered with the
// first it offers.
class RecordingPrompts : public Prompts {
public:
    QStringList seen;
    QStringList preferred;
    void message(const QString& text, const QString& info) override { seen << kAlertTitle << text << info; }
    void messageAsSheet(QObject*, const QString& text) override { seen << kAlertTitle << text; }
    void showMe(const QString& windowTitle, const QString& text) override { seen << windowTitle << text; }
    int choose(const QString& text, const QString& info, const QStringList& buttons) override
    {
        return chooseWithTitle(kAlertTitle, text, info, buttons);
    }
    int chooseWithTitle(const QString& windowTitle, const QString& text, const QString& info,
                        const QStringList& buttons) override
    {
        seen << windowTitle << text << info << buttons;
        return preferredOr(buttons, int(buttons.size()) - 1);
    }
    int chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
                         const QStringList& buttons, int escapeButton) override
    {
        seen << windowTitle << text << info << buttons;
        return preferredOr(buttons, escapeButton >= 0 ? escapeButton : int(buttons.size()) - 1);
    }

private:
    int preferredOr(const QStringList& buttons, int otherwise) const
    {
        for (const QString& p : preferred)
            if (const qsizetype at = buttons.indexOf(p); at >= 0)
                return int(at);
        return otherwise;
    }
};
