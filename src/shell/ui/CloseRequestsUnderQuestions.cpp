/*
 * Watches the application's native X11 events for a close request aimed at a DOvurWindow while a
 * modal widget is open, and passes it on through closeOnceUnblocked(). The filter narrows events
 * down by type, modal state and atoms before it compares window ids, and it returns false on every
 * path, so no event is swallowed.
 */
#include "shell/ui/CloseRequestsUnderQuestions.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DOvurWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 1 asks only for an atom that already exists: an unknown name gives XCB_ATOM_NONE and
    // creates nothing. The reply is the caller's to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}
}

void CloseRequestsUnderQuestions::install()
{
    static bool installed = false;
    if (installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    installed = true;
    qApp->installNativeEventFilter(new CloseRequestsUnderQuestions);
}

bool CloseRequestsUnderQuestions::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client. Masking it off leaves the plain type:
    // 0xA1 becomes 0x21, which is XCB_CLIENT_MESSAGE (33).
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || !QApplication::activeModalWidget())
        return false;
    // Each lookup waits for the X server's answer, so the atoms are fetched once and kept.
    if (!m_atomsLooked) {
        m_atomsLooked = true;
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            m_protocols = atom(x11->connection(), "WM_PROTOCOLS");
            m_deleteWindow = atom(x11->connection(), "WM_DELETE_WINDOW");
        }
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (m_deleteWindow == XCB_ATOM_NONE || client->format != 32 || client->type != m_protocols
        || client->data.data32[0] != m_deleteWindow)
        return false;
    // internalWinId() only reads the id; winId() would create a native window for a widget that
    // has none.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<DOvurWindow*>(w); window && window->internalWinId() == client->window)
            window->closeOnceUnblocked();
    // The toolkit still sees the request, and drops it: the window has it now.
    return false;
}
