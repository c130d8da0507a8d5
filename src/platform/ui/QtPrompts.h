#pragma once

#include "platform/AlertStyle.h"
#include "platform/Prompts.h"

class QDialog;
class QMessageBox;
class QWidget;

// Message boxes titled "Kinloom"; the long-message window for long texts.
class QtPrompts : public Prompts, public StyledPrompts {
public:
    void message(const QString& text, const QString& info = {}) override;
    void alert(AlertStyle style, const QString& text, const QString& info) override;
    void messageAsSheet(QObject* window, const QString& text) override;
    void alertAsSheet(QObject* window, AlertStyle style, const QString& text) override;
    bool messageWithSuppression(const QString& text, const QString& suppressText, bool suppressed) override;
    void showMe(const QString& windowTitle, const QString& text) override;
    int choose(const QString& text, const QString& info, const QStringList& buttons) override;
    int chooseWithTitle(const QString& windowTitle, const QString& text, const QString& info,
                        const QStringList& buttons) override;
    int chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
                         const QStringList& buttons, int escapeButton) override;
    int chooseSafely(const QString& windowTitle, const QString& text, const QString& info,
                     const QStringList& buttons, int safeButton) override;

    // The long-message window "ShowMe", built but not shown: a read-only scrolling text and an OK button,
    // window and text on the panel colour. showMe() runs it modally.
    static QDialog* createShowMeWindow(const QString& windowTitle, const QString& text, QWidget* parent = nullptr);

    // Whether `window` is one of Qt's own windows (a message box, a text asked for, files, fonts, colours, printing,
    // progress), which shows nothing the program read.
    static bool isQtsOwnWindow(const QWidget* window);

private:
    // Runs the alert modally and counts a close with Escape.
    static int runAlert(QDialog& box);
    // The question with its buttons in order; Return gives `defaultButton`, Escape `escapeButton` (the last
    // button for none).
    static int ask(const QString& windowTitle, const QString& text, const QString& info, const QStringList& buttons,
                   int escapeButton, int defaultButton);
};
