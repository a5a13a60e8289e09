/*
 * Grabs one key combination on the X11 root window so the program hears it while other windows
 * have focus, and emits released() when the key goes up. setCombination() maps the stored Carbon
 * key code to an X key symbol through kKeyTable, and maps the modifiers through the keyboard's
 * modifier map. It then finds every keycode carrying that symbol and grabs each one in four lock
 * states. nativeEventFilter() marks a matching press, and on release starts a single-shot timer
 * whose end, fireIfStillReleased(), filters out auto-repeat. GrabPause objects, counted
 * process-wide, ungrab every live hot key and grab them again when the last pause ends. Static
 * converters translate among Carbon, X and Qt key forms.
 */
#include "platform/GlobalHotkey.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcGlobalHotkey, "me.kelmor.quellbox.GlobalHotkey", QtInfoMsg)

namespace platform {

namespace {

// One row of kKeyTable. isKeypad tells a keypad key from the main-block key that has the same
// qtKey.
struct KeyEntry {
    int carbonKeyCode;
    quint32 keysym;
    int qtKey;
    bool isKeypad;
};

// macOS virtual key codes (ANSI layout) against X key symbols and Qt keys. Letters use the
// lower-case key symbol, which is what the unshifted key carries in the X keyboard map.
constexpr KeyEntry kKeyTable[] = {
    {0, 0x0061, Qt::Key_A, false},
    {1, 0x0073, Qt::Key_S, false},
    {2, 0x0064, Qt::Key_D, false},
    {3, 0x0066, Qt::Key_F, false},
    {4, 0x0068, Qt::Key_H, false},
    {5, 0x0067, Qt::Key_G, false},
    {6, 0x007a, Qt::Key_Z, false},
    {7, 0x0078, Qt::Key_X, false},
    {8, 0x0063, Qt::Key_C, false},
    {9, 0x0076, Qt::Key_V, false},
    {11, 0x0062, Qt::Key_B, false},
    {12, 0x0071, Qt::Key_Q, false},
    {13, 0x0077, Qt::Key_W, false},
    {14, 0x0065, Qt::Key_E, false},
    {15, 0x0072, Qt::Key_R, false},
    {16, 0x0079, Qt::Key_Y, false},
    {17, 0x0074, Qt::Key_T, false},
    {18, 0x0031, Qt::Key_1, false},
    {19, 0x0032, Qt::Key_2, false},
    {20, 0x0033, Qt::Key_3, false},
    {21, 0x0034, Qt::Key_4, false},
    {22, 0x0036, Qt::Key_6, false},
    {23, 0x0035, Qt::Key_5, false},
    {24, 0x003d, Qt::Key_Equal, false},
    {25, 0x0039, Qt::Key_9, false},
    {26, 0x0037, Qt::Key_7, false},
    {27, 0x002d, Qt::Key_Minus, false},
    {28, 0x0038, Qt::Key_8, false},
    {29, 0x0030, Qt::Key_0, false},
    {30, 0x005d, Qt::Key_BracketRight, false},
    {31, 0x006f, Qt::Key_O, false},
    {32, 0x0075, Qt::Key_U, false},
    {33, 0x005b, Qt::Key_BracketLeft, false},
    {34, 0x0069, Qt::Key_I, false},
    {35, 0x0070, Qt::Key_P, false},
    {36, 0xff0d, Qt::Key_Return, false},
    {37, 0x006c, Qt::Key_L, false},
    {38, 0x006a, Qt::Key_J, false},
    {39, 0x0027, Qt::Key_Apostrophe, false},
    {40, 0x006b, Qt::Key_K, false},
    {41, 0x003b, Qt::Key_Semicolon, false},
    {42, 0x005c, Qt::Key_Backslash, false},
    {43, 0x002c, Qt::Key_Comma, false},
    {44, 0x002f, Qt::Key_Slash, false},
    {45, 0x006e, Qt::Key_N, false},
    {46, 0x006d, Qt::Key_M, false},
    {47, 0x002e, Qt::Key_Period, false},
    {48, 0xff09, Qt::Key_Tab, false},
    {49, 0x0020, Qt::Key_Space, false},
    {50, 0x0060, Qt::Key_QuoteLeft, false},
    {51, 0xff08, Qt::Key_Backspace, false},
    {53, 0xff1b, Qt::Key_Escape, false},
    {64, 0xffce, Qt::Key_F17, false},
    {65, 0xffae, Qt::Key_Period, true},
    {67, 0xffaa, Qt::Key_Asterisk, true},
    {69, 0xffab, Qt::Key_Plus, true},
    {75, 0xffaf, Qt::Key_Slash, true},
    {76, 0xff8d, Qt::Key_Enter, true},
    {78, 0xffad, Qt::Key_Minus, true},
    {79, 0xffcf, Qt::Key_F18, false},
    {80, 0xffd0, Qt::Key_F19, false},
    {81, 0xffbd, Qt::Key_Equal, true},
    {82, 0xffb0, Qt::Key_0, true},
    {83, 0xffb1, Qt::Key_1, true},
    {84, 0xffb2, Qt::Key_2, true},
    {85, 0xffb3, Qt::Key_3, true},
    {86, 0xffb4, Qt::Key_4, true},
    {87, 0xffb5, Qt::Key_5, true},
    {88, 0xffb6, Qt::Key_6, true},
    {89, 0xffb7, Qt::Key_7, true},
    {90, 0xffd1, Qt::Key_F20, false},
    {91, 0xffb8, Qt::Key_8, true},
    {92, 0xffb9, Qt::Key_9, true},
    {96, 0xffc2, Qt::Key_F5, false},
    {97, 0xffc3, Qt::Key_F6, false},
    {98, 0xffc4, Qt::Key_F7, false},
    {99, 0xffc0, Qt::Key_F3, false},
    {100, 0xffc5, Qt::Key_F8, false},
    {101, 0xffc6, Qt::Key_F9, false},
    {103, 0xffc8, Qt::Key_F11, false},
    {105, 0xffca, Qt::Key_F13, false},
    {106, 0xffcd, Qt::Key_F16, false},
    {107, 0xffcb, Qt::Key_F14, false},
    {109, 0xffc7, Qt::Key_F10, false},
    {111, 0xffc9, Qt::Key_F12, false},
    {113, 0xffcc, Qt::Key_F15, false},
    {114, 0xff6a, Qt::Key_Help, false},
    {115, 0xff50, Qt::Key_Home, false},
    {116, 0xff55, Qt::Key_PageUp, false},
    {117, 0xffff, Qt::Key_Delete, false},
    {118, 0xffc1, Qt::Key_F4, false},
    {119, 0xff57, Qt::Key_End, false},
    {120, 0xffbf, Qt::Key_F2, false},
    {121, 0xff56, Qt::Key_PageDown, false},
    {122, 0xffbe, Qt::Key_F1, false},
    {123, 0xff51, Qt::Key_Left, false},
    {124, 0xff53, Qt::Key_Right, false},
    {125, 0xff54, Qt::Key_Down, false},
    {126, 0xff52, Qt::Key_Up, false},
};

// A Carbon modifier bit against the Qt modifier it becomes. Command maps to Control and Control to
// Meta, matching setCombination, which grabs Command as X Control and Control as the Super
// modifier.
struct ModifierEntry {
    int carbon;
    Qt::KeyboardModifier qt;
};

constexpr ModifierEntry kModifierTable[] = {
    {GlobalHotkey::kCarbonCommand, Qt::ControlModifier},
    {GlobalHotkey::kCarbonShift, Qt::ShiftModifier},
    {GlobalHotkey::kCarbonOption, Qt::AltModifier},
    {GlobalHotkey::kCarbonControl, Qt::MetaModifier},
};

// Linear search of kKeyTable; it returns null for a code the table lacks, such as 10.
const KeyEntry *entryForCarbon(int carbonKeyCode)
{
    for (const KeyEntry &entry : kKeyTable) {
        if (entry.carbonKeyCode == carbonKeyCode)
            return &entry;
    }
    return nullptr;
}

// Key symbols of the keys that carry the modifiers we look up in the modifier map.
constexpr xcb_keysym_t kAltL = 0xffe9, kAltR = 0xffea, kSuperL = 0xffeb, kSuperR = 0xffec, kNumLock = 0xff7f;
// Also drops the pointer-button bits, which lie above bit 7 of an event's state.
constexpr quint16 kModifierBits = 0xff; // Shift, Lock, Control, Mod1 … Mod5

xcb_connection_t *x11Connection()
{
    // Null when there is no application or the platform is not X11, and every caller then treats
    // the hot key as unavailable.
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

// Whether the server has `keycode` down now. X auto-repeat sends a key's release and its next
// press in one instant on the server, so a key still down after a release was only repeated.
bool isKeyDown(xcb_connection_t *connection, quint8 keycode)
{
    // The reply is allocated by xcb and freed with std::free. A failed query gives null, which
    // counts as not down.
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    // keys is a bit vector with one bit per keycode; keycode 38, for example, is byte 4, bit 6.
    return keymap && (keymap->keys[keycode / 8] & (1u << (keycode % 8)));
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    // Screen 0 unless DISPLAY names another. xcb_parse_display with null reads the environment and
    // allocates host, which is freed here.
    int screenNumber = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // When DISPLAY names a screen the server lacks, the first screen's root is used; with no
    // screens at all, the result is XCB_NONE.
    xcb_window_t first = it.rem ? it.data->root : XCB_NONE;
    for (int i = 0; it.rem; xcb_screen_next(&it), ++i) {
        if (i == screenNumber)
            return it.data->root;
    }
    return first;
}

struct ModifierMasks {
    quint16 alt = XCB_MOD_MASK_1;
    quint16 super = XCB_MOD_MASK_4;
    quint16 numLock = XCB_MOD_MASK_2;
};

// Where Alt, Super and NumLock sit depends on the keyboard map; the usual places are the fallback.
ModifierMasks modifierMasks(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    ModifierMasks masks;
    // Zero means not yet found. The first modifier slot holding a matching key wins, and later
    // slots cannot overwrite it.
    ModifierMasks found{0, 0, 0};
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!reply)
        return masks;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            // Column 0 is the key's unshifted symbol, which is the one a modifier key carries.
            const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, keycode, 0);
            // The modifier index runs Shift, Lock, Control, Mod1 … Mod5, so Alt in slot 3 (Mod1)
            // gives bit 0x08.
            const quint16 bit = quint16(1u << modifier);
            if ((keysym == kAltL || keysym == kAltR) && !found.alt)
                found.alt = bit;
            else if ((keysym == kSuperL || keysym == kSuperR) && !found.super)
                found.super = bit;
            else if (keysym == kNumLock && !found.numLock)
                found.numLock = bit;
        }
    }
    if (found.alt)
        masks.alt = found.alt;
    if (found.super)
        masks.super = found.super;
    if (found.numLock)
        masks.numLock = found.numLock;
    return masks;
}

