#include "core/Database/StoreMigrations.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/Database/ClipTally.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/SearchIndex.h"

#include <functional>

using db::Connection;
using db::DatabasePool;

namespace {

// Says one line of the migration that runs, after its identifier.
using MigrationLine = std::function<void(const QString &)>;

// One change of the store's schema: its identifier (recorded in the store once applied, so never
// renamed), what it does as its start line says it, and the change itself.
struct StoreMigration {
    const char *identifier;
    const char *what;
    void (*apply)(Connection &, const MigrationLine &);
};

// Runs one migration between its start and success lines; logs its own failure line.
void runLogged(Connection &connection, const StoreMigration &migration)
{
    const QString identifier = QString::fromLatin1(migration.identifier);
    const MigrationLine line = [&identifier](const QString &text) {
        qCInfo(lcAppDatabase).noquote() << QStringLiteral("Migration %1: %2").arg(identifier, text);
    };
    line(QString::fromUtf8(migration.what));
    try {
        migration.apply(connection, line);
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("Migration %1: failed — %2").arg(identifier, error.description());
        throw;
    }
    line(QStringLiteral("completed successfully"));
}

// A migration that builds the search index in an earlier form leaves one in the form of now,
// which a store brought up over several of them gets from the first: built once, not once each.
void buildSearchIndexUnlessCurrent(Connection &connection)
{
    if (!SearchIndex::isCurrent(connection))
        SearchIndex::build(connection);
}

const char *const kInitialSchema = R"sql(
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
    created_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX idx_clips_hash    ON clips(content_hash);
CREATE INDEX idx_clips_folder  ON clips(folder_id);
CREATE INDEX idx_clips_created ON clips(created_at DESC);
CREATE INDEX idx_clips_deleted ON clips(is_deleted);
)sql";

const char *const kAscendingDateIndexes = R"sql(
DROP INDEX IF EXISTS idx_clips_created;
DROP INDEX IF EXISTS idx_clips_active_created;
DROP INDEX IF EXISTS idx_clips_folder_active_created;
CREATE INDEX idx_clips_active_created ON clips(is_deleted, created_at);
CREATE INDEX idx_clips_folder_active_created ON clips(is_deleted, folder_id, created_at);
)sql";

const char *const kImageFileColumns = R"sql(
ALTER TABLE clip_images ADD COLUMN file_path TEXT;
ALTER TABLE clip_images ADD COLUMN width INTEGER;
ALTER TABLE clip_images ADD COLUMN height INTEGER;
ALTER TABLE clip_images ADD COLUMN thumbnail_path TEXT;
ALTER TABLE clip_images ADD COLUMN color_space TEXT;
ALTER TABLE clip_images ADD COLUMN original_filename TEXT;
)sql";

