#include "features/ThemeShared/ThemeControlBarActions.h"

#include "core/AppState.h"
#include "features/ThemeShared/QmlAppState.h"
#include "windows/SettingsWindowManager.h"

#include <QJSEngine>

ThemeControlBarActions *ThemeControlBarActions::instance()
{
    static auto *actions = new ThemeControlBarActions;
    return actions;
}

ThemeControlBarActions *ThemeControlBarActions::create(QQmlEngine *engine, QJSEngine *)
{
    ThemeControlBarActions *actions = instance();
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    actions->m_state = QmlAppState::of(engine);
    return actions;
}

void ThemeControlBarActions::openSearch()
{
    if (AppState *appState = state())
        appState->setShowSearch(true);
}

void ThemeControlBarActions::closeSearch()
{
    if (AppState *appState = state()) {
        appState->setShowSearch(false);
        appState->setSearchQuery(QString());
    }
}

void ThemeControlBarActions::newFolder()
{
    if (AppState *appState = state())
        appState->setShowFolderCreation(true);
}

void ThemeControlBarActions::openSettings()
{
    SettingsWindowManager::shared().showSettingsWindow();
}
