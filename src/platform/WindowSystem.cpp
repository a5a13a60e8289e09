/*
 * Sends EWMH requests and property changes for the program's own windows over Qt's xcb connection,
 * and asks the server directly about focus and WM_STATE. Each function first fetches what it
 * needs: Qt's connection, atoms from X11EventConnection, and sometimes the window's native handle.
 * When one of these is missing, the requests return without effect. The focus queries fall back to
 * Qt's focusWindow() when not on X11. sendRootMessage is the shared path for client messages; its
 * callers flush afterwards.
 */
#include "platform/WindowSystem.h"

#include "platform/X11EventConnection.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <vector>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {
// Qt's own connection, or null off xcb, so these requests are ordered behind Qt's own requests for
// the same windows.
xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Builds a 32-bit client message about `window` with five data words and sends it to the root with
// the redirect and notify masks, the form EWMH requests take; it does not flush.
void sendRootMessage(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5])
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(connection, false, X11EventConnection::shared().rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}
} // namespace

void WindowSystem::activate(QWindow *window)
{
    if (!window)
        return;
    // requestActivate() is tried first, even when the EWMH message cannot be sent afterwards.
    window->requestActivate();
    xcb_connection_t *connection = qtConnection();
    X11EventConnection &x11 = X11EventConnection::shared();
    const quint32 activeWindow = x11.atom("_NET_ACTIVE_WINDOW");
    // Checking handle() first keeps winId() from creating a native window only to activate it.
    if (!connection || !activeWindow || !window->handle())
        return;
    const quint32 pagerSource = 2;
    // Data words: source indication 2, the server's time, and 0 for the requester's currently
    // active window.
    sendRootMessage(connection, window->winId(), activeWindow, {pagerSource, x11.serverTime(), 0, 0, 0});
    xcb_flush(connection);
}

void WindowSystem::setOnAllDesktops(QWindow *window)
{
    xcb_connection_t *connection = qtConnection();
    const quint32 desktop = X11EventConnection::shared().atom("_NET_WM_DESKTOP");
    if (!window || !connection || !desktop)
        return;
    // 0xFFFFFFFF is the EWMH value for every desktop.
    const quint32 allDesktops = 0xFFFFFFFF;
    const xcb_window_t id = window->winId();
    // A shown window's desktop belongs to the manager, so it gets a client message (second word 2
    // is the source indication); a hidden one gets the property set directly for the manager to
    // read when it maps the window.
    if (window->isVisible()) {
        sendRootMessage(connection, id, desktop, {allDesktops, 2, 0, 0, 0});
    } else {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    }
    xcb_flush(connection);
}

bool WindowSystem::isBeingWithdrawn(QWindow *window)
{
    xcb_connection_t *connection = qtConnection();
    const quint32 wmState = X11EventConnection::shared().atom("WM_STATE");
    // Only a hidden window that already has a native handle can be in the middle of being
    // withdrawn; every other case is false.
    if (!window || window->isVisible() || !window->handle() || !connection || !wmState)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window->winId(), wmState, wmState, 0, 2), nullptr);
    // No WM_STATE at all, or WithdrawnState (0): the window manager has let the window go.
    quint32 state = 0;
    // The first 32-bit word of WM_STATE is the state; a missing or short property leaves 0.
    // NormalState 1 or IconicState 3 therefore give true.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    return state != 0;
}

void WindowSystem::setBlurBehindRegion(QWindow *window, const QRegion &region)
{
    xcb_connection_t *connection = qtConnection();
    const quint32 blur = X11EventConnection::shared().atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (!window || !connection || !blur)
        return;
    // An empty region on a window with no handle returns before winId() would create a native
    // window just to delete a property.
    if (region.isEmpty() && !window->handle())
        return; // nothing was asked of a window that does not exist yet
    const xcb_window_t id = window->winId();
    if (region.isEmpty()) {
        xcb_delete_property(connection, id, blur);
    } else {
        std::vector<quint32> rects;
        // Each rectangle becomes x, y, width and height, so a region of two rectangles is written
        // as 8 cardinals.
        for (const QRect &rect : region) {
            rects.insert(rects.end(),
                         {quint32(rect.x()), quint32(rect.y()), quint32(rect.width()), quint32(rect.height())});
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, blur, XCB_ATOM_CARDINAL, 32, quint32(rects.size()),
                            rects.data());
    }
    xcb_flush(connection);
}

namespace {
// The window that holds the X server's keyboard focus; XCB_NONE for none, or without X.
xcb_window_t inputFocus()
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return XCB_NONE;
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    // PointerRoot is counted as no focus, the same as None.
    return focus == XCB_INPUT_FOCUS_POINTER_ROOT ? XCB_NONE : focus;
}
} // namespace

bool WindowSystem::hasInputFocus(QWindow *window)
{
    // Off X11, Qt's own focus window is the answer.
    if (!qtConnection())
        return window && QGuiApplication::focusWindow() == window;
    const xcb_window_t focus = inputFocus();
    // A window without a native handle never matches, and winId() is not reached for it.
    return window && window->handle() && focus != XCB_NONE && window->winId() == focus;
}

bool WindowSystem::isInputFocusOnOwnWindow()
{
    if (!qtConnection())
        return QGuiApplication::focusWindow() != nullptr;
    const xcb_window_t focus = inputFocus();
    if (focus == XCB_NONE)
        return false;
    // Only top-level windows are compared, so focus on a child native window does not count.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->handle() && window->winId() == focus)
            return true;
    }
    return false;
}

bool WindowSystem::isKeyboardFocusIn(const QByteArray &eventType, const void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking 0x7f drops the bit set on events sent by other clients, so such a focus-in counts
    // too.
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
        return false;
    // A focus-in for the window under the pointer only passes the keyboard through.
    return reinterpret_cast<const xcb_focus_in_event_t *>(event)->detail != XCB_NOTIFY_DETAIL_POINTER;
}

void WindowSystem::showWithoutActivating(QWindow *window, bool without)
{
    // The setting is stored as a dynamic property on the QWindow, so it holds for every later
    // show() until it is set again.
    if (window)
        window->setProperty("_q_showWithoutActivating", without);
}

} // namespace platform
