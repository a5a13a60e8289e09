/*
 * Tests the settings window and the AI result window on a real X display with a window manager,
 * driven through their shared managers next to the pop-up panel. initTestCase builds one AppState
 * for the whole run, hands it to AppStateForeign and WindowManager, and points Analytics at a
 * local EventsEndpoint, so every test reads the same state and the same list of received requests.
 * cleanup hides the panel, any settings window and the AI window and clears the AI result, but the
 * singleton managers keep the windows they built, so later tests reuse them. Helpers find QML
 * items by objectName, turn an item's centre into a screen point for FakeInput, imitate a window
 * manager's close button with _NET_CLOSE_WINDOW, and pick settings_opened events out of the
 * analytics requests.
 */
#include "common/EventsEndpoint.h"
#include "common/FakeInput.h"
#include "common/WindowOnScreen.h"
#include "common/WindowsTestMain.h"

#include "app/AppStateForeign.h"
#include "core/Analytics.h"
#include "core/AppState.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "features/LookKit/SystemColors.h"
#include "platform/WindowSystem.h"
#include "windows/AIResultWindowManager.h"
#include "windows/PanelPlacement.h"
#include "windows/SettingsWindowManager.h"
#include "windows/StandardWindow.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScreen>
#include <QThreadPool>
#include <QtTest>

#include <X11/keysym.h>

using analytics_test::EventsEndpoint;

