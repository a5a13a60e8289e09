#include "platform/X11KeyEventPoster.h"

#include "platform/X11Connection.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

constexpr std::uint32_t kKeysymLowerV = 0x0076;   // XK_v
constexpr std::uint32_t kKeysymUpperV = 0x0056;   // XK_V
constexpr std::uint32_t kKeysymControlL = 0xffe3; // XK_Control_L
constexpr std::uint32_t kKeysymControlR = 0xffe4; // XK_Control_R
constexpr std::uint32_t kKeysymShiftL = 0xffe1;   // XK_Shift_L
constexpr std::uint32_t kKeysymShiftR = 0xffe2;   // XK_Shift_R
constexpr std::uint32_t kKeysymInsert = 0xff63;   // XK_Insert
constexpr std::uint32_t kKeysymKpInsert = 0xff9e; // XK_KP_Insert
constexpr int kLockModifierIndex = 1;

} // namespace

X11KeyEventPoster::X11KeyEventPoster() = default;

X11KeyEventPoster::~X11KeyEventPoster()
{
    disconnect();
}

void X11KeyEventPoster::disconnect()
{
    // Nothing more will be answered: the hot keys are grabbed again.
    m_posts.clear();
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_hasXTest = false;
}

bool X11KeyEventPoster::connect()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    // The display went away under us; a new one may be there now.
    disconnect();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const std::optional<X11Connection> x11 = openX11Connection();
    if (!x11)
        return false;
    m_connection = x11->connection;
    m_root = x11->root;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_test_id);
    m_hasXTest = extension && extension->present;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        drainEvents();
        endHandledPosts();
    });
    return true;
}

void X11KeyEventPoster::endHandledPosts()
{
    auto post = m_posts.begin();
    for (; post != m_posts.end(); ++post) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        // Also answered when the connection broke: then no answer will ever come.
        if (!xcb_poll_for_reply(m_connection, post->sequence, &reply, &error))
            break;
        std::free(reply);
        std::free(error);
    }
    m_posts.erase(m_posts.begin(), post);
}

bool X11KeyEventPoster::isTrusted()
{
    return connect() && m_hasXTest;
}

void X11KeyEventPoster::drainEvents()
{
    // Nothing is selected on this connection; only errors of our requests can queue up.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

std::uint8_t X11KeyEventPoster::keycodeFor(std::uint32_t keysym, const QList<std::uint32_t> &keysyms, int perKeycode,
                                           std::uint8_t firstKeycode)
{
    if (perKeycode <= 0)
        return 0;
    const qsizetype codes = keysyms.size() / perKeycode;
    // The key whose plain press types the symbol, then one that has it in another level or group.
    for (qsizetype code = 0; code < codes; ++code) {
        if (keysyms[code * perKeycode] == keysym && firstKeycode + code <= 255)
            return std::uint8_t(firstKeycode + code);
    }
    for (qsizetype code = 0; code < codes; ++code) {
        for (int column = 1; column < perKeycode; ++column) {
            if (keysyms[code * perKeycode + column] == keysym && firstKeycode + code <= 255)
                return std::uint8_t(firstKeycode + code);
        }
    }
    return 0;
}

QList<std::uint8_t> X11KeyEventPoster::heldModifierKeys()
{
    QList<std::uint8_t> held;
    const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(m_connection);
    const xcb_get_modifier_mapping_cookie_t modifiersCookie = xcb_get_modifier_mapping(m_connection);
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(m_connection, keymapCookie, nullptr);
    xcb_get_modifier_mapping_reply_t *modifiers =
        xcb_get_modifier_mapping_reply(m_connection, modifiersCookie, nullptr);
    if (keymap && modifiers) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modifiers);
        const int perModifier = modifiers->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            // Caps Lock is a state, not a key the user is holding.
            if (modifier == kLockModifierIndex)
                continue;
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code != 0 && (keymap->keys[code / 8] >> (code % 8)) & 1 && !held.contains(code))
                    held.append(code);
            }
        }
    }
    std::free(keymap);
    std::free(modifiers);
    return held;
}

bool X11KeyEventPoster::postPasteShortcut(PasteKeys keys, std::chrono::milliseconds gap)
{
    if (!isTrusted())
        return false;
    drainEvents();

    // Read afresh each time: the user may have switched layouts since the last paste.
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const std::uint8_t first = setup->min_keycode;
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    QList<std::uint32_t> keysyms;
    int perKeycode = 0;
    if (xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr)) {
        perKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const int length = xcb_get_keyboard_mapping_keysyms_length(mapping);
        keysyms = QList<std::uint32_t>(symbols, symbols + length);
        std::free(mapping);
    }
    // The key for the first symbol the map has, else the evdev code.
    const auto key = [&](std::initializer_list<std::uint32_t> symbols, std::uint8_t evdev) {
        for (const std::uint32_t symbol : symbols) {
            if (const std::uint8_t code = keycodeFor(symbol, keysyms, perKeycode, first))
                return code;
        }
        return evdev;
    };
    const std::uint8_t control = key({kKeysymControlL, kKeysymControlR}, kEvdevControlL);
    const std::uint8_t shift = key({kKeysymShiftL, kKeysymShiftR}, kEvdevShiftL);
    QList<std::uint8_t> modifiers;
    std::uint8_t main = 0;
    switch (keys) {
    case PasteKeys::ControlV:
        modifiers = {control};
        main = key({kKeysymLowerV, kKeysymUpperV}, kEvdevKeyV);
        break;
    case PasteKeys::ShiftInsert:
        modifiers = {shift};
        main = key({kKeysymInsert, kKeysymKpInsert}, kEvdevInsert);
        break;
    case PasteKeys::ControlShiftV:
        modifiers = {control, shift};
        main = key({kKeysymLowerV, kKeysymUpperV}, kEvdevKeyV);
        break;
    }

    const QList<std::uint8_t> held = heldModifierKeys();
    auto pause = std::make_unique<GlobalHotkey::GrabPause>();
    auto post = [this](std::uint8_t type, std::uint8_t code, std::chrono::milliseconds delay) {
        // The time field is a delay: the server holds this connection that long first.
        xcb_test_fake_input(m_connection, type, code, std::uint32_t(delay.count()), XCB_NONE, 0, 0, 0);
    };
    for (const std::uint8_t code : held)
        post(XCB_KEY_RELEASE, code, std::chrono::milliseconds(0));
    std::chrono::milliseconds delay(0);
    for (const std::uint8_t modifier : std::as_const(modifiers)) {
        post(XCB_KEY_PRESS, modifier, delay);
        delay = gap;
    }
    post(XCB_KEY_PRESS, main, gap);
    post(XCB_KEY_RELEASE, main, gap);
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        post(XCB_KEY_RELEASE, *it, gap);
    m_posts.push_back({xcb_get_input_focus(m_connection).sequence, std::move(pause)});
    const bool sent = xcb_flush(m_connection) > 0 && !xcb_connection_has_error(m_connection);
    // The replies read while this post asked for the keyboard map came in ahead of the notifier.
    endHandledPosts();
    return sent;
}

} // namespace platform
