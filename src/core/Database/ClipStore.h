#pragma once

#include "core/Database/ClipRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class QObject;

namespace db {
class Connection;
class DatabasePool;
} // namespace db

// What the views, the capture and the AI actions do to the clip store, one function per
// statement: the panel's page read with its search and folder filter, a card's soft delete,
// a drop on a folder pill, a replaced text, a clip's metadata, the capture's refresh of a copy
// it already holds and its image rows, and the folder statements. Each runs inside a read or
// write block the caller opens and throws db::DatabaseError; only the folder delete runs off
// the calling thread by itself. Every value is bound: nothing a user types becomes SQL text.
namespace ClipStore {

// One page of the clip list: its statement and its arguments in binding order.
struct PageQuery {
    QString sql;
    QVariantList arguments;
};

// `limit` live clips from `offset` on, newest first, each clip's content bounded
// (ClipRecord::pagedColumns()). With a search text: only clips whose preview holds it
// literally (not trimmed; "%", "_" and "\" match themselves), in any letter case for ASCII.
// With a folder: only the clips in it.
PageQuery pageQuery(const QString &search, std::optional<qint64> folderId, qsizetype offset, int limit);
// Runs a page read.
QList<ClipRecord> readPage(db::Connection &db, const PageQuery &query);
// `text` as a LIKE pattern, for the escape character "\", that matches only itself.
QString likeLiteral(const QString &text);

// Marks the clip deleted; it stays in the table until the capture's trim purges it.
void softDelete(db::Connection &db, const QString &uuid);
// Moves the clips into `folderId` (none: out of every folder).
void moveToFolder(db::Connection &db, const QStringList &uuids, std::optional<qint64> folderId);
// Writes a new text in place of the clip's: content, preview and hash, nothing else. False
// when no clip has the uuid.
bool replaceText(db::Connection &db, const QString &uuid, const QByteArray &content, const QString &preview,
                 const QString &hash);

// A clip's row id with its metadata column as stored (invalid for NULL).
struct StoredMetadata {
    qint64 id = 0;
    QVariant metadata;
};
std::optional<StoredMetadata> storedMetadata(db::Connection &db, const QString &uuid);
// Writes only the metadata column of the clip with this row id.
void setMetadata(db::Connection &db, qint64 id, const QString &metadata);

// The capture of a copy the history already holds: the clip moves to the top (created now)
// and takes the new source; nothing else of it is written.
void moveToTop(db::Connection &db, qint64 id, const std::optional<QString> &sourceApp,
               const std::optional<QString> &sourceIcon);
// The image row of a new image clip: its PNG stored in the row, or in a file of the images
// folder (`relativePath`, as AppDatabase::resolveImagePath() reads it).
void insertImageBytes(db::Connection &db, const QString &uuid, const QByteArray &png);
void insertImageFile(db::Connection &db, const QString &uuid, const QString &relativePath, qint64 fileSize,
                     int width, int height);

// One above the highest folder order index (1 for the first folder).
qint64 nextFolderOrderIndex(db::Connection &db);
void renameFolder(db::Connection &db, qint64 id, const QString &name);
// Deletes the folder; the schema sends its clips back to no folder in the same statement.
void deleteFolder(db::Connection &db, qint64 id);
// Deletes the folder in one write off the calling thread (a background task), then hands
// whether it committed to `done` on the thread of `context`; nothing once `context` is gone.
void deleteFolder(db::DatabasePool &pool, qint64 id, QObject *context, std::function<void(bool deleted)> done);

} // namespace ClipStore
