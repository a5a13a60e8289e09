#include "WindowFixtures.h"
#include "common/WindowOnScreen.h"
#include "common/WindowsTestMain.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "windows/AIResultWindowManager.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/PopupPanel.h"
#include "windows/SettingsWindowManager.h"
#include "windows/StandardWindow.h"
#include "windows/WindowManager.h"
#include "windows/WindowShowGate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRasterWindow>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include <sys/types.h>

namespace {
// Stops the session's window manager (openbox names its process on the root window) for as
// long as it lives, so that it answers nothing meanwhile.
class StoppedWindowManager {
public:
    StoppedWindowManager()
    {
        xcb_connection_t *c = window_on_screen::connection();
        const char name[] = "_OPENBOX_PID";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, true, sizeof name - 1, name), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t *reply =
            atom ? xcb_get_property_reply(c, xcb_get_property(c, false, root, atom->atom, XCB_ATOM_CARDINAL, 0, 1),
                                          nullptr)
                 : nullptr;
        if (reply && xcb_get_property_value_length(reply) == 4)
            m_pid = pid_t(*static_cast<const quint32 *>(xcb_get_property_value(reply)));
        std::free(reply);
        std::free(atom);
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0)
            m_pid = 0;
    }
    ~StoppedWindowManager()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }
    bool isStopped() const { return m_pid > 0; }

private:
    pid_t m_pid = 0;
};

// A plain window of ours that is mapped only through a gate.
struct GatedWindow {
    QRasterWindow window;
    WindowShowGate *gate;

    GatedWindow() : gate(new WindowShowGate(&window))
    {
        window.setFlags(Qt::Tool);
        window.setGeometry(200, 200, 300, 200);
    }
    void show()
    {
        gate->show([this] { window.show(); });
    }
};

void sleepUpToMs(int ms)
{
    // Without running the event loop: the requests go out back to back, as from one handler.
    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(ms * 1000 + 1)));
}
} // namespace

// Hiding one of our windows and showing it again at once, on a real X display with openbox:
// the window must end on screen and stay there. Mapped again while the window manager still
// has the hide to read, a window can be let go by it and stay off screen although Qt counts it
// as visible.
class WindowShowGateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstShowGoesThroughAtOnce();
    void quickHideAndShowAlwaysEndsOnScreen();
    void showWaitsForTheWindowManagerAndCancelDropsIt();
    void silentWindowManagerIsWaitedForAtMostTheLongestWait();
    void everyWindowOfOursComesBackWhenReopenedAtOnce_data();
    void everyWindowOfOursComesBackWhenReopenedAtOnce();

private:
    std::unique_ptr<AppState> m_state;
};

void WindowShowGateTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_state = std::make_unique<AppState>();
    AppStateForeign::setInstance(m_state.get());
    WindowManager::shared().configure(m_state.get());
    SettingsWindowManager::shared().configure(m_state.get());
    AIResultWindowManager::shared().configure(m_state.get());
    WindowManager::shared().setUp(QUrl(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml")));
}

void WindowShowGateTest::firstShowGoesThroughAtOnce()
{
    GatedWindow gated;
    gated.show();
    QVERIFY(!gated.gate->isWaiting());
    QVERIFY(gated.window.isVisible());
    QVERIFY(staysOnScreen(&gated.window));
    // A show while the window is visible goes through at once as well.
    gated.show();
    QVERIFY(!gated.gate->isWaiting());
}

// A hide sent before the window manager has mapped the window for the show before it leaves
// only the client's own unmap notification; read after the manager has mapped the window, it
// unmanages the window, and a show sent in between is lost. Without the gate this loses the
// window in about one round of ten.
void WindowShowGateTest::quickHideAndShowAlwaysEndsOnScreen()
{
    GatedWindow gated;
    gated.show();
    QVERIFY(staysOnScreen(&gated.window));
    for (int round = 0; round < 40; ++round) {
        gated.window.hide();
        // The hot key pressed again at once, as a user's double press does.
        QTest::qWait(20);
        gated.show();
        sleepUpToMs(3);
        gated.gate->cancel();
        gated.window.hide();
        sleepUpToMs(3);
        gated.show();
        QVERIFY2(staysOnScreen(&gated.window), qPrintable(QStringLiteral("lost in round %1").arg(round)));
    }
}

void WindowShowGateTest::showWaitsForTheWindowManagerAndCancelDropsIt()
{
    GatedWindow gated;
    // Still waiting at each look, however long a busy machine takes to look; the bound on the
    // wait has a test of its own.
    gated.gate->setLongestWaits(kQuellboxTryTimeoutMs, kQuellboxTryTimeoutMs);
    gated.show();
    QVERIFY(staysOnScreen(&gated.window));
    {
        StoppedWindowManager stopped;
        if (!stopped.isStopped())
            QSKIP("needs openbox, which names its process");
        gated.window.hide();
        gated.show();
        QVERIFY(gated.gate->isWaiting());
        // Past the gate's next look at the manager, which is still stopped.
        QVERIFY(waitPastDelay(WindowShowGate::kCheckIntervalMs));
        QVERIFY(gated.gate->isWaiting());
        QVERIFY(!gated.window.isVisible());

        // Hidden again meanwhile: nothing is shown later.
        gated.gate->cancel();
        QVERIFY(!gated.gate->isWaiting());
    }
    QVERIFY(waitForInputToSettle(WindowShowGate::kCheckIntervalMs));
    QVERIFY(!gated.window.isVisible());

    // Shown and hidden again before the manager could read the show, then shown through the
    // gate: mapped once the manager has read the hide.
    {
        StoppedWindowManager stopped;
        gated.window.show();
        gated.window.hide();
        gated.show();
        QVERIFY(waitPastDelay(WindowShowGate::kCheckIntervalMs));
        QVERIFY(gated.gate->isWaiting());
    }
    QVERIFY(staysOnScreen(&gated.window));
    QVERIFY(!gated.gate->isWaiting());
}

void WindowShowGateTest::silentWindowManagerIsWaitedForAtMostTheLongestWait()
{
    GatedWindow gated;
    gated.show();
    QVERIFY(staysOnScreen(&gated.window));
    {
        StoppedWindowManager stopped;
        if (!stopped.isStopped())
            QSKIP("needs openbox, which names its process");
        gated.window.hide();
        QElapsedTimer waited;
        waited.start();
        gated.show();
        QVERIFY(gated.gate->isWaiting());
        QTRY_VERIFY(!gated.gate->isWaiting());
        QVERIFY(waited.elapsed() >= WindowShowGate::kLongestWaitMs);
        QVERIFY(gated.window.isVisible());
    }
    QVERIFY(staysOnScreen(&gated.window));
}

void WindowShowGateTest::everyWindowOfOursComesBackWhenReopenedAtOnce_data()
{
    QTest::addColumn<std::function<QWindow *()>>("show");
    QTest::addColumn<std::function<void()>>("hide");

    QTest::newRow("settings, closed") << std::function<QWindow *()>([] {
        SettingsWindowManager::shared().show();
        return SettingsWindowManager::shared().window();
    }) << std::function<void()>([] { SettingsWindowManager::shared().window()->close(); });

    QTest::newRow("AI result") << std::function<QWindow *()>([] {
        AIResultWindowManager::shared().show(
            AIResultState(QStringLiteral("Summarize"), QStringLiteral("A short answer."), false));
        return AIResultWindowManager::shared().window();
    }) << std::function<void()>([] { AIResultWindowManager::shared().hide(); });

    QTest::newRow("preview") << std::function<QWindow *()>([] {
        ClipPreviewPanel::shared().show(textClip(QStringLiteral("previewed")));
        return &ClipPreviewPanel::shared();
    }) << std::function<void()>([] {
        ClipPreviewPanel::shared().hide();
        ClipPreviewPanel::shared().setShowing(false);
    });

    // The panel goes only after its fade-out: the hot key pressed again as soon as it went.
    QTest::newRow("pop-up panel") << std::function<QWindow *()>([] {
        WindowManager::shared().show();
        return WindowManager::shared().panel();
    }) << std::function<void()>([] {
        WindowManager::shared().hide();
        QTRY_VERIFY(!WindowManager::shared().panel()->isVisible());
    });
}

void WindowShowGateTest::everyWindowOfOursComesBackWhenReopenedAtOnce()
{
    QFETCH(std::function<QWindow *()>, show);
    QFETCH(std::function<void()>, hide);
    QWindow *window = show();
    QVERIFY(window);
    QVERIFY(staysOnScreen(window));
    for (int round = 0; round < 12; ++round) {
        hide();
        sleepUpToMs(3);
        show();
        sleepUpToMs(3);
        hide();
        sleepUpToMs(3);
        show();
        QVERIFY2(staysOnScreen(window), qPrintable(QStringLiteral("lost in round %1").arg(round)));
    }
    hide();
    QTRY_VERIFY(!window->isVisible());
}

QUELLBOX_WINDOWS_TEST_MAIN(WindowShowGateTest)

#include "tst_windowshowgate.moc"
