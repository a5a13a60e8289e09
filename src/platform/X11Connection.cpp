/*
 * Opens a new XCB connection to the default display and finds the root window of the screen it
 * reports; on any failure the connection is closed first and nothing is returned, so a caller only
 * ever owns a working connection.
 */
#include "platform/X11Connection.h"

namespace platform {

std::optional<X11Connection> openX11Connection()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    return X11Connection{connection, screens.data->root, screenNumber};
}

} // namespace platform
