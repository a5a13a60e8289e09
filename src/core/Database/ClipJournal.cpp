#include "core/Database/ClipJournal.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/DatabaseConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>

namespace ClipJournal {

namespace {

// The clip columns held, in this order in the journal's table and in every statement here.
const QString kClipColumns = QStringLiteral(
    "uuid, clip_type, content, text_preview, content_hash, folder_id, is_deleted, source_app, source_icon, "
    "metadata, created_at, last_pasted_at, character_count");
const QString kImageColumns = QStringLiteral("clip_uuid, image_data, file_size, mime_type, file_path, width, height");

// A clip that only moves up is held with its content up to this size.
constexpr int kLargestHeldMove = 1024 * 1024;

// Every value of `new` in the order of kClipColumns (or kImageColumns).
QString newValues(const QString &columns)
{
    QStringList values;
    for (const QString &column : columns.split(QStringLiteral(", ")))
        values.append(QStringLiteral("new.") + column);
    return values.join(QStringLiteral(", "));
}

QString journalScript()
{
    // A row replaced by a delete and an insert, never by OR REPLACE or OR IGNORE: a trigger run
    // by a foreign key's action (a folder deleted sets its clips' folder to NULL) takes the
    // conflict rule of that action, and a second write of the same clip would then fail the
    // folder's deletion.
    const QString clip =
        QStringLiteral("DELETE FROM journal_clips WHERE uuid = new.uuid; INSERT INTO journal_clips (%1) VALUES (%2);")
            .arg(kClipColumns, newValues(kClipColumns));
    const QString image = QStringLiteral("DELETE FROM journal_images WHERE clip_uuid = new.clip_uuid; "
                                         "INSERT INTO journal_images (%1) VALUES (%2);")
                              .arg(kImageColumns, newValues(kImageColumns));
    // Freed pages of an in-memory database go back at once.
    return QStringLiteral(
               "ATTACH DATABASE ':memory:' AS journal;"
               "PRAGMA journal.auto_vacuum = FULL;"
               "CREATE TABLE journal.journal_clips (uuid TEXT PRIMARY KEY, clip_type, content, text_preview, "
               "content_hash, "
               "folder_id, is_deleted, source_app, source_icon, metadata, created_at, last_pasted_at, "
               "character_count);"
               "CREATE TABLE journal.journal_images (clip_uuid TEXT PRIMARY KEY, image_data, file_size, mime_type, "
               "file_path, width, height);"
               "CREATE TABLE journal.journal_removed (uuid TEXT PRIMARY KEY);"
               "CREATE TEMP TRIGGER journal_clip_insert AFTER INSERT ON main.clips BEGIN %1 "
               "DELETE FROM journal_removed WHERE uuid = new.uuid; END;"
               "CREATE TEMP TRIGGER journal_clip_update AFTER UPDATE ON main.clips WHEN "
               "length(new.content) <= %3 OR new.uuid IN (SELECT uuid FROM journal_clips) BEGIN %1 END;"
               "CREATE TEMP TRIGGER journal_clip_delete AFTER DELETE ON main.clips BEGIN "
               "DELETE FROM journal_clips WHERE uuid = old.uuid; "
               "INSERT INTO journal_removed (uuid) SELECT old.uuid WHERE NOT EXISTS "
               "(SELECT 1 FROM journal_removed WHERE uuid = old.uuid); END;"
               "CREATE TEMP TRIGGER journal_image_insert AFTER INSERT ON main.clip_images BEGIN %2 END;"
               "CREATE TEMP TRIGGER journal_image_update AFTER UPDATE ON main.clip_images BEGIN %2 END;"
               "CREATE TEMP TRIGGER journal_image_delete AFTER DELETE ON main.clip_images BEGIN "
               "DELETE FROM journal_images WHERE clip_uuid = old.clip_uuid; END;")
        .arg(clip, image)
        .arg(kLargestHeldMove);
}

} // namespace

void install(db::Connection &writer)
{
    writer.executeScript(journalScript());
}

void clear(db::Connection &writer)
{
    try {
        writer.executeScript(QStringLiteral("DELETE FROM journal.journal_clips; DELETE FROM journal.journal_images; "
                                            "DELETE FROM journal.journal_removed;"));
    } catch (const db::DatabaseError &error) {
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The clips held since the last save whole could not be let go (%1)")
                   .arg(error.description());
    }
}

Entries take(db::Connection &writer)
{
    Entries entries;
    try {
        entries.clips = writer.fetchAll(
            QStringLiteral("SELECT %1 FROM journal.journal_clips ORDER BY created_at, rowid").arg(kClipColumns));
        entries.images = writer.fetchAll(QStringLiteral("SELECT %1 FROM journal.journal_images").arg(kImageColumns));
        for (const db::Row &row : writer.fetchAll(QStringLiteral("SELECT uuid FROM journal.journal_removed")))
            entries.removed.append(row.value(0).toString());
    } catch (const db::DatabaseError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clips held since the last save whole cannot be read (%1)").arg(error.description());
        return {};
    }
    return entries;
}

int replay(db::Connection &db, const Entries &entries, bool keepFolders)
{
    int written = 0;
    for (const db::Row &clip : entries.clips) {
        QVariantList values;
        for (int i = 0; i < clip.count(); ++i)
            values.append(clip.value(i));
        const QString uuid = clip.value(u"uuid").toString();
        const QVariant folder = clip.value(u"folder_id");
        const bool folderHeld = keepFolders && folder.isValid() &&
                                db.fetchValue(QStringLiteral("SELECT 1 FROM folders WHERE id = ?"), {folder}).isValid();
        const QVariant stored = db.fetchValue(QStringLiteral("SELECT id FROM clips WHERE uuid = ?"), {uuid});
        if (stored.isValid()) {
            // The state held is the later one; a folder the store does not have is left as it is.
            QVariantList arguments = values.mid(1);
            if (!folderHeld)
                arguments.removeAt(4);
            arguments.append(stored);
            db.execute(
                QStringLiteral("UPDATE clips SET clip_type = ?, content = ?, text_preview = ?, content_hash = ?, "
                               "folder_id = %1, is_deleted = ?, source_app = ?, source_icon = ?, metadata = ?, "
                               "created_at = ?, last_pasted_at = ?, character_count = ? WHERE id = ?")
                    .arg(folderHeld ? QStringLiteral("?") : QStringLiteral("folder_id")),
                arguments);
            ++written;
            continue;
        }
        const bool isLive = clip.value(u"is_deleted").toLongLong() == 0;
        const QVariant sameContent =
            isLive ? db.fetchValue(QStringLiteral("SELECT id FROM clips WHERE content_hash = ? AND is_deleted = 0 "
                                                  "LIMIT 1"),
                                   {clip.value(u"content_hash")})
                   : QVariant();
        if (sameContent.isValid()) {
            db.execute(QStringLiteral("UPDATE clips SET created_at = ?, source_app = ?, source_icon = ? WHERE id = ? "
                                      "AND created_at < ?"),
                       {clip.value(u"created_at"), clip.value(u"source_app"), clip.value(u"source_icon"), sameContent,
                        clip.value(u"created_at")});
            written += db.changes();
            continue;
        }
        if (!folderHeld)
            values[5] = QVariant();
        db.execute(
            QStringLiteral("INSERT INTO clips (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kClipColumns),
            values);
        ++written;
    }
    for (const db::Row &image : entries.images) {
        QVariantList values;
        for (int i = 0; i < image.count(); ++i)
            values.append(image.value(i));
        // Only for a clip the store now holds, and never in place of an image row it has.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO clip_images (%1) SELECT ?, ?, ?, ?, ?, ?, ? WHERE EXISTS "
                                  "(SELECT 1 FROM clips WHERE uuid = ?)")
                       .arg(kImageColumns),
                   values << image.value(0));
    }
    if (!entries.removed.isEmpty())
        db.execute(QStringLiteral("DELETE FROM clips WHERE uuid IN (SELECT value FROM json_each(?))"),
                   {QString::fromUtf8(
                       QJsonDocument(QJsonArray::fromStringList(entries.removed)).toJson(QJsonDocument::Compact))});
    return written;
}

} // namespace ClipJournal
