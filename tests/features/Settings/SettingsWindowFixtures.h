#pragma once

#include "common/EventLoopWaits.h"
#include "common/FakeInput.h"
#include "common/WindowOnScreen.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "common/FrameWaits.h"
#include "core/AppState.h"
#include "features/Settings/GeneralSettingsModel.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "platform/BackgroundTasks.h"
#include "platform/WindowSystem.h"
#include "windows/PopupPanel.h"
#include "windows/SettingsWindowManager.h"
#include "windows/StandardWindow.h"
#include "windows/WindowManager.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <initializer_list>
#include <optional>

// The settings window as the program builds it, driven by real pointer and key input.
namespace settings_window {

// A test's session with the settings window: on an X display, the store's routine log lines
// quiet, `state` standing for the program's state. False when there is no X display.
inline bool startSession(AppState &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    AppStateForeign::setInstance(&state);
    ThemeFamilyViews::registerBuiltFamilies();
    WindowManager::shared().configure(&state);
    SettingsWindowManager::shared().configure(&state);
    return true;
}

// startSession, then the pop-up panel built from `panelContent` where the test shows it too, and
// the pointer moved out of the way of both windows.
inline bool startSessionWithPointerAside(AppState &state, const std::optional<QUrl> &panelContent = std::nullopt)
{
    if (!startSession(state))
        return false;
    if (panelContent)
        WindowManager::shared().setUp(*panelContent);
    FakeInput::moveTo(QPoint(960, 100));
    return true;
}

inline PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

// Hides the pop-up panel (where it is shown) and waits until it is gone.
inline void hidePanel()
{
    if (panel()->isVisible())
        WindowManager::shared().hide();
    QTRY_VERIFY(!panel()->isVisible());
}

inline StandardWindow *window()
{
    return SettingsWindowManager::shared().window();
}

inline QQuickItem *root()
{
    return window() ? window()->rootObject() : nullptr;
}

// The first item with the object name `name` below `item` in the visual tree (delegates and
// open popups included).
inline QQuickItem *findBelow(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

// The part named `name` of a row (or card); nullptr without the row.
inline QQuickItem *partOf(QQuickItem *row, const char *name)
{
    return row ? findBelow(row, QString::fromLatin1(name)) : nullptr;
}

// Every visible item named `name` below `item` in the visual tree, in tree order.
inline QList<QQuickItem *> visibleBelow(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    if (!item)
        return found;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name && child->isVisible())
            found.append(child);
        found.append(visibleBelow(child, name));
    }
    return found;
}

// The property `name` of each item, as text.
inline QStringList textsOf(const QList<QQuickItem *> &items, const char *name)
{
    QStringList texts;
    for (QQuickItem *item : items)
        texts.append(item->property(name).toString());
    return texts;
}

// The first item named `name` in the window, visible or not.
inline QQuickItem *find(const QString &name)
{
    QQuickItem *content = window() ? window()->contentItem() : nullptr;
    if (QQuickItem *found = findBelow(content, name))
        return found;
    return content ? content->findChild<QQuickItem *>(name) : nullptr;
}

inline QQuickItem *find(const char *name)
{
    return find(QString::fromLatin1(name));
}

// A dialog of the window (a popup, found by its name) and an item inside it.
inline QObject *dialog(const char *name)
{
    return root() ? root()->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

inline QQuickItem *inDialog(QObject *dialog, const char *name)
{
    return dialog ? dialog->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}

// The first item below `item` in the visual tree (delegates included) whose `name` property
// is `name`.
inline QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->property("name").toString() == name)
            return child;
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

inline GeneralSettingsModel *generalModel()
{
    return root() ? root()->findChild<GeneralSettingsModel *>(QStringLiteral("generalSettingsModel")) : nullptr;
}

inline QPoint globalPoint(QQuickItem *item, QPointF local)
{
    return item->window()->mapToGlobal(item->mapToScene(local).toPoint());
}

