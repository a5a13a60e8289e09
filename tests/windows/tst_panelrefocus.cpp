#include "common/OtherApplicationWindow.h"
#include "common/WindowOnScreen.h"
#include "common/WindowsTestMain.h"

#include "platform/WindowSystem.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The hot key pressed again soon after the panel went away, on a real X display with a window
// manager: Qt reports the keyboard leaving the hidden panel a little late, and that report must
// not take the new showing away. Kept apart from the other panel tests because it needs many
// rounds to meet the race.
class PanelRefocusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showSoonAfterHideKeepsPanel_data();
    void showSoonAfterHideKeepsPanel();
    void keyboardLeavingAfterQuickShowHides_data();
    void keyboardLeavingAfterQuickShowHides();

private:
    static PopupPanel *panel() { return WindowManager::shared().panel(); }
};

void PanelRefocusTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowManager::shared().setUp(QUrl(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml")));
    QVERIFY(panel());
}

void PanelRefocusTest::showSoonAfterHideKeepsPanel_data()
{
    QTest::addColumn<bool>("otherApplication");
    QTest::newRow("bare desktop") << false;
    QTest::newRow("another application takes the keyboard back") << true;
}

void PanelRefocusTest::showSoonAfterHideKeepsPanel()
{
    QFETCH(bool, otherApplication);
    std::unique_ptr<OtherApplicationWindow> other;
    if (otherApplication) {
        other = std::make_unique<OtherApplicationWindow>(QRect(100, 100, 400, 300));
        QVERIFY(other->waitUntilReady());
    }
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isActive());
    QTRY_VERIFY(platform::WindowSystem::isInputFocusOnOwnWindow());

    for (int round = 0; round < 2; ++round) {
        for (const int gapMs : {100, 150, 175, 200, 225, 250, 300, 400}) {
            const QString after = QStringLiteral(" after a gap of %1 ms in round %2").arg(gapMs).arg(round + 1);
            WindowManager::shared().hide();
            // The user presses the hot key again after this pause.
            QTest::qWait(gapMs);
            WindowManager::shared().show();
            QTRY_VERIFY2(panel()->isVisible(), qPrintable(QStringLiteral("not shown") + after));
            QTRY_VERIFY2(panel()->isActive(), qPrintable(QStringLiteral("not active") + after));
            QTRY_VERIFY2(platform::WindowSystem::isInputFocusOnOwnWindow(),
                         qPrintable(QStringLiteral("no keyboard") + after));
            // Past the moment a late report of the hide comes in, and past the check it starts.
            QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
            QVERIFY2(panel()->isVisible(), qPrintable(QStringLiteral("hidden") + after));
        }
    }

    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
}

void PanelRefocusTest::keyboardLeavingAfterQuickShowHides_data()
{
    QTest::addColumn<int>("gapMs");
    for (const int gapMs : {50, 100, 150, 250})
        QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(gapMs))) << gapMs;
}

void PanelRefocusTest::keyboardLeavingAfterQuickShowHides()
{
    // Whether or not Qt saw the panel lose the keyboard in between, once the new showing has
    // it, the keyboard going to another application hides the panel as usual.
    QFETCH(int, gapMs);
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isActive());
    QTRY_VERIFY(platform::WindowSystem::isInputFocusOnOwnWindow());
    QTRY_COMPARE(panel()->opacity(), 1.0);
    WindowManager::shared().hide();
    // The user presses the hot key again after this pause.
    QTest::qWait(gapMs);
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isActive());
    QTRY_VERIFY(platform::WindowSystem::isInputFocusOnOwnWindow());
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());

    OtherApplicationWindow other(QRect(100, 100, 400, 300));
    QVERIFY(other.waitUntilReady());
    QTRY_VERIFY(!panel()->isVisible());
}

QUELLBOX_WINDOWS_TEST_MAIN(PanelRefocusTest)
#include "tst_panelrefocus.moc"