// The lock states each combination is grabbed in, so a held NumLock or CapsLock does not stop it.
std::array<quint16, 4> lockStates(quint16 numLockMask)
{
    // With NumLock on Mod2 (0x10) this yields 0, 0x10, 0x02 and 0x12. A passive grab matches the
    // state exactly, so each lock combination needs a grab of its own.
    return {0, numLockMask, XCB_MOD_MASK_LOCK, quint16(numLockMask | XCB_MOD_MASK_LOCK)};
}

// Every hot key of the process, and how many grab pauses live. Main thread only.
QList<GlobalHotkey *> &liveHotkeys()
{
    // Raw pointers: each GlobalHotkey adds itself in its constructor and removes itself in its
    // destructor, so only live objects are listed.
    static QList<GlobalHotkey *> hotkeys;
    return hotkeys;
}

int &grabPauses()
{
    // Counts nested GrabPause objects; only the outermost pause ungrabs and regrabs.
    static int pauses = 0;
    return pauses;
}

// Readable text for log lines; a key code outside kKeyTable is shown as its raw numbers.
QString describe(const HotkeyCombination &combination)
{
    bool isKeypad = false;
    const int qtKey = GlobalHotkey::qtKeyForCarbonKeyCode(combination.carbonKeyCode, &isKeypad);
    if (qtKey == 0) {
        return QStringLiteral("(key code %1, modifiers %2)")
            .arg(combination.carbonKeyCode)
            .arg(combination.carbonModifiers);
    }
    Qt::KeyboardModifiers modifiers = GlobalHotkey::qtModifiersForCarbon(combination.carbonModifiers);
    if (isKeypad)
        modifiers |= Qt::KeypadModifier;
    // PortableText keeps the log text in English key names, whatever the user's language.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(qtKey))).toString(QKeySequence::PortableText);
}

} // namespace