// Every schema change the store has had, in the order it is applied.
const StoreMigration kStoreMigrations[] = {
    {"v1_initial_schema", "creating tables folders, clips, clip_images and initial indexes",
     [](Connection &c, const MigrationLine &) { c.executeScript(QString::fromUtf8(kInitialSchema)); }},
    {"v2_folder_order", "adding order_index column to folders",
     [](Connection &c, const MigrationLine &line) {
         c.execute(QStringLiteral("ALTER TABLE folders ADD COLUMN order_index INTEGER NOT NULL DEFAULT 0;"));
         line(QStringLiteral("column added, backfilling order_index values"));
         const auto rows = c.fetchAll(QStringLiteral("SELECT id FROM folders ORDER BY created_at ASC, id ASC"));
         line(QStringLiteral("found %1 existing folders to backfill").arg(rows.size()));
         qint64 position = 0;
         for (const db::Row &row : rows)
             c.execute(QStringLiteral("UPDATE folders SET order_index = ? WHERE id = ?"), {++position, row.value(0)});
     }},
    {"v3_clip_images_file_path", "adding file storage columns to clip_images",
     [](Connection &c, const MigrationLine &) { c.executeScript(QString::fromUtf8(kImageFileColumns)); }},
    {"v5_composite_indexes", "adding composite indexes for clip list queries",
     [](Connection &c, const MigrationLine &) {
         c.execute(QStringLiteral(
             "CREATE INDEX IF NOT EXISTS idx_clips_active_created ON clips(is_deleted, created_at DESC);"));
         c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_clips_folder_active_created ON "
                                  "clips(is_deleted, folder_id, created_at DESC);"));
     }},
    {"v6_content_hash_lookup", "adding an index for the duplicate lookup of captures",
     [](Connection &c, const MigrationLine &) {
         c.execute(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_clips_hash_live ON clips(content_hash, is_deleted);"));
     }},
    {"v7_text_character_count", "adding character_count column to clips",
     [](Connection &c, const MigrationLine &) {
         c.execute(QStringLiteral("ALTER TABLE clips ADD COLUMN character_count INTEGER;"));
     }},
    {"v8_text_search_index", "building the search index of the clip previews",
     [](Connection &c, const MigrationLine &) { buildSearchIndexUnlessCurrent(c); }},
    {"v9_live_clip_tally", "counting the live clips for the history trim",
     [](Connection &c, const MigrationLine &) { ClipTally::build(c); }},
    {"v10_folded_search_index",
     "building the smaller, case-folded search index, dropping the repeated indexes and making the date indexes "
     "ascending",
     [](Connection &c, const MigrationLine &) {
         buildSearchIndexUnlessCurrent(c);
         // idx_clips_hash_live answers every lookup by content hash, the duplicate lookup of a
         // capture among them; idx_clips_active_created every one by is_deleted alone.
         c.executeScript(QStringLiteral("DROP INDEX IF EXISTS idx_clips_hash; "
                                        "DROP INDEX IF EXISTS idx_clips_deleted;"));
         // A new clip is the latest: a descending index takes it at its start, where every page
         // split leaves both halves half empty for good, and its order still needs a sort to put
         // clips of one date newest first. Ascending, read backwards for the newest, it takes each
         // clip at the end of its range and gives the list's order (the date, then the id) as it is.
         c.executeScript(QString::fromUtf8(kAscendingDateIndexes));
     }},
    {"v11_file_paths_without_nul", "mending file clips whose last path ends in NUL bytes",
     [](Connection &c, const MigrationLine &line) {
         line(QStringLiteral("mended %1 file clips").arg(ClipStore::repairFilePathsEndingInNul(c)));
     }},
    {"v12_no_date_only_index", "dropping the index by date alone",
     [](Connection &c, const MigrationLine &) {
         // Every list, trim and sweep asks by deleted flag and date, which idx_clips_active_created
         // answers; the index by date alone cost 36 bytes a clip for a check at start. A store
         // made now never gets it.
         c.execute(QStringLiteral("DROP INDEX IF EXISTS idx_clips_created;"));
     }},
    {"v13_search_index_for_short_searches",
     "building the search index again with each preview's end marked, so that it narrows searches of one or two "
     "characters too",
     [](Connection &c, const MigrationLine &) { buildSearchIndexUnlessCurrent(c); }},
    {"v14_search_index_past_nul", "indexing the previews past a NUL character",
     [](Connection &c, const MigrationLine &) { buildSearchIndexUnlessCurrent(c); }},
    {"v15_search_index_with_places",
     "building the search index again with where each trigram starts, so that common words in an order few clips "
     "have are narrowed too",
     [](Connection &c, const MigrationLine &) { buildSearchIndexUnlessCurrent(c); }},
    {"v16_search_index_with_more_places",
     "building the search index again with sixteen places for where each trigram starts, so that common words "
     "leave fewer clips to check",
     [](Connection &c, const MigrationLine &) { buildSearchIndexUnlessCurrent(c); }},
};

} // namespace

namespace StoreMigrations {

void apply(DatabasePool &pool)
{
    db::DatabaseMigrator migrator;
    for (const StoreMigration &migration : kStoreMigrations)
        migrator.registerMigration(QString::fromLatin1(migration.identifier),
                                   [&migration](Connection &connection) { runLogged(connection, migration); });

    qCInfo(lcAppDatabase) << "Running database migrations";
    try {
        migrator.migrate(pool);
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("Database migration failed — %1").arg(error.description());
        throw;
    }
    qCInfo(lcAppDatabase) << "All database migrations completed successfully";
    // A store whose index went missing after its migration (taken out after a failed write,
    // or by hand) gets it back here.
    SearchIndex::ensure(pool);
    ClipTally::ensure(pool);
}

} // namespace StoreMigrations
