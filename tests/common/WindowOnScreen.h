#pragma once

#include "common/EventLoopWaits.h"
#include "platform/WindowManagerRoundTrip.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Whether a window is on screen as the X server and the window manager see it. Qt's own
// visible and exposed flags run ahead of them (a window just shown counts as visible) or lag
// behind (one just hidden still counts as exposed until Qt reads its unmapping).
namespace window_on_screen {

inline xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's WM_STATE: 0 withdrawn (or none), 1 normal, 3 iconic.
inline quint32 wmState(const QWindow *window)
{
    xcb_connection_t *c = connection();
    const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, sizeof name - 1, name), nullptr);
    if (!atom)
        return 0;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, xcb_window_t(window->winId()), atom->atom, XCB_ATOM_ANY, 0, 2), nullptr);
    quint32 state = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    std::free(atom);
    return state;
}

inline bool isViewable(const QWindow *window)
{
    xcb_connection_t *c = connection();
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

} // namespace window_on_screen

// The window manager holds the window (normal or minimised): only then does it act on requests
// about it, such as _NET_CLOSE_WINDOW.
inline bool isManaged(const QWindow *window)
{
    return window_on_screen::wmState(window) != 0;
}

// Shown by Qt, mapped by the window manager in its normal state, and exposed.
inline bool isOnScreen(const QWindow *window)
{
    return window->isVisible() && window->isExposed() && window_on_screen::wmState(window) == 1 &&
           window_on_screen::isViewable(window);
}

// Waits until the window is on screen, then until the window manager has read everything sent
// so far, and says whether the window is still on screen then: a late notification of an
// earlier hide would have taken it away by that time.
inline bool staysOnScreen(const QWindow *window, int timeoutMs = 60000)
{
    if (!QTest::qWaitFor([window] { return isOnScreen(window); }, timeoutMs))
        return false;
    platform::WindowManagerRoundTrip roundTrip;
    if (roundTrip.isAsked() && !QTest::qWaitFor([&roundTrip] { return roundTrip.isAnswered(); }, timeoutMs))
        return false;
    return isOnScreen(window);
}

// Waits until the window manager has read everything sent so far (input sent through XTest
// included, as FakeInput returns only once the server has handled it), then until the
// program is idle and past a delay of `programDelayMs` it may have started on what came of
// it: a hide after a lost keyboard, say. A test that asks that input changed nothing waits
// for this and then looks.
[[nodiscard]] inline bool waitForInputToSettle(int programDelayMs)
{
    platform::WindowManagerRoundTrip roundTrip;
    if (roundTrip.isAsked() && !QTest::qWaitFor([&roundTrip] { return roundTrip.isAnswered(); }, kQuellboxTryTimeoutMs))
        return false;
    return waitPastDelay(programDelayMs);
}
