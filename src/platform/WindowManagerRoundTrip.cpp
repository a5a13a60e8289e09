/*
 * Asks the window manager a question on Qt's own xcb connection and later checks for its answer.
 * The constructor makes an unmapped input-only window and sends _NET_REQUEST_FRAME_EXTENTS for it,
 * but only when Qt's connection, both atoms and the root exist and the root's _NET_SUPPORTED lists
 * the request. isAnswered() then reads _NET_FRAME_EXTENTS on that window straight from the server.
 * Once the property is there, release() destroys the window; the destructor also calls release(),
 * so the window goes in either case.
 */
#include "platform/WindowManagerRoundTrip.h"

#include "platform/X11EventConnection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {
// Qt's own connection, or null when the application does not run on xcb; asking on it puts the
// question behind every request Qt already sent.
xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool windowManagerOffers(xcb_connection_t *connection, xcb_window_t root, quint32 request)
{
    // A zero atom counts as unavailable, so nothing can be offered.
    const quint32 supported = X11EventConnection::shared().atom("_NET_SUPPORTED");
    if (!supported)
        return false;
    // Reads up to 1024 32-bit items of the root's supported list; a missing reply or a format
    // other than 32 counts as not offered.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool offered = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // The value length is in bytes: 40 bytes hold 10 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !offered; ++i)
            offered = atoms[i] == request;
    }
    std::free(reply);
    return offered;
}
} // namespace

WindowManagerRoundTrip::WindowManagerRoundTrip()
{
    xcb_connection_t *connection = qtConnection();
    X11EventConnection &x11 = X11EventConnection::shared();
    const quint32 request = x11.atom("_NET_REQUEST_FRAME_EXTENTS");
    m_frameExtents = x11.atom("_NET_FRAME_EXTENTS");
    const xcb_window_t root = x11.rootWindow();
    if (!connection || !request || !m_frameExtents || !root || !windowManagerOffers(connection, root, request))
        return;

    m_window = xcb_generate_id(connection);
    // A 1x1 input-only window at -1,-1 that is never mapped, so it never shows.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_window;
    event.type = request;
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
    // Set only after the request has been flushed, so isAsked() is true only for a question that
    // was sent.
    m_asked = true;
}

WindowManagerRoundTrip::~WindowManagerRoundTrip()
{
    release();
}

bool WindowManagerRoundTrip::isAnswered()
{
    // Once answered, or when nothing was asked, there is no further round trip to the server.
    if (m_answered || !m_asked)
        return m_answered;
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return false;
    // Synchronous read of up to 4 items of any type; a reply of type None means the manager has
    // not set the extents yet.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, m_window, m_frameExtents, XCB_ATOM_ANY, 0, 4), nullptr);
    m_answered = reply && reply->type != XCB_NONE;
    std::free(reply);
    if (m_answered)
        release();
    return m_answered;
}

void WindowManagerRoundTrip::release()
{
    // Repeated calls do nothing once m_window is 0.
    if (!m_window)
        return;
    // Without Qt's connection the window is not destroyed, only forgotten.
    if (xcb_connection_t *connection = qtConnection()) {
        xcb_destroy_window(connection, m_window);
        xcb_flush(connection);
    }
    m_window = 0;
}

} // namespace platform
