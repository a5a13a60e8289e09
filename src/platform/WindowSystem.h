#pragma once

#include <QByteArray>

class QRegion;
class QWindow;

namespace platform {

// Window-manager requests for the program's own windows (EWMH), beyond what Qt asks for.
class WindowSystem {
public:
    // Makes the window the active one: requestActivate() plus a _NET_ACTIVE_WINDOW request
    // with source indication 2 and the X server's current time, which window managers honour
    // even while another application holds the focus. The window must be mapped.
    static void activate(QWindow *window);

    // Puts the window on every desktop (_NET_WM_DESKTOP 0xFFFFFFFF), before or after it is
    // shown; a window manager without desktops ignores it.
    static void setOnAllDesktops(QWindow *window);

    // Asks the compositor to blur what lies behind `region` of the window (device pixels of the
    // window), where it offers that (KWin reads _KDE_NET_WM_BLUR_BEHIND_REGION); an empty region
    // withdraws the request. Others ignore the property.
    static void setBlurBehindRegion(QWindow *window, const QRegion &region);

    // True while the window manager still holds a window the program has hidden: it has not yet
    // marked it withdrawn (WM_STATE). A window mapped again before that may never appear, since
    // the window manager can take the new map request for the old one and then let the window
    // go; a caller showing a window again waits for this to turn false.
    static bool isBeingWithdrawn(QWindow *window);

    // Shows the window without giving it the keyboard, now or on later show() calls; with
    // `without` false, later show() calls give it the keyboard again.
    static void showWithoutActivating(QWindow *window, bool without = true);

    // True when the X server's keyboard focus is on a top-level window of this process. Asks the
    // server, so it is right even before Qt has read the focus events already on their way.
    static bool isInputFocusOnOwnWindow();
    // True when the X server's keyboard focus is on `window` itself (asked as above).
    static bool hasInputFocus(QWindow *window);

    // True when a native event handed to QWindow::nativeEvent() is the X server giving that
    // window the keyboard. Qt itself says nothing when the window it still counts as active
    // gets the keyboard back, so this is the only sign of it.
    static bool isKeyboardFocusIn(const QByteArray &eventType, const void *message);
};

} // namespace platform
