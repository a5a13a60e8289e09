/*
 * Builds the settings window on demand and opens it. show() needs a configured AppState, hides the
 * pop-up panel, builds the window once through ensureWindow(), then re-shows and activates it. The
 * free function adds an analytics event to each opening, and the QML-invokable member forwards to
 * it with the default source.
 */
#include "windows/SettingsWindowManager.h"

#include "core/Analytics.h"
#include "windows/PanelPlacement.h"
#include "windows/StandardWindow.h"
#include "windows/UiEngine.h"
#include "windows/WindowManager.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickItem>
#include <QScreen>

namespace {
const QUrl kTabHost = UiEngine::moduleUrl(QStringLiteral("features/Settings/SettingsTabViewController.qml"));

// Registered by ensureWindow() when it builds the window; the QPointer yields nullptr if the
// window is already gone.
void destroyWindow()
{
    // Windows must go before the platform integration does.
    delete SettingsWindowManager::shared().window();
}
} // namespace

SettingsWindowManager &SettingsWindowManager::shared()
{
    static auto *instance = new SettingsWindowManager;
    return *instance;
}

// Hands QML the instance shared() returns; C++ ownership keeps the QML engine from deleting it.
SettingsWindowManager *SettingsWindowManager::create(QQmlEngine *, QJSEngine *)
{
    SettingsWindowManager *instance = &shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void SettingsWindowManager::configure(AppState *appState)
{
    m_appState = appState;
}

void SettingsWindowManager::show()
{
    if (!m_appState)
        return;
    WindowManager::shared().hide();
    StandardWindow *window = ensureWindow();
    window->showNormalIfHidden();
    window->activateWhenExposed();
}

// The leading :: calls the free function, not this member, so the button also sends the analytics
// event with the default source.
void SettingsWindowManager::showSettingsWindow()
{
    ::showSettingsWindow();
}

StandardWindow *SettingsWindowManager::ensureWindow()
{
    if (m_window)
        return m_window;
    // The tabs reach the one AppState through QML.
    auto *window = new StandardWindow(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window->setObjectName(QStringLiteral("settingsWindow"));
    // The window takes its size from the tab host and keeps it: it cannot be resized.
    window->setResizeMode(QQuickView::SizeViewToRootObject);
    window->setSource(kTabHost);
    // The size comes from the tab host's implicit size, rounded (640.4 × 480.6 gives 640 × 481);
    // without a root the view's current size is kept.
    QSize size = window->size();
    if (const QQuickItem *root = window->rootObject())
        size = QSize(qRound(root->implicitWidth()), qRound(root->implicitHeight()));
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->setTitle(tr("Settings", "Settings window title"));
    // Centred on the available area of the screen under the pointer; without any screen only the
    // size is set.
    if (QScreen *screen = PanelPlacement::screenForCursor())
        window->setGeometry(QRect(PanelPlacement::centredOrigin(screen->availableGeometry(), size), size));
    else
        window->resize(size);
    m_window = window;
    qAddPostRoutine(destroyWindow);
    return window;
}

void showSettingsWindow(const QString &source)
{
    SettingsWindowManager::shared().show();
    // Sent after show() whatever it did, including when it returned early for want of an AppState.
    Analytics::track(QStringLiteral("settings_opened"), {{QStringLiteral("source"), source}});
}
