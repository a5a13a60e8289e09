#include "WindowFixtures.h"
#include "common/FakeInput.h"
#include "common/FrameWaits.h"
#include "common/OtherApplicationWindow.h"
#include "common/WindowOnScreen.h"
#include "common/WindowsTestMain.h"

#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "core/ThemeManager.h"
#include "platform/WindowSystem.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/PanelPlacement.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"
#include "windows/WindowShowGate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <X11/keysym.h>

// The pop-up panel, its selection-count overlay and the preview window on a real X display
// with a window manager: placement, showing with the keyboard, every way of hiding, and the
// fades that must not lose a quick hide-then-show.
class PopupPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void aShowingIsUnderWayUntilDrawn();
    void cleanup();

    void showPlacesPanelAndGivesKeyboardToFocusItem();
    void escapeHidesUnlessContentHandlesIt();
    void clickInOtherApplicationHidesClickInsideDoesNot();
    void keyboardToOtherApplicationHides();
    void keyboardToAnotherWindowOfOursHides();
    void hideThenShowWithinFadeStaysVisible();
    void contentIsWholeInTheFirstFrameAfterAHide();
    void showTwiceReplacesWithoutAnimation();
    void repositionFollowsThemeAndBottomAlignment();
    void placementFollowsReservedScreenArea();

    void overlayShowsCountCentredAbovePanel();
    void overlayHidesBelowTwoAndKeepsCount();
    void overlayFollowsPanelAndReset();
    void overlayShowDuringFadeOutStaysVisible();

    void previewNeverTakesKeyboard();
    void previewSwapsClipAndRecentres();
    void previewClosesWhenPanelHides();
    void previewCloseButtonLeavesPanel();

private:
    static PopupPanel *panel() { return WindowManager::shared().panel(); }
    static QRect expectedFrame(int height, bool alignWithScreenBottom = false);
    static void setTheme(const QString &theme, bool alignWithScreenBottom = false);
    void showPanelAndWait();
    static void hidePanelAndWait();
    // Hides and shows the panel again and checks that no capsule comes with it.
    void reopenWithoutCapsule();
};

namespace {
const QUrl kStandIn(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml"));
const QUrl kEscapeEater(QStringLiteral("file://" QUELLBOX_WINDOWS_TEST_DIR "/EscapeEatingContent.qml"));

// The desktop the window manager put a window on (0xFFFFFFFF: all of them).
quint32 desktopOf(QWindow *window)
{
    xcb_connection_t *connection = FakeInput::connection();
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, sizeof name - 1, name), nullptr);
    if (!atom)
        return 0;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window->winId(), atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    quint32 desktop = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        desktop = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    std::free(atom);
    return desktop;
}

QString itemText(QQuickItem *root, const char *objectName)
{
    auto *item = root ? root->findChild<QQuickItem *>(QLatin1String(objectName)) : nullptr;
    return item ? item->property("text").toString() : QString();
}
} // namespace

QRect PopupPanelTest::expectedFrame(int height, bool alignWithScreenBottom)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return PanelPlacement::panelFrame(screen->geometry(), screen->availableGeometry(), alignWithScreenBottom, height);
}

void PopupPanelTest::setTheme(const QString &theme, bool alignWithScreenBottom)
{
    SettingsManager::shared().update([&](AppSettings &settings) {
        settings.uiTheme = theme;
        settings.alignWithScreenBottom = alignWithScreenBottom;
    });
}

void PopupPanelTest::showPanelAndWait()
{
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isVisible());
    QTRY_VERIFY(panel()->isActive());
    // Qt may report the panel active before the X server has moved the keyboard to it; keys
    // sent through XTest go wherever the server's focus is.
    QTRY_VERIFY(platform::WindowSystem::isInputFocusOnOwnWindow());
    QTRY_COMPARE(panel()->opacity(), 1.0);
}

void PopupPanelTest::hidePanelAndWait()
{
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
}

void PopupPanelTest::reopenWithoutCapsule()
{
    MultiSelectionOverlayManager &overlay = MultiSelectionOverlayManager::shared();
    hidePanelAndWait();
    showPanelAndWait();
    QCOMPARE(overlay.currentCount(), 0);
    QVERIFY(waitForInputToSettle(WindowShowGate::kCheckIntervalMs));
    QVERIFY(!overlay.panel()->isVisible());
}

void PopupPanelTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(!WindowManager::shared().panel());
    WindowManager::shared().hide(); // no panel yet: nothing happens
    WindowManager::shared().show();
    WindowManager::shared().repositionIfVisible();
    // A state whose folder list is still being read: the warm-up waits for it.
    AppState state;
    state.beginFolderRead();
    WindowManager::shared().configure(&state);
    const auto unconfigure = qScopeGuard([] { WindowManager::shared().configure(nullptr); });
    WindowManager::shared().setWarmUpLimit(kQuellboxTryTimeoutMs);
    const auto limitAgain = qScopeGuard([] { WindowManager::shared().setWarmUpLimit(WindowManager::kWarmUpLimitMs); });
    WindowManager::shared().setUp(kStandIn);
    QVERIFY(panel());
    QVERIFY(panel()->rootObject());

    // The panel draws once at start where nobody sees it: mapped, but outside the screen
    // but for one pixel, past the window manager and never taking the keyboard.
    QVERIFY(WindowManager::shared().isWarmingUp());
    QVERIFY(!WindowManager::shared().isShown());
    const Qt::WindowFlags flags = panel()->flags();
    QVERIFY(flags.testFlag(Qt::BypassWindowManagerHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    const QRect screen = panel()->screen()->geometry();
    QCOMPARE(panel()->geometry().intersected(screen).size(), QSize(1, 1));
    QVERIFY(panel()->geometry().width() > 1000);
    // Frames drawn while the folders are read do not end it; a frame once they are in does
    // (or, on a machine too busy to draw in time, its time limit; how long it takes is
    // measured in bench/shell_bench).
    // (Each wait's call comes after the manager's own for the same frame.)
    QVERIFY(waitForNextFrame(panel(), kQuellboxTryTimeoutMs));
    QVERIFY(waitForNextFrame(panel(), kQuellboxTryTimeoutMs));
    QVERIFY(WindowManager::shared().isWarmingUp());
    state.setFolders({});
    state.endFolderRead();
    QTRY_VERIFY(!WindowManager::shared().isWarmingUp());
    QVERIFY(!panel()->isVisible());
    QVERIFY(!panel()->isActive());
    QCOMPARE(panel()->flags(), flags & ~(Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus));
}

void PopupPanelTest::aShowingIsUnderWayUntilDrawn()
{
    WindowManager &windows = WindowManager::shared();
    QVERIFY(!windows.isShowingUnderWay());
    QSignalSpy frames(panel(), &QQuickWindow::frameSwapped);
    windows.show();
    // Until its first frame is drawn, a toggle keeps the panel; from then on the user sees it
    // (fading in or not), and a toggle hides it.
    QVERIFY(windows.isShowingUnderWay());
    QTRY_VERIFY(!windows.isShowingUnderWay());
    QVERIFY(frames.count() > 0);
    QVERIFY(windows.isShown());
    QTRY_COMPARE(panel()->opacity(), 1.0);
    windows.hide();
    QTRY_VERIFY(!panel()->isVisible());
    QVERIFY(!windows.isShowingUnderWay());
}

void PopupPanelTest::init()
{
    setTheme(QStringLiteral("default"));
    FakeInput::moveTo(QPoint(960, 100));
}

void PopupPanelTest::cleanup()
{
    WindowManager::shared().hide();
    MultiSelectionOverlayManager::shared().hide(true);
    QTRY_VERIFY(!panel()->isVisible());
    QTRY_VERIFY(!MultiSelectionOverlayManager::shared().panel() ||
                !MultiSelectionOverlayManager::shared().panel()->isVisible());
    if (panel()->source() != kStandIn)
        WindowManager::shared().setUp(kStandIn);
}

void PopupPanelTest::showPlacesPanelAndGivesKeyboardToFocusItem()
{
    // Mapped once the window manager is done with the last hide, which on a busy machine may
    // take a while; it fades in from then.
    qreal opacityWhenMapped = -1;
    const QMetaObject::Connection mapped = connect(panel(), &QWindow::visibleChanged, this, [&](bool visible) {
        if (visible)
            opacityWhenMapped = panel()->opacity();
    });
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isVisible());
    disconnect(mapped);
    QVERIFY(opacityWhenMapped >= 0 && opacityWhenMapped < 1.0);
    QCOMPARE(panel()->geometry(), expectedFrame(270));
    QVERIFY(panel()->flags().testFlag(Qt::Tool));
    QVERIFY(panel()->flags().testFlag(Qt::WindowStaysOnTopHint));

    QTRY_VERIFY(panel()->isActive());
    QTRY_COMPARE(QGuiApplication::focusWindow(), panel());
    QTRY_VERIFY(panel()->activeFocusItem());
    QCOMPARE(panel()->activeFocusItem()->objectName(), QStringLiteral("panelKeyboardTarget"));
    QCOMPARE(WindowManager::findFirstKeyboardResponder(panel()->contentItem()), panel()->activeFocusItem());
    QTRY_COMPARE(panel()->opacity(), 1.0);
    QTRY_COMPARE(desktopOf(panel()), 0xFFFFFFFFu);
}

