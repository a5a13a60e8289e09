#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

// A connection of the test's own to the X server: finds the program's windows from outside
// (by their WM_CLASS instance "me.kelmor.quellbox") and sends real input through XTest, as a
// user's would arrive.
class XDisplay {
public:
    static constexpr xcb_keysym_t kControlL = 0xffe3, kShiftL = 0xffe1, kAltL = 0xffe9, kComma = ',', kQ = 'q',
                                  kV = 'v';
    static constexpr xcb_keysym_t kEscape = 0xff1b, kReturn = 0xff0d, kDown = 0xff54, kRight = 0xff53;

    struct Window {
        xcb_window_t id = 0;
        QRect geometry; // in root coordinates
        bool overrideRedirect = false;
    };

    XDisplay()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~XDisplay()
    {
        if (m_symbols)
            xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isUsable() const { return m_symbols != nullptr; }

    // Every viewable window whose WM_CLASS instance is the program's.
    QList<Window> ownWindows()
    {
        QList<Window> found;
        collect(m_root, found);
        return found;
    }

    // The pop-up panel is the one wide window of the program. Drawn outside the screen (its
    // warm-up at start) it is not visible to the user.
    bool isPanelVisible()
    {
        const QRect screen = rootGeometry(m_root);
        for (const Window &window : ownWindows()) {
            if (window.geometry.intersected(screen).width() >= 1000)
                return true;
        }
        return false;
    }

    // The status icon: the one small window of the program, which the tray has taken in.
    QRect trayIconGeometry()
    {
        for (const Window &window : ownWindows()) {
            if (isIconSized(window))
                return window.geometry;
        }
        return {};
    }

    // A popup menu of the program is on screen.
    bool isMenuVisible()
    {
        for (const Window &window : ownWindows()) {
            if (window.overrideRedirect && !isIconSized(window) && window.geometry.width() < 1000)
                return true;
        }
        return false;
    }

    // A window of the program's own that is neither the panel, the icon nor a menu (the
    // About window, say) is on screen.
    bool isOtherWindowVisible()
    {
        for (const Window &window : ownWindows()) {
            if (!window.overrideRedirect && !isIconSized(window) && window.geometry.width() < 1000)
                return true;
        }
        return false;
    }

    void click(const QPoint &point, int button = 1)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, point.x(), point.y(), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // Presses the keys in order and releases them in reverse order.
    void chord(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms)
            fake(XCB_KEY_PRESS, keysym);
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
            fake(XCB_KEY_RELEASE, *it);
        sync();
    }