namespace {
// The QML source given to WindowManager::setUp in initTestCase; it comes from the test's own Qt
// resources.
const QUrl kStandIn(QStringLiteral("qrc:/quellbox-tests/PopupPanelStandIn.qml"));

// The shared WindowManager's panel; tests poll its visibility, its activity and whether it is
// QGuiApplication's focus window.
PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

// findChild searches every descendant of the content item, not only direct children; a null window
// or a name no item carries gives nullptr.
QQuickItem *item(QQuickWindow *window, const char *objectName)
{
    QQuickItem *root = window ? window->contentItem() : nullptr;
    return root ? root->findChild<QQuickItem *>(QLatin1String(objectName)) : nullptr;
}

// Maps the item's centre into scene coordinates and then to the screen, rounding to whole pixels.
// For example, an 80×30 button at scene (200,300) in a window at (500,400) gives (740,715).
QPoint globalCentre(QQuickItem *target)
{
    return target->window()->mapToGlobal(
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// What the window manager does for a window's close button: _NET_CLOSE_WINDOW, which it turns
// into WM_DELETE_WINDOW for the client.
void closeWithWindowManager(QWindow *window)
{
    // Uses FakeInput's own X connection and root window, so the message goes out apart from Qt's
    // connection.
    xcb_connection_t *connection = FakeInput::connection();
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr);
    // QVERIFY in a void helper only returns from the helper on failure; the caller then goes on
    // and fails at its own next check.
    QVERIFY(atom);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window->winId();
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    // EWMH source indication 2: the request comes from a pager or another direct user action, as a
    // close button's does.
    event.data.data32[1] = 2;
    std::free(atom);
    // Sent to the root window with the substructure masks, as EWMH asks for client messages meant
    // for the window manager.
    xcb_send_event(connection, false, FakeInput::root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // Flushes so the message leaves at once; callers then poll the window's visibility.
    xcb_flush(connection);
}

// The geometry the managers are expected to give a newly opened window of this size:
// PanelPlacement's centred origin within the primary screen's available area.
QRect centredOnScreen(const QSize &size)
{
    return QRect(PanelPlacement::centredOrigin(QGuiApplication::primaryScreen()->availableGeometry(), size), size);
}

// Counts cover every request the endpoint has received since the run began, not just the current
// test, so later calls see the earlier events too.
QList<QJsonObject> settingsOpenedEvents(const EventsEndpoint &server)
{
    QList<QJsonObject> events;
    for (const LoopbackHttpServer::Request &request : server.requests()) {
        for (const QJsonValue &value : analytics_test::bodyOf(request)) {
            if (value.toObject().value(QStringLiteral("eventName")).toString() == QStringLiteral("settings_opened"))
                events.append(value.toObject());
        }
    }
    return events;
}
} // namespace

// The settings window and the AI result window on a real X display with a window manager,
// next to the pop-up panel: when they open, which window holds the keyboard, that each is
// built once, what closing does, and the result sheet's Copy through the real clipboard and
// the real capture loop into the store.
class AuxiliaryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsOpenOnlyAfterConfigureAndAlwaysCount();
    void settingsWindowIsBuiltOnceAndKeepsItsPlace();

    void aiHideBeforeAnyResultDoesNothing();
    void aiFirstResultOpensWithoutTakingKeyboard();
    void aiNextResultReusesWindowWithFreshSheet();
    void aiSheetFillsTheWindowAndALongAnswerScrolls();
    void aiScrollBarOnlyForAnAnswerTallerThanItsPlace_data();
    void aiScrollBarOnlyForAnAnswerTallerThanItsPlace();
    void aiClosingClearsResultAndReopensInPlace();
    void aiEscapeAndControlWCloseTheWindow();
    void aiCopyWritesAnOrdinaryCopyAndClearsResult();

    void namedColoursFollowTheColourScheme();

private:
    void showPanelAndWait();
    QList<QJsonObject> flushedSettingsEvents();

    // The AppState for the whole run; managers are configured with it, and tests set and read its
    // AI result.
    std::unique_ptr<AppState> m_state;
    // Receives the analytics posts; lives as long as the test object, so its requests accumulate
    // across tests.
    EventsEndpoint m_analytics;
};

void AuxiliaryWindowsTest::initTestCase()
{
    // The helpers here talk to X directly through xcb, so any other platform stops the whole case
    // at this point.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_state = std::make_unique<AppState>();
    AppStateForeign::setInstance(m_state.get());
    WindowManager::shared().configure(m_state.get());
    Analytics::initialize(QStringLiteral("A-TEST-1"), m_analytics.url());
    WindowManager::shared().setUp(kStandIn);
    FakeInput::moveTo(QPoint(960, 100));
}

void AuxiliaryWindowsTest::init()
{
    // A QML warning (a missing type, a binding error) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// The settings window exists only once a show has built it, hence the null check; clearing the AI
// result lets the next test begin with none.
void AuxiliaryWindowsTest::cleanup()
{
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
    if (StandardWindow *window = SettingsWindowManager::shared().window())
        window->hide();
    AIResultWindowManager::shared().hide();
    m_state->setAiResult(std::nullopt);
}

// Waits for visibility, Qt's activity and the focus window in turn, because later checks compare
// QGuiApplication::focusWindow() with the panel.
void AuxiliaryWindowsTest::showPanelAndWait()
{
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isVisible());
    QTRY_VERIFY(panel()->isActive());
    QTRY_COMPARE(QGuiApplication::focusWindow(), panel());
}

QList<QJsonObject> AuxiliaryWindowsTest::flushedSettingsEvents()
{
    // Blocks for up to five seconds so queued events reach the endpoint before they are counted.
    Analytics::flush(std::chrono::milliseconds(5000));
    return settingsOpenedEvents(m_analytics);
}

void AuxiliaryWindowsTest::settingsOpenOnlyAfterConfigureAndAlwaysCount()
{
    SettingsWindowManager &manager = SettingsWindowManager::shared();
    showPanelAndWait();

    // Nothing handed over yet: no window, the panel stays, the button press still counts.
    showSettingsWindow();
    QVERIFY(!manager.window());
    // A state that is gone counts as none.
    {
        auto gone = std::make_unique<AppState>();
        manager.configure(gone.get());
    }
    QMetaObject::invokeMethod(&manager, "showSettingsWindow"); // the QML entry
    QVERIFY(!manager.window());
    // Waits out at least the panel's resign-key delay, so a late change of keyboard would have
    // shown by the time focus is checked.
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QVERIFY(panel()->isVisible());
    QCOMPARE(QGuiApplication::focusWindow(), panel());
    QList<QJsonObject> events = flushedSettingsEvents();
    QCOMPARE(events.size(), 2);
    for (const QJsonObject &event : events)
        QCOMPARE(event.value(QStringLiteral("props")).toObject(),
                 QJsonObject({{QStringLiteral("source"), QStringLiteral("toolbar")}}));

    // Only now, with a live state, does showing build the window and take the keyboard from the
    // panel.
    manager.configure(m_state.get());
    showSettingsWindow();
    StandardWindow *window = manager.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QTRY_VERIFY(!panel()->isVisible());
    QTRY_VERIFY(window->isActive());
    QTRY_COMPARE(QGuiApplication::focusWindow(), window);
    QCOMPARE(window->title(), QStringLiteral("Settings"));
    QVERIFY(window->rootObject());
    QVERIFY(item(window, "settingsTabs"));
    // The size comes from the tab host and cannot change.
    const QSize size = window->size();
    // Width fixed at 550 and height over 620, with minimum and maximum equal to the size, so the
    // user cannot resize it.
    QCOMPARE(size.width(), 550);
    QVERIFY(size.height() > 620);
    QCOMPARE(window->minimumSize(), size);
    QCOMPARE(window->maximumSize(), size);
    QCOMPARE(window->geometry(), centredOnScreen(size));
    QVERIFY(!window->flags().testFlag(Qt::WindowMaximizeButtonHint));

    events = flushedSettingsEvents();
    // Three: the two counted while unconfigured plus this opening.
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.last().value(QStringLiteral("props")).toObject().value(QStringLiteral("source")).toString(),
             QStringLiteral("toolbar"));

