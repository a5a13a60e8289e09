/*
 * Tests the global toggle shortcut end to end on a running X server. A second X connection,
 * OtherClient, fakes key presses through XTest and can grab keys of its own. GlobalHotkeyManager
 * reads, checks and rewrites the stored shortcut in the user defaults file, and GlobalHotkey grabs
 * the combination and reports its release. Every test starts from empty defaults and fails on any
 * warning not declared with ignoreMessage, so each path that refuses a stored or taken shortcut
 * must log exactly the expected line. Checks that nothing fired pair a typed chord with settle()
 * before comparing counts, and the last tests cover the pure tables between Carbon key codes, X
 * keysyms, Qt keys and modifier masks.
 */
#include "platform/GlobalHotkey.h"
#include "common/EventLoopWaits.h"
#include "core/Hotkey/GlobalHotkeyManager.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <iterator>

using platform::GlobalHotkey;
using platform::HotkeyCombination;

namespace {

// Named X keysyms for the keys the other client types; each is turned into a keycode of the
// server's current mapping only when it is sent.
constexpr xcb_keysym_t kControlL = 0xffe3, kShiftL = 0xffe1, kAltL = 0xffe9, kSuperL = 0xffeb;
constexpr xcb_keysym_t kNumLock = 0xff7f, kCapsLock = 0xffe5;
constexpr xcb_keysym_t kV = 'v', kK = 'k', kF5 = 0xffc2, kKeypadEnter = 0xff8d, kKeypad1 = 0xffb1;
// Carbon key code of V, the same pairing keyTableAnchors checks (9 with keysym 'v').
constexpr int kCarbonKeyV = 9;

const QString kToggle = QString::fromLatin1(GlobalHotkeyManager::kToggleQuellbox);
// The stored form of the default: key code 9 (V) with modifiers 768, which modifierTable shows is
// Control (256) plus Shift (512), so Ctrl+Shift+V.
const QString kDefaultText = QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":768})");
// Key code 40 is K in the key table; recordedShortcutSurvivesRestart shows this combination stored
// with modifiers 2304, which is 256 plus 2048, Control and Alt in modifierTable.
constexpr HotkeyCombination kCtrlAltK{40, GlobalHotkey::kCarbonCommand | GlobalHotkey::kCarbonOption};
// The line that says a stored shortcut was not taken.
const QRegularExpression kIgnoredLine(
    QStringLiteral("The shortcut GlobalHotkey_toggleQuellbox in .*/defaults.conf is not one the recorder takes .*"
                   "Ctrl\\+Shift\\+V is used"));

// Another X client: types through XTest and can grab keys of its own.
class OtherClient {
public:
    // Connects to the display the environment names; a failed connect is not reported here but
    // through isUsable, which init checks before every test.
    OtherClient()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~OtherClient()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    // xcb_connect hands back a connection object even when it fails, with its error flag set, so
    // the flag and the keysym table are both checked.
    bool isUsable() const { return !xcb_connection_has_error(m_connection) && m_symbols; }
    xcb_connection_t *connection() const { return m_connection; }

    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        // The list holds every keycode that carries the keysym and must be freed; only the first
        // is used, and 0 comes back when no key of the current mapping carries it.
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }
    void press(xcb_keysym_t keysym) { fake(XCB_KEY_PRESS, keysym); }
    void release(xcb_keysym_t keysym) { fake(XCB_KEY_RELEASE, keysym); }
    // The presses go out in the given order, and sync makes sure the server has taken them all
    // before the caller checks anything.
    void pressAll(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms)
            press(keysym);
        sync();
    }
    // Releases in exactly the order given, so each caller chooses whether the key or the modifiers
    // are let go first.
    void releaseAll(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms)
            release(keysym);
        sync();
    }
    // Presses the keys in order, then lets them go in reverse order, as fingers do.
    void chord(std::initializer_list<xcb_keysym_t> keysyms)
    {
        // Releases walk the list from its end: for Ctrl, Shift, V the order is V, Shift, Ctrl.
        pressAll(keysyms);
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
            release(*it);
        sync();
    }
    void tap(xcb_keysym_t keysym)
    {
        press(keysym);
        release(keysym);
        sync();
    }
    // Waits until the server has handled everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    // Grabs the key with exactly these modifiers on the first screen's root window, as another
    // application would; xcb_request_check waits for the server's answer, so a refused grab, such
    // as one already held, comes back as an error and gives false.
    bool grab(xcb_keysym_t keysym, quint16 modifiers)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_generic_error_t *error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 0, root, modifiers, keycode(keysym),
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    // Drops every grab this client holds on the root window, whatever key and modifiers, so no
    // later test finds its combination taken.
    void ungrabAll()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_ungrab_key(m_connection, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
        sync();
    }

