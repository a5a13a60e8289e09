/*
 * Runs a second XCB connection on the main thread. A socket notifier calls readEvents whenever the
 * connection becomes readable, and each event is passed to every added handler and then freed.
 * serverTime reads the server clock by waiting on a hidden window; events it reads in the meantime
 * are kept in m_deferred and handed out first by the next readEvents, so handlers still see every
 * event in order. handleEventsSentSoFar runs the same draining at once, after a round trip.
 */
#include "platform/X11EventConnection.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace platform {

X11EventConnection &X11EventConnection::shared()
{
    // Created through a function-local static, so the connection is opened once, on the first
    // call.
    static auto *instance = new X11EventConnection;
    return *instance;
}

X11EventConnection::X11EventConnection()
{
    // Off X11 the object stays empty: there is no connection and no notifier, and every method
    // that touches the connection returns early.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::optional<X11Connection> x11 = openX11Connection();
    if (!x11)
        return;
    m_connection = x11->connection;
    m_screenNumber = x11->screenNumber;
    m_root = x11->root;

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11EventConnection::readEvents);
}

X11EventConnection::~X11EventConnection()
{
    qDeleteAll(m_deferred);
    if (m_connection)
        xcb_disconnect(m_connection);
}

void X11EventConnection::addHandler(const Handler &handler)
{
    m_handlers.append(handler);
}

quint32 X11EventConnection::atom(const char *name) const
{
    if (!m_connection)
        return 0;
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, false, std::strlen(name), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const quint32 result = reply ? reply->atom : 0;
    std::free(reply);
    return result;
}

quint32 X11EventConnection::serverTime()
{
    if (!m_connection)
        return XCB_CURRENT_TIME;
    // The window is made once and reused. It selects only property changes, so its own
    // notification is the one the loop below looks for.
    if (!m_timeWindow) {
        m_timeWindow = xcb_generate_id(m_connection);
        const uint32_t values[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_timeWindow, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
    }
    // Appending nothing to a property still changes it, and the notification carries the time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_timeWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(m_connection);

    quint32 time = XCB_CURRENT_TIME;
    pollfd pfd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    // Only empty polls count toward the limit, at 50 ms each: after 20 of them the loop gives up
    // and CurrentTime is returned.
    for (int waited = 0; waited < 1000 && time == XCB_CURRENT_TIME;) {
        xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
        if (!event) {
            if (xcb_connection_has_error(m_connection))
                break;
            ::poll(&pfd, 1, 50);
            waited += 50;
            continue;
        }
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Any other event is kept rather than dropped, because this loop has already taken it off
        // xcb's queue and nothing else would see it.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && property->window == m_timeWindow) {
            time = property->time;
            std::free(event);
        } else {
            m_deferred.append(event);
        }
    }
    // Deferred events are delivered on the next turn of the event loop, not here, so serverTime
    // never runs handlers from inside its caller.
    if (!m_deferred.isEmpty())
        QTimer::singleShot(0, this, &X11EventConnection::readEvents);
    return time;
}

void X11EventConnection::handleEventsSentSoFar()
{
    if (!m_connection)
        return;
    // The reply comes after every event the server sent before it, and xcb queues those first.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    readEvents();
}

void X11EventConnection::readEvents()
{
    if (!m_connection)
        return;
    // The list is swapped out first: a handler that calls serverTime can append new deferred
    // events, and those must not change the list being walked.
    const QList<xcb_generic_event_t *> deferred = std::exchange(m_deferred, {});
    for (xcb_generic_event_t *event : deferred)
        dispatch(event);
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        dispatch(event);
    // A broken connection stays readable forever; stop listening rather than spin.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}

void X11EventConnection::dispatch(xcb_generic_event_t *event)
{
    for (const Handler &handler : std::as_const(m_handlers))
        handler(event);
    // Handlers only borrow the event; it is freed here once all of them have run.
    std::free(event);
}

} // namespace platform
