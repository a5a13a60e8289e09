// A plain X11 window of its own process for desktop tests.
//   quellbox-test-window --instance NAME --class NAME [--icon WxH:RRGGBB[:RRGGBB]]... [--no-pid]
// Each --icon adds one _NET_WM_ICON entry, filled with the first colour (left half) and the
// second (right half, default the first). Prints the window id in decimal once the window is
// mapped, then runs until it is terminated. A line "again PID" on its input closes the window
// and makes it anew under the same id, naming PID as its process: a program closed and
// started again, whose new window the X server gave the old id. A line "rename INSTANCE CLASS"
// gives the window that WM_CLASS (and title), as some programs do after their window showed,
// and prints "renamed" once the X server has it.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

bool addIcon(std::vector<uint32_t> &icons, const std::string &description)
{
    unsigned width = 0, height = 0, left = 0, right = 0;
    const int fields = std::sscanf(description.c_str(), "%ux%u:%6x:%6x", &width, &height, &left, &right);
    if (fields < 3 || width == 0 || height == 0 || width > 1024 || height > 1024)
        return false;
    if (fields == 3)
        right = left;
    icons.push_back(width);
    icons.push_back(height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            icons.push_back(0xFF000000u | (x < width / 2 ? left : right));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::string instance = "quellbox-test-window";
    std::string windowClass = "QuellboxTestWindow";
    std::vector<uint32_t> icons;
    bool setPid = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--instance" && i + 1 < argc) {
            instance = argv[++i];
        } else if (arg == "--class" && i + 1 < argc) {
            windowClass = argv[++i];
        } else if (arg == "--icon" && i + 1 < argc) {
            if (!addIcon(icons, argv[++i])) {
                std::fprintf(stderr, "bad --icon %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--no-pid") {
            setPid = false;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t *screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    const xcb_atom_t iconAtom = atom(connection, "_NET_WM_ICON");
    const auto name = [&] {
        std::string wmClass = instance;
        wmClass.push_back('\0');
        wmClass += windowClass;
        wmClass.push_back('\0');
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            wmClass.size(), wmClass.data());
        const std::string title = windowClass + " test window";
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            title.size(), title.data());
    };
    const auto makeWindow = [&](uint32_t pid) {
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 100, 100, 320, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        name();
        // WM_HINTS: input true, so the window manager gives it the keyboard.
        const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            hints);
        if (setPid)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (!icons.empty())
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, iconAtom, XCB_ATOM_CARDINAL, 32,
                                icons.size(), icons.data());
        xcb_map_window(connection, window);
        xcb_flush(connection);
    };
    makeWindow(uint32_t(getpid()));

    bool announced = false;
    std::string input;
    pollfd descriptors[] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY && !announced) {
                std::printf("%u\n", window);
                std::fflush(stdout);
                announced = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            break;
        // Input closed: only the display is watched from now on.
        if (::poll(descriptors, descriptors[1].fd < 0 ? 1 : 2, -1) < 0)
            break;
        if (descriptors[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                descriptors[1].fd = -1;
                continue;
            }
            input.append(buffer, size_t(got));
            for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
                const std::string line = input.substr(0, end);
                unsigned pid = 0;
                char newInstance[128] = {}, newClass[128] = {};
                if (std::sscanf(line.c_str(), "again %u", &pid) == 1) {
                    xcb_destroy_window(connection, window);
                    announced = false;
                    makeWindow(pid);
                } else if (std::sscanf(line.c_str(), "rename %127s %127s", newInstance, newClass) == 2) {
                    instance = newInstance;
                    windowClass = newClass;
                    name();
                    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
                    std::printf("renamed\n");
                    std::fflush(stdout);
                }
            }
        }
    }
    xcb_disconnect(connection);
    return 0;
}