private:
    // Fakes the event at the current server time with no window and no pointer movement; nothing
    // here waits for it, so callers end with sync.
    void fake(quint8 type, xcb_keysym_t keysym)
    {
        xcb_test_fake_input(m_connection, type, keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_key_symbols_t *m_symbols = nullptr;
};

// The server's events have reached the program (the server answers a round trip on the
// program's own connection only after the events it sent before) and have been handled, and a
// release held back in case the key repeats has been reported.
bool settle()
{
    // The round trip goes over the program's own connection, the one Qt reads, not the other
    // client's: only there does the answer come after the events sent to the program.
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // Then waits past the grace during which GlobalHotkey holds a release back in case a press
    // follows, so a count checked afterwards includes any late release; every caller wraps the
    // result in QVERIFY.
    return waitPastDelay(platform::GlobalHotkey::kDefaultRepeatGraceMs);
}

// Reads through a fresh QSettings on the defaults file, so it shows what the file holds, not what
// any manager keeps in memory.
QString storedText()
{
    QSettings settings(platform::UserDefaults::filePath(), QSettings::IniFormat);
    return settings.value(GlobalHotkeyManager::defaultsKey(kToggle)).toString();
}

} // namespace

class GlobalHotkeyTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void defaultIsStoredWhenNothingIs();
    void invalidStoredShortcutIsReplaced_data();
    void invalidStoredShortcutIsReplaced();
    void handEditedUnquotedValueIsReplaced();
    void storedShortcutWithoutCommandKeyIsIgnored_data();
    void storedShortcutWithoutCommandKeyIsIgnored();
    void recordedShortcutSurvivesRestart();

    void firesOnReleaseOnly_data();
    void firesOnReleaseOnly();
    void otherCombinationsFire_data();
    void otherCombinationsFire();
    void autoRepeatFiresOnce();
    void heldKeyWithServerAutoRepeatFiresOnce();
    void repeatedReleaseReadLateWhileHeldDoesNotFire();
    void combinationTakenByOtherClientIsLogged();

    void changingTheShortcutMovesTheGrab();
    void clearedShortcutIsRestoredAtNextStart();

    void keyTableAnchors_data();
    void keyTableAnchors();
    void keyTableRoundTrips();
    void modifierTable();
    void x11KeycodesReadTheUnshiftedKey();

private:
    // One other client for the whole run, connected when the test object is made; its keys go
    // wherever focus is, so only combinations the program has grabbed reach it.
    OtherClient m_client;
};

// Empties the defaults before every test and turns every warning into a failure, so each expected
// warning must be declared with ignoreMessage before the call that logs it.
void GlobalHotkeyTest::init()
{
    QVERIFY(m_client.isUsable());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    auto defaults = platform::UserDefaults::open();
    defaults->clear();
    defaults->sync();
}

// With nothing stored, the manager holds no shortcut until setup, which writes the default to the
// file and then reports it as the current shortcut.
void GlobalHotkeyTest::defaultIsStoredWhenNothingIs()
{
    GlobalHotkeyManager manager;
    QVERIFY(!manager.shortcut(kToggle));
    manager.setup([] {});
    QCOMPARE(storedText(), kDefaultText);
    QCOMPARE(manager.shortcut(kToggle), std::optional(GlobalHotkeyManager::kDefaultShortcut));
    QVERIFY(QFile::exists(platform::UserDefaults::filePath()));
    QVERIFY(platform::UserDefaults::filePath().endsWith(QLatin1String("/me.kelmor.quellbox/defaults.conf")));
}