    // The status menu's opening sends no event of its own here.
    window->hide();
    // Opening through show() rather than showSettingsWindow(); the count must stay at 3.
    SettingsWindowManager::shared().show();
    QVERIFY(staysOnScreen(window));
    QCOMPARE(flushedSettingsEvents().size(), 3);
}

void AuxiliaryWindowsTest::settingsWindowIsBuiltOnceAndKeepsItsPlace()
{
    SettingsWindowManager &manager = SettingsWindowManager::shared();
    manager.configure(m_state.get());
    manager.show();
    // QPointer turns null if the window is deleted, so the later QVERIFY(window) proves closing
    // only hid it.
    QPointer<StandardWindow> window = manager.window();
    QVERIFY(window);
    QVERIFY(staysOnScreen(window));
    QTRY_VERIFY(window->isActive());
    QPointer<QQuickItem> content = window->rootObject();
    window->setPosition(60, 40); // the user moved it

    closeWithWindowManager(window);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(window); // closing keeps the window

    // The panel is shown first so that this show must take over from it: the panel hides and the
    // same window and root object return.
    showPanelAndWait();
    manager.show();
    QTRY_VERIFY(!panel()->isVisible());
    QCOMPARE(manager.window(), window.data());
    QCOMPARE(window->rootObject(), content.data()); // the same tabs, with their state
    QTRY_VERIFY(window->isActive());
    QCOMPARE(window->position(), QPoint(60, 40));

    // Minimised, it comes back on the next opening.
    window->showMinimized();
    // Minimising unexposes the window without hiding it; show() must bring it back exposed and
    // active.
    QTRY_VERIFY(!window->isExposed());
    manager.show();
    QTRY_VERIFY(window->isExposed());
    QTRY_VERIFY(window->isActive());
}

void AuxiliaryWindowsTest::aiHideBeforeAnyResultDoesNothing()
{
    // Runs before any other AI test (Qt runs slots in declaration order); cleanup has already
    // called hide() after each earlier test, and that too must not build a window.
    AIResultWindowManager::shared().hide();
    QVERIFY(!AIResultWindowManager::shared().window());
}

