#pragma once

#include "PixelProbe.h"
#include "ThemeFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/FakeInput.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "platform/BackgroundTasks.h"
#include "platform/WindowSystem.h"
#include "windows/PopupPanel.h"
#include "windows/SettingsWindowManager.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <X11/keysym.h>

#include <memory>

// The pop-up panel as the program shows it, on a real X display and driven by real pointer
// input: what a family's panel test sets up and reaches for before it looks at what the family
// draws.
namespace theme {

inline PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

// The first item named `name` in the panel's root view, visible or not.
inline QQuickItem *inPanel(const char *name)
{
    return panel() && panel()->rootObject() ? item(panel()->rootObject(), QString::fromLatin1(name)) : nullptr;
}

// Where the centre of `item` is on the screen.
inline QPoint screenCentreOf(QQuickItem *item)
{
    const QPointF scene = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return item->window()->mapToGlobal(scene.toPoint());
}

// As a user clicks: the pointer comes to the item, once it has stopped moving, then presses
// and releases `button` (1 left, 3 right).
inline void click(QQuickItem *item, int button = 1)
{
    QVERIFY(item);
    QVERIFY(waitUntilStill(item));
    FakeInput::moveTo(screenCentreOf(item));
    QVERIFY(waitUntilIdle());
    FakeInput::click(screenCentreOf(item), button);
}

// The family's view the panel shows, and the control bar in it.
inline QQuickItem *themeView()
{
    QQuickItem *loader = inPanel("themeContent");
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

inline QQuickItem *controlBar()
{
    QQuickItem *view = themeView();
    return view ? view->property("controlBar").value<QQuickItem *>() : nullptr;
}

// The strip's cell at `row`; nullptr while the row is not laid out.
inline QQuickItem *cellAt(QQuickItem *strip, int row)
{
    QQuickItem *cell = nullptr;
    if (strip)
        QMetaObject::invokeMethod(strip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, row));
    return cell;
}

// The family's card a cell shows.
inline QQuickItem *cardOf(QQuickItem *cell)
{
    return cell ? cell->property("card").value<QQuickItem *>() : nullptr;
}

inline QQuickItem *cardAt(QQuickItem *strip, int row)
{
    return cardOf(cellAt(strip, row));
}

// The start of initTestCase: on the X display, `state` lifted into QML and handed to the
// window managers, the built families registered as the program does at start, the store's
// routine logging quiet.
inline void startSession(AppState &state)
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    AppStateForeign::setInstance(&state);
    ThemeFamilyViews::registerBuiltFamilies();
    WindowManager::shared().configure(&state);
    SettingsWindowManager::shared().configure(&state);
}

// Whether a compositor draws the desktop: the *_composited runs of a test have one.
inline bool isCompositing()
{
    return WindowEffects::shared().isCompositing();
}

// The start of initTestCase for a family whose pixels a test pins: the session started, the
// pixels on the backend they are pinned on, a compositor exactly in the runs built to have one
// (EXPECT_COMPOSITOR), and `family` the theme in the light scheme.
inline void startFamilySession(AppState &state, const QString &family)
{
    startSession(state);
    QVERIFY2(onPinnedBackend(), "the pixels are pinned on the OpenGL backend");
#ifdef EXPECT_COMPOSITOR
    QVERIFY(isCompositing());
#else
    QVERIFY(!isCompositing());
#endif
    setSettings(family, QStringLiteral("light"));
    state.setUiTheme(family);
}

// Builds the panel on the program's root view; false when the view did not load.
[[nodiscard]] inline bool setUpPanel()
{
    WindowManager::shared().setUp(AppDelegate::contentViewUrl());
    return panel() && panel()->rootObject();
}

// Shows the panel and waits until the strip named `stripName` has the keyboard: the X server
// sends keys to the panel, and the panel to the strip.
inline void showPanel(const char *stripName)
{
    WindowManager::shared().show();
    QTRY_VERIFY(panel()->isVisible());
    // Qt may still count the panel active from its last showing (it reports a lost keyboard up
    // to 0.4 s late), so a key sent now could go to whatever window the X server gives them.
    QTRY_VERIFY(platform::WindowSystem::hasInputFocus(panel()));
    QTRY_VERIFY(panel()->isActive());
    // The panel hands the keyboard to the strip once more on the next turn of the loop.
    QVERIFY(waitUntilIdle());
    QTRY_COMPARE(panel()->activeFocusItem(), inPanel(stripName));
}