    void press(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms)
            fake(XCB_KEY_PRESS, keysym);
        sync();
    }

    void release(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms)
            fake(XCB_KEY_RELEASE, keysym);
        sync();
    }

    // Whether the keyboard goes to a window of the program.
    bool programHasKeyboard()
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
        std::free(reply);
        return focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && isOurs(focus);
    }

    // Whether the keyboard goes to `window` or to a window inside it. A window that is gone, or
    // not yet mapped, never has it, even while the window manager's lists still name it.
    bool keyboardIsIn(xcb_window_t window)
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        xcb_window_t at = reply ? reply->focus : xcb_window_t(XCB_NONE);
        std::free(reply);
        while (window != XCB_NONE && at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != m_root) {
            if (at == window)
                return true;
            xcb_query_tree_reply_t *tree =
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, at), nullptr);
            at = tree ? tree->parent : xcb_window_t(XCB_NONE);
            std::free(tree);
        }
        return false;
    }

    // Where the keyboard goes and what holds it, for a failure's message: the focus window and
    // its class, the keys down, and whether another client has grabbed the keyboard.
    QString describeKeyboard()
    {
        xcb_get_input_focus_reply_t *focusReply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = focusReply ? focusReply->focus : xcb_window_t(XCB_NONE);
        std::free(focusReply);
        QStringList down;
        if (xcb_query_keymap_reply_t *keymap =
                xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr)) {
            for (int code = 8; code < 256; ++code) {
                if ((keymap->keys[code / 8] >> (code % 8)) & 1)
                    down.append(QString::number(code));
            }
            std::free(keymap);
        }
        xcb_grab_keyboard_reply_t *grab = xcb_grab_keyboard_reply(
            m_connection,
            xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const int grabStatus = grab ? grab->status : -1;
        std::free(grab);
        if (grabStatus == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        sync();
        return QStringLiteral("focus 0x%1 (%2), keycodes down: [%3], keyboard grabbed by another client: %4")
            .arg(focus, 0, 16)
            .arg(QString::fromLatin1(property(focus, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).replace('\0', ' ')))
            .arg(down.join(QLatin1Char(' ')))
            .arg(grabStatus == XCB_GRAB_STATUS_ALREADY_GRABBED ? QStringLiteral("yes")
                                                               : QStringLiteral("no (%1)").arg(grabStatus));
    }

    // A system tray (an XEmbed tray host) runs on the display.
    bool hasSystemTray()
    {
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, 19, "_NET_SYSTEM_TRAY_S0"), nullptr);
        if (!atom)
            return false;
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr);
        std::free(atom);
        const bool found = owner && owner->owner != XCB_NONE;
        std::free(owner);
        return found;
    }

    // Sets, as a tray does, the foreground colour the tray asks its icons to draw in
    // (_NET_SYSTEM_TRAY_COLORS on the tray's window); none takes the property away. False without
    // a tray.
    bool setTrayForeground(const std::optional<QColor> &color)
    {
        const auto atomOf = [this](const char *name) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
            const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
            std::free(reply);
            return atom;
        };
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atomOf("_NET_SYSTEM_TRAY_S0")), nullptr);
        const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_NONE);
        std::free(owner);
        if (tray == XCB_NONE)
            return false;
        const xcb_atom_t colors = atomOf("_NET_SYSTEM_TRAY_COLORS");
        if (!color) {
            xcb_delete_property(m_connection, tray, colors);
        } else {
            const QRgba64 rgb = color->rgba64();
            // Foreground, error, warning, success: all four in the one colour.
            QList<uint32_t> channels;
            for (int i = 0; i < 4; ++i)
                channels << rgb.red() << rgb.green() << rgb.blue();
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, tray, colors, XCB_ATOM_CARDINAL, 32,
                                uint32_t(channels.size()), channels.constData());
        }
        sync();
        return true;
    }

    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    // The pointer moved to `point`, a button pressed or released there: a drag step by step.
    void movePointer(const QPoint &point)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, point.x(), point.y(), 0);
        sync();
    }
    void pressButton(int button = 1)
    {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void releaseButton(int button = 1)
    {
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for none.
    xcb_window_t activeWindow()
    {
        const QByteArray value = property(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return value.size() >= 4 ? *reinterpret_cast<const xcb_window_t *>(value.constData()) : 0;
    }

    // The managed top-level windows (_NET_CLIENT_LIST) whose WM_CLASS class is `windowClass`
    // (any letter case), oldest first.
    QList<xcb_window_t> clientsOfClass(const QByteArray &windowClass)
    {
        QList<xcb_window_t> found;
        const QByteArray list = property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        const auto *windows = reinterpret_cast<const xcb_window_t *>(list.constData());
        for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
            const QList<QByteArray> names = property(windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
            if (names.value(1).compare(windowClass, Qt::CaseInsensitive) == 0)
                found.append(windows[i]);
        }
        return found;
    }

    // A window's title (_NET_WM_NAME, else WM_NAME).
    QString windowTitle(xcb_window_t window)
    {
        QByteArray title = property(window, "_NET_WM_NAME", atom("UTF8_STRING"));
        if (title.isEmpty())
            title = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        return QString::fromUtf8(title);
    }

    // Where a window is on the screen.
    QRect geometryOf(xcb_window_t window) { return rootGeometry(window); }

    // The window that owns the CLIPBOARD selection; XCB_NONE for none.
    xcb_window_t clipboardOwner()
    {
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom("CLIPBOARD")), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return owner;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, const char *name, xcb_atom_t type)
    {
        return property(window, atom(name), type);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1 << 16), nullptr);
        if (!reply)
            return {};
        QByteArray value;
        if (reply->type == type)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    static bool isIconSized(const Window &window)
    {
        return window.geometry.width() <= 64 && window.geometry.height() <= 64;
    }

    void fake(quint8 type, xcb_keysym_t keysym)
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        QVERIFY(code != 0);
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    bool isOurs(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr);
        if (!reply)
            return false;
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value.split('\0').value(0) == "me.kelmor.quellbox";
    }

    void collect(xcb_window_t parent, QList<Window> &found)
    {
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr);
        if (!tree)
            return;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        const QList<xcb_window_t> list(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
        for (xcb_window_t child : list) {
            xcb_get_window_attributes_reply_t *attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, child), nullptr);
            if (!attributes)
                continue;
            const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            const bool overrideRedirect = attributes->override_redirect;
            std::free(attributes);
            if (!viewable)
                continue;
            if (isOurs(child)) {
                if (const QRect geometry = rootGeometry(child); geometry.isValid())
                    found.append({child, geometry, overrideRedirect});
            }
            collect(child, found);
        }
    }

    QRect rootGeometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return {};
        const QSize size(geometry->width, geometry->height);
        std::free(geometry);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        if (!origin)
            return {};
        const QPoint topLeft(origin->dst_x, origin->dst_y);
        std::free(origin);
        return {topLeft, size};
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t *m_symbols = nullptr;
};