void AuxiliaryWindowsTest::aiFirstResultOpensWithoutTakingKeyboard()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.configure(m_state.get());
    showPanelAndWait();

    // The third argument turns the replaced banner on, as the cases in the next test show.
    const AIResultState waiting(QStringLiteral("Summarize"), QStringLiteral("Thinking…"), false);
    m_state->setAiResult(waiting);
    manager.show(waiting);
    StandardWindow *window = manager.window();
    QVERIFY(window);
    QVERIFY(staysOnScreen(window));
    QCOMPARE(window->size(), QSize(520, 380));
    QCOMPARE(window->geometry(), centredOnScreen(QSize(520, 380)));
    QCOMPARE(window->title(), QStringLiteral("Summarize"));
    QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // A maximum width above the 520 it opens at shows the user can resize it, unlike the settings
    // window.
    QVERIFY(window->maximumSize().width() > 520); // resizable

    // Unlike the settings window, this window leaves the panel visible and holding the keyboard.
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QCOMPARE(QGuiApplication::focusWindow(), panel());
    QVERIFY(panel()->isActive());
    QVERIFY(panel()->isVisible());

    QCOMPARE(item(window, "resultText")->property("text").toString(), QStringLiteral("Thinking…"));
    QVERIFY(!item(window, "replacedBanner")->isVisible());
    QCOMPARE(item(window, "copyButton")->property("text").toString(), QStringLiteral("Copy"));
}

void AuxiliaryWindowsTest::aiNextResultReusesWindowWithFreshSheet()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.configure(m_state.get());
    showPanelAndWait();
    manager.show(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false));
    StandardWindow *window = manager.window();
    QVERIFY(staysOnScreen(window));
    QPointer<QQuickItem> firstSheet = window->rootObject();
    QVERIFY(firstSheet);

    struct Case {
        AIResultState result;
        bool banner;
    };
    // Banner on, then off, then a different action, which must also change the title.
    const QList<Case> cases = {
        {AIResultState(QStringLiteral("Translate"), QStringLiteral("Bonjour"), true), true},
        {AIResultState(QStringLiteral("Translate"), QStringLiteral("Bonjour"), false), false},
        {AIResultState(QStringLiteral("Error"), QStringLiteral("The request timed out."), false), false},
    };
    for (const Case &c : cases) {
        // Each show builds a new root object, so this pointer must be null right after show.
        QPointer<QQuickItem> before = window->rootObject();
        manager.show(c.result);
        QCOMPARE(manager.window(), window);
        QVERIFY(!before); // the last sheet is gone, not reused
        QVERIFY(window->rootObject());
        QCOMPARE(window->title(), c.result.action());
        QCOMPARE(item(window, "resultText")->property("text").toString(), c.result.text());
        QCOMPARE(item(window, "replacedBanner")->isVisible(), c.banner);
        if (c.banner) {
            QCOMPARE(item(window, "replacedText")->property("text").toString(),
                     QStringLiteral("Content has been replaced"));
            // Above the text, across the sheet.
            QQuickItem *banner = item(window, "replacedBanner");
            QQuickItem *scroll = item(window, "resultScroll");
            // The banner's bottom edge in scene coordinates must lie on or above the scroll area's
            // top edge.
            QTRY_VERIFY(banner->mapToScene(QPointF(0, banner->height())).y() <= scroll->mapToScene(QPointF()).y());
            QTRY_COMPARE(banner->width(), qreal(window->width()));
        }
    }
    QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
    QCOMPARE(QGuiApplication::focusWindow(), panel());
}

