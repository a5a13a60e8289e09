#pragma once

#include "core/AppState.h"

#include <optional>

// Takes back a rename that a test asked for through a pill's menu, so the next test starts
// without one.
inline void withdrawFolderRename(AppState &state)
{
    state.setShowFolderRename(false);
    state.setFolderToRenameName(QString());
    state.setFolderToRenameId(std::nullopt);
}
