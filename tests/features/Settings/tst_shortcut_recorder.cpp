// The General tab's hot-key recorder on a real X display: keys typed through XTest reach the
// settings window or the program's global grab, as a user's would.
#include "SettingsWindowFixtures.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Hotkey/GlobalHotkeyManager.h"
#include "platform/UserDefaults.h"
#include "windows/WindowManager.h"

#include <QSettings>
#include <QtTest>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

using namespace settings_window;
using platform::HotkeyCombination;

namespace {

const QString kToggle = QString::fromLatin1(GlobalHotkeyManager::kToggleQuellbox);
const QUrl kStandIn(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml"));

// Each call opens a fresh QSettings on the defaults file, so the result is what was written to
// disk, not what the program holds in memory.
QString storedText()
{
    QSettings settings(platform::UserDefaults::filePath(), QSettings::IniFormat);
    return settings.value(GlobalHotkeyManager::defaultsKey(kToggle)).toString();
}

// Another X client holding a key grab of its own.
class OtherClient {
public:
    // A connection of its own to the default display, apart from the program's, so the X server
    // sees its grab as coming from another client.
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }

    bool grab(xcb_keysym_t keysym, quint16 modifiers)
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // A keysym with no keycode on this display gives 0, and grab then returns false.
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        // The grab is made on the root window of the first screen, so it covers key presses
        // anywhere on that screen.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // xcb_request_check waits for the server's answer, so a failed grab shows up here rather
        // than later as an asynchronous error.
        xcb_generic_error_t *error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 0, root, modifiers, code,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        // The error reply is freed at once; after this only whether the pointer was null is used.
        std::free(error);
        return code != 0 && error == nullptr;
    }

private:
    xcb_connection_t *m_connection;
};

// Counts the key releases any window of the program receives.
class KeyReleaseCounter : public QObject {
public:
    // The filter is on the application, so it sees events bound for every object, not just one
    // window.
    KeyReleaseCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only window objects are counted, so a release passed on to Quick items inside a window
        // is not counted twice; auto-repeat releases are skipped too.
        if (watched->isWindowType() && event->type() == QEvent::KeyRelease &&
            !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ++count;
        // Returning false lets every event go on to its target unchanged.
        return false;
    }
};

} // namespace

class ShortcutRecorderTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    // Counts runs of the hot-key callback set in initTestCase; init sets it back to zero.
    int m_toggles = 0;

    QQuickItem *recorder() const { return find("shortcutRecorder"); }
    bool isRecording() const { return recorder()->property("isRecording").toBool(); }
    QString shownText() const { return find("shortcutText")->property("text").toString(); }

    // Keys go to the focused item, so both the recording flag and active focus must hold before
    // any key is typed.
    void startRecording()
    {
        click(recorder());
        QTRY_VERIFY(isRecording());
        QTRY_VERIFY(recorder()->hasActiveFocus());
        QCOMPARE(shownText(), QStringLiteral("Press a shortcut"));
    }

    // Types the combination and waits until the program has had the release of every key.
    void type(std::initializer_list<xcb_keysym_t> keys)
    {
        // Made before the keys are pressed so that no release is missed; it stops counting when
        // type returns.
        KeyReleaseCounter releases;
        pressCombination(keys);
        // One release is expected per key given. For example, Ctrl, Shift and V need three
        // releases before the checks that follow may run.
        QVERIFY(QTest::qWaitFor([&] { return releases.count >= int(keys.size()); }, kQuellboxTryTimeoutMs));
        // Waiting until idle lets the recorder finish reacting to the last release before the
        // caller inspects its state.
        QVERIFY(waitUntilIdle());
    }

    // The program's hot key toggles the panel, as at launch.
    void expectToggleOn(std::initializer_list<xcb_keysym_t> keys)
    {
        // Exactly one more toggle is required, so a double trigger fails. The panel is then hidden
        // again so the next step starts with it closed.
        const int before = m_toggles;
        pressCombination(keys);
        QTRY_COMPARE(m_toggles, before + 1);
        QTRY_VERIFY(panel()->isVisible());
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startSessionWithPointerAside(m_state, kStandIn));
        {
            // The inner scope releases the defaults handle after clearing and syncing, before the
            // hot-key manager reads anything.
            auto defaults = platform::UserDefaults::open();
            defaults->clear();
            defaults->sync();
        }
        // The callback both counts and flips the panel, like the program's own hot key.
        GlobalHotkeyManager::shared().setup([this] {
            ++m_toggles;
            if (panel()->isVisible())
                WindowManager::shared().hide();
            else
                WindowManager::shared().show();
        });
    }

    void init()
    {
        // Any warning fails the test; the one test that expects a warning ignores that warning
        // alone.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Tests record other shortcuts, so each one starts again from the default.
        GlobalHotkeyManager::shared().setShortcut(kToggle, GlobalHotkeyManager::kDefaultShortcut);
        openWindow();
        QTRY_COMPARE(shownText(), QStringLiteral("Ctrl+Shift+V"));
        // Zeroed after the reset, so that nothing done by the setup counts as a toggle.
        m_toggles = 0;
    }

    void cleanup()
    {
        hidePanel();
        closeWindow();
        QVERIFY(!isRecording());
    }

    void recordingTheCurrentShortcutLeavesThePanelAlone()
    {
        startRecording();
        // While the recorder holds focus, the current shortcut is taken as a recording. The global
        // grab does not fire, so the panel stays hidden.
        type({XK_Control_L, XK_Shift_L, XK_v});
        QVERIFY(!isRecording());
        QCOMPARE(m_toggles, 0);
        QVERIFY(!panel()->isVisible());
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Shift+V"));
        QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":768})"));
        // Recording the same combination must leave the global grab working.
        expectToggleOn({XK_Control_L, XK_Shift_L, XK_v});
    }

    void escapeCancelsAndTheGrabComesBack()
    {
        startRecording();
        // Keys without Ctrl, Alt or Super, and modifiers alone, are not shortcuts: still waiting.
        type({XK_Shift_L, XK_k});
        type({XK_F5});
        type({XK_Control_L});
        QVERIFY(isRecording());
        type({XK_Escape});
        QVERIFY(!isRecording());
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Shift+V"));
        QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":768})"));
        QCOMPARE(m_toggles, 0);
        expectToggleOn({XK_Control_L, XK_Shift_L, XK_v});
    }

    void focusLeavingTheRecorderCancels()
    {
        startRecording();
        // Clicking another control moves focus away from the recorder.
        click(find("removeDuplicatesButton"));
        QTRY_VERIFY(!isRecording());
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Shift+V"));
        expectToggleOn({XK_Control_L, XK_Shift_L, XK_v});

        // Closing the window while recording cancels too.
        startRecording();
        closeWindow();
        QVERIFY(!isRecording());
        expectToggleOn({XK_Control_L, XK_Shift_L, XK_v});
    }

    void aNewShortcutIsStoredAndWorksAtOnce()
    {
        startRecording();
        type({XK_Control_L, XK_Alt_L, XK_k});
        QVERIFY(!isRecording());
        QCOMPARE(m_toggles, 0);
        QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":40,"carbonModifiers":2304})"));
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(find("shortcutError")->isVisible(), false);

        expectToggleOn({XK_Control_L, XK_Alt_L, XK_k});
        // The old shortcut is free again: it reaches the focused window, not the panel.
        openWindow();
        // The toggle count stays at the 1 left by expectToggleOn, which shows the old combination
        // no longer triggers the hot key.
        type({XK_Control_L, XK_Shift_L, XK_v});
        QCOMPARE(m_toggles, 1);
        QVERIFY(!panel()->isVisible());
    }

    // A key the shortcut table lacks is refused with a word, and the recorder waits on; the
    // next usable shortcut is recorded and the word goes.
    void aKeyNoShortcutCanUseIsRefusedWithAWord()
    {
        QQuickItem *error = find("shortcutError");
        for (const std::initializer_list<xcb_keysym_t> &keys :
             {std::initializer_list<xcb_keysym_t>{XK_Control_L, XK_Print},
              std::initializer_list<xcb_keysym_t>{XK_Alt_L, XF86XK_AudioPlay}}) {
            startRecording();
            QVERIFY(!error->isVisible());
            // No release wait here: the test waits on the error text instead.
            pressCombination(keys);
            QTRY_VERIFY(error->isVisible());
            QCOMPARE(error->property("text").toString(), QStringLiteral("This key cannot be used as a shortcut."));
            QVERIFY(isRecording());
            QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":768})"));
            type({XK_Escape});
            QVERIFY(!isRecording());
        }

        startRecording();
        type({XK_Control_L, XK_Print});
        QTRY_VERIFY(error->isVisible());
        // After a refusal, a usable shortcut is still accepted, and it clears the error.
        type({XK_Control_L, XK_Alt_L, XK_k});
        QVERIFY(!isRecording());
        QVERIFY(!error->isVisible());
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Alt+K"));
        expectToggleOn({XK_Control_L, XK_Alt_L, XK_k});
    }

    // The keys that switch the window's tabs are the recorder's while it records.
    void keysThatSwitchTabsAreRecordedWhileRecording()
    {
        for (const std::initializer_list<xcb_keysym_t> &keys :
             {std::initializer_list<xcb_keysym_t>{XK_Control_L, XK_3},
              std::initializer_list<xcb_keysym_t>{XK_Control_L, XK_Tab}}) {
            startRecording();
            type(keys);
            QVERIFY(!isRecording());
            // The tab switch did not happen: the General view is still shown.
            QVERIFY(find("generalSettingsView")->isVisible());
            QVERIFY(!find("aiSettingsView")->isVisible() && !find("themeSettingsView")->isVisible());
        }
        // The loop ends on Ctrl+Tab, so that is the shortcut left showing.
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Tab"));
    }

    void aShortcutAnotherProgramHoldsIsNotKept()
    {
        // The other program holds Ctrl+Alt+J with NumLock on; the user types it with NumLock off.
        OtherClient other;
        // The test checks a conflict only if this grab succeeds, so it is verified first.
        QVERIFY(other.grab(XK_j, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2));
        // The program warns when the grab is refused; ignoring that one message keeps
        // failOnWarning from failing the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already grabbed by another client")));
        startRecording();
        type({XK_Control_L, XK_Alt_L, XK_j});
        QVERIFY(!isRecording());
        // The refused shortcut is not stored: the old default stays on disk and on screen.
        QCOMPARE(storedText(), QStringLiteral(R"({"carbonKeyCode":9,"carbonModifiers":768})"));
        QCOMPARE(shownText(), QStringLiteral("Ctrl+Shift+V"));
        QQuickItem *error = find("shortcutError");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("This shortcut is used by another program."));
        expectToggleOn({XK_Control_L, XK_Shift_L, XK_v});

        // The next recording starts with a clean slate.
        openWindow();
        startRecording();
        QVERIFY(!error->isVisible());
        // Escape ends this recording, so cleanup finds the recorder idle.
        type({XK_Escape});
    }
};

// Builds the application and runs each private slot in turn, calling init and cleanup around every
// test.
QTEST_MAIN(ShortcutRecorderTest)
#include "tst_shortcut_recorder.moc"