void AuxiliaryWindowsTest::aiSheetFillsTheWindowAndALongAnswerScrolls()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    QString longAnswer;
    // Eighty lines keep the text taller than its scroll area at every size below, 700×600
    // included.
    for (int line = 0; line < 80; ++line)
        longAnswer += QStringLiteral("Line %1 of a long answer\n").arg(line);
    manager.show(AIResultState(QStringLiteral("Explain"), longAnswer, true));
    StandardWindow *window = manager.window();
    QVERIFY(staysOnScreen(window));
    QQuickItem *sheet = item(window, "sheet");
    QQuickItem *button = item(window, "copyButton");
    QQuickItem *scroll = item(window, "resultScroll");
    QQuickItem *banner = item(window, "replacedBanner");
    QQuickItem *bar = item(window, "buttonBar");
    QVERIFY(sheet && button && scroll && banner && bar);
    // An item's rectangle in scene coordinates, which are the window's own coordinates.
    const auto inScene = [](QQuickItem *part) {
        return part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
    };
    // The sheet fills the window as it is built, as it grows and down to its least size: the
    // banner and the button bar reach its edges, and the button stays in view below the text.
    QCOMPARE(window->minimumSize(), QSize(400, 300));
    for (const QSize size : {QSize(520, 380), QSize(700, 600), QSize(400, 300)}) {
        window->resize(size);
        const QRectF whole(QPointF(0, 0), QSizeF(size));
        // QTRY because layout follows the resize only after events are processed; later checks
        // rely on it being done.
        QTRY_COMPARE(inScene(sheet), whole);
        QCOMPARE(inScene(banner).top(), 0.0);
        QCOMPARE(inScene(banner).width(), whole.width());
        QCOMPARE(inScene(bar).bottom(), whole.bottom());
        QCOMPARE(inScene(bar).width(), whole.width());
        const QRectF buttonRect = inScene(button);
        QVERIFY(whole.contains(buttonRect));
        // The button's top lies below the scroll area's bottom, so the text never covers it.
        QVERIFY(buttonRect.top() > scroll->mapToScene(QPointF(0, scroll->height())).y());
        QVERIFY(scroll->property("contentHeight").toReal() > scroll->height());
    }
    // Restores the size the window opened at, since the manager keeps this window for later tests.
    window->resize(520, 380);
}

void AuxiliaryWindowsTest::aiScrollBarOnlyForAnAnswerTallerThanItsPlace_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("scrollBar");
    QString longAnswer;
    // Forty lines overflow the scroll area at the window's opening size, so the bar must appear.
    for (int line = 0; line < 40; ++line)
        longAnswer += QStringLiteral("Line %1 of a long answer\n").arg(line);
    QTest::newRow("one line") << QStringLiteral("It works.") << false << false;
    QTest::newRow("one line under the banner") << QStringLiteral("It works.") << true << false;
    QTest::newRow("waiting text") << QStringLiteral("Thinking…") << false << false;
    QTest::newRow("forty lines") << longAnswer << false << true;
    // One unbroken line wraps into many.
    QTest::newRow("one long line") << QString(3000, u'a') << false << true;
}

void AuxiliaryWindowsTest::aiScrollBarOnlyForAnAnswerTallerThanItsPlace()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, scrollBar);
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.show(AIResultState(QStringLiteral("Explain"), answer, replaced));
    StandardWindow *window = manager.window();
    QVERIFY(staysOnScreen(window));
    QQuickItem *scroll = item(window, "resultScroll");
    QVERIFY(scroll);
    // An attached property cannot be read through QObject::property(), so it is read through
    // QQmlProperty with the item's QML context.
    auto *bar =
        QQmlProperty(scroll, QStringLiteral("ScrollBar.vertical"), qmlContext(scroll)).read().value<QQuickItem *>();
    QVERIFY(bar);
    // First the content must be taller (or not) than its viewport, then the bar's visibility must
    // match.
    QTRY_COMPARE(scroll->property("contentHeight").toReal() > scroll->height(), scrollBar);
    QTRY_COMPARE(bar->isVisible(), scrollBar);
    // Hidden so that the next row opens the window afresh.
    manager.hide();
}