inline void hidePanel()
{
    WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
}

// The bar as a test starts from: the search closed and empty, no folder chosen, no clip
// dragged over a pill.
inline void resetBar(AppState &state)
{
    state.setShowSearch(false);
    state.setSearchQuery(QString());
    state.setSelectedFolderId(std::nullopt);
    state.setDragTargetFolderId(std::nullopt);
}

// The start of a case of a panel test: a warning from the QML fails it, the pointer is away
// from the panel, and the panel shows `strip` with all `clipCount` stored clips loaded.
inline void beginPanelCase(AppState &state, const char *strip, qsizetype clipCount)
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    FakeInput::moveTo(QPoint(960, 100));
    resetBar(state);
    showPanel(strip);
    QTRY_COMPARE(state.clips().size(), clipCount);
}

// The end of such a case: no new-folder dialog, the panel hidden.
inline void endPanelCase(AppState &state)
{
    if (state.showFolderCreation())
        state.setShowFolderCreation(false);
    hidePanel();
}

// Opens the search as a user does, with a click on the bar's "searchButton"; the field's input
// once it holds the keyboard and shows the caret (nullptr otherwise).
inline QQuickItem *openSearchByClick(const AppState &state)
{
    click(inPanel("searchButton"));
    QQuickItem *input = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        input = inPanel("searchInput");
        return state.showSearch() && input && input->hasActiveFocus();
    });
    return opened && input->property("cursorVisible").toBool() ? input : nullptr;
}

// Closes the open search, with Escape or a click on the bar's `closeButton`, and checks that it
// closes as in every family: the query emptied, the search button back in place of the field,
// the panel still shown with all its `clipCount` clips and the strip named `stripName` holding
// the keys again.
inline void closeSearch(const AppState &state, bool escape, const char *closeButton, qsizetype clipCount,
                        const char *stripName)
{
    if (escape)
        FakeInput::key(XK_Escape);
    else
        click(inPanel(closeButton));
    QTRY_VERIFY(!state.showSearch());
    QCOMPARE(state.searchQuery(), QString());
    QTRY_VERIFY(inPanel("searchButton"));
    // The field goes as the button comes back, unless the bar cross-fades the two.
    QQuickItem *bar = controlBar();
    QVERIFY(bar);
    if (bar->property("searchFadeDuration").toInt() == 0)
        QVERIFY(!inPanel("searchInput"));
    else
        QTRY_VERIFY(!inPanel("searchInput"));
    QVERIFY(panel()->isVisible());
    QTRY_COMPARE(state.clips().size(), clipCount);
    QTRY_COMPARE(panel()->activeFocusItem(), inPanel(stripName));
}

// Presses the bar's settings button and checks that the settings window shows in place of
// the panel; then closes the window again.
inline void openSettingsFromTheBar()
{
    click(inPanel("settingsButton"));
    QTRY_VERIFY(SettingsWindowManager::shared().window());
    QTRY_VERIFY(SettingsWindowManager::shared().window()->isVisible());
    QTRY_VERIFY(!panel()->isVisible());
    SettingsWindowManager::shared().window()->hide();
}

// As a user picks from a context menu: a secondary click on `item`, then a click on the
// action `text` once the menu has seen the pointer arrive over it. False when the menu or the
// action does not show.
inline bool chooseFromMenu(QQuickItem *item, const QString &text)
{
    click(item, 3);
    QMenu *menu = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) && menu->isVisible(); }))
        return false;
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            chosen = action;
    }
    if (!chosen)
        return false;
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(chosen).center());
    FakeInput::moveTo(at);
    if (!QTest::qWaitFor([&] { return menu->activeAction() == chosen; }, kQuellboxTryTimeoutMs))
        return false;
    FakeInput::click(at);
    return true;
}

// The end of cleanupTestCase: the settings window closed, the work left on other threads done.
inline void endSession()
{
    if (auto *window = SettingsWindowManager::shared().window())
        window->hide();
    platform::BackgroundTasks::waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace theme
