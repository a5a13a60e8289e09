#include "common/WindowsTestMain.h"
#include "platform/CompositorWatcher.h"
#include "platform/GlobalMouseMonitor.h"
#include "platform/X11EventConnection.h"
#include "windows/PopupPanel.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"

#include "common/EventLoopWaits.h"
#include "common/FakeInput.h"

#include <QApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

// What the desktop can draw: compositor detection as compositors come and go, translucent
// windows with one and the opaque square fallback without, and the raw pointer monitor that
// feeds outside clicks. Built twice: on a plain display and on one with a compositor.
class WindowEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void compositorDetection();
    void panelDrawsForTheDesktop();
    void mouseMonitorReportsOutsidePressesOnly();
    void serverTimeAdvances();

private:
    static QColor pixelAt(const QPoint &point)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    }
};

void WindowEffectsTest::compositorDetection()
{
    platform::CompositorWatcher &watcher = platform::CompositorWatcher::shared();
#ifdef EXPECT_COMPOSITOR
    QTRY_VERIFY(watcher.isActive());
    QVERIFY(WindowEffects::shared().isCompositing());
#else
    QVERIFY(!watcher.isActive());
    QVERIFY(!WindowEffects::shared().isCompositing());

    // A compositor that starts later is seen, and so is its end.
    QSignalSpy effects(&WindowEffects::shared(), &WindowEffects::compositingChanged);
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), QStringList());
    QVERIFY(compositor.waitForStarted());
    QTRY_VERIFY(watcher.isActive());
    QVERIFY(WindowEffects::shared().isCompositing());
    QCOMPARE(effects.count(), 1);
    compositor.terminate();
    compositor.waitForFinished();
    QTRY_VERIFY(!watcher.isActive());
    QCOMPARE(effects.count(), 2);
#endif
}

void WindowEffectsTest::panelDrawsForTheDesktop()
{
    WindowManager::shared().setUp(QUrl(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml")));
    PopupPanel *panel = WindowManager::shared().panel();
    WindowManager::shared().show();
    QVERIFY(QTest::qWaitForWindowExposed(panel, 60000));
    QTRY_COMPARE(panel->opacity(), 1.0);

    const QRect frame = panel->geometry();
#ifdef EXPECT_COMPOSITOR
    QCOMPARE(panel->format().alphaBufferSize(), 8);
    QCOMPARE(panel->color(), QColor(Qt::transparent));
    // Rounded: the desktop shows through at the corner, the surface inside, once the
    // compositor has put the panel's frame on the screen.
    QColor inside;
    QColor corner;
    QTRY_VERIFY2((inside = pixelAt(frame.center() + QPoint(300, 0))) !=
                     (corner = pixelAt(frame.topLeft() + QPoint(2, 2))),
                 qPrintable(corner.name() + QLatin1Char(' ') + inside.name()));
#else
    // Without a compositor the panel's frame went straight to the screen before it faded in.
    const QColor inside = pixelAt(frame.center() + QPoint(300, 0));
    const QColor corner = pixelAt(frame.topLeft() + QPoint(2, 2));
    // Square and opaque: the corner is the panel's own surface.
    QCOMPARE(panel->color().alpha(), 255);
    QCOMPARE(corner.rgb(), inside.rgb());
#endif
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel->isVisible());
}

void WindowEffectsTest::mouseMonitorReportsOutsidePressesOnly()
{
    platform::GlobalMouseMonitor monitor;
    QVERIFY(monitor.isActive());
    QSignalSpy presses(&monitor, &platform::GlobalMouseMonitor::outsideMouseDown);

    QRasterWindow ours;
    ours.setGeometry(300, 300, 200, 200);
    ours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ours, 60000));

    // The monitor reads the pointer when the press reaches it, so each click is given time to
    // arrive before the pointer moves on, as a hand would.
    const auto clickAndSettle = [](const QPoint &point, int button) {
        FakeInput::click(point, button);
        // The hand rests a moment after each click.
        QTest::qWait(100);
    };
    clickAndSettle(QPoint(400, 400), 1);  // in our window
    clickAndSettle(QPoint(1200, 700), 4); // wheel steps elsewhere
    clickAndSettle(QPoint(1200, 700), 5);
    clickAndSettle(QPoint(1200, 700), 2); // middle button elsewhere: a press
    QTRY_COMPARE(presses.count(), 1);
    QCOMPARE(presses.at(0).at(0).toPoint(), QPoint(1200, 700));
    FakeInput::click(QPoint(100, 100), 1);
    QTRY_COMPARE(presses.count(), 2);
    QVERIFY(noSignalWithin(&monitor, &platform::GlobalMouseMonitor::outsideMouseDown, 200));
    QCOMPARE(presses.count(), 2);
}

void WindowEffectsTest::serverTimeAdvances()
{
    // Activation requests carry this time; 0 would mean "now" to some window managers only.
    platform::X11EventConnection &x11 = platform::X11EventConnection::shared();
    const quint32 first = x11.serverTime();
    QVERIFY(first != 0);
    // The server's clock moves on: a later request carries a later time. (The bound of the
    // wait guards against a hang only.)
    QTRY_VERIFY(x11.serverTime() > first);
}

QUELLBOX_WINDOWS_TEST_MAIN(WindowEffectsTest)

#include "tst_windoweffects.moc"
