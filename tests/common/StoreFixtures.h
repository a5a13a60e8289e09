#pragma once

#include "common/ClipFixtures.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/DatabaseConnection.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/DatabasePool.h"
#include "core/Database/FolderRecord.h"

#include "common/LogCapture.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// What the store logs.
inline const QString kDatabaseLog = QStringLiteral("me.kelmor.quellbox.AppDatabase");

namespace fixtures {

// The schema as the first released version wrote it, before any later migration.
inline const char *const kVersion1Schema = R"sql(
CREATE TABLE folders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    icon TEXT,
    color TEXT,
    created_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE clips (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uuid TEXT NOT NULL UNIQUE,
    clip_type TEXT NOT NULL,
    content BLOB NOT NULL,
    text_preview TEXT,
    content_hash TEXT NOT NULL,
    folder_id INTEGER REFERENCES folders(id) ON DELETE SET NULL,
    is_deleted INTEGER NOT NULL DEFAULT 0,
    source_app TEXT,
    source_icon TEXT,
    metadata TEXT,
    created_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    last_pasted_at DATETIME
);
CREATE TABLE clip_images (
    clip_uuid TEXT PRIMARY KEY REFERENCES clips(uuid) ON DELETE CASCADE,
    image_data BLOB NOT NULL,
    file_size INTEGER NOT NULL,
    mime_type TEXT NOT NULL DEFAULT 'image/png',
    created_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP%1
);
CREATE INDEX idx_clips_hash    ON clips(content_hash);
CREATE INDEX idx_clips_folder  ON clips(folder_id);
CREATE INDEX idx_clips_created ON clips(created_at DESC);
CREATE INDEX idx_clips_deleted ON clips(is_deleted);
)sql";

inline void recordMigrations(db::Connection &connection, const QStringList &identifiers)
{
    connection.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (identifier TEXT NOT NULL PRIMARY KEY)")
                                 .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    for (const QString &identifier : identifiers)
        connection.execute(QStringLiteral("INSERT INTO %1 (identifier) VALUES (?)")
                               .arg(QLatin1String(db::DatabaseMigrator::kTableName)),
                           {identifier});
}

// A file as the first version left it: the v1 schema and its record. `extraImageColumns` adds
// columns to clip_images (to make a later migration fail).
inline void writeVersion1File(const QString &path, const QString &extraImageColumns = {})
{
    db::Connection connection(path, db::Connection::Access::ReadWrite);
    connection.executeScript(QString::fromUtf8(kVersion1Schema).arg(extraImageColumns));
    recordMigrations(connection, {QStringLiteral("v1_initial_schema")});
}

inline QStringList appliedMigrations(const QString &path)
{
    db::Connection connection(path, db::Connection::Access::ReadOnly);
    return db::DatabaseMigrator::appliedIdentifiers(connection);
}

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

inline ClipRecord textClip(const QString &text, const QDateTime &createdAt, int isDeleted = 0,
                           std::optional<qint64> folderId = std::nullopt)
{
    ClipRecord clip = testclips::textClip(text);
    clip.contentHash = ClipRecord::sha256(clip.content);
    clip.folderId = folderId;
    clip.isDeleted = isDeleted;
    clip.createdAt = createdAt;
    return clip;
}

inline qint64 insertFolder(db::Connection &connection, const QString &name,
                           const QString &createdAt = QStringLiteral("2024-01-01 09:00:00.000"))
{
    connection.execute(QStringLiteral("INSERT INTO folders (name, created_at) VALUES (?, ?)"), {name, createdAt});
    return connection.lastInsertRowId();
}

// A folder as the user makes it, not yet stored.
inline FolderRecord folderRecord(const QString &name, qint64 orderIndex)
{
    FolderRecord folder;
    folder.name = name;
    folder.orderIndex = orderIndex;
    folder.createdAt = QDateTime::currentDateTimeUtc();
    return folder;
}

// Stores folderRecord(name, orderIndex); its id.
inline qint64 insertFolder(db::DatabasePool &pool, const QString &name, qint64 orderIndex)
{
    return pool.write([&](db::Connection &connection) {
        FolderRecord folder = folderRecord(name, orderIndex);
        folder.insert(connection);
        return *folder.id;
    });
}

// A text clip that is its own uuid, for tests that care only where it is filed: in
// `folderId` (or none), live or soft-deleted. Not yet stored.
inline ClipRecord filedClip(std::optional<qint64> folderId, bool deleted = false)
{
    ClipRecord clip = testclips::clipOf(ClipRecord::kTypeText);
    clip.content = clip.uuid.toUtf8();
    clip.textPreview = clip.uuid;
    clip.contentHash = ClipRecord::sha256(clip.content);
    clip.folderId = folderId;
    clip.isDeleted = deleted ? 1 : 0;
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// An empty image row for clip `uuid` whose file is `filePath` in the program's folder.
inline void insertImageFileRow(db::Connection &connection, const QString &uuid, const QString &filePath,
                               qint64 fileSize = 1)
{
    connection.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                                      "VALUES (?, x'', ?, ?)"),
                       {uuid, fileSize, filePath});
}

} // namespace fixtures