void PopupPanelTest::escapeHidesUnlessContentHandlesIt()
{
    showPanelAndWait();
    FakeInput::key(XK_Escape);
    QTRY_VERIFY(!panel()->isVisible());
    QCOMPARE(panel()->opacity(), 1.0); // back to full for the next showing

    // Content that handles Escape itself keeps the panel.
    WindowManager::shared().setUp(kEscapeEater);
    showPanelAndWait();
    QTRY_VERIFY(panel()->activeFocusItem());
    QCOMPARE(panel()->activeFocusItem()->objectName(), QStringLiteral("escapeEater"));
    FakeInput::key(XK_Escape);
    QTRY_COMPARE(panel()->rootObject()->property("escapes").toInt(), 1);
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());
}

void PopupPanelTest::clickInOtherApplicationHidesClickInsideDoesNot()
{
    // The other window never takes the keyboard, so only the click itself can hide the panel.
    OtherApplicationWindow other(QRect(100, 100, 400, 300), {QStringLiteral("--no-focus")});
    QVERIFY(other.waitUntilReady());
    showPanelAndWait();

    FakeInput::click(panel()->geometry().center());
    FakeInput::click(panel()->geometry().topLeft() + QPoint(20, 20), 3);
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());

    // Wheel steps over another window are not clicks.
    FakeInput::click(QPoint(300, 250), 4);
    FakeInput::click(QPoint(300, 250), 5);
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());

    FakeInput::click(QPoint(300, 250));
    QTRY_VERIFY(!panel()->isVisible());

    // A right click counts as well, and so does one on the bare desktop.
    showPanelAndWait();
    FakeInput::click(QPoint(300, 250), 3);
    QTRY_VERIFY(!panel()->isVisible());
    showPanelAndWait();
    FakeInput::click(QPoint(1500, 200));
    QTRY_VERIFY(!panel()->isVisible());
}

void PopupPanelTest::keyboardToOtherApplicationHides()
{
    showPanelAndWait();
    // A new window of another application takes the keyboard (the window manager focuses it).
    OtherApplicationWindow other(QRect(100, 100, 400, 300));
    QVERIFY(other.waitUntilReady());
    QTRY_VERIFY(!panel()->isVisible());
}

void PopupPanelTest::keyboardToAnotherWindowOfOursHides()
{
    // A window of ours (the settings, say) open behind the panel.
    QRasterWindow settings;
    settings.setGeometry(200, 150, 400, 300);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings, 60000));
    showPanelAndWait();
    QVERIFY(!settings.isActive());

    // The user clicks into it: the window manager gives it the keyboard. The click is ours, so
    // only the keyboard's move can hide the panel, which would otherwise cover the window.
    FakeInput::click(settings.geometry().center());
    QTRY_COMPARE(QGuiApplication::focusWindow(), &settings);
    QTRY_VERIFY(!panel()->isVisible());
    QVERIFY(settings.isVisible());
    QCOMPARE(QGuiApplication::focusWindow(), &settings);
}

void PopupPanelTest::hideThenShowWithinFadeStaysVisible()
{
    showPanelAndWait();
    // Shown again at the fade-out's first step, however late that comes on a busy machine.
    QSignalSpy hides(panel(), &QWindow::visibleChanged);
    bool shownAgain = false;
    QObject scope; // a check that fails returns early: the connection goes with this scope
    const QMetaObject::Connection showAtFirstStep = connect(panel(), &QWindow::opacityChanged, &scope, [&] {
        if (!shownAgain && panel()->isVisible() && panel()->opacity() < 1.0) {
            shownAgain = true;
            WindowManager::shared().show();
        }
    });
    WindowManager::shared().hide();
    QTRY_VERIFY(shownAgain);
    disconnect(showAtFirstStep);
    QTRY_COMPARE(panel()->opacity(), 1.0);
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(hides.isEmpty());
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->opacity(), 1.0);
    QVERIFY(panel()->isActive());

    // Without any wait at all.
    WindowManager::shared().hide();
    WindowManager::shared().show();
    QTRY_COMPARE(panel()->opacity(), 1.0);
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(hides.isEmpty());
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->opacity(), 1.0);
    // Shown again right after it went: the focus loss of the hide must not take the new showing.
    hidePanelAndWait();
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isActive());
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());
    QVERIFY(panel()->isActive());
}