// Every row must be refused: not JSON, empty, wrong container, a missing field, text or
// non-integral or negative or huge numbers, a key code (10) the key table lacks, and a modifier
// bit (769 is 768 plus 1) outside the four known ones.
void GlobalHotkeyTest::invalidStoredShortcutIsReplaced_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("not JSON") << QVariant(QStringLiteral("Ctrl+Shift+V"));
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("array") << QVariant(QStringLiteral("[9,768]"));
    QTest::newRow("missing modifiers") << QVariant(QStringLiteral(R"({"carbonKeyCode":9})"));
    QTest::newRow("key code as text") << QVariant(QStringLiteral(R"({"carbonKeyCode":"9","carbonModifiers":768})"));
    QTest::newRow("fractional") << QVariant(QStringLiteral(R"({"carbonKeyCode":9.5,"carbonModifiers":768})"));
    QTest::newRow("negative") << QVariant(QStringLiteral(R"({"carbonKeyCode":-9,"carbonModifiers":768})"));
    QTest::newRow("huge") << QVariant(QStringLiteral(R"({"carbonKeyCode":1e300,"carbonModifiers":768})"));
    QTest::newRow("unknown key") << QVariant(QStringLiteral(R"({"carbonKeyCode":10,"carbonModifiers":768})"));
    QTest::newRow("unknown modifier bit") << QVariant(QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":769})"));
}

// The bad value is written and synced in its own scope, so that handle is gone before the manager
// reads the file; setup must then log the ignored line, store the default in its place, and grab
// Ctrl+Shift+V, which one chord fires.
void GlobalHotkeyTest::invalidStoredShortcutIsReplaced()
{
    QFETCH(QVariant, stored);
    {
        auto defaults = platform::UserDefaults::open();
        defaults->setValue(GlobalHotkeyManager::defaultsKey(kToggle), stored);
        defaults->sync();
    }
    GlobalHotkeyManager manager;
    QVERIFY(!manager.shortcut(kToggle));
    int fired = 0;
    QTest::ignoreMessage(QtWarningMsg, kIgnoredLine);
    manager.setup([&] { ++fired; });
    QCOMPARE(storedText(), kDefaultText);

    m_client.chord({kControlL, kShiftL, kV});
    QTRY_COMPARE(fired, 1);
}

// A shortcut the recorder would refuse, written into defaults.conf by hand: a bare key, or one
// with Shift only. Grabbed, it would take the key from every application ("banana" typed
// elsewhere would arrive as "bn"); it is logged and Ctrl+Shift+V is used instead.
void GlobalHotkeyTest::storedShortcutWithoutCommandKeyIsIgnored_data()
{
    // Key codes 0, 49, 36 and 53 are A, Space, Return and Escape in the key table; the keys column
    // holds the keysyms the other client types for each row.
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<quint32>>("keys");
    const quint32 a = 'a', space = 0x20, enter = 0xff0d, escape = 0xff1b;
    QTest::newRow("a") << 0 << 0 << QList<quint32>{a};
    QTest::newRow("Shift+A") << 0 << int(GlobalHotkey::kCarbonShift) << QList<quint32>{kShiftL, a};
    QTest::newRow("Space") << 49 << 0 << QList<quint32>{space};
    QTest::newRow("Return") << 36 << 0 << QList<quint32>{enter};
    QTest::newRow("Escape") << 53 << 0 << QList<quint32>{escape};
    QTest::newRow("Shift+Escape") << 53 << int(GlobalHotkey::kCarbonShift) << QList<quint32>{kShiftL, escape};
}

