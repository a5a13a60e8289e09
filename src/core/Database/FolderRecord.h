#pragma once

#include "core/Database/DatabaseConnection.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One row of the `folders` table: a user-named group of clips. Folders are compared by `id`;
// "All" is the absence of a folder and has no row.
struct FolderRecord {
    std::optional<qint64> id;
    QString name;
    std::optional<QString> icon;
    std::optional<QString> color;
    qint64 orderIndex = 0;
    QDateTime createdAt;

    // Decodes a row that carries the six folder columns, looked up by name. Throws db::DatabaseError.
    static FolderRecord fromRow(const db::Row &row);
    // Writes all six columns (an absent id as NULL) and then sets `id` to the new row id.
    // A name another folder already has fails and leaves `id` untouched.
    void insert(db::Connection &db);
    // Writes every column but `id` to the row with this `id`.
    void update(db::Connection &db) const;

    // Numbers the folders 1, 2, 3, … in the given order. Ids that name no folder change
    // nothing; folders missing from the list keep their index. Throws the first failure;
    // run it inside one write so a failure leaves the old order in place.
    static void updateOrder(db::Connection &db, const QList<qint64> &orderedFolderIds);
};

// A folder with the number of live clips in it: one row of the folders-with-counts query,
// the element of the shared folder list.
struct FolderWithCount {
    FolderRecord folder;
    qint64 clipCount = 0;

    // Every folder with its count of live clips, ordered by `order_index` and then `id`.
    static const QString kFoldersWithCountsSql;

    // Decodes the folder columns and the integer column `clip_count`. Throws db::DatabaseError.
    static FolderWithCount fromRow(const db::Row &row);
    // Runs kFoldersWithCountsSql and decodes every row, in query order.
    static QList<FolderWithCount> fetchAll(db::Connection &db);
};

Q_DECLARE_METATYPE(FolderRecord)
Q_DECLARE_METATYPE(FolderWithCount)