void AuxiliaryWindowsTest::aiClosingClearsResultAndReopensInPlace()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.configure(m_state.get());
    const AIResultState answer(QStringLiteral("Fix Grammar"), QStringLiteral("It works."), false);
    m_state->setAiResult(answer);
    manager.show(answer);
    QPointer<StandardWindow> window = manager.window();
    QVERIFY(staysOnScreen(window));
    window->setPosition(100, 80); // the user moved it

    // Closing through the window manager clears the AI result in the state as well as hiding the
    // window.
    closeWithWindowManager(window);
    QTRY_VERIFY(!m_state->aiResult().has_value());
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(window);
    // The AI result is already empty and the window hidden; this hide must change nothing.
    manager.hide(); // what the root view does next: nothing more happens
    QVERIFY(!window->isVisible());

    // The request still running answers: the same window comes back where it was.
    manager.show(answer);
    QCOMPARE(manager.window(), window.data());
    QVERIFY(staysOnScreen(window));
    QCOMPARE(window->position(), QPoint(100, 80));
    QCOMPARE(window->title(), QStringLiteral("Fix Grammar"));

    manager.hide();
    QTRY_VERIFY(!window->isVisible());
}

// Given the keyboard (the window does not take it as it appears), Escape closes the window as
// its close button does, and so does Ctrl+W.
void AuxiliaryWindowsTest::aiEscapeAndControlWCloseTheWindow()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.configure(m_state.get());
    const AIResultState answer(QStringLiteral("Summarize"), QStringLiteral("Short."), false);
    // Once with Escape, once with Ctrl+W; the result is set again each round because closing
    // clears it.
    for (const bool withControl : {false, true}) {
        m_state->setAiResult(answer);
        manager.show(answer);
        StandardWindow *window = manager.window();
        QVERIFY(staysOnScreen(window));
        // The window does not take the keyboard when it appears, so it is activated explicitly.
        platform::WindowSystem::activate(window);
        // The X server sends it the keys only once it has moved the focus, which may come after Qt
        // counts the window active.
        QTRY_VERIFY(platform::WindowSystem::hasInputFocus(window));
        QTRY_VERIFY(window->isActive());
        if (withControl)
            FakeInput::keyWithControl(XK_w);
        else
            FakeInput::key(XK_Escape);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!m_state->aiResult().has_value());
    }
}

void AuxiliaryWindowsTest::aiCopyWritesAnOrdinaryCopyAndClearsResult()
{
    // Empties the clips table so the stored texts can be compared against exactly the one copied
    // text.
    AppDatabase::shared().pool().write([](db::Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
    ClipboardMonitor &monitor = ClipboardMonitor::shared();
    monitor.start();

    AIResultWindowManager &manager = AIResultWindowManager::shared();
    manager.configure(m_state.get());
    // The root view's part: a cleared result orders the window out.
    QMetaObject::Connection follow = connect(m_state.get(), &AppState::aiResultChanged, this, [this] {
        if (!m_state->aiResult())
            AIResultWindowManager::shared().hide();
    });

    // The current time makes the text unique, so an older clipboard content or clip cannot match;
    // the non-ASCII text also tests UTF-8 on the way out.
    const QString text = QStringLiteral("Ein Ergebnis zum Kopieren – %1").arg(QDateTime::currentMSecsSinceEpoch());
    const AIResultState answer(QStringLiteral("Translate"), text, true);
    manager.show(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false));
    StandardWindow *window = manager.window();
    QVERIFY(staysOnScreen(window));
    // Connected before the answer is shown, so a swapped frame shows the window has drawn at least
    // once before the click.
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped); // the sheet is laid out once drawn
    m_state->setAiResult(answer);
    manager.show(answer);
    QTRY_VERIFY(!drawn.isEmpty());

    FakeInput::click(globalCentre(item(window, "copyButton")));
    QTRY_VERIFY(!m_state->aiResult().has_value());
    QTRY_VERIFY(!window->isVisible());
    // Disconnected so later tests that clear the result are not followed by this extra hide.
    disconnect(follow);

    // Another application sees the text on the clipboard.
    QProcess reader;
    // xclip reads the clipboard selection as a separate X client; its exit is awaited before its
    // output is read.
    reader.start(QStringLiteral("xclip"),
                 {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QTRY_COMPARE(reader.state(), QProcess::NotRunning);
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), text);

    // The capture loop takes it in as a new text clip, like any copy.
    auto storedTexts = [] {
        return AppDatabase::shared().pool().read([](db::Connection &c) {
            QStringList texts;
            for (const db::Row &row :
                 c.fetchAll(QStringLiteral("SELECT * FROM clips WHERE is_deleted = 0 ORDER BY created_at DESC"))) {
                const ClipRecord clip = ClipRecord::fromRow(row);
                if (clip.clipType == ClipRecord::kTypeText)
                    texts.append(QString::fromUtf8(clip.content));
            }
            return texts;
        });
    };
    QTRY_COMPARE(storedTexts(), QStringList{text});
    // Waits for every task on Qt's global thread pool to end before the test returns.
    QThreadPool::globalInstance()->waitForDone();
}