// The combination is written through the manager's own encoder, so it decodes fine and is refused
// only by the isUsable check.
void GlobalHotkeyTest::storedShortcutWithoutCommandKeyIsIgnored()
{
    QFETCH(int, keyCode);
    QFETCH(int, modifiers);
    QFETCH(QList<quint32>, keys);
    {
        auto defaults = platform::UserDefaults::open();
        defaults->setValue(GlobalHotkeyManager::defaultsKey(kToggle),
                           GlobalHotkeyManager::encode(HotkeyCombination{keyCode, modifiers}));
        defaults->sync();
    }
    QVERIFY(!GlobalHotkeyManager::isUsable(HotkeyCombination{keyCode, modifiers}));
    GlobalHotkeyManager manager;
    QVERIFY(!manager.shortcut(kToggle));
    int fired = 0;
    QTest::ignoreMessage(QtWarningMsg, kIgnoredLine);
    manager.setup([&] { ++fired; });
    QCOMPARE(storedText(), kDefaultText);

    // Typed into another application, the key is that application's.
    if (keys.size() == 1)
        m_client.tap(keys[0]);
    else
        m_client.chord({keys[0], keys[1]});
    // settle waits for the typed key to be delivered and any held-back release reported, so the
    // zero count cannot just be the result of checking too early.
    QVERIFY(settle());
    QCOMPARE(fired, 0);

    m_client.chord({kControlL, kShiftL, kV});
    QTRY_COMPARE(fired, 1);
}

// The JSON is written with no quotes, so its comma splits it into a list and the value is refused,
// although the same text stored quoted is taken in recordedShortcutSurvivesRestart; the other key
// in the file must survive the rewrite.
void GlobalHotkeyTest::handEditedUnquotedValueIsReplaced()
{
    // Without quotes the INI reader splits the value at its comma into a list.
    const QString path = platform::UserDefaults::filePath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nGlobalHotkey_toggleQuellbox={\"carbonKeyCode\":40,\"carbonModifiers\":2304}\n"
               "hasLaunchedBefore=true\n");
    file.close();

    GlobalHotkeyManager manager;
    QTest::ignoreMessage(QtWarningMsg, kIgnoredLine);
    manager.setup([] {});
    QCOMPARE(storedText(), kDefaultText);
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("hasLaunchedBefore")).toString(), QStringLiteral("true"));
}

// The first manager records Ctrl+Alt+K and writes it at once; a second manager reading it keeps
// the stored text and grabs it instead of the default, so of the two chords only Ctrl+Alt+K fires,
// once.
void GlobalHotkeyTest::recordedShortcutSurvivesRestart()
{
    {
        GlobalHotkeyManager first;
        first.setup([] {});
        QVERIFY(first.setShortcut(kToggle, kCtrlAltK));
    }
    QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":40,"carbonModifiers":2304})"));

    GlobalHotkeyManager second;
    int fired = 0;
    second.setup([&] { ++fired; });
    QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":40,"carbonModifiers":2304})"));

    m_client.chord({kControlL, kShiftL, kV});
    m_client.chord({kControlL, kAltL, kK});
    QTRY_COMPARE(fired, 1);
    QVERIFY(settle());
    QCOMPARE(fired, 1);
}

// The lock rows turn NumLock or CapsLock on first; the combination must still fire with either on.
void GlobalHotkeyTest::firesOnReleaseOnly_data()
{
    QTest::addColumn<quint32>("lockKey");
    QTest::addColumn<bool>("modifiersLetGoFirst");
    QTest::newRow("plain") << quint32(0) << false;
    QTest::newRow("modifiers let go before the key") << quint32(0) << true;
    QTest::newRow("NumLock on") << quint32(kNumLock) << false;
    QTest::newRow("CapsLock on") << quint32(kCapsLock) << false;
}

// Each round checks that holding the chord fires nothing and that letting go fires exactly once;
// the second round shows that firing once leaves the hotkey ready for the next press.
void GlobalHotkeyTest::firesOnReleaseOnly()
{
    QFETCH(quint32, lockKey);
    QFETCH(bool, modifiersLetGoFirst);

    GlobalHotkeyManager manager;
    int fired = 0;
    manager.setup([&] { ++fired; });
    // The lock key is tapped on before the test and tapped off again by the guard on every exit,
    // including a failed QVERIFY, so the next test starts with it off.
    if (lockKey)
        m_client.tap(lockKey);
    auto cleanup = qScopeGuard([&] {
        if (lockKey)
            m_client.tap(lockKey);
    });

    for (int round = 1; round <= 2; ++round) {
        m_client.pressAll({kControlL, kShiftL, kV});
        QVERIFY(settle());
        QCOMPARE(fired, round - 1);
        // Either order must fire: with modifiersLetGoFirst, Ctrl and Shift are already up when V
        // is let go.
        if (modifiersLetGoFirst)
            m_client.releaseAll({kShiftL, kControlL, kV});
        else
            m_client.releaseAll({kV, kShiftL, kControlL});
        QTRY_COMPARE(fired, round);
        QVERIFY(settle());
        QCOMPARE(fired, round);
    }
}

