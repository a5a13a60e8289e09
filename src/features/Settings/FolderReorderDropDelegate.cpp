/*
 * Works out a folder drag's live reorder as a pair of indexes, one to take the row out and one to
 * put it back. It applies that move to the list in place and lists the ids in row order for
 * storing.
 */
#include "features/Settings/FolderReorderDropDelegate.h"

namespace {

// Compares optional ids, so an absent id matches the first row whose folder has none. Returns -1
// when no row matches.
qsizetype indexOf(const QList<FolderWithCount> &folders, std::optional<qint64> id)
{
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (folders.at(i).folder.id == id)
            return i;
    }
    return -1;
}

} // namespace

std::optional<FolderReorderDropDelegate::Move>
FolderReorderDropDelegate::liveMove(const QList<FolderWithCount> &folders, std::optional<qint64> draggedFolderId,
                                    std::optional<qint64> targetFolderId)
{
    if (!draggedFolderId)
        return std::nullopt;
    const qsizetype from = indexOf(folders, draggedFolderId);
    const qsizetype to = indexOf(folders, targetFolderId);
    if (from < 0 || to < 0 || from == to)
        return std::nullopt;
    // Taking the dragged row out shifts later rows up by one. In A,B,C,D, dragging A into C gives
    // from 0 and insertAt 1, and the list becomes B,A,C,D.
    const qsizetype insertAt = from < to ? to - 1 : to;
    // Entering the row just below: taken out and put back where it was.
    if (insertAt == from)
        return std::nullopt;
    return Move{from, insertAt};
}

bool FolderReorderDropDelegate::dropEntered(QList<FolderWithCount> &folders, std::optional<qint64> draggedFolderId,
                                            std::optional<qint64> targetFolderId)
{
    const std::optional<Move> move = liveMove(folders, draggedFolderId, targetFolderId);
    if (!move)
        return false;
    // The row is copied out first, because takeAt removes it from the list.
    const FolderWithCount dragged = folders.takeAt(move->from);
    folders.insert(move->insertAt, dragged);
    return true;
}

QList<qint64> FolderReorderDropDelegate::orderedIds(const QList<FolderWithCount> &folders)
{
    QList<qint64> ids;
    for (const FolderWithCount &row : folders) {
        // Rows without an id are left out, so the result can be shorter than the list.
        if (row.folder.id)
            ids.append(*row.folder.id);
    }
    return ids;
}
