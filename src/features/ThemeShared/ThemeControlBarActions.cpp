#include "features/ThemeShared/ThemeControlBarActions.h"

#include "core/AppState.h"
#include "features/ThemeShared/QmlAppState.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "windows/SettingsWindowManager.h"

#include <QJSEngine>
#include <QQuickItem>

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
    openSearchIn(state());
}

void ThemeControlBarActions::openSearchIn(AppState *state)
{
    if (!state)
        return;
    state->setShowSearch(true);
    // A field made just now takes the keyboard as it appears; one already there is told to.
    emit instance()->searchFocusRequested();
}

void ThemeControlBarActions::pasteSelection(QQuickItem *origin)
{
    // The family's view (ThemeView) holds the field's bar and the strip side by side.
    for (QQuickItem *item = origin; item; item = item->parentItem()) {
        const auto *strip = item->property("strip").value<QQuickItem *>();
        if (!strip)
            continue;
        if (auto *coordinator = strip->property("coordinator").value<ThemeClipCollectionCoordinator *>())
            coordinator->pasteSelected();
        return;
    }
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
