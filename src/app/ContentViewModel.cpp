/*
 * Connects the panel's QML to AppState. It turns uiTheme changes into the family and view
 * properties, passes aiResult changes to the AI result window, reloads folders on each clipboard
 * change, and maps the folder dialogs' buttons onto FolderOperations. With no state, theme lookups
 * use an empty theme and the dialog slots do nothing.
 */
#include "app/ContentViewModel.h"

#include "app/AppStateForeign.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Folders/FolderOperations.h"
#include "core/Theme/ThemeFamilies.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "windows/AIResultWindowManager.h"

// AppStateForeign::instance() is null if no AppState was registered yet.
ContentViewModel::ContentViewModel(QObject *parent)
    : ContentViewModel(AppDatabase::shared().pool(), AppStateForeign::instance(), parent)
{
}

ContentViewModel::ContentViewModel(db::DatabasePool &pool, AppState *state, QObject *parent)
    : QObject(parent), m_state(state), m_operations(new FolderOperations(pool, state, this))
{
    if (m_state) {
        // Switching between two themes of the same family emits only viewChanged. Switching across
        // families emits familyChanged as well.
        connect(m_state, &AppState::uiThemeChanged, this, [this] {
            const QString family = ThemeFamilies::prefixFor(m_state->uiTheme());
            if (family != m_family) {
                m_family = family;
                emit familyChanged();
            }
            emit viewChanged();
        });
        // m_family only serves this change check; family() below recomputes its value from the
        // state.
        m_family = ThemeFamilies::prefixFor(m_state->uiTheme());
        // AppState announces only real changes, so an equal result shows nothing again, and the
        // value at hand when the view is made is not a change either.
        connect(m_state, &AppState::aiResultChanged, this, &ContentViewModel::aiResultDidChange);
        AIResultWindowManager::shared().configure(m_state);
    }
    connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, this, &ContentViewModel::loadFolders);
}

QString ContentViewModel::family() const
{
    return ThemeFamilies::prefixFor(m_state ? m_state->uiTheme() : QString());
}

QUrl ContentViewModel::viewUrl() const
{
    // This uses the drawing prefix rather than the family prefix, so a theme's family and the
    // family whose view draws it are looked up separately.
    return ThemeFamilyViews::viewUrl(ThemeFamilies::drawingPrefixFor(m_state ? m_state->uiTheme() : QString()));
}

QString ContentViewModel::viewName() const
{
    return ThemeFamilies::viewName(ThemeFamilies::drawingPrefixFor(m_state ? m_state->uiTheme() : QString()));
}

void ContentViewModel::aiResultDidChange()
{
    if (!m_state)
        return;
    if (const std::optional<AIResultState> result = m_state->aiResult())
        AIResultWindowManager::shared().show(*result);
    else
        AIResultWindowManager::shared().hide();
}

void ContentViewModel::loadFolders()
{
    m_operations->loadFolders();
}

void ContentViewModel::createFolder(const QString &name)
{
    m_operations->createFolder(name);
}

void ContentViewModel::confirmRename()
{
    if (!m_state)
        return;
    if (const std::optional<qint64> id = m_state->folderToRenameId())
        m_operations->renameFolder(*id, m_state->folderToRenameName());
    // The fields are cleared whether or not an id was present, so the dialog never keeps a stale
    // target.
    cancelRename();
}

void ContentViewModel::cancelRename()
{
    if (!m_state)
        return;
    m_state->setFolderToRenameName(QString());
    m_state->setFolderToRenameId(std::nullopt);
}

void ContentViewModel::confirmDelete()
{
    if (!m_state)
        return;
    if (const std::optional<qint64> id = m_state->folderToDeleteId())
        m_operations->deleteFolder(*id);
    // As with rename, the name and id are cleared even when there was no id to delete.
    cancelDelete();
}

void ContentViewModel::cancelDelete()
{
    if (!m_state)
        return;
    m_state->setFolderToDeleteName(QString());
    m_state->setFolderToDeleteId(std::nullopt);
}
