#include "features/ThemeShared/ThemeControlBarActions.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "windows/SettingsWindowManager.h"

#include <QJSEngine>

ThemeControlBarActions *ThemeControlBarActions::instance()
{
    static auto *actions = new ThemeControlBarActions;
    return actions;
}

ThemeControlBarActions *ThemeControlBarActions::create(QQmlEngine *, QJSEngine *)
{
    ThemeControlBarActions *actions = instance();
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    return actions;
}

AppState *ThemeControlBarActions::state()
{
    return AppStateForeign::instance();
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
