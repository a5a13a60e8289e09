#include "core/Database/ClipJournal.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/DatabaseConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>

namespace ClipJournal {

namespace {

// The clip columns held: those a whole clip is written with.
QString clipColumns()
{
    return ClipRecord::storedColumns().join(QStringLiteral(", "));
}
const QStringList kImageColumns = {
    QStringLiteral("clip_uuid"), QStringLiteral("image_data"), QStringLiteral("file_size"), QStringLiteral("mime_type"),
    QStringLiteral("file_path"), QStringLiteral("width"),      QStringLiteral("height")};

// A clip that only moves up is held with its content up to this size.
constexpr int kLargestHeldMove = 1024 * 1024;

// Every value of `new` in the order of `columns`.
QString newValues(const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns)
        values.append(QStringLiteral("new.") + column);
    return values.join(QStringLiteral(", "));
}

// The journal's table for `columns`, keyed by the first.
QString journalTable(const QString &name, QStringList columns)
{
    columns.first() += QStringLiteral(" TEXT PRIMARY KEY");
    return QStringLiteral("CREATE TABLE journal.%1 (%2);").arg(name, columns.join(QStringLiteral(", ")));
}

QString journalScript()
{
    // A row replaced by a delete and an insert, never by OR REPLACE or OR IGNORE: a trigger run
    // by a foreign key's action (a folder deleted sets its clips' folder to NULL) takes the
    // conflict rule of that action, and a second write of the same clip would then fail the
    // folder's deletion.
    const QString clip =
        QStringLiteral("DELETE FROM journal_clips WHERE uuid = new.uuid; INSERT INTO journal_clips (%1) VALUES (%2);")
            .arg(clipColumns(), newValues(ClipRecord::storedColumns()));
    const QString image = QStringLiteral("DELETE FROM journal_images WHERE clip_uuid = new.clip_uuid; "
                                         "INSERT INTO journal_images (%1) VALUES (%2);")
                              .arg(kImageColumns.join(QStringLiteral(", ")), newValues(kImageColumns));
    // Freed pages of an in-memory database go back at once.
    return QStringLiteral("ATTACH DATABASE ':memory:' AS journal;"
                          "PRAGMA journal.auto_vacuum = FULL;"
                          "%4 %5"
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
        .arg(kLargestHeldMove)
        .arg(journalTable(QStringLiteral("journal_clips"), ClipRecord::storedColumns()),
             journalTable(QStringLiteral("journal_images"), kImageColumns));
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
            QStringLiteral("SELECT %1 FROM journal.journal_clips ORDER BY created_at, rowid").arg(clipColumns()));
        entries.images = writer.fetchAll(
            QStringLiteral("SELECT %1 FROM journal.journal_images").arg(kImageColumns.join(QStringLiteral(", "))));
        for (const db::Row &row : writer.fetchAll(QStringLiteral("SELECT uuid FROM journal.journal_removed")))
            entries.removed.append(row.value(0).toString());
    } catch (const db::DatabaseError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clips held since the last save whole cannot be read (%1)").arg(error.description());
        return {};
    }
    return entries;
}

namespace {

// A clip the store holds by uuid takes the state held, which is the later one; a folder the
// store does not have is left as it is. False when the store has no clip with the uuid.
bool restoreHeld(db::Connection &db, const QVariantMap &clip, bool folderHeld)
{
    QStringList columns = ClipRecord::storedColumns();
    columns.removeOne(QStringLiteral("uuid"));
    if (!folderHeld)
        columns.removeOne(QStringLiteral("folder_id"));
    db.execute(QStringLiteral("UPDATE clips SET %1 WHERE uuid = :uuid").arg(db::namedAssignments(columns)), clip);
    return db.changes() > 0;
}

} // namespace

int replay(db::Connection &db, const Entries &entries, bool keepFolders)
{
    int written = 0;
    for (const db::Row &row : entries.clips) {
        QVariantMap clip = row.named();
        const QVariant folder = clip.value(QStringLiteral("folder_id"));
        const bool folderHeld = keepFolders && folder.isValid() &&
                                db.fetchValue(QStringLiteral("SELECT 1 FROM folders WHERE id = ?"), {folder}).isValid();
        if (restoreHeld(db, clip, folderHeld)) {
            ++written;
            continue;
        }
        if (!folderHeld)
            clip.insert(QStringLiteral("folder_id"), QVariant());
        if (ClipStore::keep(db, clip) != ClipStore::Kept::Newer)
            ++written;
    }
    for (const db::Row &image : entries.images) {
        // Only for a clip the store now holds, and never in place of an image row it has.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO clip_images (%1) SELECT %2 WHERE EXISTS "
                                  "(SELECT 1 FROM clips WHERE uuid = :clip_uuid)")
                       .arg(kImageColumns.join(QStringLiteral(", ")), db::namedValues(kImageColumns)),
                   image.named());
    }
    if (!entries.removed.isEmpty())
        db.execute(QStringLiteral("DELETE FROM clips WHERE uuid IN (SELECT value FROM json_each(?))"),
                   {QString::fromUtf8(
                       QJsonDocument(QJsonArray::fromStringList(entries.removed)).toJson(QJsonDocument::Compact))});
    return written;
}

} // namespace ClipJournal
