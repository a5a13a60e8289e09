#include "platform/X11ForeignTimeGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcForeignTime, "me.kelmor.quellbox.Clipboard", QtInfoMsg)

namespace platform {

namespace {

// a is later than b, across the wrap of the 32-bit millisecond clock.
bool isLater(std::uint32_t a, std::uint32_t b)
{
    return std::int32_t(a - b) > 0;
}

} // namespace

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
        if (m_serverTime != 0 && request->time != XCB_CURRENT_TIME &&
            isLater(request->time, m_serverTime + kToleranceMs)) {
            qCDebug(lcForeignTime) << "A selection request ahead of the server's time is taken as one of now";
            request->time = XCB_CURRENT_TIME;
        }
        return false;
    }
    default:
        return false;
    }
    if (!sent && stamped != 0 && (m_serverTime == 0 || isLater(stamped, m_serverTime)))
        m_serverTime = stamped;
    return false;
}

void X11ForeignTimeGuard::install()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static X11ForeignTimeGuard *const guard = [] {
        auto *created = new X11ForeignTimeGuard;
        QCoreApplication::instance()->installNativeEventFilter(created);
        return created;
    }();
    Q_UNUSED(guard);
}

} // namespace platform
