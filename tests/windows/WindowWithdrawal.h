#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Hiding a window sends the window manager two unmap notifications (the server's and the one
// ICCCM asks clients to send). A window shown again before the manager has read both may be
// unmanaged once more by the late one and stay off screen, so a test that hides and shows a
// window in quick succession waits in between until the manager has taken WM_STATE away and
// has answered a request sent after the hide.
namespace window_withdrawal {

inline xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), false, strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

inline bool hasProperty(xcb_window_t window, const char *name)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), false, window, atom(name), XCB_ATOM_ANY, 0, 4), nullptr);
    const bool present = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return present;
}

} // namespace window_withdrawal

inline bool isWithdrawn(const QWindow *window)
{
    return !window_withdrawal::connection() ||
           !window_withdrawal::hasProperty(xcb_window_t(window->winId()), "WM_STATE");
}

inline bool waitUntilWithdrawn(const QWindow *window, int timeoutMs = 5000)
{
    using namespace window_withdrawal;
    if (!QTest::qWaitFor([window] { return !window->isVisible() && isWithdrawn(window); }, timeoutMs))
        return false;
    if (!connection())
        return true;
    // A round trip through the manager: it answers _NET_REQUEST_FRAME_EXTENTS by setting
    // _NET_FRAME_EXTENTS, after everything it received before.
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_delete_property(connection(), id, atom("_NET_FRAME_EXTENTS"));
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    xcb_send_event(connection(), false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
    return QTest::qWaitFor([id] { return hasProperty(id, "_NET_FRAME_EXTENTS"); }, timeoutMs);
}
