#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace platform {

// A connection of our own to the X server of $DISPLAY, with the root window of its default
// screen. The caller owns the connection and ends it with xcb_disconnect.
struct X11Connection {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    int screenNumber = 0;
};

// Nothing when the server cannot be reached or names no such screen.
std::optional<X11Connection> openX11Connection();

} // namespace platform
