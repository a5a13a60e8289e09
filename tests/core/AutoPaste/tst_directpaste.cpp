#include "common/EventLoopWaits.h"
#include "common/FakeInput.h"
#include "common/OtherProcessWindow.h"
#include "common/PasteTarget.h"
#include "common/PasteTestSupport.h"
#include "core/AutoPaste/DirectPasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "platform/GlobalHotkey.h"
#include "platform/KeyEventPoster.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "platform/X11KeyEventPoster.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QSignalSpy>

#include <X11/keysym.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

using platform::Workspace;

Q_DECLARE_METATYPE(platform::KeyEventPoster::PasteKeys)

namespace {

constexpr int kControlOnly = int(Qt::ControlModifier);
constexpr int kCarbonKeyV = 9;
const QString kMissingPermission = QStringLiteral(
    "Accessibility permission missing. Enable it in System Settings → Privacy & Security → Accessibility.");
const QString kNoTrackedApp = QStringLiteral("No tracked external app; posting the paste keys to the window in front.");

// A window of the test process itself, standing in for the program's panel: it is "this
// program" to the workspace, and records the V presses that reach it.
class OwnWindow : public QRasterWindow {
public:
    QList<int> modifiersOfV;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_V)
            modifiersOfV.append(int(event->modifiers()));
    }
};

// The real poster with a trust answer the test chooses, counting what it is asked to post.
class FakeTrustPoster : public platform::KeyEventPoster {
public:
    bool trusted = true;
    int posts = 0;
    bool isTrusted() override { return trusted; }
    QList<PasteKeys> keys;
    bool postPasteShortcut(PasteKeys pasteKeys, std::chrono::milliseconds) override
    {
        ++posts;
        keys.append(pasteKeys);
        return true;
    }
};

xcb_connection_t *qtConnection()
{
    return FakeInput::connection();
}

xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
{
    return FakeInput::keycodeOf(keysym);
}

void syncDisplay()
{
    FakeInput::sync();
}

bool isKeyDown(xcb_keycode_t code)
{
    xcb_query_keymap_reply_t *keymap =
        xcb_query_keymap_reply(qtConnection(), xcb_query_keymap(qtConnection()), nullptr);
    const bool down = keymap && (keymap->keys[code / 8] >> (code % 8)) & 1;
    std::free(keymap);
    return down;
}

// What the desktop names active now, for a failure's message.
QString describeFront()
{
    const std::optional<platform::RunningApplication> front = Workspace::shared().frontmostApplication();
    if (!front)
        return QStringLiteral("nothing");
    return QStringLiteral("window %1 of process %2 (%3)")
        .arg(front->window)
        .arg(front->processId)
        .arg(front->bundleIdentifier);
}

bool frontmostIs(qint64 processId)
{
    const std::optional<platform::RunningApplication> front = Workspace::shared().frontmostApplication();
    return front && front->processId == processId;
}

// Whether the target's first window took the keyboard and the desktop names its program in front.
bool targetInFront(PasteTarget &target)
{
    return target.waitFor(0) &&
           QTest::qWaitFor([&target] { return frontmostIs(target.processId()); }, kQuellboxTryTimeoutMs);
}

// The direct strategy, in use from now on.
std::shared_ptr<DirectPasteStrategy> useDirectPaste()
{
    auto strategy = std::make_shared<DirectPasteStrategy>();
    PasteStrategyProvider::setCurrent(strategy);
    return strategy;
}

} // namespace

// Watches the session bus from outside, as another process listening for the paste signal
// would: dbus-monitor with match rules for the program's interface, read back as messages.
class BusSignalWatcher {
public:
    struct Message {
        QString header; // "signal time=… sender=… -> destination=… serial=… path=…; interface=…; member=…"
        QStringList arguments;

        QString field(const QString &name) const
        {
            const QRegularExpression pattern(QStringLiteral("(?:^| )%1=([^;\\s]*)").arg(name));
            return pattern.match(header).captured(1);
        }
        bool isSignal() const { return header.startsWith(QLatin1String("signal ")); }
    };