// Key codes 96, 40 and 76 are F5, K and keypad Enter in the key table; each row lists the two
// modifier keys to hold and the key.
void GlobalHotkeyTest::otherCombinationsFire_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("modifierKey1");
    QTest::addColumn<quint32>("modifierKey2");
    QTest::addColumn<quint32>("key");
    QTest::newRow("Alt+Super+F5") << 96 << (GlobalHotkey::kCarbonOption | GlobalHotkey::kCarbonControl)
                                  << quint32(kAltL) << quint32(kSuperL) << quint32(kF5);
    QTest::newRow("Ctrl+Alt+K") << 40 << (GlobalHotkey::kCarbonCommand | GlobalHotkey::kCarbonOption)
                                << quint32(kControlL) << quint32(kAltL) << quint32(kK);
    QTest::newRow("Ctrl+Shift+keypad Enter") << 76 << (GlobalHotkey::kCarbonCommand | GlobalHotkey::kCarbonShift)
                                             << quint32(kControlL) << quint32(kShiftL) << quint32(kKeypadEnter);
}

void GlobalHotkeyTest::otherCombinationsFire()
{
    QFETCH(int, keyCode);
    QFETCH(int, modifiers);
    QFETCH(quint32, modifierKey1);
    QFETCH(quint32, modifierKey2);
    QFETCH(quint32, key);

    GlobalHotkeyManager manager;
    // Set before setup, so setup is expected to grab this combination rather than the default.
    QVERIFY(manager.setShortcut(kToggle, HotkeyCombination{keyCode, modifiers}));
    int fired = 0;
    manager.setup([&] { ++fired; });

    // Only one of the modifiers is not enough.
    m_client.chord({modifierKey1, key});
    QVERIFY(settle());
    QCOMPARE(fired, 0);

    m_client.chord({modifierKey1, modifierKey2, key});
    QTRY_COMPARE(fired, 1);
}

void GlobalHotkeyTest::autoRepeatFiresOnce()
{
    GlobalHotkeyManager manager;
    int fired = 0;
    manager.setup([&] { ++fired; });

    // The real key is held throughout; each release of V is followed at once by a press, which the
    // hotkey must treat as a repeat and not as the end of the chord.
    m_client.pressAll({kControlL, kShiftL, kV});
    // What X auto-repeat sends while the key is held: a release followed at once by a press.
    for (int i = 0; i < 3; ++i) {
        m_client.release(kV);
        m_client.press(kV);
        m_client.sync();
    }
    QVERIFY(settle());
    QCOMPARE(fired, 0);
    m_client.releaseAll({kV, kShiftL, kControlL});
    QTRY_COMPARE(fired, 1);
    QVERIFY(settle());
    QCOMPARE(fired, 1);
}

void GlobalHotkeyTest::heldKeyWithServerAutoRepeatFiresOnce()
{
    GlobalHotkeyManager manager;
    int fired = 0;
    manager.setup([&] { ++fired; });

    // Held past the server's repeat delay, so the server itself sends repeat pairs.
    m_client.pressAll({kControlL, kShiftL, kV});
    // A fixed wait instead of settle, so the server's own repeat runs while the keys are down.
    QTest::qWait(900); // the user holds the keys down
    QCOMPARE(fired, 0);
    m_client.releaseAll({kV, kShiftL, kControlL});
    QTRY_COMPARE(fired, 1);
    QVERIFY(settle());
    QCOMPARE(fired, 1);
}

