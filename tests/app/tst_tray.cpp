#include "common/TrayHost.h"
#include "common/XDisplay.h"

#include "app/AboutDialog.h"
#include "app/AppDelegate.h"
#include "app/QuellboxApp.h"
#include "common/EventLoopWaits.h"
#include "common/EventsEndpoint.h"
#include "core/Analytics.h"
#include "core/Settings/SettingsManager.h"
#include "platform/GlobalMouseMonitor.h"
#include "platform/UserDefaults.h"
#include "windows/SettingsWindowManager.h"
#include "windows/StandardWindow.h"
#include "windows/WindowManager.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStyleHints>
#include <QtTest>

#include <memory>

namespace {

PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

} // namespace

// The status icon in a real tray (trayer), clicked through the X server as a user would.
class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void leftClickTogglesThePanel();
    void aClickTheTrayReportsLateTogglesOnce();
    void aToggleWhileThePanelComesUpKeepsIt();
    void rightClickOpensTheStatusMenu();
    void settingsShortcutSendsTheMenuEvent();
    void menuShowsThePanelAndTheAboutWindow();
    void iconAndMenuFollowTheScheme();

private:
    QPoint iconCentre() const { return m_delegate->statusItem()->geometry().center(); }
    // Clicks the icon once the double-click time has passed since `since`'s click, so the press
    // is a click of its own; returns once the program's outside-click watch has handled it.
    void clickIcon(QElapsedTimer &since);
    bool openMenu();
    void chooseMenuItem(const QString &title);

    XDisplay m_display;
    TrayHost m_tray;
    // Made after the program's own, so it handles each press after the program has.
    std::unique_ptr<platform::GlobalMouseMonitor> m_presses;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<analytics_test::EventsEndpoint> m_endpoint;
};

void TrayTest::initTestCase()
{
    QVERIFY(m_display.isUsable());
    {
        // Not a first launch: the panel stays hidden until the icon is clicked.
        const auto defaults = platform::UserDefaults::open();
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
    }
    QVERIFY(m_tray.start(m_display));
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), kQuellboxTryTimeoutMs);

    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(panel());
    QVERIFY(m_delegate->statusItem()->isVisible());
    // Docked: our idea of the icon's place is where the tray really shows it.
    QTRY_VERIFY_WITH_TIMEOUT(m_display.trayIconGeometry().isValid(), kQuellboxTryTimeoutMs);
    QTRY_COMPARE(m_delegate->statusItem()->geometry(), m_display.trayIconGeometry());
    QVERIFY(!QApplication::quitOnLastWindowClosed());

    m_endpoint = std::make_unique<analytics_test::EventsEndpoint>();
    Analytics::initialize(QStringLiteral("test-key"), m_endpoint->url());
    // The panel's draw at start, where nobody sees it, is over.
    QTRY_VERIFY(!WindowManager::shared().isWarmingUp());
    m_presses = std::make_unique<platform::GlobalMouseMonitor>();
    QVERIFY(m_presses->isActive());
}

void TrayTest::cleanupTestCase()
{
    m_presses.reset();
    m_delegate.reset();
    m_tray.stop();
}

void TrayTest::cleanup()
{
    if (StandardWindow *settings = SettingsWindowManager::shared().window(); settings && settings->isVisible()) {
        settings->hide();
        QTRY_VERIFY(!settings->isVisible());
    }
    if (QMenu *menu = m_delegate->statusMenu(); menu && menu->isVisible()) {
        m_display.chord({XDisplay::kEscape});
        QTRY_VERIFY(!menu->isVisible());
    }
    // Also a showing still waiting to be mapped.
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
}

void TrayTest::clickIcon(QElapsedTimer &since)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QVERIFY(QTest::qWaitFor([&] { return !since.isValid() || since.elapsed() > interval + 50; }));
    const quint64 before = m_presses->pressCount();
    m_display.click(iconCentre());
    since.start();
    QTRY_VERIFY(m_presses->pressCount() > before);
}

void TrayTest::leftClickTogglesThePanel()
{
    // Whichever of the outside-click watch and the icon hears a press first, a press on the
    // icon is never taken for one outside the program.
    QVERIFY(platform::GlobalMouseMonitor::isInsideOwnWindow(iconCentre()));
    QVERIFY(!platform::GlobalMouseMonitor::isInsideOwnWindow(iconCentre() + QPoint(0, 100)));
    QVERIFY(!panel()->isVisible());
    QElapsedTimer lastClick;
    for (int round = 0; round < 3; ++round) {
        clickIcon(lastClick);
        QTRY_VERIFY(panel()->isVisible());
        // The click was ours: with it handled, the panel is drawn and holds the keyboard, so
        // neither the outside-click watch nor the focus check hides it.
        QTRY_VERIFY(!WindowManager::shared().isShowingUnderWay());
        QTRY_VERIFY(panel()->isActive());
        QVERIFY(panel()->isVisible());
        if (round == 1)
            QTRY_COMPARE(panel()->opacity(), 1.0);

        // Every click while the panel shows hides it, however far its fade-in has come (on a
        // busy machine its steps follow slow frames).
        clickIcon(lastClick);
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY(!WindowManager::shared().isShowingUnderWay());
    }
}

