/*
 * Carries out the control bar's actions on the AppState handed in by create(). That state is held
 * through a QPointer, so every action quietly does nothing once it is gone. The QML singleton and
 * instance() are one object, and the static openSearchIn() emits through it, so a search field
 * listening on the singleton hears requests from any caller. Folder stepping works on rows of
 * AppState.folders, with -1 standing for "All".
 */
#include "features/ThemeShared/ThemeControlBarActions.h"

#include "core/AppState.h"
#include "features/ThemeShared/QmlAppState.h"
#include "windows/SettingsWindowManager.h"

#include <QJSEngine>

#include <algorithm>

ThemeControlBarActions *ThemeControlBarActions::instance()
{
    // Made on first use and never deleted; create() marks it C++-owned so the JS engine never
    // collects it.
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

int ThemeControlBarActions::selectedFolderRow() const
{
    const AppState *appState = state();
    if (!appState || !appState->selectedFolderId())
        return -1;
    const QList<FolderWithCount> &folders = appState->folders();
    for (qsizetype row = 0; row < folders.size(); ++row) {
        if (folders.at(row).folder.id == appState->selectedFolderId())
            return int(row);
    }
    return -1;
}

void ThemeControlBarActions::selectAdjacentFolder(int step)
{
    AppState *appState = state();
    if (!appState)
        return;
    const QList<FolderWithCount> &folders = appState->folders();
    // Clamped to -1 ("All") through the last row. With three folders and row 2 shown, a step of +1
    // stays on 2; with "All" shown, -1 stays on "All"; with no folders the range is only -1.
    const qsizetype row = std::clamp<qsizetype>(selectedFolderRow() + step, -1, folders.size() - 1);
    appState->setSelectedFolderId(row < 0 ? std::nullopt : folders.at(row).folder.id);
}
