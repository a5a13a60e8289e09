#pragma once

#include "core/Database/FolderRecord.h"

#include <QList>

#include <optional>

// How a folder dragged by its handle moves through the Folders tab's rows while the drag is
// under way: the dragged folder lands just before the row the drag enters, counted in the list
// as it was before the move. Dragged upwards it takes the entered row's place, dragged
// downwards it stops just above it, so no move puts it last. Nothing is stored until the drop.
class FolderReorderDropDelegate {
public:
    struct Move {
        qsizetype from;
        // Where the folder goes once it has been taken out of the list.
        qsizetype insertAt;
        bool operator==(const Move &) const = default;
    };

    // The move a drag entering the row of `targetFolderId` makes; none when no folder is being
    // dragged, either folder is not in the list, or the list would stay as it is. A target
    // without an id is the first row whose folder has none.
    static std::optional<Move> liveMove(const QList<FolderWithCount> &folders, std::optional<qint64> draggedFolderId,
                                        std::optional<qint64> targetFolderId);

    // Applies liveMove() to `folders`; true when the list changed.
    static bool dropEntered(QList<FolderWithCount> &folders, std::optional<qint64> draggedFolderId,
                            std::optional<qint64> targetFolderId);

    // The ids of the folders in list order, for storing the order; rows without an id are left out.
    static QList<qint64> orderedIds(const QList<FolderWithCount> &folders);
};
