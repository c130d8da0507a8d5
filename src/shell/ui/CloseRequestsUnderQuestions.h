#pragma once

#include <QAbstractNativeEventFilter>

// The window system's close box pressed on a database window while a question of the program is open: the toolkit
// drops that request for a window under a modal one, so that the press would be lost. This filter sees the request
// as the window system sends it (on X11) and hands it to the window, which carries it out once the question is
// answered. Installed once, by the first database window.
class CloseRequestsUnderQuestions : public QAbstractNativeEventFilter {
public:
    static void install();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    unsigned int m_protocols = 0;
    unsigned int m_deleteWindow = 0;
    bool m_atomsLooked = false;
};