inline QPoint globalCentre(QQuickItem *item)
{
    return globalPoint(item, QPointF(item->width() / 2, item->height() / 2));
}

// Waits for the window's next frame, so layouts changed while it was hidden have their places.
inline void settle()
{
    (void)waitForNextFrame(window(), 2000);
}

// As a user clicks: the pointer comes to the point first, then presses and releases.
inline void clickAt(const QPoint &point)
{
    // A hand's pace: controls that open a popup on the press need the pointer to have rested
    // over them first, and the next click must not land while this one is still being taken.
    FakeInput::moveTo(point);
    QTest::qWait(30); // the hand rests over the control
    FakeInput::click(point);
    QTest::qWait(30); // and lifts before the next click
}

inline void click(QQuickItem *item)
{
    QVERIFY(item);
    settle();
    QVERIFY(item->isVisible());
    clickAt(globalCentre(item));
}

// Opens the window (or brings it back) and waits until it is on screen and holds the keyboard.
inline void openWindow()
{
    SettingsWindowManager::shared().show();
    QVERIFY(window());
    QVERIFY(staysOnScreen(window()));
    QTRY_VERIFY(window()->isActive());
}

// Closes the window as its close button does.
inline void closeWindow()
{
    if (window())
        window()->close();
}

// Closes the window and waits for the work it left running (image loads, store writes).
inline void closeWindowAndFinishWork()
{
    closeWindow();
    QThreadPool::globalInstance()->waitForDone();
    platform::BackgroundTasks::waitForDone();
}

inline void selectTab(const char *tabName)
{
    QQuickItem *tab = find(tabName);
    click(tab);
    QTRY_VERIFY(tab->property("checked").toBool());
}

// Chooses row `row` of a pop-up button by clicking the button and then the row.
inline void choose(QQuickItem *picker, int row)
{
    click(picker);
    QObject *popup = picker->property("popup").value<QObject *>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    // Rows of 22 under the button, after the popup's 2-pixel gap and 4-pixel padding.
    clickAt(globalPoint(picker, QPointF(picker->width() / 2, picker->height() + 2 + 4 + 22 * row + 11)));
    QTRY_VERIFY(!popup->property("visible").toBool());
}

// Presses the keys in order and lets them go in reverse order (XTest, like a keyboard).
inline void pressCombination(std::initializer_list<xcb_keysym_t> keysyms)
{
    xcb_connection_t *connection = FakeInput::connection();
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    QList<xcb_keycode_t> codes;
    for (xcb_keysym_t keysym : keysyms) {
        xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols, keysym);
        codes.append(found ? found[0] : 0);
        std::free(found);
    }
    xcb_key_symbols_free(symbols);
    for (xcb_keycode_t code : std::as_const(codes))
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = codes.crbegin(); it != codes.crend(); ++it)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The window as it is on screen now.
inline QImage grab()
{
    settle();
    return window()->grabWindow();
}

// Whether some pixel of the item's area is `colour` (within a small tolerance).
inline bool showsColour(const QImage &image, QQuickItem *item, const QColor &colour, int tolerance = 6)
{
    const qreal ratio = image.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect area = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance &&
                qAbs(pixel.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

// An attached property of an item as QML reads it ("Accessible.name").
inline QVariant attached(QQuickItem *item, const char *name)
{
    return QQmlProperty(item, QString::fromLatin1(name), qmlContext(item)).read();
}

// Shows the pop-up panel and waits until it holds the keyboard, at the X server and in Qt, and
// has passed it on inside, so its activation cannot arrive later and take the keyboard from the
// settings window.
inline void showPanelWithKeyboard()
{
    PopupPanel *panel = WindowManager::shared().panel();
    WindowManager::shared().show();
    QTRY_VERIFY(panel->isVisible());
    QTRY_VERIFY(platform::WindowSystem::hasInputFocus(panel));
    QTRY_VERIFY(panel->isActive());
    QVERIFY(waitUntilIdle());
}

} // namespace settings_window