    explicit BusSignalWatcher(const QString &interface)
    {
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--session"), QStringLiteral("type='signal',interface='%1'").arg(interface),
                         QStringLiteral("type='signal',interface='%1'").arg(kProbeInterface)});
    }
    ~BusSignalWatcher()
    {
        m_monitor.terminate();
        if (!m_monitor.waitForFinished(3000))
            m_monitor.kill();
        m_monitor.waitForFinished(3000);
    }

    // Sends signals of our own until the monitor shows one: from then on it sees whatever is
    // sent. (The monitor subscribes some time after it started; a probe sent before that is
    // never shown.)
    bool waitUntilListening()
    {
        if (!m_monitor.waitForStarted(5000))
            return false;
        const auto probeShown = [this] {
            for (const Message &message : messages()) {
                if (message.field(QStringLiteral("interface")) == kProbeInterface)
                    return true;
            }
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && m_monitor.state() == QProcess::Running) {
            if (!sendProbe())
                return false;
            if (QTest::qWaitFor(probeShown, 500))
                return true;
        }
        return false;
    }

    // Sends one more probe and waits until the monitor shows it: what was sent before it has
    // been shown by then.
    bool caughtUp()
    {
        const auto probes = [this] {
            qsizetype count = 0;
            for (const Message &message : messages())
                count += message.field(QStringLiteral("interface")) == kProbeInterface;
            return count;
        };
        const qsizetype before = probes();
        return sendProbe() && QTest::qWaitFor([&] { return probes() > before; }, kQuellboxTryTimeoutMs);
    }

    // The messages of the watched interface shown so far (the monitor's own and the probe
    // left out).
    QList<Message> received()
    {
        QList<Message> watched;
        for (const Message &message : messages()) {
            const QString interface = message.field(QStringLiteral("interface"));
            if (interface != kProbeInterface && interface != QLatin1String("org.freedesktop.DBus"))
                watched.append(message);
        }
        return watched;
    }

private:
    static bool sendProbe()
    {
        QProcess probe;
        probe.start(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--type=signal"), QStringLiteral("/probe"),
                     kProbeInterface + QStringLiteral(".ready")});
        return probe.waitForFinished(5000) && probe.exitCode() == 0;
    }

    // A message is a header line, then one indented line for each argument.
    QList<Message> messages()
    {
        m_output += QString::fromUtf8(m_monitor.readAllStandardOutput());
        QList<Message> parsed;
        const QStringList lines = m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1Char(' ')))
                parsed.append({line, {}});
            else if (!parsed.isEmpty())
                parsed.last().arguments.append(line.trimmed());
        }
        return parsed;
    }

    inline static const QString kProbeInterface = QStringLiteral("me.kelmor.quellbox.test");
    QProcess m_monitor;
    QString m_output;
};

