#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcGlobalHotkey)

namespace platform {

// A key combination in its stored form: a macOS virtual key code and a Carbon modifier mask
// (Command 256, Shift 512, Option 2048, Control 4096). Here Command is Control, Option is Alt
// and Control is Super.
struct HotkeyCombination {
    int carbonKeyCode = -1;
    int carbonModifiers = 0;

    friend bool operator==(const HotkeyCombination &, const HotkeyCombination &) = default;
};

// One system-wide key combination grabbed on the X server's root window (with and without
// NumLock and CapsLock). `released()` is emitted on the main thread when the combination's key
// is let go; the release and press pair of X auto-repeat does not count as a release.
// Also holds the one table that converts the stored form to and from X key symbols and Qt keys.
class GlobalHotkey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // While one lives, no hot key of the program holds its grab on the X server; the grabs
    // are taken again when the last one ends. Keys the program posts itself go to the window
    // in front under one, whatever they and the hot keys are: a grab would take them instead.
    // The grabs are gone on the server once the constructor returns. Main thread only.
    class GrabPause {
    public:
        GrabPause();
        ~GrabPause();
        GrabPause(const GrabPause &) = delete;
        GrabPause &operator=(const GrabPause &) = delete;
    };

    static constexpr int kCarbonCommand = 256;
    static constexpr int kCarbonShift = 512;
    static constexpr int kCarbonOption = 2048;
    static constexpr int kCarbonControl = 4096;
    static constexpr int kCarbonModifierMask = kCarbonCommand | kCarbonShift | kCarbonOption | kCarbonControl;
    // How long a release waits for the press that makes it part of an auto-repeat pair.
    static constexpr int kDefaultRepeatGraceMs = 30;

    explicit GlobalHotkey(QObject *parent = nullptr, int repeatGraceMs = kDefaultRepeatGraceMs);
    ~GlobalHotkey() override;

    // Grabs the combination in place of the current one. Returns false (and logs a warning) when
    // it cannot be grabbed: no X11 display, a key without an X key symbol, a key missing from the
    // keyboard map, or a combination another client holds already.
    bool setCombination(const HotkeyCombination &combination);
    // Lets the current combination go.
    void clear();
    bool isGrabbed() const { return !m_keycodes.isEmpty(); }
    // Whether a GrabPause lives now.
    static bool areGrabsPaused();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The conversion table. 0 / -1 mean "no such key".
    static quint32 keysymForCarbonKeyCode(int carbonKeyCode);
    static int carbonKeyCodeForKeysym(quint32 keysym);
    // A key of the numeric keypad needs Qt::KeypadModifier on the Qt side.
    static int qtKeyForCarbonKeyCode(int carbonKeyCode, bool *isKeypad = nullptr);
    static int carbonKeyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
    // The key under an X key code (QKeyEvent::nativeScanCode() on xcb), read from the unshifted
    // level of the current keyboard map, so Shift+1 is still the key 1. -1 without X11.
    static int carbonKeyCodeForX11Keycode(quint32 x11Keycode);
    static Qt::KeyboardModifiers qtModifiersForCarbon(int carbonModifiers);
    static int carbonModifiersForQt(Qt::KeyboardModifiers modifiers);
    // Every macOS key code the table knows, in table order.
    static QList<int> knownCarbonKeyCodes();

signals:
    void released();

private:
    // Grabs the keys of the current combination on the server; false (and nothing held) when
    // another client holds any of them already. Only with a combination.
    bool grabKeys();
    // Lets the server's grabs go, keeping the combination.
    void ungrabKeys();
    // Lets the combination go.
    void ungrabAll();
    void fireIfStillReleased();

    HotkeyCombination m_combination;

    QList<quint8> m_keycodes;
    quint16 m_modifiers = 0;
    quint16 m_numLockMask = 0;
    quint32 m_root = 0;
    bool m_isPressed = false;
    quint8 m_releasedKeycode = 0;
    QTimer m_releaseTimer;
};

} // namespace platform