// On a busy machine the press that follows a repeated release can be read after the grace
// has passed; the key is still down on the server then, and only its real release fires.
void GlobalHotkeyTest::repeatedReleaseReadLateWhileHeldDoesNotFire()
{
    // A GlobalHotkey on its own, without the manager, so its released signal is counted directly
    // and events can be handed to its filter by hand.
    GlobalHotkey hotKey(nullptr, 0);
    QVERIFY(hotKey.setCombination({kCarbonKeyV, GlobalHotkey::kCarbonCommand | GlobalHotkey::kCarbonShift}));
    QSignalSpy released(&hotKey, &GlobalHotkey::released);
    m_client.pressAll({kControlL, kShiftL, kV});
    QVERIFY(settle());

    // The repeated release, its press not read yet.
    xcb_key_release_event_t release{};
    // A release of V with Ctrl and Shift in its state, made by hand and given straight to
    // nativeEventFilter as if read from the connection; the server never sees it, so V is still
    // down there.
    release.response_type = XCB_KEY_RELEASE;
    release.detail = m_client.keycode(kV);
    release.root = release.event = xcb_setup_roots_iterator(xcb_get_setup(m_client.connection())).data->root;
    release.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    // The filter must claim the event as the hotkey's own.
    QVERIFY(hotKey.nativeEventFilter("xcb_generic_event_t", &release, nullptr));
    // The grace passes with no press following, yet nothing may fire, because the server still has
    // V down; only the real release below counts.
    QVERIFY(settle());
    QCOMPARE(released.count(), 0);

    m_client.releaseAll({kV, kShiftL, kControlL});
    QTRY_COMPARE(released.count(), 1);
    QVERIFY(settle());
    QCOMPARE(released.count(), 1);
}

// The other client takes Ctrl+Shift+V first, so the program's grab of the default fails: setup
// logs it, still stores the default, and the chord reaches the other client, not the program; the
// guard lets the grab go even when the test fails.
void GlobalHotkeyTest::combinationTakenByOtherClientIsLogged()
{
    QVERIFY(m_client.grab(kV, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    auto ungrab = qScopeGuard([this] { m_client.ungrabAll(); });

    GlobalHotkeyManager manager;
    int fired = 0;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Ctrl\\+Shift\\+V.*already grabbed by another client")));
    manager.setup([&] { ++fired; });
    QCOMPARE(storedText(), kDefaultText);

    m_client.chord({kControlL, kShiftL, kV});
    QVERIFY(settle());
    QCOMPARE(fired, 0);

    // The program goes on: another combination still works.
    QVERIFY(manager.setShortcut(kToggle, kCtrlAltK));
    m_client.chord({kControlL, kAltL, kK});
    QTRY_COMPARE(fired, 1);
}

// One setShortcut call emits shortcutChanged once, with the action's name, and moves the grab: the
// old chord does nothing and the new one fires.
void GlobalHotkeyTest::changingTheShortcutMovesTheGrab()
{
    GlobalHotkeyManager manager;
    int fired = 0;
    manager.setup([&] { ++fired; });
    QSignalSpy changed(&manager, &GlobalHotkeyManager::shortcutChanged);

    QVERIFY(manager.setShortcut(kToggle, kCtrlAltK));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), kToggle);
    QCOMPARE(manager.shortcut(kToggle), std::optional(kCtrlAltK));

    m_client.chord({kControlL, kShiftL, kV});
    QVERIFY(settle());
    QCOMPARE(fired, 0);
    m_client.chord({kControlL, kAltL, kK});
    QTRY_COMPARE(fired, 1);
}

// Clearing drops the key from the file as well as the grab, so the next start finds nothing stored
// and writes the default again, as on a first start.
void GlobalHotkeyTest::clearedShortcutIsRestoredAtNextStart()
{
    {
        GlobalHotkeyManager first;
        int fired = 0;
        first.setup([&] { ++fired; });
        QVERIFY(first.setShortcut(kToggle, std::nullopt));
        QVERIFY(!first.shortcut(kToggle));
        QVERIFY(!QSettings(platform::UserDefaults::filePath(), QSettings::IniFormat)
                     .contains(GlobalHotkeyManager::defaultsKey(kToggle)));
        m_client.chord({kControlL, kShiftL, kV});
        QVERIFY(settle());
        QCOMPARE(fired, 0);
    }
    GlobalHotkeyManager second;
    second.setup([] {});
    QCOMPARE(storedText(), kDefaultText);
}