// The paste road on a real X display with openbox: the clip goes on the clipboard, the key
// events go through XTest, and another process's editor shows what arrived.
class DirectPasteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppDatabase::shared();
        Workspace::shared();
        ClipPasteboardService::setHidePanel([this] { ++m_hides; });
        m_ownWindow.setGeometry(500, 300, 200, 120);
    }

    void cleanup()
    {
        PasteStrategyProvider::setCurrent(std::make_shared<RecordingStrategy>());
        m_ownWindow.modifiersOfV.clear();
    }

    // Runs first: nothing has replaced the strategy the provider starts with.
    void notificationStrategyAnnouncesThePasteOnTheBus()
    {
        QVERIFY(dynamic_cast<NotificationPasteStrategy *>(PasteStrategyProvider::current().get()));
        BusSignalWatcher listener(QStringLiteral("me.kelmor.quellbox"));
        QVERIFY(listener.waitUntilListening());

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("announced")));
        QTRY_COMPARE(listener.received().size(), 1);
        const BusSignalWatcher::Message message = listener.received().first();
        QVERIFY2(message.isSignal(), qPrintable(message.header));
        QCOMPARE(message.field(QStringLiteral("path")), QStringLiteral("/me/kelmor/quellbox"));
        QCOMPARE(message.field(QStringLiteral("interface")), QStringLiteral("me.kelmor.quellbox"));
        QCOMPARE(message.field(QStringLiteral("member")), QStringLiteral("paste"));
        QVERIFY2(message.arguments.isEmpty(), qPrintable(message.arguments.join(QLatin1Char('|'))));
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("announced"));
        // Announced once: past the paste's delay, and then past a probe sent after it.
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QVERIFY(listener.caughtUp());
        QCOMPARE(listener.received().size(), 1);
    }

    void pastesIntoTheFrontApplication()
    {
        PasteTarget target;
        QVERIFY(targetInFront(target));
        useDirectPaste();
        LogCapture log;

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("Hello from the history ✓")));
        QTRY_COMPARE(target.text(), QStringLiteral("Hello from the history ✓"));
        QCOMPARE(target.modifiersOfV(), QList<int>{kControlOnly});
        // Another application was in front: nothing was re-activated.
        QVERIFY(log.texts(kDirectPasteLog).isEmpty());
    }

    void reactivatesTheRememberedApplicationWhenOurWindowIsInFront()
    {
        PasteTarget target;
        QVERIFY(targetInFront(target));
        const auto strategy = useDirectPaste();
        QVERIFY(activateOwnWindow());
        // Our own activation does not replace the remembered application.
        QVERIFY(strategy->lastExternalApp());
        QCOMPARE(strategy->lastExternalApp()->processId, target.processId());
        QVERIFY(target.waitForBlur(0));
        target.clearFocus();
        LogCapture log;

        const int hides = m_hides;
        ClipPasteboardService::paste(fixtures::text(QStringLiteral("back where it belongs")));
        QCOMPARE(m_hides, hides + 1);
        QTRY_COMPARE(target.text(), QStringLiteral("back where it belongs"));
        QVERIFY(target.hasFocused(0));
        QCOMPARE(log.texts(kDirectPasteLog),
                 QStringList{QStringLiteral("Re-activating target app: paste-target-window")});
        QVERIFY(m_ownWindow.modifiersOfV.isEmpty());
    }

    void namelessApplicationInFrontIsNotRememberedAndIsLeft()
    {
        PasteTarget target;
        QVERIFY(targetInFront(target));
        const auto strategy = useDirectPaste();

        // A window whose WM_CLASS names no instance: no identifier to remember it by.
        QProcess nameless;
        nameless.start(
            QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/quellbox-test-window"),
            {QStringLiteral("--instance"), QString(), QStringLiteral("--class"), QStringLiteral("Nameless")});
        QVERIFY(nameless.waitForReadyRead(5000));
        const quint32 window = nameless.readLine().trimmed().toUInt();
        QVERIFY(target.waitForBlur(0));
        Workspace::shared().activateWindow(window);
        QTRY_COMPARE(Workspace::shared().frontmostApplication()->window, window);
        QCOMPARE(strategy->lastExternalApp()->processId, target.processId());
        LogCapture log;

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("past the nameless one")));
        QTRY_COMPARE(target.text(), QStringLiteral("past the nameless one"));
        QCOMPARE(log.texts(kDirectPasteLog),
                 QStringList{QStringLiteral("Re-activating target app: paste-target-window")});
        nameless.terminate();
        nameless.waitForFinished(3000);
    }

    void heldShiftDoesNotCombineWithThePaste()
    {
        PasteTarget target;
        QVERIFY(targetInFront(target));
        useDirectPaste();

        const xcb_keycode_t shift = keycodeOf(0xffe1); // Shift_L
        QVERIFY(shift != 0);
        xcb_test_fake_input(qtConnection(), XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        syncDisplay();
        QVERIFY(isKeyDown(shift));

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("shifty")));
        QTRY_COMPARE(target.text(), QStringLiteral("shifty"));
        QCOMPARE(target.modifiersOfV(), QList<int>{kControlOnly});
        QVERIFY(!isKeyDown(shift));
    }

    void rememberedWindowGoneUsesTheApplicationsTopWindow()
    {
        PasteTarget target({QStringLiteral("--windows"), QStringLiteral("2")});
        QVERIFY(target.waitFor(1, false));
        // The window manager gives the keyboard to the window mapped last; then the editor moves
        // it. Asked through the editor, the move reaches the window manager after the editor's own
        // request for its last window, which it sends once the windows are shown, so that request
        // can no longer undo the move.
        QTRY_COMPARE(Workspace::shared().frontmostApplication()->window, target.window(1));
        target.send("activate 0");
        QTRY_COMPARE(Workspace::shared().frontmostApplication()->window, target.window(0));
        const auto strategy = useDirectPaste();
        QTRY_COMPARE(strategy->lastExternalApp()->window, target.window(0));
        QVERIFY(activateOwnWindow());

        const quint32 closed = target.window(0);
        target.send("close 0");
        QTRY_COMPARE(Workspace::shared().windowToActivate(*strategy->lastExternalApp()),
                     std::optional<quint32>(target.window(1)));
        QCOMPARE(strategy->lastExternalApp()->window, closed);

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("to the other window")));
        QTRY_COMPARE(target.text(1), QStringLiteral("to the other window"));
    }

    void applicationWithoutWindowsIsLikeNoApplication()
    {
        auto target = std::make_unique<PasteTarget>();
        QVERIFY(target->waitFor(0));
        const qint64 processId = target->processId();
        QTRY_VERIFY(frontmostIs(processId));
        const auto strategy = useDirectPaste();
        QVERIFY(activateOwnWindow());
        target.reset();
        QTRY_VERIFY(!Workspace::shared().windowToActivate(*strategy->lastExternalApp()));
        LogCapture log;

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("nowhere to go")));
        QTRY_COMPARE(m_ownWindow.modifiersOfV, QList<int>{kControlOnly});
        QCOMPARE(log.texts(kDirectPasteLog), QStringList{kNoTrackedApp});
    }

    // A program closed and started again at once may get its old window id back from the X
    // server: the window names another application now, and a paste goes to it.
    void aWindowIdHandedOutAgainIsANewApplication()
    {
        OtherProcessWindow editor(OtherProcessWindow::classArguments(QStringLiteral("Restarted")));
        QVERIFY(editor.id() != 0);
        QTRY_VERIFY(frontmostIs(editor.processId()));
        FakeTrustPoster poster;
        DirectPasteStrategy strategy(Workspace::shared(), poster);
        QCOMPARE(strategy.lastExternalApp()->processId, editor.processId());

        // Another made-up process each time, as a program started again gets.
        static qint64 startedAgain = 424242;
        const qint64 kStartedAgain = ++startedAgain;
        QVERIFY(editor.again(kStartedAgain));
        // Only what the paste remembers is waited for: while the window manager moves the
        // keyboard from the closed window to the new one, what it names active may flicker.
        const bool remembered = QTest::qWaitFor([&] { return strategy.lastExternalApp()->processId == kStartedAgain; },
                                                kQuellboxTryTimeoutMs);
        QVERIFY2(remembered, qPrintable(QStringLiteral("remembered %1 in window %2; in front: %3 (window %4 anew)")
                                            .arg(strategy.lastExternalApp()->processId)
                                            .arg(strategy.lastExternalApp()->window)
                                            .arg(describeFront())
                                            .arg(editor.id())));
        QCOMPARE(strategy.lastExternalApp()->window, editor.id());
        QVERIFY(activateOwnWindow());
        LogCapture log;
        strategy.triggerPaste();
        QTRY_COMPARE(poster.posts, 1);
        QCOMPARE(log.texts(kDirectPasteLog), QStringList{QStringLiteral("Re-activating target app: restarted")});
    }

    // A window may take another class after it was active (LibreOffice names each new window
    // anew a few seconds after it showed): it is still the application the paste goes back
    // to, and the class it has now says which keys paste there.
    void aWindowRenamedAfterItWasActiveStillGetsThePaste()
    {
        using Keys = platform::KeyEventPoster::PasteKeys;
        OtherProcessWindow window(OtherProcessWindow::classArguments(QStringLiteral("Starting")));
        QVERIFY(window.id() != 0);
        QTRY_VERIFY(frontmostIs(window.processId()));
        FakeTrustPoster poster;
        DirectPasteStrategy strategy(Workspace::shared(), poster);
        QCOMPARE(strategy.lastExternalApp()->window, window.id());
        QVERIFY(window.rename(QStringLiteral("lxterminal"), QStringLiteral("Lxterminal")));
        QVERIFY(activateOwnWindow());
        LogCapture log;

        strategy.triggerPaste();
        QTRY_COMPARE(poster.posts, 1);
        QCOMPARE(log.texts(kDirectPasteLog), QStringList{QStringLiteral("Re-activating target app: lxterminal")});
        QCOMPARE(poster.keys, QList<Keys>{Keys::ControlShiftV});
        QTRY_VERIFY(frontmostIs(window.processId()));
    }

    // The program's hot key may be the very keys a paste posts (Ctrl+Shift+V, the default, is
    // what most terminals paste with): its grab lets them through to the window in front, and
    // holds the hot key again right after.
    void theOwnHotKeyNeverCatchesThePastedKeys_data()
    {
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<int>("hotKeyModifiers");
        QTest::addColumn<int>("pastedModifiers");
        QTest::newRow("Ctrl+Shift+V into a terminal")
            << QStringLiteral("lxterminal")
            << (platform::GlobalHotkey::kCarbonCommand | platform::GlobalHotkey::kCarbonShift)
            << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+V into an editor")
            << QStringLiteral("paste-target-window") << platform::GlobalHotkey::kCarbonCommand << kControlOnly;
    }
    void theOwnHotKeyNeverCatchesThePastedKeys()
    {
        QFETCH(QString, targetName);
        QFETCH(int, hotKeyModifiers);
        QFETCH(int, pastedModifiers);
        platform::GlobalHotkey hotKey;
        QVERIFY(hotKey.setCombination({kCarbonKeyV, hotKeyModifiers}));
        QSignalSpy hotKeyReleases(&hotKey, &platform::GlobalHotkey::released);
        PasteTarget target({QStringLiteral("--name"), targetName});
        QVERIFY(targetInFront(target));
        useDirectPaste();

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("through the grab")));
        QTRY_COMPARE(target.modifiersOfV(), QList<int>{pastedModifiers});
        if (pastedModifiers == kControlOnly)
            QTRY_COMPARE(target.text(), QStringLiteral("through the grab"));

        // The user's own press of the hot key is the program's again.
        QTRY_VERIFY(!platform::GlobalHotkey::areGrabsPaused());
        QVERIFY(hotKey.isGrabbed());
        const QList<xcb_keycode_t> modifiers = pressedModifiers(hotKeyModifiers);
        FakeInput::key(XK_v);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            FakeInput::sendKey(*it, false);
        QTRY_COMPARE(hotKeyReleases.count(), 1);
        QCOMPARE(target.modifiersOfV(), QList<int>{pastedModifiers});
    }

    void terminalsAreSentTheirOwnPasteKeys_data()
    {
        using Keys = platform::KeyEventPoster::PasteKeys;
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<Keys>("keys");
        QTest::newRow("xterm") << QStringLiteral("XTerm") << Keys::ShiftInsert;
        QTest::newRow("rxvt-unicode") << QStringLiteral("URxvt") << Keys::ShiftInsert;
        QTest::newRow("GNOME Terminal") << QStringLiteral("Gnome-terminal") << Keys::ControlShiftV;
        QTest::newRow("Konsole") << QStringLiteral("konsole") << Keys::ControlShiftV;
        QTest::newRow("Xfce Terminal") << QStringLiteral("Xfce4-terminal") << Keys::ControlShiftV;
        QTest::newRow("kitty") << QStringLiteral("kitty") << Keys::ControlShiftV;
        QTest::newRow("Alacritty") << QStringLiteral("Alacritty") << Keys::ControlShiftV;
        QTest::newRow("an editor") << QStringLiteral("Mousepad") << Keys::ControlV;
    }

    void terminalsAreSentTheirOwnPasteKeys()
    {
        using Keys = platform::KeyEventPoster::PasteKeys;
        QFETCH(QString, windowClass);
        QFETCH(Keys, keys);
        OtherProcessWindow window(OtherProcessWindow::classArguments(windowClass));
        QVERIFY(window.id() != 0);
        QTRY_VERIFY(frontmostIs(window.processId()));
        FakeTrustPoster poster;
        DirectPasteStrategy strategy(Workspace::shared(), poster);
        // Shift+Insert pastes the primary selection there: the clip is made that too.
        int madePrimary = 0;
        strategy.setCopyToPrimary([&madePrimary] { return ++madePrimary > 0; });
        strategy.triggerPaste();
        QTRY_COMPARE(poster.posts, 1);
        QCOMPARE(poster.keys, QList<Keys>{keys});
        QCOMPARE(madePrimary, keys == Keys::ShiftInsert ? 1 : 0);
    }

    void nothingTrackedPostsToTheFrontAtOnce()
    {
        QVERIFY(activateOwnWindow());
        auto strategy = std::make_shared<DirectPasteStrategy>();
        QVERIFY(!strategy->lastExternalApp());
        LogCapture log;
        strategy->triggerPaste();
        QTRY_COMPARE(m_ownWindow.modifiersOfV, QList<int>{kControlOnly});
        QCOMPARE(log.texts(kDirectPasteLog), QStringList{kNoTrackedApp});
    }

    void withoutXTestNothingIsPosted()
    {
        PasteTarget target;
        QVERIFY(targetInFront(target));
        FakeTrustPoster poster;
        poster.trusted = false;
        auto strategy = std::make_shared<DirectPasteStrategy>(Workspace::shared(), poster);
        PasteStrategyProvider::setCurrent(strategy);
        LogCapture log;

        ClipPasteboardService::paste(fixtures::text(QStringLiteral("written only")));
        QTRY_COMPARE(log.texts(kDirectPasteLog).count(kMissingPermission), 1);
        ClipPasteboardService::paste(fixtures::text(QStringLiteral("written again")));
        QTRY_COMPARE(log.texts(kDirectPasteLog).count(kMissingPermission), 2);
        QCOMPARE(poster.posts, 0);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("written again"));
        for (const LogCapture::Line &line : log.lines()) {
            if (line.text == kMissingPermission)
                QCOMPARE(line.type, QtCriticalMsg);
        }
        // The refusal itself is explained once, as a warning.
        int warnings = 0;
        for (const LogCapture::Line &line : log.lines())
            warnings += line.type == QtWarningMsg && line.category == kDirectPasteLog;
        QCOMPARE(warnings, 1);
        // A key of the test's own, typed once the pastes' delays are over: when it has reached
        // the target, so has anything posted before it, and it is all the target got.
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        FakeInput::key(XK_x);
        QTRY_VERIFY(!target.text().isEmpty());
        QCOMPARE(target.text(), QStringLiteral("x"));
    }

    void trustPollLogsOnlyChanges()
    {
        FakeTrustPoster poster;
        const auto interval = std::chrono::milliseconds(20);
        DirectPasteStrategy strategy(Workspace::shared(), poster, interval);
        LogCapture log;
        const QString granted = QStringLiteral("Accessibility permission granted.");
        const QString revoked =
            QStringLiteral("Accessibility permission revoked. Auto-paste will not work until re-enabled.");

        QVERIFY(waitPastDelay(interval)); // a poll has run since
        QVERIFY(log.texts(kDirectPasteLog).isEmpty());

        poster.trusted = false;
        QTRY_COMPARE(log.texts(kDirectPasteLog).count(revoked), 1);
        QVERIFY(waitPastDelay(interval));
        QCOMPARE(log.texts(kDirectPasteLog), QStringList{revoked});
        QCOMPARE(log.lines().last().type, QtCriticalMsg);

        poster.trusted = true;
        QTRY_COMPARE(log.texts(kDirectPasteLog).count(granted), 1);
        QVERIFY(waitPastDelay(interval));
        QCOMPARE(log.texts(kDirectPasteLog), (QStringList{revoked, granted}));
        QCOMPARE(log.lines().last().type, QtInfoMsg);
        QCOMPARE(poster.posts, 0);
    }

    void keycodeOfVComesFromAnyGroup()
    {
        using platform::X11KeyEventPoster;
        // Two symbols per key: a Cyrillic first group with Latin in the second, as a Russian
        // plus US layout lists them; the plain 'v' wins over a shifted 'V' elsewhere.
        const QList<std::uint32_t> cyrillicFirst{0x6c3, 0x6e3, 0x76, 0x56, 0x6cd, 0x6ed, 0x61, 0x41};
        QCOMPARE(X11KeyEventPoster::keycodeFor(0x76, cyrillicFirst, 4, 50), std::uint8_t(50));
        const QList<std::uint32_t> shiftedElsewhere{0x56, 0, 0x76, 0x56};
        QCOMPARE(X11KeyEventPoster::keycodeFor(0x76, shiftedElsewhere, 2, 10), std::uint8_t(11));
        QCOMPARE(X11KeyEventPoster::keycodeFor(0x76, {0x61, 0x41}, 2, 10), std::uint8_t(0));
        QCOMPARE(X11KeyEventPoster::keycodeFor(0x76, {}, 0, 8), std::uint8_t(0));
    }

