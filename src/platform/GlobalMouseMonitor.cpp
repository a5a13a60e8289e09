/*
 * Listens for XInput2 raw button presses on the root window through the shared X event connection.
 * Each press that is not a wheel step raises the press count, and it also emits outsideMouseDown
 * when the pointer lies outside the program's own windows and added areas. The constructor checks
 * the extension and its version, selects the events, and then installs a handler that passes
 * matching events to handleButton. handlePressesSoFar drains the connection, so presses already
 * reported are handled before it returns. Every monitor shares one static list of own areas.
 */
#include "platform/GlobalMouseMonitor.h"

#include "platform/X11EventConnection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcGlobalMouse, "me.kelmor.quellbox.GlobalMouse", QtInfoMsg)

namespace platform {

namespace {
// X reports wheel steps as presses of buttons 4 to 7.
bool isWheelButton(quint32 button)
{
    return button >= 4 && button <= 7;
}
} // namespace

GlobalMouseMonitor::GlobalMouseMonitor(QObject *parent) : QObject(parent)
{
    X11EventConnection &x11 = X11EventConnection::shared();
    if (!x11.isValid())
        return;
    xcb_connection_t *connection = x11.connection();
    // The cached extension data also supplies the major opcode, which the handler uses later to
    // recognise XInput events.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // If there is no reply, or the server's version is below 2.2, the monitor stays inactive.
    xcb_input_xi_query_version_reply_t *version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool supported =
        version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 2));
    std::free(version);
    if (!supported) {
        qCWarning(lcGlobalMouse, "XInput 2.2 is missing on this display: clicks in other applications cannot be seen");
        return;
    }

    // The event mask must sit directly after its header in memory, hence the struct; a mask length
    // of 1 counts one 32-bit word, here raw button presses of all master devices.
    struct {
        xcb_input_event_mask_t header;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(connection, x11.rootWindow(), 1, &selection.header);
    // This is a checked request, so a refused selection leaves the monitor inactive instead of
    // waiting for events that never arrive.
    if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
        std::free(error);
        return;
    }
    m_active = true;

    const uint8_t opcode = extension->major_opcode;
    // The handler stays in the shared connection after this object is gone, so the QPointer makes
    // it ignore events from then on.
    QPointer<GlobalMouseMonitor> self(this);
    x11.addHandler([self, opcode](const xcb_generic_event_t *event) {
        // Masking with 0x7f drops the bit that marks events sent by another client; XInput2 events
        // arrive as generic events tagged with the extension's opcode.
        if (!self || (event->response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != opcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            return;
        self->handleButton(reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event)->detail);
    });
}

void GlobalMouseMonitor::handleButton(quint32 button)
{
    if (isWheelButton(button))
        return;
    const QPoint position = QCursor::pos();
    if (!isInsideOwnWindow(position))
        emit outsideMouseDown(position);
    // The count rises after the signal, so a slot that reads pressCount still sees the value from
    // before this press.
    ++m_pressCount;
}

void GlobalMouseMonitor::handlePressesSoFar()
{
    if (m_active)
        X11EventConnection::shared().handleEventsSentSoFar();
}

namespace {
QList<std::function<QRect()>> &ownAreas()
{
    static QList<std::function<QRect()>> areas;
    return areas;
}
} // namespace

void GlobalMouseMonitor::addOwnArea(std::function<QRect()> area)
{
    ownAreas().append(std::move(area));
}

bool GlobalMouseMonitor::isInsideOwnWindow(const QPoint &globalPosition)
{
    // Added areas are checked first, and each function is called afresh, so a tray icon that has
    // moved is judged at its current rectangle.
    for (const std::function<QRect()> &area : std::as_const(ownAreas())) {
        if (area().contains(globalPosition))
            return true;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isVisible() && window->frameGeometry().contains(globalPosition))
            return true;
    }
    return false;
}

} // namespace platform