// Each row ties a Carbon key code to an X keysym and a Qt key; keypad rows share Qt keys with the
// main rows (keypad 0 is Qt::Key_0) and differ only in the keypad flag.
void GlobalHotkeyTest::keyTableAnchors_data()
{
    QTest::addColumn<int>("carbon");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("isKeypad");
    QTest::newRow("A") << 0 << quint32('a') << int(Qt::Key_A) << false;
    QTest::newRow("V") << 9 << quint32('v') << int(Qt::Key_V) << false;
    QTest::newRow("K") << 40 << quint32('k') << int(Qt::Key_K) << false;
    QTest::newRow("0") << 29 << quint32('0') << int(Qt::Key_0) << false;
    QTest::newRow("5") << 23 << quint32('5') << int(Qt::Key_5) << false;
    QTest::newRow("grave") << 50 << quint32('`') << int(Qt::Key_QuoteLeft) << false;
    QTest::newRow("Return") << 36 << quint32(0xff0d) << int(Qt::Key_Return) << false;
    QTest::newRow("Tab") << 48 << quint32(0xff09) << int(Qt::Key_Tab) << false;
    QTest::newRow("Space") << 49 << quint32(' ') << int(Qt::Key_Space) << false;
    QTest::newRow("Backspace") << 51 << quint32(0xff08) << int(Qt::Key_Backspace) << false;
    QTest::newRow("Escape") << 53 << quint32(0xff1b) << int(Qt::Key_Escape) << false;
    QTest::newRow("forward Delete") << 117 << quint32(0xffff) << int(Qt::Key_Delete) << false;
    QTest::newRow("F1") << 122 << quint32(0xffbe) << int(Qt::Key_F1) << false;
    QTest::newRow("F12") << 111 << quint32(0xffc9) << int(Qt::Key_F12) << false;
    QTest::newRow("Left") << 123 << quint32(0xff51) << int(Qt::Key_Left) << false;
    QTest::newRow("Up") << 126 << quint32(0xff52) << int(Qt::Key_Up) << false;
    QTest::newRow("keypad Enter") << 76 << quint32(0xff8d) << int(Qt::Key_Enter) << true;
    QTest::newRow("keypad 0") << 82 << quint32(0xffb0) << int(Qt::Key_0) << true;
    QTest::newRow("keypad 8") << 91 << quint32(0xffb8) << int(Qt::Key_8) << true;
}

void GlobalHotkeyTest::keyTableAnchors()
{
    QFETCH(int, carbon);
    QFETCH(quint32, keysym);
    QFETCH(int, qtKey);
    QFETCH(bool, isKeypad);

    QCOMPARE(GlobalHotkey::keysymForCarbonKeyCode(carbon), keysym);
    QCOMPARE(GlobalHotkey::carbonKeyCodeForKeysym(keysym), carbon);
    // Starts as the opposite of the expected flag, so the comparison proves the lookup set it
    // instead of leaving it alone.
    bool keypad = !isKeypad;
    QCOMPARE(GlobalHotkey::qtKeyForCarbonKeyCode(carbon, &keypad), qtKey);
    QCOMPARE(keypad, isKeypad);
    // The reverse lookup needs KeypadModifier to reach a keypad code, since the Qt key alone is
    // shared.
    QCOMPARE(GlobalHotkey::carbonKeyCodeForQtKey(qtKey, isKeypad ? Qt::KeypadModifier : Qt::NoModifier), carbon);
}