// repeatGraceMs is how long a release must stand before it counts, which gives auto-repeat's next
// press time to arrive.
GlobalHotkey::GlobalHotkey(QObject *parent, int repeatGraceMs) : QObject(parent)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(repeatGraceMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &GlobalHotkey::fireIfStillReleased);
    liveHotkeys().append(this);
    // Without an application object no filter is installed, and no key event ever reaches this hot
    // key.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotkey::~GlobalHotkey()
{
    // Leaving the list keeps a later GrabPause from calling into a destroyed object.
    liveHotkeys().removeOne(this);
    ungrabAll();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotkey::setCombination(const HotkeyCombination &combination)
{
    // The previous grab goes first, so any failure below leaves the hot key off rather than on its
    // old combination.
    ungrabAll();

    xcb_connection_t *connection = x11Connection();
    if (!connection) {
        qCWarning(lcGlobalHotkey) << "No X11 display: the global hot key is off";
        return false;
    }
    const quint32 keysym = keysymForCarbonKeyCode(combination.carbonKeyCode);
    // A modifier bit outside kCarbonModifierMask has no X counterpart, so the whole combination is
    // refused.
    if (keysym == 0 || (combination.carbonModifiers & ~kCarbonModifierMask) != 0) {
        qCWarning(lcGlobalHotkey).noquote()
            << "The global hot key" << describe(combination) << "has no X11 equivalent; it is off";
        return false;
    }

    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(connection),
                                                                                &xcb_key_symbols_free);
    if (!symbols)
        return false;
    const ModifierMasks masks = modifierMasks(connection, symbols.get());
    quint16 modifiers = 0;
    // Carbon Command becomes X Control and Carbon Control becomes Super; Shift maps directly, and
    // Option becomes whichever Mod bit holds Alt.
    if (combination.carbonModifiers & kCarbonCommand)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (combination.carbonModifiers & kCarbonShift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (combination.carbonModifiers & kCarbonOption)
        modifiers |= masks.alt;
    if (combination.carbonModifiers & kCarbonControl)
        modifiers |= masks.super;

    QList<quint8> keycodes;
    // A symbol may sit on several keys. The returned array ends in XCB_NO_SYMBOL and is malloc'd,
    // and duplicates are dropped so each keycode is grabbed once.
    if (xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols.get(), keysym)) {
        for (xcb_keycode_t *code = found; *code != XCB_NO_SYMBOL; ++code) {
            if (!keycodes.contains(*code))
                keycodes.append(*code);
        }
        std::free(found);
    }
    if (keycodes.isEmpty()) {
        qCWarning(lcGlobalHotkey).noquote()
            << "The keyboard map has no key for the global hot key" << describe(combination) << "; it is off";
        return false;
    }

    // The state is stored before grabKeys(), which reads it. If the grab is refused, grabKeys()
    // has already emptied m_keycodes through ungrabAll().
    m_combination = combination;
    m_keycodes = keycodes;
    m_modifiers = modifiers;
    m_numLockMask = masks.numLock;
    m_root = rootWindow(connection);
    m_isPressed = false;
    if (!grabKeys()) {
        qCWarning(lcGlobalHotkey).noquote()
            << "The global hot key" << describe(combination) << "is already grabbed by another client; it stays off";
        return false;
    }
    // While the program's own keys go out, grabbed only to learn now whether another client
    // holds it; the grab is back once the pause ends.
    if (areGrabsPaused())
        ungrabKeys();
    qCInfo(lcGlobalHotkey).noquote() << "The global hot key" << describe(combination) << "is on";
    return true;
}