void PopupPanelTest::contentIsWholeInTheFirstFrameAfterAHide()
{
    // A hidden panel gives back what its renderer only caches; the next showing still draws
    // all of its content in its first frame.
    const auto onScreen = [] { return panel()->screen()->grabWindow(panel()->winId()).toImage(); };
    showPanelAndWait();
    const QImage shown = onScreen();
    hidePanelAndWait();

    QImage firstFrame;
    QVERIFY(runOnNextFrame(
        panel(), [] { WindowManager::shared().show(); }, [&] { firstFrame = onScreen(); }, kQuellboxTryTimeoutMs));
    QCOMPARE(firstFrame, shown);
}

void PopupPanelTest::showTwiceReplacesWithoutAnimation()
{
    showPanelAndWait();
    // The pointer moves and the stored panel height changes while the panel shows.
    setTheme(QStringLiteral("pixelart"));
    WindowManager::shared().show();
    QCOMPARE(panel()->geometry(), expectedFrame(302));
    QVERIFY(panel()->opacity() < 1.0);
    QTRY_COMPARE(panel()->opacity(), 1.0);
    QVERIFY(panel()->isVisible());
}

void PopupPanelTest::repositionFollowsThemeAndBottomAlignment()
{
    showPanelAndWait();
    QCOMPARE(panel()->geometry(), expectedFrame(270));

    // The panel moves there over a few steps rather than jumping.
    QSignalSpy heights(panel(), &QWindow::heightChanged);
    setTheme(QStringLiteral("pixelart"));
    WindowManager::shared().repositionIfVisible();
    QTRY_COMPARE(panel()->geometry(), expectedFrame(302));
    bool sawStepBetween = false;
    for (const QList<QVariant> &change : std::as_const(heights))
        sawStepBetween = sawStepBetween || (change.at(0).toInt() > 270 && change.at(0).toInt() < 302);
    QVERIFY(sawStepBetween);

    setTheme(QStringLiteral("classicmac"));
    WindowManager::shared().repositionIfVisible();
    QTRY_COMPARE(panel()->geometry(), expectedFrame(248));

    // A hidden panel is left where it is.
    hidePanelAndWait();
    setTheme(QStringLiteral("default"));
    WindowManager::shared().repositionIfVisible();
    QVERIFY(waitUntilIdle()); // a move would keep the program busy until it ends
    QCOMPARE(panel()->geometry(), expectedFrame(248));
}

void PopupPanelTest::placementFollowsReservedScreenArea()
{
    // A 40-pixel dock of another application along the bottom of the screen.
    OtherApplicationWindow dock(QRect(0, 1040, 1920, 40),
                                {QStringLiteral("--dock-bottom"), QStringLiteral("--no-focus")});
    QVERIFY(dock.waitUntilReady());
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1040));

    showPanelAndWait();
    // Qt reads the place back from the X server once the window manager has framed the panel,
    // which on a busy machine can come after the panel holds the keyboard.
    QTRY_COMPARE(panel()->geometry(), QRect(8, 762, 1904, 270));

    setTheme(QStringLiteral("default"), true);
    WindowManager::shared().repositionIfVisible();
    QTRY_COMPARE(panel()->geometry(), QRect(8, 802, 1904, 270));
}