void TrayTest::aClickTheTrayReportsLateTogglesOnce()
{
    // A tray that keeps its icon's place to itself (a tray over D-Bus) reports a click on the
    // icon after the press, which the outside-click watch takes for one outside: here a press
    // outside the program, then the report as such a tray would send it. The report comes at
    // once, before the program has read the press from the X server: it reads it first.
    m_delegate->menuShow();
    QTRY_VERIFY(panel()->isVisible() && !WindowManager::shared().isShowingUnderWay());
    const QPoint outside = iconCentre() + QPoint(-400, 300);
    QVERIFY(!platform::GlobalMouseMonitor::isInsideOwnWindow(outside));
    m_display.click(outside);
    m_delegate->statusItemClicked(QSystemTrayIcon::Trigger);
    QVERIFY(!WindowManager::shared().isShowingUnderWay());
    QTRY_VERIFY(!panel()->isVisible());

    // A press since, then a report: a click of its own, which shows the panel.
    m_display.click(outside);
    m_delegate->statusItemClicked(QSystemTrayIcon::Trigger);
    QVERIFY(WindowManager::shared().isShowingUnderWay() || panel()->isVisible());
    QTRY_VERIFY(panel()->isVisible());
}

void TrayTest::aToggleWhileThePanelComesUpKeepsIt()
{
    QVERIFY(!panel()->isVisible());
    m_delegate->statusItemClicked(QSystemTrayIcon::Trigger);
    QVERIFY(WindowManager::shared().isShowingUnderWay());
    // Not drawn yet (or not yet mapped): the user is still waiting for it, and a second toggle
    // keeps it.
    m_delegate->statusItemClicked(QSystemTrayIcon::Trigger);
    QVERIFY(WindowManager::shared().isShowingUnderWay());
    QTRY_VERIFY(!WindowManager::shared().isShowingUnderWay());
    QVERIFY(WindowManager::shared().isShown());
    QVERIFY(panel()->isVisible());
    m_delegate->statusItemClicked(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!panel()->isVisible());
}

bool TrayTest::openMenu()
{
    // Presses at one place within the double-click time make a double click, and Qt does
    // not pass its second press on to the icon as a new press.
    // A user's pause: the time a double click may take passes before this press.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    m_display.click(iconCentre(), 3);

    QMenu *menu = m_delegate->statusMenu();
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, kQuellboxTryTimeoutMs);
}

void TrayTest::chooseMenuItem(const QString &title)
{
    QMenu *menu = m_delegate->statusMenu();
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == title) {
            m_display.click(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + title));
}

void TrayTest::rightClickOpensTheStatusMenu()
{
    QVERIFY(openMenu());
    QMenu *menu = m_delegate->statusMenu();
    const QList<QAction *> actions = menu->actions();
    QStringList rows;
    QStringList shortcuts;
    for (QAction *action : actions) {
        rows.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        shortcuts.append(action->shortcut().toString(QKeySequence::PortableText));
    }
    QCOMPARE(rows,
             (QStringList{QStringLiteral("About Quellbox"), QStringLiteral("---"), QStringLiteral("Show Quellbox"),
                          QStringLiteral("Settings…"), QStringLiteral("---"), QStringLiteral("Quit Quellbox")}));
    QCOMPARE(shortcuts, (QStringList{QString(), QString(), QString(), QStringLiteral("Ctrl+,"), QString(),
                                     QStringLiteral("Ctrl+Q")}));
    // A right click does not toggle the panel.
    QVERIFY(!panel()->isVisible());

    // The menu is built anew for every showing: same rows, new items.
    QPointer<QAction> earlier = actions.first();
    m_display.chord({XDisplay::kEscape});
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(openMenu());
    QCOMPARE(menu->actions().size(), 6);
    QVERIFY(earlier.isNull());
}

void TrayTest::settingsShortcutSendsTheMenuEvent()
{
    // The panel is open when the user goes for the settings: the settings window replaces it.
    m_delegate->menuShow();
    QTRY_VERIFY(panel()->isVisible());
    QVERIFY(openMenu());
    const qsizetype before = m_endpoint->events().size();
    m_display.chord({XDisplay::kControlL, XDisplay::kComma});
    QTRY_VERIFY(!m_delegate->statusMenu()->isVisible());

    // The launch handed the state over, so the window opens and takes the keyboard.
    StandardWindow *settings = SettingsWindowManager::shared().window();
    QVERIFY(settings);
    QTRY_VERIFY(settings->isVisible());
    QCOMPARE(settings->title(), QStringLiteral("Settings"));
    QTRY_VERIFY(settings->isActive());
    QTRY_VERIFY(!panel()->isVisible());

    // Exactly one event, from the menu.
    Analytics::flush();
    QTRY_VERIFY(m_endpoint->events().size() > before);
    QVERIFY(waitUntilIdle());
    Analytics::flush();
    QList<QJsonObject> opened;
    for (const QJsonObject &event : m_endpoint->events().mid(before)) {
        if (event.value(QStringLiteral("eventName")).toString() == QLatin1String("settings_opened"))
            opened.append(event);
    }
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().value(QStringLiteral("props")).toObject(),
             (QJsonObject{{QStringLiteral("source"), QStringLiteral("menu")}}));

    // The responder-chain entry opens the same window and sends nothing.
    settings->hide();
    QTRY_VERIFY(!settings->isVisible());
    const qsizetype afterMenu = m_endpoint->events().size();
    m_delegate->showSettingsWindow();
    QCOMPARE(SettingsWindowManager::shared().window(), settings);
    QTRY_VERIFY(settings->isVisible());
    QVERIFY(waitUntilIdle());
    Analytics::flush();
    QCOMPARE(m_endpoint->events().size(), afterMenu);
}