void AuxiliaryWindowsTest::namedColoursFollowTheColourScheme()
{
    using Name = SystemColors::Name;
    struct Row {
        Name name;
        QColor light;
        QColor dark;
    };
    // Light and dark values per name; Gray is the same in both schemes.
    const QList<Row> table = {
        {Name::WindowBackground, QColor("#ECECEC"), QColor("#323232")},
        {Name::Label, QColor::fromRgbF(0, 0, 0, 0.85f), QColor::fromRgbF(1, 1, 1, 0.85f)},
        {Name::SecondaryLabel, QColor::fromRgbF(0, 0, 0, 0.6f), QColor::fromRgbF(1, 1, 1, 0.55f)},
        {Name::Orange, QColor("#FF9500"), QColor("#FF9F0A")},
        {Name::Accent, QColor("#007AFF"), QColor("#0A84FF")},
        {Name::Separator, QColor::fromRgbF(0, 0, 0, 0.1f), QColor::fromRgbF(1, 1, 1, 0.1f)},
        {Name::ControlBackground, QColor("#FFFFFF"), QColor("#1E1E1E")},
        {Name::Gray, QColor("#8E8E93"), QColor("#8E8E93")},
    };
    for (const Row &row : table) {
        QCOMPARE(SystemColors::color(row.name, false), row.light);
        QCOMPARE(SystemColors::color(row.name, true), row.dark);
    }

    // The sheet on screen follows the setting.
    const AIResultState replaced(QStringLiteral("Summarize"), QStringLiteral("Short."), true);
    AIResultWindowManager::shared().show(replaced);
    StandardWindow *window = AIResultWindowManager::shared().window();
    QVERIFY(staysOnScreen(window));
    QQuickItem *label = item(window, "replacedText");
    for (const QString &theme : {QStringLiteral("dark"), QStringLiteral("light")}) {
        // Dark first, then light, so both directions of a change are checked on the open sheet.
        SettingsManager::shared().update([&](AppSettings &settings) { settings.theme = theme; });
        const bool dark = theme == QStringLiteral("dark");
        QCOMPARE(SystemColors::instance()->effectiveDark(), dark);
        QCOMPARE(label->property("color").value<QColor>(), SystemColors::color(Name::Orange, dark));
        QCOMPARE(window->rootObject()->property("color").value<QColor>(),
                 SystemColors::color(Name::WindowBackground, dark));
    }
    // Restores the theme of a default-constructed AppSettings for any later test.
    SettingsManager::shared().update([](AppSettings &settings) { settings.theme = AppSettings().theme; });
}

QUELLBOX_WINDOWS_TEST_MAIN(AuxiliaryWindowsTest)

#include "tst_aiwin.moc"
