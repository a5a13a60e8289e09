/*
 * Mirrors the shared folder list held by AppState as a flat list model with one role per field.
 * followState copies the state's list once. Every later foldersChanged goes to follow, which turns
 * the new list into row inserts, removals, moves and dataChanged signals matched by folder id, so
 * views keep their delegates. When ids are missing or repeat on either side it falls back to a
 * full reset. m_rows is the copy the views read, and follow changes it only between the matching
 * begin and end calls.
 */
#include "features/ThemeShared/FolderListModel.h"

#include "core/AppState.h"
#include "core/ViewWiring.h"
#include "features/ThemeShared/QmlAppState.h"

#include <QSet>

namespace {

// Compares only the exposed fields besides the id; equal content means no dataChanged is sent,
// though the stored entry is still replaced.
bool sameContent(const FolderWithCount &a, const FolderWithCount &b)
{
    return a.folder.name == b.folder.name && a.clipCount == b.clipCount && a.folder.orderIndex == b.folder.orderIndex;
}

// Whether every entry has an id and no id repeats: only then can rows be matched by id.
bool hasDistinctIds(const QList<FolderWithCount> &folders)
{
    QSet<qint64> seen;
    for (const FolderWithCount &entry : folders) {
        // An entry without an id fails at once, as does the second entry carrying an id already
        // seen.
        if (!entry.folder.id || seen.contains(*entry.folder.id))
            return false;
        seen.insert(*entry.folder.id);
    }
    return true;
}

} // namespace

FolderListModel::FolderListModel(QObject *parent) : QAbstractListModel(parent) {}

FolderListModel::FolderListModel(AppState *state, QObject *parent) : QAbstractListModel(parent)
{
    followState(state);
}

void FolderListModel::classBegin()
{
    // classBegin runs once QML has tied the object to its engine, so the engine's AppState can be
    // found here and not in the constructor.
    followState(QmlAppState::of(this));
}

void FolderListModel::followState(AppState *state)
{
    m_state = state;
    if (!m_state) {
        qCWarning(lcViewWiring, "FolderListModel: no AppState to follow");
        return;
    }
    // The first list is copied in without row signals; only later assignments go through follow.
    m_rows = m_state->folders();
    // Each later assignment is diffed against m_rows; the connection goes away with the state it
    // follows.
    connect(m_state, &AppState::foldersChanged, this, [this] { follow(m_state->folders()); });
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, rows out of range and indexes that carry a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderWithCount &entry = m_rows.at(index.row());
    switch (role) {
    case FolderIdRole:
        // A folder without an id gives an invalid QVariant, which QML reads as undefined.
        return entry.folder.id ? QVariant::fromValue(*entry.folder.id) : QVariant();
    case Qt::DisplayRole:
    case NameRole:
        return entry.folder.name;
    case ClipCountRole:
        return QVariant::fromValue(entry.clipCount);
    case OrderIndexRole:
        return QVariant::fromValue(entry.folder.orderIndex);
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListModel::roleNames() const
{
    return {
        {FolderIdRole, "folderId"}, {NameRole, "name"}, {ClipCountRole, "clipCount"}, {OrderIndexRole, "orderIndex"}};
}

void FolderListModel::follow(const QList<FolderWithCount> &folders)
{
    // From no rows (the first load) or to none, one change says it all at once: a view told of
    // thousands of rows one by one would lay itself out again for each.
    if (m_rows.isEmpty() && !folders.isEmpty()) {
        beginInsertRows({}, 0, int(folders.size()) - 1);
        m_rows = folders;
        endInsertRows();
        return;
    }
    if (folders.isEmpty()) {
        if (!m_rows.isEmpty()) {
            beginRemoveRows({}, 0, int(m_rows.size()) - 1);
            m_rows.clear();
            endRemoveRows();
        }
        return;
    }
    // Matching rows by id needs distinct ids on both sides; otherwise the whole model is reset.
    if (!hasDistinctIds(folders) || !hasDistinctIds(m_rows)) {
        beginResetModel();
        m_rows = folders;
        endResetModel();
        return;
    }

    QSet<qint64> wanted;
    for (const FolderWithCount &entry : folders)
        wanted.insert(*entry.folder.id);
    // Walks from the back so removing a row does not shift the rows still to be checked.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (!wanted.contains(*m_rows.at(row).folder.id)) {
            beginRemoveRows({}, int(row), int(row));
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }

    // Every row before `row` now matches `folders`; bring the wanted entry to `row`.
    for (qsizetype row = 0; row < folders.size(); ++row) {
        const FolderWithCount &entry = folders.at(row);
        // The search starts at row because earlier rows are settled: old [A,B,C] to new [C,A]
        // removes B, then moves C from 1 to 0, and A is already at 1.
        qsizetype found = -1;
        for (qsizetype at = row; at < m_rows.size(); ++at) {
            if (m_rows.at(at).folder.id == entry.folder.id) {
                found = at;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows({}, int(row), int(row));
            m_rows.insert(row, entry);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_rows.move(found, row);
            endMoveRows();
        }
        // The row takes the new entry even when the compared fields match; dataChanged leaves out
        // FolderIdRole, which matched by construction.
        const bool changed = !sameContent(m_rows.at(row), entry);
        m_rows[row] = entry;
        if (changed)
            emit dataChanged(index(int(row)), index(int(row)),
                             {NameRole, Qt::DisplayRole, ClipCountRole, OrderIndexRole});
    }
}
