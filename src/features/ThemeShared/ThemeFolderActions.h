#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AppState;

// What a folder pill does to the store and the shared state when clips are dropped on it or
// a drag passes over it. Functions only; every call is made on the main thread.
namespace ThemeFolderActions {

// The only drag type the pills accept: the uuids of dragged cards, one per line.
QString clipUuidsMimeType();

// Moves the clips named by `uuids` into `folderId` (none: out of every folder). The write runs
// on a pool thread as one transaction; when it succeeds clipboardDidChange is posted, when
// it fails nothing changes and nothing is posted. Clears the drag target at once. Always
// returns true: the drop is accepted before the write has run.
bool handleDrop(const QStringList &uuids, std::optional<qint64> folderId, AppState &appState);

// Keeps AppState.dragTargetFolderId on the folder pill a drag is over. Entering a folder's
// pill takes the target; entering "All" leaves it alone; leaving a pill clears the target
// only when it is still that pill's, so a drag from one pill to the next ends on the second
// whichever callback comes first.
void updateDropTarget(AppState &appState, std::optional<qint64> folderId, bool targeted);

} // namespace ThemeFolderActions