void PopupPanelTest::overlayShowsCountCentredAbovePanel()
{
    MultiSelectionOverlayManager &overlay = MultiSelectionOverlayManager::shared();
    showPanelAndWait();
    overlay.update(2);
    QQuickView *capsule = overlay.panel();
    QVERIFY(capsule);
    QVERIFY(capsule->isVisible());
    QVERIFY(capsule->opacity() < 1.0); // fading in
    QTRY_COMPARE(capsule->opacity(), 1.0);
    QCOMPARE(overlay.currentCount(), 2);
    QCOMPARE(itemText(capsule->rootObject(), "countLabel"), QStringLiteral("2"));
    QCOMPARE(itemText(capsule->rootObject(), "messageLabel"), QStringLiteral("selected (press Enter to paste)"));

    const QRect main = panel()->geometry();
    const QRect frame = capsule->geometry();
    QCOMPARE(frame.height(), 28);
    QCOMPARE(frame.bottom() + 1, main.top());
    QVERIFY(qAbs((frame.left() + frame.width() / 2.0) - (main.left() + main.width() / 2.0)) <= 1.0);
    const int fittingWidth = qCeil(capsule->rootObject()->implicitWidth());
    QCOMPARE(frame.width(), fittingWidth + 8);
    QVERIFY(fittingWidth > 150);

    // The overlay never takes the keyboard from the panel.
    QVERIFY(capsule->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QCOMPARE(QGuiApplication::focusWindow(), panel());

    // A third clip changes only the count, at once and without a fade.
    overlay.update(3);
    QVERIFY(capsule->isVisible());
    QCOMPARE(capsule->opacity(), 1.0);
    QCOMPARE(overlay.currentCount(), 3);
    QCOMPARE(itemText(capsule->rootObject(), "countLabel"), QStringLiteral("3"));
    QCOMPARE(capsule->geometry().bottom() + 1, main.top());
}

void PopupPanelTest::overlayHidesBelowTwoAndKeepsCount()
{
    MultiSelectionOverlayManager &overlay = MultiSelectionOverlayManager::shared();
    showPanelAndWait();
    overlay.update(2);
    QTRY_COMPARE(overlay.panel()->opacity(), 1.0);

    overlay.update(1);
    QVERIFY(overlay.panel()->isVisible()); // fading out
    QTRY_VERIFY(!overlay.panel()->isVisible());
    QCOMPARE(overlay.panel()->opacity(), 1.0);
    QCOMPARE(overlay.lastKnownCount(), 1);
    QCOMPARE(overlay.currentCount(), 0);

    // Reopening the panel with one clip selected shows no capsule.
    reopenWithoutCapsule();

    // A count reported while the panel is hidden waits for the panel.
    hidePanelAndWait();
    overlay.update(4);
    QVERIFY(!overlay.panel()->isVisible());
    showPanelAndWait();
    QTRY_VERIFY(overlay.panel()->isVisible());
    QCOMPARE(itemText(overlay.panel()->rootObject(), "countLabel"), QStringLiteral("4"));
}

void PopupPanelTest::overlayFollowsPanelAndReset()
{
    MultiSelectionOverlayManager &overlay = MultiSelectionOverlayManager::shared();
    showPanelAndWait();
    overlay.update(3);
    QTRY_COMPARE(overlay.panel()->opacity(), 1.0);

    // Closing the panel hides the capsule and keeps the count for the next showing.
    WindowManager::shared().hide();
    QTRY_VERIFY(!overlay.panel()->isVisible());
    QTRY_VERIFY(!panel()->isVisible());
    QCOMPARE(overlay.lastKnownCount(), 3);
    showPanelAndWait();
    QTRY_VERIFY(overlay.panel()->isVisible());
    QCOMPARE(overlay.currentCount(), 3);
    QCOMPARE(itemText(overlay.panel()->rootObject(), "countLabel"), QStringLiteral("3"));
    QTRY_COMPARE(overlay.panel()->geometry().bottom() + 1, panel()->geometry().top());

    // Pasting the selection forgets the count: the next showing has no capsule.
    overlay.hide(true);
    QTRY_VERIFY(!overlay.panel()->isVisible());
    QCOMPARE(overlay.lastKnownCount(), 0);
    reopenWithoutCapsule();

    // restoreIfNeeded() alone: nothing below 2, the capsule from 2 up.
    overlay.restoreIfNeeded();
    QCOMPARE(overlay.currentCount(), 0);
    QVERIFY(!overlay.panel()->isVisible());
    overlay.update(5);
    overlay.hide(false);
    QTRY_VERIFY(!overlay.panel()->isVisible());
    overlay.restoreIfNeeded();
    QCOMPARE(overlay.currentCount(), 5);
    // Hidden a moment ago: the capsule is mapped again once the window manager is done with
    // that hide, and then it stays.
    QVERIFY(staysOnScreen(overlay.panel()));
}

void PopupPanelTest::overlayShowDuringFadeOutStaysVisible()
{
    MultiSelectionOverlayManager &overlay = MultiSelectionOverlayManager::shared();
    showPanelAndWait();
    overlay.update(2);
    QTRY_COMPARE(overlay.panel()->opacity(), 1.0);
    // Two again at the fade-out's first step, however late that comes on a busy machine.
    QSignalSpy hides(overlay.panel(), &QWindow::visibleChanged);
    bool countedAgain = false;
    QObject scope; // a check that fails returns early: the connection goes with this scope
    const QMetaObject::Connection countAtFirstStep = connect(overlay.panel(), &QWindow::opacityChanged, &scope, [&] {
        if (!countedAgain && overlay.panel()->opacity() < 1.0) {
            countedAgain = true;
            overlay.update(2);
        }
    });
    overlay.update(1);
    QTRY_VERIFY(countedAgain);
    disconnect(countAtFirstStep);
    QTRY_COMPARE(overlay.panel()->opacity(), 1.0);
    QVERIFY(waitUntilIdle());
    QVERIFY(hides.isEmpty());
    QVERIFY(overlay.panel()->isVisible());
    QCOMPARE(overlay.panel()->opacity(), 1.0);
    QCOMPARE(overlay.currentCount(), 2);
}

void PopupPanelTest::previewNeverTakesKeyboard()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    QVERIFY(!preview.isShowing());
    showPanelAndWait();
    preview.show(textClip(QStringLiteral("first clip")));
    QVERIFY(preview.isShowing());
    QVERIFY(staysOnScreen(&preview));
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QCOMPARE(QGuiApplication::focusWindow(), panel());
    QVERIFY(panel()->isActive());

    // Keys still reach the panel: Escape hides it (and the preview with it).
    // A click into the preview is ours: no outside click, and the keyboard stays.
    FakeInput::click(preview.geometry().center());
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());
    QVERIFY(preview.isVisible());
    QCOMPARE(QGuiApplication::focusWindow(), panel());

    FakeInput::key(XK_Escape);
    QTRY_VERIFY(!panel()->isVisible());
    QVERIFY(!preview.isVisible());
    QVERIFY(!preview.isShowing());
}