private:
    // Presses the modifier keys of a hot key's modifiers and returns them in the order pressed.
    static QList<xcb_keycode_t> pressedModifiers(int carbonModifiers)
    {
        QList<xcb_keycode_t> pressed;
        if (carbonModifiers & platform::GlobalHotkey::kCarbonCommand)
            pressed.append(keycodeOf(XK_Control_L));
        if (carbonModifiers & platform::GlobalHotkey::kCarbonShift)
            pressed.append(keycodeOf(XK_Shift_L));
        for (const xcb_keycode_t code : std::as_const(pressed))
            FakeInput::sendKey(code, true);
        return pressed;
    }

    bool activateOwnWindow()
    {
        m_ownWindow.show();
        if (!QTest::qWaitForWindowExposed(&m_ownWindow, 60000))
            return false;
        Workspace::shared().activateWindow(quint32(m_ownWindow.winId()));
        return QTest::qWaitFor(
            [this] {
                const auto front = Workspace::shared().frontmostApplication();
                return m_ownWindow.isActive() && front && front->isThisProgram();
            },
            kQuellboxTryTimeoutMs);
    }

    OwnWindow m_ownWindow;
    int m_hides = 0;
};

QTEST_MAIN(DirectPasteTest)
#include "tst_directpaste.moc"
