/*
 * Filters the events of Qt's own X connection. Every event the server stamped itself (input,
 * crossing, property changes) moves the latest known server time forward. A selection request
 * stamped more than a minute past that time is rewritten to CurrentTime before Qt handles it. A
 * request on the drag selection is instead answered here from the QMimeData given to serveDrag:
 * the property is written, SelectionNotify is sent on Qt's connection, and the event is swallowed.
 * Atom names looked up along the way are cached in the guard.
 */
#include "platform/X11ForeignTimeGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcForeignTime, "me.kelmor.quellbox.Clipboard", QtInfoMsg)

namespace platform {

namespace {

// a is later than b, across the wrap of the 32-bit millisecond clock.
bool isLater(std::uint32_t a, std::uint32_t b)
{
    // Compares by the signed difference of the wrapped values: with a=5 and b=0xFFFFFFF0 the
    // difference is 21 > 0, so a is later although it is smaller.
    return std::int32_t(a - b) > 0;
}

xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// One process-wide pointer, set by install() and read by serveDrag; it stays null off X11.
X11ForeignTimeGuard *&installed()
{
    static X11ForeignTimeGuard *guard = nullptr;
    return guard;
}

} // namespace

X11ForeignTimeGuard::X11ForeignTimeGuard()
{
    if (xcb_connection_t *connection = qtConnection()) {
        // Both atoms stay 0 (None) when Qt has no X connection.
        m_dragSelection = intern(connection, "XdndSelection");
        m_utf8String = intern(connection, "UTF8_STRING");
    }
}

bool X11ForeignTimeGuard::isForeign(std::uint32_t time) const
{
    // Nothing is foreign before the first server-stamped event, and neither is a CurrentTime
    // request. With a server time of 1000, a request time of 61001 is foreign and 61000 is not.
    return m_serverTime != 0 && time != XCB_CURRENT_TIME && isLater(time, m_serverTime + kToleranceMs);
}

bool X11ForeignTimeGuard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // Only the server's own events are stamped by the server (a sent event may say anything).
    const bool sent = event->response_type & 0x80;
    std::uint32_t stamped = 0;
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        stamped = reinterpret_cast<xcb_key_press_event_t *>(event)->time;
        break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        stamped = reinterpret_cast<xcb_enter_notify_event_t *>(event)->time;
        break;
    case XCB_PROPERTY_NOTIFY:
        stamped = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        break;
    case XCB_SELECTION_REQUEST: {
        auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
        if (!isForeign(request->time))
            return false;
        // Qt never sees that time: it would keep it as the server's.
        if (request->selection == m_dragSelection && answerFromDrag(*request))
            return true;
        qCDebug(lcForeignTime) << "A selection request ahead of the server's time is taken as one of now";
        // The time is rewritten in place, and returning false passes this same event on, so Qt
        // handles the request with CurrentTime.
        request->time = XCB_CURRENT_TIME;
        return false;
    }
    default:
        return false;
    }
    // Only the server's own events move the clock, and only forward, so a sent or stale stamp
    // never moves it back or ahead.
    if (!sent && stamped != 0 && (m_serverTime == 0 || isLater(stamped, m_serverTime)))
        m_serverTime = stamped;
    return false;
}

QByteArray X11ForeignTimeGuard::atomName(std::uint32_t atom)
{
    // Names are cached because each lookup is a round trip on Qt's connection. A failed lookup is
    // not cached and returns an empty name, which matches no target below.
    const auto known = m_atomNames.constFind(atom);
    if (known != m_atomNames.constEnd())
        return *known;
    xcb_connection_t *connection = qtConnection();
    xcb_get_atom_name_reply_t *reply =
        connection ? xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr) : nullptr;
    if (!reply)
        return {};
    const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    m_atomNames.insert(atom, name);
    return name;
}

bool X11ForeignTimeGuard::answerFromDrag(const xcb_selection_request_event_t &request)
{
    xcb_connection_t *connection = qtConnection();
    const QMimeData *drag = m_drag.data();
    if (!connection || !drag)
        return false;
    // The types the drag offered (Qt named them in its XdndTypeList), in Qt's encodings.
    const QByteArray target = atomName(request.target);
    xcb_atom_t type = request.target;
    QByteArray bytes;
    bool found = true;
    // TEXT is answered as UTF8_STRING, and the reply's type says so; every other target keeps the
    // requested target as its type.
    if (target == "UTF8_STRING" || target == "TEXT") {
        found = drag->hasText();
        bytes = drag->text().toUtf8();
        type = m_utf8String;
    } else if (target == "STRING") {
        const QString text = drag->text();
        // STRING is Latin-1, so text with any character at or above U+0100 is refused rather than
        // converted with losses.
        found = drag->hasText() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
        bytes = text.toLatin1();
    } else if (target == "text/x-moz-url") {
        // UTF-16 in the machine's order: the first address and a line break.
        found = drag->hasUrls();
        const QString url =
            found ? QString::fromUtf8(drag->urls().constFirst().toEncoded()) + QLatin1Char('\n') : QString();
        // url.size() counts UTF-16 units, so the byte length is twice that.
        bytes = QByteArray(reinterpret_cast<const char *>(url.utf16()), url.size() * 2);
    } else if (!target.isEmpty() && drag->hasFormat(QString::fromLatin1(target))) {
        bytes = drag->data(QString::fromLatin1(target));
    } else {
        found = false;
    }
    // An answer the server would not take in one request (it would close the connection) is
    // refused instead.
    const quint64 largest =
        quint64(xcb_get_maximum_request_length(connection)) * 4 - sizeof(xcb_change_property_request_t);
    // When a requestor names no property, the target is used as the property name, following the
    // ICCCM convention for older clients.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_NONE;
    // When the data is missing or too large, the notify keeps property None, which tells the
    // requestor the conversion failed.
    if (found && quint64(bytes.size()) <= largest) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                            uint32_t(bytes.size()), bytes.constData());
        notify.property = property;
    }
    xcb_send_event(connection, false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    xcb_flush(connection);
    qCDebug(lcForeignTime) << "A request for the drag's data ahead of the server's time was answered from the drag";
    // True is returned even for a refusal, so the event is swallowed and Qt does not answer the
    // same request a second time.
    return true;
}

X11ForeignTimeGuard *X11ForeignTimeGuard::install()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    X11ForeignTimeGuard *&guard = installed();
    // Repeated calls return the same guard without installing it again.
    if (!guard) {
        guard = new X11ForeignTimeGuard;
        QCoreApplication::instance()->installNativeEventFilter(guard);
    }
    return guard;
}

void X11ForeignTimeGuard::serveDrag(QMimeData *data)
{
    // The data is held in a QPointer, so once it is deleted the drag is no longer served and
    // answerFromDrag returns false.
    if (X11ForeignTimeGuard *guard = installed())
        guard->m_drag = data;
}

} // namespace platform
