#pragma once

#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPoint>
#include <QTest>

#include "common/TestWaits.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

// Real pointer and key input through the X server (XTest), as a user's would arrive: it
// reaches whichever window is under the pointer or holds the focus, in any process.
class FakeInput {
public:
    static xcb_connection_t *connection()
    {
        return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }

    // Returns once the X server has handled every request sent before.
    static void sync()
    {
        std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
    }

    static xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

    static void moveTo(const QPoint &point)
    {
        xcb_test_fake_input(connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), point.x(), point.y(), 0);
        sync();
    }

    // Presses and releases `button` at `point` (1 left, 3 right, 4 and 5 the wheel).
    static void click(const QPoint &point, int button = 1)
    {
        moveTo(point);
        xcb_test_fake_input(connection(), XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection(), XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // The first key that gives `keysym`; 0 when none does.
    static xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection());
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return code;
    }

    static void key(xcb_keysym_t keysym)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        QVERIFY(code != 0);
        xcb_test_fake_input(connection(), XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection(), XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // Presses or releases one key: a modifier held across other keys.
    static void sendKey(xcb_keycode_t code, bool press)
    {
        xcb_test_fake_input(connection(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        sync();
    }

    // `keysym` with Control held, as a user types it.
    static void keyWithControl(xcb_keysym_t keysym)
    {
        const xcb_keycode_t control = keycodeOf(kControlKeysym);
        sendKey(control, true);
        key(keysym);
        sendKey(control, false);
    }

    // Types `keysym` (with Control held when asked) and returns once `window` has had the
    // key's release, so its press has been handled too. A key still on its way would act on
    // whatever state the test sets next (a second Left that lands after the selection was
    // cleared selects the first card).
    static bool typeInto(QObject *window, xcb_keysym_t keysym, bool control = false)
    {
        EventCounter releases(window, QEvent::KeyRelease);
        if (control)
            keyWithControl(keysym);
        else
            key(keysym);
        return QTest::qWaitFor([&releases, control] { return releases.count >= (control ? 2 : 1); },
                               kQuellboxTryTimeoutMs);
    }

    // Clicks at `point` (global) and returns once `window` has had the button's release: on a
    // busy machine the X server has taken the click long before the program reads it, and a
    // check made in between sees the state from before the click.
    static bool clickInto(QObject *window, const QPoint &point, int button = 1)
    {
        EventCounter releases(window, QEvent::MouseButtonRelease);
        click(point, button);
        return QTest::qWaitFor([&releases] { return releases.count >= 1; }, kQuellboxTryTimeoutMs);
    }

private:
    static constexpr xcb_keysym_t kControlKeysym = 0xffe3; // Control_L

    // Counts the events of one type a window receives (key repeats aside).
    class EventCounter : public QObject {
    public:
        EventCounter(QObject *window, QEvent::Type type) : m_type(type) { window->installEventFilter(this); }
        int count = 0;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            const bool repeat = event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->isAutoRepeat();
            if (event->type() == m_type && !repeat)
                ++count;
            return false;
        }

    private:
        QEvent::Type m_type;
    };
};
