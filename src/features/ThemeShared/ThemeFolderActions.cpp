/*
 * Runs a pill's drop as a background write, and keeps AppState's drag target in step with the
 * pills' enter and leave callbacks.
 */
#include "features/ThemeShared/ThemeFolderActions.h"

#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "features/ThemeShared/ClipDragProvider.h"
#include "platform/BackgroundTasks.h"

#include <exception>

namespace ThemeFolderActions {

QString clipUuidsMimeType()
{
    return ClipDragProvider::kClipUuidsMimeType;
}

bool handleDrop(const QStringList &uuids, std::optional<qint64> folderId, AppState &appState)
{
    // The task copies uuids and folderId, since it may run after this call returns; appState is
    // not captured and is only touched here on the calling thread.
    platform::BackgroundTasks::start([uuids, folderId] {
        bool moved = false;
        try {
            AppDatabase::shared().pool().write(
                [&](db::Connection &db) { ClipStore::moveToFolder(db, uuids, folderId); });
            moved = true;
        } catch (const std::exception &) {
            // The transaction was rolled back; the pills and the list stay as they are.
        }
        if (moved)
            AppNotifications::shared().postClipboardDidChange();
    });
    // Cleared right away, before the write has run, so the target goes with the drop itself.
    appState.setDragTargetFolderId(std::nullopt);
    return true;
}

void updateDropTarget(AppState &appState, std::optional<qint64> folderId, bool targeted)
{
    if (targeted) {
        if (folderId)
            appState.setDragTargetFolderId(folderId);
        return;
    }
    // A leave that comes after the next pill's enter finds the target already moved on and leaves
    // it alone.
    if (appState.dragTargetFolderId() == folderId)
        appState.setDragTargetFolderId(std::nullopt);
}

} // namespace ThemeFolderActions