bool GlobalHotkey::grabKeys()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || m_keycodes.isEmpty())
        return false;
    // All checked requests are sent first and checked afterwards, so their round trips overlap
    // instead of costing one each.
    QList<xcb_void_cookie_t> cookies;
    for (quint8 keycode : std::as_const(m_keycodes)) {
        for (quint16 locks : lockStates(m_numLockMask)) {
            cookies.append(xcb_grab_key_checked(connection, 0, m_root, m_modifiers | locks, keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool takenByOther = false;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            // XCB_ACCESS means another client already grabs that key and state. Other errors are
            // freed and do not count as a refusal.
            if (error->error_code == XCB_ACCESS)
                takenByOther = true;
            std::free(error);
        }
    }
    // Half a grab (working only with NumLock on, say) would only puzzle the user.
    if (takenByOther)
        ungrabAll();
    // After a refusal m_keycodes is empty, so nativeEventFilter ignores every key until a later
    // setCombination succeeds.
    return !takenByOther;
}

void GlobalHotkey::clear()
{
    ungrabAll();
}

void GlobalHotkey::ungrabKeys()
{
    // Stopping the timer and clearing m_isPressed drops a half-seen press, so released() never
    // fires for a press made before the ungrab.
    m_releaseTimer.stop();
    m_isPressed = false;
    xcb_connection_t *connection = x11Connection();
    // Unlike ungrabAll(), this keeps m_keycodes, so the end of a pause can grab the same keys
    // again.
    if (!connection || m_keycodes.isEmpty())
        return;
    // Only our own grabs go: an X client cannot release another client's grab.
    for (quint8 keycode : std::as_const(m_keycodes)) {
        for (quint16 locks : lockStates(m_numLockMask))
            xcb_ungrab_key(connection, keycode, m_root, m_modifiers | locks);
    }
    // Flushed so the ungrab requests reach the server now rather than with the next batch.
    xcb_flush(connection);
}

void GlobalHotkey::ungrabAll()
{
    ungrabKeys();
    m_keycodes.clear();
}

bool GlobalHotkey::areGrabsPaused()
{
    return grabPauses() > 0;
}

GlobalHotkey::GrabPause::GrabPause()
{
    // A nested pause only counts; the first one does the ungrabbing.
    if (grabPauses()++ > 0)
        return;
    const QList<GlobalHotkey *> hotkeys = liveHotkeys();
    // released records whether anything was actually grabbed, so the server round trip below is
    // spent only when it is needed.
    bool released = false;
    for (GlobalHotkey *hotkey : hotkeys) {
        released |= hotkey->isGrabbed();
        hotkey->ungrabKeys();
    }
    // Whatever the caller sends next, on any connection, comes after the grabs are gone.
    if (xcb_connection_t *connection = released ? x11Connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

GlobalHotkey::GrabPause::~GrabPause()
{
    // Without the application's display there is nothing to grab on.
    if (--grabPauses() > 0 || !x11Connection())
        return;
    // Only hot keys reporting isGrabbed() are grabbed again. A refused grab leaves one off, since
    // grabKeys() then empties its keycodes through ungrabAll().
    const QList<GlobalHotkey *> hotkeys = liveHotkeys();
    for (GlobalHotkey *hotkey : hotkeys) {
        if (!hotkey->isGrabbed())
            continue;
        if (hotkey->grabKeys()) {
            qCDebug(lcGlobalHotkey) << "The hot key is grabbed again";
        } else {
            qCWarning(lcGlobalHotkey).noquote() << "The global hot key" << describe(hotkey->m_combination)
                                                << "was grabbed by another client meanwhile; it stays off";
        }
    }
}

bool GlobalHotkey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // With no keycodes there is nothing to match, and returning false lets Qt handle the event as
    // usual.
    if (m_keycodes.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit of response_type marks events another client sent with SendEvent; masking it off
    // treats those like real ones.
    const quint8 type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Only events delivered to the root window, where the grab sits, and carrying a grabbed
    // keycode belong to this hot key.
    if (key->event != m_root || !m_keycodes.contains(key->detail))
        return false;

    if (type == XCB_KEY_PRESS) {
        // A press of the same key right after its release is X auto-repeat: the key is still down.
        if (m_releaseTimer.isActive() && key->detail == m_releasedKeycode) {
            m_releaseTimer.stop();
            return true;
        }
        // Lock and NumLock are removed because they were grabbed in every state. For example,
        // state 0x15 (Shift, Control, NumLock on Mod2) with a NumLock mask of 0x10 gives 0x05,
        // which matches a Shift+Control grab.
        const quint16 held = key->state & kModifierBits & ~(XCB_MOD_MASK_LOCK | m_numLockMask);
        if (held != m_modifiers) {
            qCDebug(lcGlobalHotkey) << "Key pressed with other modifiers held:" << Qt::hex << held;
            // Returning false hands the event on to Qt.
            return false;
        }
        qCDebug(lcGlobalHotkey) << "Hot key pressed";
        m_isPressed = true;
        // Returning true consumes the press, so no Qt window receives it.
        return true;
    }

    // The modifiers may be let go before the key, so a release counts whenever our press came first.
    if (!m_isPressed)
        return false;
    // The keycode is remembered so that the timer's server check and a following repeated press
    // can be tied to this key.
    m_releasedKeycode = key->detail;
    // start() restarts a running single-shot timer, so the grace period counts from the latest
    // release.
    m_releaseTimer.start();
    return true;
}

void GlobalHotkey::fireIfStillReleased()
{
    if (!m_isPressed)
        return;
    // On a busy machine the grace can pass before the press that follows a repeated release is
    // read; the server knows whether the key is still held, and its next release counts then.
    if (xcb_connection_t *connection = x11Connection(); connection && isKeyDown(connection, m_releasedKeycode)) {
        qCDebug(lcGlobalHotkey) << "Hot key still held after a repeated release";
        return;
    }
    // Cleared before released() is emitted, so a handler reacting to the signal finds no press
    // pending.
    m_isPressed = false;
    qCDebug(lcGlobalHotkey) << "Hot key released";
    emit released();
}

// 0 means the table has no row for the code, and setCombination treats that as a key X cannot
// grab.
quint32 GlobalHotkey::keysymForCarbonKeyCode(int carbonKeyCode)
{
    const KeyEntry *entry = entryForCarbon(carbonKeyCode);
    return entry ? entry->keysym : 0;
}

int GlobalHotkey::carbonKeyCodeForKeysym(quint32 keysym)
{
    // Upper-case Latin letters stand for the same key as their lower-case symbols.
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    // After upper-case letters are folded, 'Q' looks up the same row as 'q'.
    for (const KeyEntry &entry : kKeyTable) {
        if (entry.keysym == keysym)
            return entry.carbonKeyCode;
    }
    // -1 marks a symbol kKeyTable lacks; it cannot be 0, because 0 is a valid Carbon code.
    return -1;
}

int GlobalHotkey::qtKeyForCarbonKeyCode(int carbonKeyCode, bool *isKeypad)
{
    const KeyEntry *entry = entryForCarbon(carbonKeyCode);
    // *isKeypad is set to false for an unknown code, so callers can read it whatever the result.
    if (isKeypad)
        *isKeypad = entry && entry->isKeypad;
    return entry ? entry->qtKey : 0;
}

int GlobalHotkey::carbonKeyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag chooses between rows that share a Qt key, such as Key_5 on the main block
    // and on the keypad.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const KeyEntry &entry : kKeyTable) {
        if (entry.qtKey == qtKey && entry.isKeypad == keypad)
            return entry.carbonKeyCode;
    }
    // Keys Qt reports with the keypad flag that have no keypad entry of their own (the arrows
    // on some keyboards) are the ordinary keys.
    if (keypad) {
        for (const KeyEntry &entry : kKeyTable) {
            if (entry.qtKey == qtKey && !entry.isKeypad)
                return entry.carbonKeyCode;
        }
    }
    return -1;
}

int GlobalHotkey::carbonKeyCodeForX11Keycode(quint32 x11Keycode)
{
    xcb_connection_t *connection = x11Connection();
    // X keycodes are single bytes, so a value above 255 cannot name a key.
    if (!connection || x11Keycode > 255)
        return -1;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(connection),
                                                                                &xcb_key_symbols_free);
    if (!symbols)
        return -1;
    const int unshifted =
        carbonKeyCodeForKeysym(xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(x11Keycode), 0));
    if (unshifted >= 0)
        return unshifted;
    // Keypad digits carry their navigation symbol first and the digit on the second level.
    return carbonKeyCodeForKeysym(xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(x11Keycode), 1));
}

Qt::KeyboardModifiers GlobalHotkey::qtModifiersForCarbon(int carbonModifiers)
{
    Qt::KeyboardModifiers modifiers;
    // Each Carbon bit maps on its own, and bits absent from kModifierTable add nothing.
    for (const ModifierEntry &entry : kModifierTable) {
        if (carbonModifiers & entry.carbon)
            modifiers |= entry.qt;
    }
    return modifiers;
}

int GlobalHotkey::carbonModifiersForQt(Qt::KeyboardModifiers modifiers)
{
    int carbon = 0;
    for (const ModifierEntry &entry : kModifierTable) {
        if (modifiers.testFlag(entry.qt))
            carbon |= entry.carbon;
    }
    return carbon;
}

// Codes come in kKeyTable's order, one per row.
QList<int> GlobalHotkey::knownCarbonKeyCodes()
{
    QList<int> codes;
    for (const KeyEntry &entry : kKeyTable)
        codes.append(entry.carbonKeyCode);
    return codes;
}

} // namespace platform