void PopupPanelTest::previewSwapsClipAndRecentres()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    showPanelAndWait();
    const ClipRecord first = textClip(QStringLiteral("first clip"));
    preview.show(first);
    QTRY_COMPARE(itemText(preview.rootObject(), "previewBody"), QStringLiteral("first clip"));
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect centred(PanelPlacement::centredOrigin(screen->availableGeometry(), QSize(620, 500)), QSize(620, 500));
    QCOMPARE(preview.geometry(), centred);

    preview.setPosition(40, 40); // the user dragged it aside
    const ClipRecord second = textClip(QStringLiteral("second clip"));
    preview.show(second);
    QVERIFY(preview.isShowing());
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.clip().uuid, second.uuid);
    QCOMPARE(itemText(preview.rootObject(), "previewBody"), QStringLiteral("second clip"));
    QTRY_COMPARE(preview.geometry(), centred);
}

void PopupPanelTest::previewClosesWhenPanelHides()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    showPanelAndWait();
    preview.show(textClip(QStringLiteral("clip")));
    QVERIFY(staysOnScreen(&preview));

    WindowManager::shared().hide();
    // The preview goes first, before the panel's fade-out ends.
    QVERIFY(!preview.isVisible());
    QVERIFY(!preview.isShowing());
    QVERIFY(panel()->isVisible());
    QTRY_VERIFY(!panel()->isVisible());

    // Showing the panel again does not reopen it.
    showPanelAndWait();
    QVERIFY(waitUntilIdle());
    QVERIFY(!preview.isVisible());
    QVERIFY(!preview.isShowing());
}

void PopupPanelTest::previewCloseButtonLeavesPanel()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    showPanelAndWait();
    preview.show(textClip(QStringLiteral("clip")));
    QVERIFY(staysOnScreen(&preview));
    auto *close = preview.rootObject()->findChild<QQuickItem *>(QStringLiteral("closeButton"));
    QVERIFY(close);
    FakeInput::click(
        preview.mapToGlobal(close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint()));
    QTRY_VERIFY(!preview.isShowing());
    QVERIFY(!preview.isVisible());
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());
    QCOMPARE(QGuiApplication::focusWindow(), panel());
}

QUELLBOX_WINDOWS_TEST_MAIN(PopupPanelTest)

#include "tst_popuppanel.moc"