// Each known code, and more than 90 are expected, must map to a nonzero keysym that no other code
// uses, back to itself from that keysym, and back again through its Qt key and keypad flag.
void GlobalHotkeyTest::keyTableRoundTrips()
{
    const QList<int> codes = GlobalHotkey::knownCarbonKeyCodes();
    QVERIFY(codes.size() > 90);
    QSet<quint32> keysyms;
    for (int code : codes) {
        const quint32 keysym = GlobalHotkey::keysymForCarbonKeyCode(code);
        QVERIFY2(keysym != 0, qPrintable(QString::number(code)));
        QVERIFY2(!keysyms.contains(keysym), qPrintable(QString::number(code)));
        keysyms.insert(keysym);
        QCOMPARE(GlobalHotkey::carbonKeyCodeForKeysym(keysym), code);
        bool keypad = false;
        const int qtKey = GlobalHotkey::qtKeyForCarbonKeyCode(code, &keypad);
        QVERIFY(qtKey != 0);
        QCOMPARE(GlobalHotkey::carbonKeyCodeForQtKey(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), code);
    }
    // The shifted letter is the same key; unknown keys give nothing.
    QCOMPARE(GlobalHotkey::carbonKeyCodeForKeysym('V'), 9);
    // A modifier key is not in the table and gives -1.
    QCOMPARE(GlobalHotkey::carbonKeyCodeForKeysym(0xffe3), -1); // Control_L
    // Codes outside the table, negative ones and those past 127 among them, give keysym 0.
    for (int unknown : {-1, 10, 52, 55, 127, 128, 4096})
        QCOMPARE(GlobalHotkey::keysymForCarbonKeyCode(unknown), 0u);
    QCOMPARE(GlobalHotkey::qtKeyForCarbonKeyCode(10), 0);
    // Qt's shifted key for the exclamation mark has no code and gives -1.
    QCOMPARE(GlobalHotkey::carbonKeyCodeForQtKey(Qt::Key_Exclam, Qt::ShiftModifier), -1);
    // Arrow keys that Qt flags as keypad keys are still the arrows.
    QCOMPARE(GlobalHotkey::carbonKeyCodeForQtKey(Qt::Key_Left, Qt::KeypadModifier), 123);
}

// The four Carbon bits map one to one onto Qt's Control, Shift, Alt and Meta; KeypadModifier is
// dropped on the way back, so Ctrl+Shift with it still gives 768.
void GlobalHotkeyTest::modifierTable()
{
    QCOMPARE(GlobalHotkey::qtModifiersForCarbon(256), Qt::ControlModifier);
    QCOMPARE(GlobalHotkey::qtModifiersForCarbon(512), Qt::ShiftModifier);
    QCOMPARE(GlobalHotkey::qtModifiersForCarbon(2048), Qt::AltModifier);
    QCOMPARE(GlobalHotkey::qtModifiersForCarbon(4096), Qt::MetaModifier);
    QCOMPARE(GlobalHotkey::qtModifiersForCarbon(768), Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(GlobalHotkey::carbonModifiersForQt(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier), 768);
    const int bits[] = {256, 512, 2048, 4096};
    // Goes through all 16 subsets of the four bits: mask 5 sets bits 0 and 2, giving 256 | 2048 =
    // 2304, which must come back unchanged from Qt modifiers.
    for (int mask = 0; mask < 16; ++mask) {
        int carbon = 0;
        for (int i = 0; i < 4; ++i) {
            if (mask & (1 << i))
                carbon |= bits[i];
        }
        QCOMPARE(GlobalHotkey::carbonModifiersForQt(GlobalHotkey::qtModifiersForCarbon(carbon)), carbon);
    }
}

// Server keycodes are read through the keyboard mapping: the '1' key gives 18, keypad 1 gives its
// own code 83 rather than the main row's, and a modifier key gives -1.
void GlobalHotkeyTest::x11KeycodesReadTheUnshiftedKey()
{
    QCOMPARE(GlobalHotkey::carbonKeyCodeForX11Keycode(m_client.keycode(kV)), 9);
    QCOMPARE(GlobalHotkey::carbonKeyCodeForX11Keycode(m_client.keycode('1')), 18);
    QCOMPARE(GlobalHotkey::carbonKeyCodeForX11Keycode(m_client.keycode(kKeypad1)), 83);
    QCOMPARE(GlobalHotkey::carbonKeyCodeForX11Keycode(m_client.keycode(kControlL)), -1);
}

// A full QGuiApplication rather than a GUI-less one, since settle reaches the program's X
// connection through the X11 native interface.
QTEST_MAIN(GlobalHotkeyTest)
#include "GlobalHotkeyTest.moc"