void TrayTest::menuShowsThePanelAndTheAboutWindow()
{
    QVERIFY(openMenu());
    chooseMenuItem(QStringLiteral("Show Quellbox"));
    QTRY_VERIFY(panel()->isVisible());
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());

    QVERIFY(openMenu());
    chooseMenuItem(QStringLiteral("About Quellbox"));
    QTRY_VERIFY(m_delegate->aboutDialog() && m_delegate->aboutDialog()->isVisible());
    AboutDialog *about = m_delegate->aboutDialog();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Quellbox"));
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("aboutName"))->text(), QStringLiteral("Quellbox"));
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("aboutVersion"))->text(),
             QStringLiteral("Version %1 (%2)")
                 .arg(QLatin1String(platform::buildinfo::kVersion), QLatin1String(platform::buildinfo::kBuild)));
    QTRY_VERIFY(about->isActiveWindow());
    // Inter, and wide enough for a window manager to show the whole title beside its buttons.
    QCOMPARE(QFontInfo(about->findChild<QLabel *>(QStringLiteral("aboutName"))->font()).family(),
             QStringLiteral("Inter"));
    QVERIFY(about->width() >= AboutDialog::kMinimumWidth);
    QVERIFY(about->width() >= about->minimumWidthForTitle());
    about->close();
    QTRY_VERIFY(!m_delegate->aboutDialog());
}

void TrayTest::iconAndMenuFollowTheScheme()
{
    const auto setScheme = [](const char *theme) {
        SettingsManager::shared().update([theme](AppSettings &settings) { settings.theme = QLatin1String(theme); });
    };
    // The glyph's pixels: those of the docked icon that differ from the tray bar behind it (a
    // light grey bar here, whatever the scheme).
    const auto glyphLightness = [this](qreal *lightest, qreal *darkest) {
        const QRect area = m_display.trayIconGeometry();
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        const QColor bar = shot.pixelColor(0, 0);
        *lightest = 0;
        *darkest = 1;
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.lightnessF() - bar.lightnessF()) < 0.08)
                    continue;
                ++count;
                *lightest = std::max(*lightest, qreal(pixel.lightnessF()));
                *darkest = std::min(*darkest, qreal(pixel.lightnessF()));
            }
        }
        return count;
    };

    // The tray says nothing of its colours: in either scheme the glyph is drawn dark inside a
    // light ring or light inside a dark one, readable on a light and on a dark tray.
    qreal lightest = 0;
    qreal darkest = 1;
    for (const char *scheme : {"light", "dark"}) {
        setScheme(scheme);
        QTRY_VERIFY2(
            glyphLightness(&lightest, &darkest) > 10 && darkest < 0.25 && lightest > 0.9,
            qPrintable(QStringLiteral("%1: lightness %2 to %3").arg(QLatin1String(scheme)).arg(darkest).arg(lightest)));
    }
    // A tray that names the colour of its icons gets the glyph in it, and when it takes its word
    // back, the ringed glyph again.
    const auto glyphIsRed = [this] {
        const QRect area = m_display.trayIconGeometry();
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        int red = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90)
                    ++red;
            }
        }
        return red > 10;
    };
    QVERIFY(!glyphIsRed());
    QVERIFY(m_display.setTrayForeground(QColor(0xd0, 0x20, 0x20)));
    QTRY_VERIFY(glyphIsRed());
    QVERIFY(m_display.setTrayForeground(std::nullopt));
    QTRY_VERIFY(!glyphIsRed() && glyphLightness(&lightest, &darkest) > 10 && darkest < 0.25 && lightest > 0.9);
    // A tray over D-Bus is given the icon's name, to draw the icon theme's symbolic icon itself.
    QCOMPARE(m_delegate->statusItem()->icon().name(), QStringLiteral("me.kelmor.quellbox-symbolic"));

    // The status menu, made once at launch, shows in the scheme of the moment.
    QVERIFY(openMenu());
    QMenu *menu = m_delegate->statusMenu();
    QCOMPARE(menu->palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    QCOMPARE(QFontInfo(menu->font()).family(), QStringLiteral("Inter"));
    setScheme("system");
}

int main(int argc, char *argv[])
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    TrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray.moc"
