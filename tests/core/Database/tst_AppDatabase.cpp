/*
 * Checks how the clip store is opened, migrated and recovered, and how the stored image files are
 * found, swept and read. Most tests build a store file under a numbered name in a temporary
 * folder, reshape it by hand through a raw Connection so that it looks like an older schema or a
 * damaged file, then open it through AppDatabase::open or AppDatabase::openForStart. They then
 * compare the schema, the migration lines caught by LogCapture, the recorded identifiers and any
 * file set aside. Some tests start the built program as a child process with its own XDG folders
 * and read its standard error. The image tests depend on initTestCase having pointed XDG_DATA_HOME
 * at a temporary folder before any StoredImageFiles call.
 */
#include "common/FinishesWithin.h"
#include "common/StoreFixtures.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoredDate.h"
#include "core/Database/StoredImageFiles.h"
#include "platform/FileDates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sqlite3.h>

using db::Connection;
using namespace std::chrono_literals;
using db::Row;

namespace {

// The identifiers a fully migrated store records, in the order appliedIdentifiers returns them for
// a fresh store: fifteen names, with no v4 among them. Tests that re-run some steps on an older
// file get the same names in another order, so they sort both lists before comparing.
const QStringList kAllMigrations = {QStringLiteral("v1_initial_schema"),
                                    QStringLiteral("v2_folder_order"),
                                    QStringLiteral("v3_clip_images_file_path"),
                                    QStringLiteral("v5_composite_indexes"),
                                    QStringLiteral("v6_content_hash_lookup"),
                                    QStringLiteral("v7_text_character_count"),
                                    QStringLiteral("v8_text_search_index"),
                                    QStringLiteral("v9_live_clip_tally"),
                                    QStringLiteral("v10_folded_search_index"),
                                    QStringLiteral("v11_file_paths_without_nul"),
                                    QStringLiteral("v12_no_date_only_index"),
                                    QStringLiteral("v13_search_index_for_short_searches"),
                                    QStringLiteral("v14_search_index_past_nul"),
                                    QStringLiteral("v15_search_index_with_places"),
                                    QStringLiteral("v16_search_index_with_more_places")};

// The first and last lines of every migration run. secondOpenAppliesNothing expects exactly these
// two when there is nothing left to apply.
const QString kRunning = QStringLiteral("Running database migrations");
const QString kAllDone = QStringLiteral("All database migrations completed successfully");
// The expected lines of the later migrations are compared as whole strings in log.texts(), so any
// change to the wording the migrator logs has to be made here too.
const QStringList kV7Lines = {
    QStringLiteral("Migration v7_text_character_count: adding character_count column to clips"),
    QStringLiteral("Migration v7_text_character_count: completed successfully")};
const QStringList kV8Lines = {
    QStringLiteral("Migration v8_text_search_index: building the search index of the clip previews"),
    QStringLiteral("Migration v8_text_search_index: completed successfully")};
const QStringList kV9Lines = {
    QStringLiteral("Migration v9_live_clip_tally: counting the live clips for the history trim"),
    QStringLiteral("Migration v9_live_clip_tally: completed successfully")};
const QStringList kV10Lines = {
    QStringLiteral("Migration v10_folded_search_index: building the smaller, case-folded search index, dropping "
                   "the repeated indexes and making the date indexes ascending"),
    QStringLiteral("Migration v10_folded_search_index: completed successfully")};
// v11 reports how many file clips it changed: 0 on a fresh store, and 1 in
// fileClipsWithNulEndedPathsAreMended, where only the CUT clip has a NUL-ended path.
QStringList v11Lines(int mended)
{
    return {
        QStringLiteral("Migration v11_file_paths_without_nul: mending file clips whose last path ends in NUL bytes"),
        QStringLiteral("Migration v11_file_paths_without_nul: mended %1 file clips").arg(mended),
        QStringLiteral("Migration v11_file_paths_without_nul: completed successfully")};
}
const QStringList kV12Lines = {QStringLiteral("Migration v12_no_date_only_index: dropping the index by date alone"),
                               QStringLiteral("Migration v12_no_date_only_index: completed successfully")};

const QStringList kV13Lines = {
    QStringLiteral("Migration v13_search_index_for_short_searches: building the search index again with each "
                   "preview's end marked, so that it narrows searches of one or two characters too"),
    QStringLiteral("Migration v13_search_index_for_short_searches: completed successfully")};
const QStringList kV14Lines = {
    QStringLiteral("Migration v14_search_index_past_nul: indexing the previews past a NUL character"),
    QStringLiteral("Migration v14_search_index_past_nul: completed successfully")};
const QStringList kV15Lines = {
    QStringLiteral("Migration v15_search_index_with_places: building the search index again with where each "
                   "trigram starts, so that common words in an order few clips have are narrowed too"),
    QStringLiteral("Migration v15_search_index_with_places: completed successfully")};
const QStringList kV16Lines = {
    QStringLiteral("Migration v16_search_index_with_more_places: building the search index again with sixteen places "
                   "for where each trigram starts, so that common words leave fewer clips to check"),
    QStringLiteral("Migration v16_search_index_with_more_places: completed successfully")};

// Takes one column of a fetched result as strings, in row order, so whole query results can be
// compared with one QCOMPARE.
QStringList column(const std::vector<Row> &rows, int index)
{
    QStringList values;
    for (const Row &row : rows)
        values.append(row.value(index).toString());
    return values;
}

// name|type|notnull|default|pk for each column, in order.
QStringList describeColumns(Connection &connection, const QString &table)
{
    QStringList described;
    for (const Row &row : connection.fetchAll(
             QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table}))
        described.append(QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                                  row.value(3).isValid() ? row.value(3).toString() : QStringLiteral("-"),
                                  row.value(4).toString()));
    return described;
}

// The column lists ("name" or "name DESC") of the indexes made by CREATE INDEX on a table.
QMap<QString, QString> describeIndexes(Connection &connection, const QString &table)
{
    QMap<QString, QString> indexes;
    for (const Row &index :
         connection.fetchAll(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'c'"), {table})) {
        QStringList columns;
        for (const Row &part : connection.fetchAll(
                 QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                 {index.value(0)}))
            columns.append(part.value(1).toInt() ? part.value(0).toString() + QStringLiteral(" DESC")
                                                 : part.value(0).toString());
        indexes.insert(index.value(0).toString(), columns.join(QStringLiteral(", ")));
    }
    return indexes;
}

// Single-column UNIQUE constraints of a table (origin "u"), as column names.
QStringList uniqueColumns(Connection &connection, const QString &table)
{
    QStringList columns;
    for (const Row &index :
         connection.fetchAll(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'u'"), {table}))
        columns.append(
            column(connection.fetchAll(QStringLiteral("SELECT name FROM pragma_index_info(?)"), {index.value(0)}), 0));
    columns.sort();
    return columns;
}

// Writes each foreign key as "from -> table(to) ON DELETE action" and joins them with "; ". A
// table with no foreign keys gives an empty string.
QString foreignKeys(Connection &connection, const QString &table)
{
    QStringList keys;
    for (const Row &row : connection.fetchAll(
             QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?)"), {table}))
        keys.append(QStringLiteral("%1 -> %2(%3) ON DELETE %4")
                        .arg(row.value(1).toString(), row.value(0).toString(), row.value(2).toString(),
                             row.value(3).toString()));
    return keys.join(QStringLiteral("; "));
}

// A v1 file, brought to v1+v2 by hand; `extraImageColumns` as in writeVersion1File.
void writeVersion2File(const QString &path, const QString &extraImageColumns = {})
{
    // Adds folders.order_index and records v2_folder_order by hand, so the migrator starts again
    // at v3. Passing ",\n    height INTEGER" gives clip_images a column that v3 will try to add
    // again.
    fixtures::writeVersion1File(path, extraImageColumns);
    Connection connection(path, Connection::Access::ReadWrite);
    connection.execute(QStringLiteral("ALTER TABLE folders ADD COLUMN order_index INTEGER NOT NULL DEFAULT 0"));
    fixtures::recordMigrations(connection, {QStringLiteral("v2_folder_order")});
}

} // namespace

// QtTest runs these private slots in the order they are declared. For each X_data slot, X runs
// once per row it adds.
class TestAppDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void freshStoreHasTheWholeSchema();
    void freshStoreLogsEveryMigration();
    void secondOpenAppliesNothing();
    void longUpdateGoesOnBesideTheStartAndLosesNoCopy();
    void version1FileGetsFolderOrderByCreation();
    void version3FileGetsOnlyTheLaterIndexesAndTheCount();
    void fileClipsWithNulEndedPathsAreMended();
    void storeWithTheDateOnlyIndexLosesIt();
    void failedMigrationIsRolledBackAndNotRecorded();
    void dateIndexesStayFullAndGiveTheListsOrder();
    void duplicateLookupUsesTheHashIndex();
    void migratorRollsBackAFailedStepAndStops();
    void damagedStoresAreSetAsideWhole_data();
    void damagedStoresAreSetAsideWhole();
    void lockedStoreIsWaitedForThenRefused();
    void storeThatCannotBeBroughtUpToDateIsNotTouched();
    void programStartsOverADamagedStore_data();
    void programStartsOverADamagedStore();
    void programEndsWithStatusOneWhenNoStoreCanBeUsed_data();
    void programEndsWithStatusOneWhenNoStoreCanBeUsed();
    void programOpensTheStoreAndKeepsRunning();
    void deletesCascadeToImagesAndDetachFromFolders();
    void sweepRemovesOnlyOldUnreferencedPngFiles();
    void sweepWithoutPngFilesReadsNothingAndLogsNothing();
    void sweepStopsWhenTheReferencedNamesCannotBeRead();
    void sweepStopsSilentlyWithoutAFolder();
    void resolveImagePathAppendsTheStoredPath_data();
    void resolveImagePathAppendsTheStoredPath();
    void resolveImagePathRefusesPathsOutsideTheFolder_data();
    void resolveImagePathRefusesPathsOutsideTheFolder();
    void resolveImagePathFollowsLinks();
    void imagesDirectoryIsCreatedOnRequest();
    void imagesFolderThatIsALinkIsRefused();
    void storedImageFilesAreReadOnlyWhenRegularAndBounded();

private:
    // m_counter is never reset, so every call, and every data row, gets a file of its own
    // (store-1.db, store-2.db, ...) in the shared temporary folder.
    QString freshPath() { return m_dir->filePath(QStringLiteral("store-%1.db").arg(++m_counter)); }
    void startProgram(QProcess &program, const QTemporaryDir &home);

    // m_dir holds the numbered store files. m_dataHome stands in for XDG_DATA_HOME, so the program
    // folder that StoredImageFiles uses lies inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    int m_counter = 0;
};

// The temporary folders live for the whole run. XDG_DATA_HOME is set here, before any test asks
// StoredImageFiles for a path, so the image tests resolve inside m_dataHome and not in the user's
// real data folder.
void TestAppDatabase::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_dataHome->isValid());
    qputenv("XDG_DATA_HOME", m_dataHome->path().toUtf8());
}

// Opens a new file and compares its whole schema with a separate read-only connection, while the
// store is still open.
void TestAppDatabase::freshStoreHasTheWholeSchema()
{
    const QString path = freshPath();
    auto store = AppDatabase::open(path);
    QVERIFY(QFileInfo(path).isFile());
    Connection connection(path, Connection::Access::ReadOnly);

    // The statistics SQLite's own optimizer may keep are not part of the schema.
    QCOMPARE(column(connection.fetchAll(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                       "name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\' ORDER BY rowid")),
                    0),
             (QStringList{QString::fromLatin1(db::DatabaseMigrator::kTableName), QStringLiteral("folders"),
                          QStringLiteral("sqlite_sequence"), QStringLiteral("clips"), QStringLiteral("clip_images"),
                          QStringLiteral("clips_search"), QStringLiteral("clips_search_data"),
                          QStringLiteral("clips_search_idx"), QStringLiteral("clips_search_config"),
                          QStringLiteral("clip_tally")}));
    // The search index's and the tally's triggers, and nothing else of the kind.
    QCOMPARE(column(connection.fetchAll(QStringLiteral(
                        "SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY name")),
                    0),
             (QStringList{"clip_tally_delete", "clip_tally_insert", "clip_tally_update", "clips_search_delete",
                          "clips_search_insert", "clips_search_update"}));

    QCOMPARE(describeColumns(connection, QStringLiteral("folders")),
             (QStringList{"id|INTEGER|0|-|1", "name|TEXT|1|-|0", "icon|TEXT|0|-|0", "color|TEXT|0|-|0",
                          "created_at|DATETIME|1|CURRENT_TIMESTAMP|0", "order_index|INTEGER|1|0|0"}));
    QCOMPARE(describeColumns(connection, QStringLiteral("clips")),
             (QStringList{"id|INTEGER|0|-|1", "uuid|TEXT|1|-|0", "clip_type|TEXT|1|-|0", "content|BLOB|1|-|0",
                          "text_preview|TEXT|0|-|0", "content_hash|TEXT|1|-|0", "folder_id|INTEGER|0|-|0",
                          "is_deleted|INTEGER|1|0|0", "source_app|TEXT|0|-|0", "source_icon|TEXT|0|-|0",
                          "metadata|TEXT|0|-|0", "created_at|DATETIME|1|CURRENT_TIMESTAMP|0",
                          "last_pasted_at|DATETIME|0|-|0", "character_count|INTEGER|0|-|0"}));
    QCOMPARE(describeColumns(connection, QStringLiteral("clip_images")),
             (QStringList{"clip_uuid|TEXT|0|-|1", "image_data|BLOB|1|-|0", "file_size|INTEGER|1|-|0",
                          "mime_type|TEXT|1|'image/png'|0", "created_at|DATETIME|1|CURRENT_TIMESTAMP|0",
                          "file_path|TEXT|0|-|0", "width|INTEGER|0|-|0", "height|INTEGER|0|-|0",
                          "thumbnail_path|TEXT|0|-|0", "color_space|TEXT|0|-|0", "original_filename|TEXT|0|-|0"}));

    // AUTOINCREMENT shows only in the table's SQL (and in sqlite_sequence existing at all).
    for (const QString &table : {QStringLiteral("folders"), QStringLiteral("clips")}) {
        // The sql column keeps the CREATE TABLE text as it was written, and that text is the only
        // place the AUTOINCREMENT keyword can be seen.
        const QString sql =
            connection.fetchValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
        QVERIFY2(sql.contains(QLatin1String("id INTEGER PRIMARY KEY AUTOINCREMENT")), qPrintable(sql));
    }
    QCOMPARE(uniqueColumns(connection, QStringLiteral("folders")), QStringList{"name"});
    QCOMPARE(uniqueColumns(connection, QStringLiteral("clips")), QStringList{"uuid"});
    QCOMPARE(foreignKeys(connection, QStringLiteral("folders")), QString());
    QCOMPARE(foreignKeys(connection, QStringLiteral("clips")),
             QStringLiteral("folder_id -> folders(id) ON DELETE SET NULL"));
    QCOMPARE(foreignKeys(connection, QStringLiteral("clip_images")),
             QStringLiteral("clip_uuid -> clips(uuid) ON DELETE CASCADE"));

    // The four indexes a full migration leaves on clips. Other tests compare only the count, 4,
    // against this same set.
    const QMap<QString, QString> expectedIndexes{
        {"idx_clips_folder", "folder_id"},
        {"idx_clips_active_created", "is_deleted, created_at"},
        {"idx_clips_folder_active_created", "is_deleted, folder_id, created_at"},
        {"idx_clips_hash_live", "content_hash, is_deleted"},
    };
    QCOMPARE(describeIndexes(connection, QStringLiteral("clips")), expectedIndexes);
    QVERIFY(describeIndexes(connection, QStringLiteral("folders")).isEmpty());
    QVERIFY(describeIndexes(connection, QStringLiteral("clip_images")).isEmpty());

    QCOMPARE(db::DatabaseMigrator::appliedIdentifiers(connection), kAllMigrations);

    // The pool's own connections: WAL, synchronous NORMAL, foreign keys on for writer and readers.
    QCOMPARE(connection.fetchValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    store->pool().write([](Connection &writer) {
        QCOMPARE(writer.fetchValue(QStringLiteral("PRAGMA synchronous")).toInt(), 1);
        QCOMPARE(writer.fetchValue(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    });
    // The pool's readers must be read-only and still enforce foreign keys, so both are checked on
    // a reader that the pool hands out.
    store->pool().read([](Connection &reader) {
        QVERIFY(reader.isReadOnly());
        QCOMPARE(reader.fetchValue(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    });
}

// Pins the full log of a first open, line by line. v2 finds 0 folders and v11 mends 0 clips,
// because the file starts empty.
void TestAppDatabase::freshStoreLogsEveryMigration()
{
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(freshPath());
    QCOMPARE(
        log.texts(),
        (QStringList{kRunning,
                     "Migration v1_initial_schema: creating tables folders, clips, clip_images and initial indexes",
                     "Migration v1_initial_schema: completed successfully",
                     "Migration v2_folder_order: adding order_index column to folders",
                     "Migration v2_folder_order: column added, backfilling order_index values",
                     "Migration v2_folder_order: found 0 existing folders to backfill",
                     "Migration v2_folder_order: completed successfully",
                     "Migration v3_clip_images_file_path: adding file storage columns to clip_images",
                     "Migration v3_clip_images_file_path: completed successfully",
                     "Migration v5_composite_indexes: adding composite indexes for clip list queries",
                     "Migration v5_composite_indexes: completed successfully",
                     "Migration v6_content_hash_lookup: adding an index for the duplicate lookup of captures",
                     "Migration v6_content_hash_lookup: completed successfully",
                     kV7Lines[0],
                     kV7Lines[1],
                     kV8Lines[0],
                     kV8Lines[1],
                     kV9Lines[0],
                     kV9Lines[1],
                     kV10Lines[0],
                     kV10Lines[1],
                     v11Lines(0)[0],
                     v11Lines(0)[1],
                     v11Lines(0)[2],
                     kV12Lines[0],
                     kV12Lines[1],
                     kV13Lines[0],
                     kV13Lines[1],
                     kV14Lines[0],
                     kV14Lines[1],
                     kV15Lines[0],
                     kV15Lines[1],
                     kV16Lines[0],
                     kV16Lines[1],
                     kAllDone}));
    // Every captured line is at info level, so a fresh open may log no warning or error.
    QCOMPARE(log.texts(QtInfoMsg).size(), log.lines().size());
}

// Closes the first store at once with reset(), so that the raw connection below is the only one
// writing to the file.
void TestAppDatabase::secondOpenAppliesNothing()
{
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        Connection connection(path, Connection::Access::ReadWrite);
        // order_index 5 is a value no backfill would give to a single folder. If v2 ran again, it
        // would renumber the folder from 1, as version1FileGetsFolderOrderByCreation shows.
        connection.execute(QStringLiteral(
            "INSERT INTO folders (name, created_at, order_index) VALUES ('Work', '2024-01-01 09:00:00.000', 5)"));
    }
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    QCOMPARE(log.texts(), (QStringList{kRunning, kAllDone}));
    QCOMPARE(fixtures::appliedMigrations(path), kAllMigrations);
    // Nothing re-ran: the folder keeps its order.
    QCOMPARE(store->pool().read(
                 [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT order_index FROM folders")).toInt(); }),
             5);
}

// An update that outlasts the start's wait goes on beside the program: the start has its store
// at once and says why the list waits, a copy made meanwhile waits for the update's end and is
// then kept, and the index built by the update finds it with the clips from before.
void TestAppDatabase::longUpdateGoesOnBesideTheStartAndLosesNoCopy()
{
    // Drops the search index and deletes the v16 record, so the next open has exactly one step to
    // run, and that step rebuilds the index.
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        Connection connection(path, Connection::Access::ReadWrite);
        fixtures::textClip(QStringLiteral("kept from before"), QDateTime::currentDateTimeUtc().addSecs(-60))
            .insert(connection);
        SearchIndex::drop(connection);
        connection.execute(QStringLiteral("DELETE FROM quellbox_migrations WHERE identifier = ?"),
                           {QStringLiteral("v16_search_index_with_more_places")});
    }
    QSemaphore updateMayGo;
    // The hook blocks the update on the semaphore until the test releases it, so the update
    // outlasts the start's wait. The scope guard clears the hook even when a QVERIFY returns
    // early.
    AppDatabase::setBeforeUpdate([&updateMayGo] { updateMayGo.acquire(); });
    const auto noHook = qScopeGuard([] { AppDatabase::setBeforeUpdate({}); });
    LogCapture log({kDatabaseLog});
    AppDatabase::StartOutcome outcome;
    // Opened with the kLockWait lock wait and the last argument at zero milliseconds. The store
    // comes back already Opened while AppDatabase::isUpdating() is still true, and only one "takes
    // more than a second" line has been logged.
    std::unique_ptr<AppDatabase> store =
        AppDatabase::openForStart(path, outcome, AppDatabase::kLockWait, QDateTime::currentDateTime(), 0ms);
    QVERIFY(store);
    QCOMPARE(outcome.kind, AppDatabase::StartOutcome::Kind::Opened);
    QVERIFY(AppDatabase::isUpdating());
    QVERIFY(log.texts().filter(QStringLiteral("takes more than a second")).size() == 1);

    // These flags are written off the test thread (by the callback and by the copier thread), so
    // they are atomic. QTRY_VERIFY then polls them.
    std::atomic<bool> updated{false};
    std::atomic<bool> failed{false};
    store->whenUpdated([&updated, &failed](std::exception_ptr error) {
        failed = bool(error);
        updated = true;
    });
    ClipRecord meanwhile = fixtures::textClip(QStringLiteral("copied meanwhile"), QDateTime::currentDateTimeUtc());
    std::atomic<bool> saved{false};
    // The write goes to the pool from another thread because it is expected to block until the
    // update ends. Doing it on the test thread would leave nothing to release the semaphore.
    std::thread copier([&] {
        store->pool().write([&meanwhile](Connection &c) { meanwhile.insert(c); });
        saved = true;
    });
    // The copy waits for the update, which waits for this.
    QVERIFY(!saved);
    updateMayGo.release();
    QTRY_VERIFY(updated);
    QVERIFY(!failed);
    copier.join();
    QVERIFY(saved);
    QVERIFY(
        log.texts().contains(QStringLiteral("Migration v16_search_index_with_more_places: completed successfully")));
    QCOMPARE(fixtures::appliedMigrations(path), kAllMigrations);
    // Both searches are long enough to give a non-empty longSearch, so they go through the index
    // that the update rebuilt. Each must find exactly one clip: the one from before and the one
    // copied meanwhile.
    for (const QString &text : {QStringLiteral("meanwhile"), QStringLiteral("from before")}) {
        const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, std::nullopt, 30);
        QVERIFY(!query.longSearch.isEmpty());
        const QList<ClipRecord> found =
            store->pool().read([&query](Connection &c) { return ClipStore::readPage(c, query); });
        QCOMPARE(found.size(), 1);
    }
    QCOMPARE(store->pool().read([](Connection &c) { return SearchIndex::isCurrent(c); }), true);
}

// A v1 file with three folders, two of them made at the same minute, checks that v2 numbers
// folders by creation date and breaks ties by id.
void TestAppDatabase::version1FileGetsFolderOrderByCreation()
{
    const QString path = freshPath();
    fixtures::writeVersion1File(path);
    {
        Connection connection(path, Connection::Access::ReadWrite);
        connection.execute(
            QStringLiteral("INSERT INTO folders (id, name, created_at) VALUES (7, 'Ten', '2024-01-01 10:00:00.000')"));
        connection.execute(QStringLiteral(
            "INSERT INTO folders (id, name, created_at) VALUES (9, 'Nine b', '2024-01-01 09:00:00.000')"));
        connection.execute(QStringLiteral(
            "INSERT INTO folders (id, name, created_at) VALUES (3, 'Nine a', '2024-01-01 09:00:00.000')"));
        // Read by date alone, through this index, folders of the same date would come in
        // descending id order: only the tie by ascending id puts 3 before 9.
        connection.execute(QStringLiteral("CREATE INDEX folders_by_date ON folders(created_at DESC)"));
        // A clip placed in folder 7, to check that the migrations keep its folder and leave
        // character_count NULL.
        connection.execute(
            QStringLiteral("INSERT INTO clips (uuid, clip_type, content, content_hash, folder_id, created_at) "
                           "VALUES ('OLD', 'text', x'6869', 'h', 7, '2024-01-02 08:00:00.000')"));
    }
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    const auto orders = store->pool().read(
        [](Connection &c) { return c.fetchAll(QStringLiteral("SELECT id, order_index FROM folders ORDER BY id")); });
    QCOMPARE(orders.size(), size_t(3));
    // Sorted by creation date and then id, id 3 and id 9 (both 09:00) come first as 1 and 2, and
    // id 7 (10:00) comes last as 3.
    QCOMPARE(orders[0].value(1).toInt(), 1); // id 3, 09:00
    QCOMPARE(orders[1].value(1).toInt(), 3); // id 7, 10:00
    QCOMPARE(orders[2].value(1).toInt(), 2); // id 9, 09:00
    QVERIFY(log.texts().contains(QStringLiteral("Migration v2_folder_order: found 3 existing folders to backfill")));
    // v1 is already recorded in the file, so its completion line must not show up again.
    QVERIFY(!log.texts().contains(QStringLiteral("Migration v1_initial_schema: completed successfully")));
    QCOMPARE(fixtures::appliedMigrations(path), kAllMigrations);
    // Existing clips survive and keep their folder; a text kept before the store counted
    // characters has no count (its badge counts its preview).
    QCOMPARE(store->pool().read([](Connection &c) {
        return c.fetchValue(QStringLiteral("SELECT folder_id FROM clips WHERE uuid = 'OLD'")).toInt();
    }),
             7);
    QVERIFY(store->pool().read([](Connection &c) {
        return !c.fetchValue(QStringLiteral("SELECT character_count FROM clips WHERE uuid = 'OLD'")).isValid();
    }));
}

// Opens a full store and then takes it back to a v1–v3 shape: the later indexes, the count column,
// the search and tally tables and their triggers are dropped, and the older single-column hash
// index is recreated.
void TestAppDatabase::version3FileGetsOnlyTheLaterIndexesAndTheCount()
{
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        // Back to what v1 to v3 left.
        Connection connection(path, Connection::Access::ReadWrite);
        connection.executeScript(
            QStringLiteral("DROP INDEX idx_clips_active_created; DROP INDEX idx_clips_folder_active_created; "
                           "DROP INDEX idx_clips_hash_live; ALTER TABLE clips DROP COLUMN character_count; "
                           "DROP TRIGGER clips_search_insert; DROP TRIGGER clips_search_delete; "
                           "DROP TRIGGER clips_search_update; DROP TABLE clips_search; "
                           "DROP TRIGGER clip_tally_insert; DROP TRIGGER clip_tally_delete; "
                           "DROP TRIGGER clip_tally_update; DROP TABLE clip_tally; "
                           "CREATE INDEX idx_clips_hash ON clips(content_hash);"));
        // Only the v5–v10 records are deleted. v11–v16 stay recorded and so do not run again,
        // which is why the log below shows only v5 to v10.
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE identifier IN ('v5_composite_indexes', "
                                          "'v6_content_hash_lookup', 'v7_text_character_count', "
                                          "'v8_text_search_index', 'v9_live_clip_tally', 'v10_folded_search_index')")
                               .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    }
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    QCOMPARE(log.texts(),
             (QStringList{kRunning, "Migration v5_composite_indexes: adding composite indexes for clip list queries",
                          "Migration v5_composite_indexes: completed successfully",
                          "Migration v6_content_hash_lookup: adding an index for the duplicate lookup of captures",
                          "Migration v6_content_hash_lookup: completed successfully", kV7Lines[0], kV7Lines[1],
                          kV8Lines[0], kV8Lines[1], kV9Lines[0], kV9Lines[1], kV10Lines[0], kV10Lines[1], kAllDone}));
    // Run again after the later one they came before.
    QStringList applied = fixtures::appliedMigrations(path);
    QStringList all = kAllMigrations;
    applied.sort();
    all.sort();
    QCOMPARE(applied, all);
    Connection connection(path, Connection::Access::ReadOnly);
    // Four indexes, as in a fresh store, so the recreated idx_clips_hash has not survived the
    // migration.
    QCOMPARE(describeIndexes(connection, QStringLiteral("clips")).size(), 4);
    QVERIFY(SearchIndex::isComplete(connection));
}

// Recreates idx_clips_created and deletes only the v12 record, so that one step runs again and
// must remove the index.
void TestAppDatabase::storeWithTheDateOnlyIndexLosesIt()
{
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        // As earlier versions left a store.
        Connection connection(path, Connection::Access::ReadWrite);
        connection.executeScript(QStringLiteral("CREATE INDEX idx_clips_created ON clips(created_at);"));
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v12_no_date_only_index'")
                               .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    }
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    QCOMPARE(log.texts(), (QStringList{kRunning} + kV12Lines + QStringList{kAllDone}));
    Connection connection(path, Connection::Access::ReadOnly);
    QVERIFY(!describeIndexes(connection, QStringLiteral("clips")).contains(QStringLiteral("idx_clips_created")));
    QCOMPARE(fixtures::appliedMigrations(path).size(), kAllMigrations.size());
}

void TestAppDatabase::fileClipsWithNulEndedPathsAreMended()
{
    // A store that kept PCManFM's closing NUL as part of the last path of a copy of three files.
    QTemporaryDir files;
    // Each file holds its own name repeated ten times. report.pdf, for example, is 100 bytes, and
    // the mended metadata has to show that size.
    const QStringList paths = {files.filePath(QStringLiteral("a.txt")), files.filePath(QStringLiteral("b.txt")),
                               files.filePath(QStringLiteral("report.pdf"))};
    for (const QString &path : paths) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QFileInfo(path).fileName().toUtf8().repeated(10));
    }
    // Only the last path gets the trailing NUL, as in the copy the existing comment describes. Its
    // metadata entry is written with size 0 and no type, because the NUL-ended name matches no
    // file.
    QStringList stored = paths;
    stored.last() += QChar(0);
    QList<ClipRecord::FileInfo> storedFiles;
    for (const QString &path : std::as_const(stored)) {
        // The name with the NUL names no file.
        const bool found = !path.contains(QChar(0)) && QFileInfo::exists(path);
        storedFiles.append({path, ClipRecord::lastPathComponent(path), found ? QFileInfo(path).size() : 0,
                            found ? QStringLiteral("text/plain") : QString()});
    }
    const QStringList intact = {paths[0]};
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        Connection connection(path, Connection::Access::ReadWrite);
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v11_file_paths_without_nul'")
                               .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
        connection.execute(QStringLiteral("INSERT INTO folders (id, name, created_at) VALUES (4, 'Work', "
                                          "'2024-01-01 10:00:00.000')"));
        const QString insert =
            QStringLiteral("INSERT INTO clips (uuid, clip_type, content, text_preview, content_hash, "
                           "folder_id, created_at, metadata) VALUES (?, 'file', ?, ?, ?, ?, ?, ?)");
        // CUT sits in folder 4 with a millisecond timestamp, so the mend can be seen to keep both.
        // WHOLE lists one clean path and no folder, and it has to come through unchanged.
        connection.execute(insert,
                           {QStringLiteral("CUT"), ClipRecord::fileListContent(stored), ClipRecord::fileSummary(stored),
                            ClipRecord::fileListHash(stored), 4, QStringLiteral("2024-03-05 08:09:10.123"),
                            ClipRecord::fileListMetadata(storedFiles)});
        connection.execute(insert, {QStringLiteral("WHOLE"), ClipRecord::fileListContent(intact),
                                    ClipRecord::fileSummary(intact), ClipRecord::fileListHash(intact), QVariant(),
                                    QStringLiteral("2024-03-05 08:09:11.000"),
                                    ClipRecord::fileListMetadata({storedFiles.first()})});
    }
    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    // A mended count of 1 confirms that WHOLE, with no NUL, was left out.
    QCOMPARE(log.texts(), (QStringList{kRunning} + v11Lines(1) + QStringList{kAllDone}));
    const auto row = [&store](const QString &uuid) {
        return store->pool().read([&](Connection &c) {
            return ClipRecord::fromRow(*c.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid}));
        });
    };
    // The mended clip matches one saved from the clean paths: same content, hash and preview, but
    // its folder and creation time are kept.
    const ClipRecord mended = row(QStringLiteral("CUT"));
    QCOMPARE(mended.content, ClipRecord::fileListContent(paths));
    QCOMPARE(mended.contentHash, ClipRecord::fileListHash(paths));
    QCOMPARE(mended.textPreview, std::optional<QString>(QStringLiteral("a.txt, b.txt, report.pdf")));
    QCOMPARE(mended.folderId, std::optional<qint64>(4));
    QCOMPARE(mended.createdAt, QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 123), Qt::UTC));
    const QList<ClipRecord::FileInfo> infos = ClipRecord::fileInfos(mended);
    QCOMPARE(infos.size(), 3);
    QCOMPARE(infos[2].path, paths[2]);
    QCOMPARE(infos[2].name, QStringLiteral("report.pdf"));
    // The file the NUL hid is described now; the others stay as they were.
    QCOMPARE(infos[2].size, std::optional<qint64>(QFileInfo(paths[2]).size()));
    QCOMPARE(infos[0].uti, std::optional<QString>(QStringLiteral("text/plain")));
    const ClipRecord whole = row(QStringLiteral("WHOLE"));
    QCOMPARE(whole.content, ClipRecord::fileListContent(intact));
    QCOMPARE(whole.folderId, std::optional<qint64>());
}

// Captures arrive newest last. The indexes by date keep their pages well filled as they come
// (a descending index split each full page into two half-empty ones for good), and the clip
// list's pages, of all clips or of one folder, are read in their order without a sort.
void TestAppDatabase::dateIndexesStayFullAndGiveTheListsOrder()
{
    // 4000 clips are written in eight transactions of 500, one second apart and in order of time.
    // Every fourth clip goes into the folder.
    auto store = AppDatabase::open(freshPath());
    const qint64 folder = fixtures::insertFolder(store->pool(), QStringLiteral("Work"), 1);
    const QDateTime start = fixtures::utc(2024, 3, 1, 9, 0);
    for (int first = 0; first < 4000; first += 500) {
        store->pool().write([&](Connection &c) {
            for (int i = first; i < first + 500; ++i) {
                ClipRecord clip = fixtures::textClip(QStringLiteral("clip %1").arg(i), start.addSecs(i), i % 20 == 7);
                if (i % 4 == 0)
                    clip.folderId = folder;
                clip.insert(c);
            }
        });
    }
    store->pool().read([&](Connection &c) {
        for (const QString &index :
             {QStringLiteral("idx_clips_active_created"), QStringLiteral("idx_clips_folder_active_created")}) {
            // dbstat lists the pages of each index. Over the leaf pages, the fill is 1 minus
            // unused bytes over page bytes. The index must span at least 10 leaf pages and be at
            // least 70 % used.
            const Row fill = *c.fetchOne(
                QStringLiteral("SELECT count(*), 1.0 - 1.0 * sum(unused) / sum(pgsize) FROM dbstat WHERE name = ? AND "
                               "pagetype = 'leaf'"),
                {index});
            QVERIFY2(fill.value(0).toInt() >= 10, qPrintable(index));
            QVERIFY2(fill.value(1).toDouble() >= 0.7,
                     qPrintable(QStringLiteral("%1: pages %2 full").arg(index, fill.value(1).toString())));
        }
        for (const std::optional<qint64> &filter : {std::optional<qint64>(), std::optional<qint64>(folder)}) {
            // A page deep in the list, read from its key.
            const ClipStore::PageKey key{StoredDate::toText(start.addSecs(2000)), 2001};
            const ClipStore::PageQuery page = ClipStore::pageQuery(QString(), filter, key, 30);
            QStringList plan;
            for (const Row &row : c.fetchAll(QStringLiteral("EXPLAIN QUERY PLAN ") + page.sql, page.arguments))
                plan.append(row.value(u"detail").toString());
            // The plan has to read one of the date indexes and must not build a temporary B-tree,
            // which is how SQLite shows an extra sort.
            QVERIFY2(plan.join(QLatin1Char('\n')).contains(QLatin1String("USING INDEX idx_clips_")),
                     qPrintable(plan.join(QLatin1Char('\n'))));
            QVERIFY2(!plan.join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE")),
                     qPrintable(plan.join(QLatin1Char('\n'))));
        }
    });
}

// Takes a full store back to before v6, fills it, and checks that v6 makes the duplicate lookup
// use its index, both at once and after reopening.
void TestAppDatabase::duplicateLookupUsesTheHashIndex()
{
    // A store of the earlier version, with a few thousand clips in folders, some deleted.
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    {
        Connection connection(path, Connection::Access::ReadWrite);
        connection.executeScript(QStringLiteral("DROP INDEX idx_clips_hash_live;"));
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v6_content_hash_lookup'")
                               .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
        // All inserts run in one explicit transaction, so 4000 rows are written with a single
        // commit.
        connection.executeScript(QStringLiteral("BEGIN"));
        for (int f = 1; f <= 5; ++f)
            connection.execute(QStringLiteral("INSERT INTO folders (name) VALUES (?)"), {QStringLiteral("F%1").arg(f)});
        // Clip i gets hash h<i>. It has no folder when i is a multiple of 3 and is otherwise in
        // folder i % 5 + 1. It is deleted when i is a multiple of 20.
        for (int i = 0; i < 4000; ++i)
            connection.execute(QStringLiteral("INSERT INTO clips (uuid, clip_type, content, content_hash, folder_id, "
                                              "is_deleted, created_at) VALUES (?, 'text', ?, ?, ?, ?, ?)"),
                               {QStringLiteral("U%1").arg(i), QByteArray::number(i), QStringLiteral("h%1").arg(i),
                                i % 3 ? QVariant(i % 5 + 1) : QVariant(), i % 20 == 0 ? 1 : 0,
                                QStringLiteral("2024-01-01 10:00:%1.000").arg(i % 60, 2, 10, QLatin1Char('0'))});
        connection.executeScript(QStringLiteral("COMMIT"));
    }

    LogCapture log({kDatabaseLog});
    auto store = AppDatabase::open(path);
    QCOMPARE(
        log.texts(),
        (QStringList{kRunning, "Migration v6_content_hash_lookup: adding an index for the duplicate lookup of captures",
                     "Migration v6_content_hash_lookup: completed successfully", kAllDone}));
    const auto plan = [&store] {
        return store->pool().read([](Connection &c) {
            QStringList details;
            for (const Row &row : c.fetchAll(QStringLiteral("EXPLAIN QUERY PLAN ") + ClipRecord::kDuplicateLookup,
                                             {QStringLiteral("h17")}))
                details.append(row.value(u"detail").toString());
            return details.join(QLatin1Char('\n'));
        });
    };
    QVERIFY2(plan().contains(QLatin1String("INDEX idx_clips_hash_live")), qPrintable(plan()));

    // Still so once the planner has statistics of its own, from a close and a new open.
    store.reset();
    store = AppDatabase::open(path);
    QVERIFY2(plan().contains(QLatin1String("INDEX idx_clips_hash_live")), qPrintable(plan()));
    // h17 belongs to U17: 17 is not a multiple of 3 or 20, so it is live, in folder 3. It was the
    // eighteenth clip inserted, so its id is 18.
    QCOMPARE(store->pool()
                 .read([](Connection &c) { return c.fetchValue(ClipRecord::kDuplicateLookup, {"h17"}); })
                 .toLongLong(),
             18);
}

// Opens a v2 file whose clip_images already has height, so v3 fails on its third column. The open
// must throw and leave v3 undone as a whole.
void TestAppDatabase::failedMigrationIsRolledBackAndNotRecorded()
{
    // clip_images already has "height": v3 adds file_path and width, then fails on height.
    const QString path = freshPath();
    writeVersion2File(path, QStringLiteral(",\n    height INTEGER"));
    LogCapture log({kDatabaseLog});
    try {
        AppDatabase::open(path);
        QFAIL("the open should have failed");
    } catch (const QuellboxError &error) {
        QVERIFY2(error.description().contains(QLatin1String("duplicate column name: height")),
                 qPrintable(error.description()));
    }
    // Two errors exactly: the failing step's line, then the migrator's summary, and both carry
    // SQLite's reason.
    const QStringList errors = log.texts(QtCriticalMsg);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[0].startsWith(QStringLiteral("Migration v3_clip_images_file_path: failed — ")) &&
                 errors[0].contains(QLatin1String("height")),
             qPrintable(errors[0]));
    QVERIFY2(errors[1].startsWith(QStringLiteral("Database migration failed — ")) &&
                 errors[1].contains(QLatin1String("height")),
             qPrintable(errors[1]));
    QVERIFY(!log.texts().contains(kAllDone));
    QVERIFY(!log.texts().contains(
        QStringLiteral("Migration v5_composite_indexes: adding composite indexes for clip list queries")));

    // Only v1 and v2 stay recorded, and no step after v3 has started (no v5 line above).
    QCOMPARE(fixtures::appliedMigrations(path), (QStringList{"v1_initial_schema", "v2_folder_order"}));
    Connection connection(path, Connection::Access::ReadOnly);
    // Six columns: v1's five plus the pre-existing height. v3's file_path and width were rolled
    // back with the failed step.
    QCOMPARE(describeColumns(connection, QStringLiteral("clip_images")).size(),
             6); // five of v1 + height: no file_path, no width
    // v1's own indexes on clips are unchanged.
    QCOMPARE(describeIndexes(connection, QStringLiteral("clips")).size(), 4);
}

// Drives a bare migrator on an empty pool, with no schema of the program.
void TestAppDatabase::migratorRollsBackAFailedStepAndStops()
{
    db::DatabasePool pool(freshPath());
    bool thirdRan = false;
    db::DatabaseMigrator migrator;
    migrator.registerMigration(QStringLiteral("first"),
                               [](Connection &c) { c.execute(QStringLiteral("CREATE TABLE a (x)")); });
    // This step changes the schema and the data before it throws. The checks below show that both
    // its table b and its row in a are rolled back.
    migrator.registerMigration(QStringLiteral("second"), [](Connection &c) {
        c.execute(QStringLiteral("CREATE TABLE b (x)"));
        c.execute(QStringLiteral("INSERT INTO a (x) VALUES (1)"));
        throw db::DatabaseError(SQLITE_ERROR, QStringLiteral("stop here"));
    });
    migrator.registerMigration(QStringLiteral("third"), [&](Connection &) { thirdRan = true; });
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, migrator.migrate(pool));
    QVERIFY(!thirdRan);
    pool.read([](Connection &c) {
        QCOMPARE(db::DatabaseMigrator::appliedIdentifiers(c), QStringList{"first"});
        QVERIFY(!c.fetchValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'b'")).isValid());
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM a")).toInt(), 0);
    });

    // A migration that leaves a dangling foreign key fails at its end, when the checks run.
    db::DatabaseMigrator dangling;
    dangling.registerMigration(QStringLiteral("first"), [](Connection &) {});
    dangling.registerMigration(QStringLiteral("parent"), [](Connection &c) {
        c.executeScript(
            QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY); CREATE TABLE k (p INTEGER REFERENCES p(id));"
                           "INSERT INTO k VALUES (5);"));
    });
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, dangling.migrate(pool));
    pool.read([](Connection &c) { QCOMPARE(db::DatabaseMigrator::appliedIdentifiers(c), QStringList{"first"}); });
}

// Seven ways the path can fail to hold a usable store. The last three are entries that are not
// files, and each must be set aside without stopping the start.
void TestAppDatabase::damagedStoresAreSetAsideWhole_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("malformed pages") << "malformed";
    QTest::newRow("a folder in its place") << "folder";
    // What another program may put there: none may hold up the start.
    QTest::newRow("a pipe in its place") << "pipe";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a link that leads nowhere") << "dangling";
}

void TestAppDatabase::damagedStoresAreSetAsideWhole()
{
    QFETCH(QString, fault);
    const QString path = freshPath();
    // Each branch leaves the fault at path. The folder case puts a subfolder inside, so the
    // set-aside can be seen to move the folder with its contents.
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else if (fault == QLatin1String("pipe")) {
        QVERIFY(makePipe(path));
    } else if (fault == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (fault == QLatin1String("dangling")) {
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
    } else if (fault == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    } else {
        // A real store with a history, then cut short or scribbled over past its first page.
        {
            auto store = AppDatabase::open(path);
            store->pool().write([](Connection &c) {
                for (int i = 0; i < 400; ++i)
                    fixtures::textClip(QStringLiteral("clip %1 ").arg(i) + QString(200, QLatin1Char('c')),
                                       fixtures::utc(2024, 1, 1, 9, 0, i % 60))
                        .insert(c);
            });
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (fault == QLatin1String("truncated")) {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            file.seek(4096);
            file.write(QByteArray(4 * 4096, '\xee'));
        }
    }
    // A leftover log is written only for the garbage case, to check that a companion file moves
    // with the store it belongs to.
    QFile wal(path + QStringLiteral("-wal"));
    if (fault == QLatin1String("garbage")) {
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write("left by the damaged store");
        wal.close();
    }
    // The bytes are read before the open, and only for a regular file, so the file set aside can
    // be compared with them byte for byte.
    const QByteArray damagedBytes = QFileInfo(path).isFile() ? [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }() : QByteArray();

    AppDatabase::StartOutcome outcome;
    LogCapture log({kDatabaseLog});
    std::unique_ptr<AppDatabase> store;
    // openingTheOtherEndOf(path) is passed to finishesWithin with the 20 s limit. For the pipe
    // row, an open that waited on the pipe would still be ended, and the limit would fail the
    // check instead of hanging the run.
    QVERIFY(finishesWithin(
        20s,
        [&] { store = AppDatabase::openForStart(path, outcome, 1000ms, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))); },
        openingTheOtherEndOf(path)));
    QVERIFY2(store, qPrintable(outcome.problem));
    QCOMPARE(outcome.kind, AppDatabase::StartOutcome::Kind::SetAside);
    // The set-aside name adds the start time: 2025-03-04 05:06:07 gives
    // ".damaged-20250304-050607".
    QCOMPARE(outcome.setAsidePath, path + QStringLiteral(".damaged-20250304-050607"));
    // The new store is whole and empty.
    QCOMPARE(fixtures::appliedMigrations(path), kAllMigrations);
    QCOMPARE(store->pool().read([](Connection &c) { return ClipRecord::getHistorySize(c); }), 0);
    // The old one lies beside it untouched, its companions with it; the message names it.
    const QFileInfo keptAside(outcome.setAsidePath);
    // How "untouched" is checked depends on the kind of entry: the folder keeps its subfolder, the
    // pipe is still neither file nor folder, the links are still links, and regular files keep
    // their bytes.
    if (fault == QLatin1String("folder")) {
        QVERIFY(QFileInfo(outcome.setAsidePath + QStringLiteral("/inside")).isDir());
    } else if (fault == QLatin1String("pipe")) {
        QVERIFY(!keptAside.isFile() && keptAside.exists() && !keptAside.isDir());
    } else if (fault == QLatin1String("device") || fault == QLatin1String("dangling")) {
        QVERIFY(keptAside.isSymLink());
    } else {
        QFile aside(outcome.setAsidePath);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damagedBytes);
    }
    if (fault == QLatin1String("garbage")) {
        QFile movedWal(outcome.setAsidePath + QStringLiteral("-wal"));
        QVERIFY(movedWal.open(QIODevice::ReadOnly));
        QCOMPARE(movedWal.readAll(), QByteArray("left by the damaged store"));
    }
    QVERIFY2(outcome.message().contains(outcome.setAsidePath), qPrintable(outcome.message()));
    QVERIFY(log.texts(QtCriticalMsg).join(QLatin1Char('\n')).contains(outcome.setAsidePath));

    // A second damaged store in the same second gets a name of its own.
    store.reset();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile again(path);
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.write(QByteArray(5000, 'y'));
    again.close();
    store = AppDatabase::openForStart(path, outcome, 1000ms, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    QVERIFY(store);
    // The name from the first set-aside is taken, so "-2" is appended.
    QCOMPARE(outcome.setAsidePath, path + QStringLiteral(".damaged-20250304-050607-2"));
}

// BEGIN IMMEDIATE on a second connection takes the write lock and holds it until COMMIT.
void TestAppDatabase::lockedStoreIsWaitedForThenRefused()
{
    const QString path = freshPath();
    AppDatabase::open(path).reset();
    auto locker = std::make_unique<Connection>(path, Connection::Access::ReadWrite);
    locker->executeScript(QStringLiteral("BEGIN IMMEDIATE"));

    // Held for the whole wait: refused, with the reason, and nothing moved.
    AppDatabase::StartOutcome outcome;
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!AppDatabase::openForStart(path, outcome, 1000ms));
    // The start must have waited the full 1000 ms before it gave up. It then reports Unusable with
    // a message that names the lock, and the file stays where it was.
    QVERIFY(waited.elapsed() >= 1000);
    QCOMPARE(outcome.kind, AppDatabase::StartOutcome::Kind::Unusable);
    QVERIFY2(outcome.message().startsWith(QStringLiteral("Quellbox cannot start: another program keeps")) &&
                 outcome.message().contains(QLatin1String("locked")),
             qPrintable(outcome.message()));
    QVERIFY(QFileInfo(path).isFile());

    // Let go of while it waits: opened.
    QThread *release = QThread::create([&locker] {
        QThread::msleep(800);
        locker->executeScript(QStringLiteral("COMMIT"));
    });
    release->start();
    auto store = AppDatabase::openForStart(path, outcome, 20000ms);
    QVERIFY(release->wait(10000));
    delete release;
    QVERIFY(store);
    QCOMPARE(outcome.kind, AppDatabase::StartOutcome::Kind::Opened);
    QVERIFY(outcome.message().isEmpty());
}

// The same duplicate-height file as failedMigrationIsRolledBackAndNotRecorded, opened through
// openForStart. A failed migration makes the store Unusable, but it is not set aside, and its
// bytes do not change.
void TestAppDatabase::storeThatCannotBeBroughtUpToDateIsNotTouched()
{
    // A schema this version cannot migrate (a newer or foreign one): not damage, so it stays.
    const QString path = freshPath();
    writeVersion2File(path, QStringLiteral(",\n    height INTEGER"));
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    AppDatabase::StartOutcome outcome;
    LogCapture log({kDatabaseLog});
    QVERIFY(!AppDatabase::openForStart(path, outcome, 1000ms));
    QCOMPARE(outcome.kind, AppDatabase::StartOutcome::Kind::Unusable);
    QVERIFY2(outcome.problem.contains(QLatin1String("duplicate column name: height")), qPrintable(outcome.problem));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    // No .damaged- entry may appear beside the store.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}),
             QStringList());
}

void TestAppDatabase::programStartsOverADamagedStore_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("garbage") << false;
    // Opened without care, a pipe would hold the start for ever.
    QTest::newRow("a pipe") << true;
}

// Runs the real program over a data folder that holds 8192 bytes of garbage, or a pipe, in place
// of the store.
void TestAppDatabase::programStartsOverADamagedStore()
{
    QFETCH(bool, pipe);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data/me.kelmor.quellbox"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray garbage(8192, 'g');
    if (pipe) {
        QVERIFY(makePipe(folder + QStringLiteral("/quellbox.db")));
    } else {
        QFile file(folder + QStringLiteral("/quellbox.db"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();
    }

    QProcess program;
    startProgram(program, home);
    QString errors;
    // readAllStandardError returns only what arrived since the last call, so the text is gathered
    // with += while QTRY polls.
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(program.readAllStandardError())).contains(kAllDone),
                             kQuellboxTryTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(program.readAllStandardError()))
                                 .contains(QLatin1String("a new, empty clip history was started")),
                             kQuellboxTryTimeoutMs);
    // QDir::System is needed for a pipe to be listed. There must be exactly one set-aside entry,
    // and standard error must name its full path.
    const QStringList aside =
        QDir(folder).entryList({QStringLiteral("quellbox.db.damaged-*")}, QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(errors.contains(folder + QLatin1Char('/') + aside[0]), qPrintable(errors));
    if (!pipe) {
        QFile kept(folder + QLatin1Char('/') + aside[0]);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
    }
    QCOMPARE(fixtures::appliedMigrations(folder + QStringLiteral("/quellbox.db")), kAllMigrations);
    // Still running after 500 ms means the program went on with its new store. SIGTERM then ends
    // it with status 0.
    QVERIFY2(!program.waitForFinished(500), qPrintable(errors));
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Two starts with no usable store: a plain file where the program folder has to be created, and a
// store held locked by this test.
void TestAppDatabase::programEndsWithStatusOneWhenNoStoreCanBeUsed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the program folder goes") << "folder"
                                                          << "its folder cannot be written to";
    QTest::newRow("locked by another program") << "locked"
                                               << "locked";
}

void TestAppDatabase::programEndsWithStatusOneWhenNoStoreCanBeUsed()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data/me.kelmor.quellbox"));
    std::unique_ptr<Connection> locker;
    // The blocker file is created and kept empty. Its parent folder is made first so the file can
    // be created.
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // The store is first made whole by a normal open and closed, so the only thing wrong with
        // it is the lock held by locker.
        AppDatabase::open(folder + QStringLiteral("/quellbox.db")).reset();
        locker = std::make_unique<Connection>(folder + QStringLiteral("/quellbox.db"), Connection::Access::ReadWrite);
        locker->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }

    QProcess program;
    startProgram(program, home);
    // The reason goes to the log as the window shows it; the window waits for the user.
    QString errors;
    // The 30 s limit leaves time for the program to wait on the lock before it gives its reason.
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(program.readAllStandardError()))
                                 .contains(QLatin1String("Quellbox cannot start: ")),
                             30000);
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    // The program must still be running, waiting for the user, before terminate stands in for
    // closing the window. It then has to exit normally with status 1.
    QVERIFY2(!program.waitForFinished(500), qPrintable(errors));
    program.terminate(); // as the user closing the window
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

// XDG_DATA_HOME and XDG_CONFIG_HOME point inside home, so the child reads and writes only there.
// The offscreen platform lets its windows exist without a display.
void TestAppDatabase::startProgram(QProcess &program, const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path()); // a core dump, if any, lands in the temporary folder
    program.start(QStringLiteral(QUELLBOX_BINARY), QStringList());
    QVERIFY(program.waitForStarted());
}

// A clean start into an empty home: a migrated store, the images folder created by the sweep, and
// status 0 after SIGTERM.
void TestAppDatabase::programOpensTheStoreAndKeepsRunning()
{
    QTemporaryDir home;
    QProcess program;
    startProgram(program, home);
    // Wait for the program's own word before opening the file: a second connection while it
    // is still being created could stop the switch to write-ahead logging.
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(program.readAllStandardError())).contains(kAllDone),
                             kQuellboxTryTimeoutMs);
    const QString path = home.filePath(QStringLiteral("data/me.kelmor.quellbox/quellbox.db"));
    QCOMPARE(fixtures::appliedMigrations(path), kAllMigrations);
    // The sweep, started after the open, asks for the images folder and so creates it.
    QTRY_VERIFY(QFileInfo(home.filePath(QStringLiteral("data/me.kelmor.quellbox/images"))).isDir());
    QVERIFY2(!program.waitForFinished(500), qPrintable(errors));
    program.terminate(); // SIGTERM: a normal quit
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// An image clip with a clip_images row and a text clip share a folder. Deleting the folder and
// then the image clip checks both foreign-key actions.
void TestAppDatabase::deletesCascadeToImagesAndDetachFromFolders()
{
    QTemporaryDir folder;
    auto store = AppDatabase::open(folder.filePath(QStringLiteral("quellbox.db")));
    const QString png = folder.filePath(QStringLiteral("IMG.png"));
    QFile file(png);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    store->pool().write([](Connection &c) {
        const qint64 folderId = fixtures::insertFolder(c, QStringLiteral("Work"));
        ClipRecord image = fixtures::textClip(QStringLiteral("x"), fixtures::utc(2024, 1, 1, 9, 0), 0, folderId);
        image.uuid = QStringLiteral("IMG");
        image.clipType = ClipRecord::kTypeImage;
        image.content.clear();
        image.insert(c);
        fixtures::textClip(QStringLiteral("kept"), fixtures::utc(2024, 1, 1, 9, 1), 0, folderId).insert(c);
        fixtures::insertImageFileRow(c, QStringLiteral("IMG"), QStringLiteral("images/IMG.png"), 0);
    });

    // ON DELETE SET NULL: both clips survive the folder's removal and lose their folder.
    store->pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM folders")); });
    store->pool().read([](Connection &c) {
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toInt(), 2);
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE folder_id IS NULL")).toInt(), 2);
    });
    // ON DELETE CASCADE removes the image row along with its clip. The text clip stays, so one
    // clip is left.
    store->pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips WHERE uuid = 'IMG'")); });
    store->pool().read([](Connection &c) {
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clip_images")).toInt(), 0);
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toInt(), 1);
    });
    QVERIFY(QFileInfo::exists(png)); // the sweep removes it later, not the delete

    // With foreign keys on, a clip cannot name a folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, store->pool().write([](Connection &c) {
        fixtures::textClip(QStringLiteral("y"), fixtures::utc(2024, 1, 1, 9, 2), 0, 999).insert(c);
    }));
}

void TestAppDatabase::sweepRemovesOnlyOldUnreferencedPngFiles()
{
    QTemporaryDir folder;
    auto store = AppDatabase::open(folder.filePath(QStringLiteral("quellbox.db")));
    const QString images = folder.filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(images));
    // The sweep takes this fixed time as now. Ages in the table below are seconds before it, and
    // the 60-second entry is the one that sits exactly at the cut-off.
    const QDateTime now = fixtures::utc(2024, 5, 1, 12, 0);

    struct Entry {
        const char *name;
        std::optional<int> ageSeconds; // nothing: the date cannot be read
        bool survives;
    };
    const Entry entries[] = {
        {"A.png", 3600, true},         // named by a row with a file path
        {"a.png", 3600, false},        // names are compared case-sensitively
        {"B.png", 120, false},         // old and named by no row
        {"C.png", 30, true},           // too young
        {"G.png", 60, true},           // exactly at the cut-off: not strictly older
        {"D.png", std::nullopt, true}, // unreadable date
        {"E.PNG", 120, false},         // the extension is compared lower-cased
        {"F.png", 120, false},         // its row has no file path, so it protects nothing
        {".hidden.png", 120, false},   // hidden files are listed too
        {"notes.txt", 3600, true},     // not a PNG
    };
    // The date function below answers from this map. An entry with no age maps to nullopt, which
    // stands for a date that cannot be read.
    QHash<QString, std::optional<QDateTime>> dates;
    for (const Entry &entry : entries) {
        QFile file(QDir(images).filePath(QLatin1String(entry.name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        dates.insert(QLatin1String(entry.name),
                     entry.ageSeconds ? std::optional<QDateTime>(now.addSecs(-*entry.ageSeconds)) : std::nullopt);
    }
    // Clip A gets an image row with the path images/A.png. Clip F gets an image row with no file
    // path, so it protects no file.
    store->pool().write([](Connection &c) {
        for (const char *uuid : {"A", "F"}) {
            ClipRecord clip = fixtures::textClip(QString::fromLatin1(uuid), fixtures::utc(2024, 1, 1, 9, 0));
            clip.uuid = QString::fromLatin1(uuid);
            clip.insert(c);
        }
        fixtures::insertImageFileRow(c, QStringLiteral("A"), QStringLiteral("images/A.png"));
        c.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size) VALUES ('F', x'89', 1)"));
    });

    LogCapture log({kDatabaseLog});
    QStringList asked;
    const auto report =
        StoredImageFiles::cleanOrphanedImageFiles(store->pool(), images, now, [&](const QFileInfo &file) {
            asked.append(file.fileName());
            return dates.value(file.fileName());
        });
    for (const Entry &entry : entries)
        QVERIFY2(QFileInfo::exists(QDir(images).filePath(QLatin1String(entry.name))) == entry.survives, entry.name);
    QVERIFY(report.ran);
    // Five removed (a.png, B.png, E.PNG, F.png, .hidden.png) and four kept (A.png, C.png, G.png,
    // D.png). notes.txt is not a PNG and is in neither count.
    QCOMPARE(report.removed, 5);
    QCOMPARE(report.kept, 4);
    QCOMPARE(log.lines().size(), 1);
    QCOMPARE(log.lines().first().type, QtInfoMsg);
    QCOMPARE(log.lines().first().text, QStringLiteral("Image orphan cleanup: 5 removed, 4 kept"));
    // A file named by a row is kept without its date being read, and a file that is not a PNG is
    // never looked at. The date function is asked only about unnamed PNGs.
    QVERIFY(!asked.contains(QStringLiteral("A.png"))); // a named file needs no date
    QVERIFY(!asked.contains(QStringLiteral("notes.txt")));
}

void TestAppDatabase::sweepWithoutPngFilesReadsNothingAndLogsNothing()
{
    QTemporaryDir folder;
    // A store without the clip_images table: any read of it would fail and log.
    db::DatabasePool empty(folder.filePath(QStringLiteral("empty.db")));
    const QString images = folder.filePath(QStringLiteral("images"));
    // sub.png.d is a folder whose name contains ".png", with a PNG inside it. Neither it nor its
    // contents may count, so the images folder holds no PNG at its top level.
    QVERIFY(QDir().mkpath(images + QStringLiteral("/sub.png.d")));
    QFile text(images + QStringLiteral("/notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    QFile nested(images + QStringLiteral("/sub.png.d/X.png")); // no recursion into sub-folders
    QVERIFY(nested.open(QIODevice::WriteOnly));
    nested.close();

    LogCapture log({kDatabaseLog});
    bool askedForDate = false;
    const auto report = StoredImageFiles::cleanOrphanedImageFiles(empty, images, QDateTime::currentDateTimeUtc(),
                                                                  [&](const QFileInfo &) {
                                                                      askedForDate = true;
                                                                      return std::optional<QDateTime>();
                                                                  });
    // With no PNG to consider, the sweep does not run, does not query the store (which has no
    // tables), asks for no date and logs nothing.
    QVERIFY(!report.ran);
    QVERIFY(!askedForDate);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(QFileInfo::exists(images + QStringLiteral("/sub.png.d/X.png")));
}

// Here a day-old PNG is there, but the store has no clip_images table. The sweep must stop before
// removing anything and log one critical line that names the table.
void TestAppDatabase::sweepStopsWhenTheReferencedNamesCannotBeRead()
{
    QTemporaryDir folder;
    db::DatabasePool empty(folder.filePath(QStringLiteral("empty.db")));
    const QString images = folder.filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(images));
    QFile png(images + QStringLiteral("/OLD.png"));
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.close();

    LogCapture log({kDatabaseLog});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto report = StoredImageFiles::cleanOrphanedImageFiles(
        empty, images, now, [&](const QFileInfo &) { return std::optional<QDateTime>(now.addDays(-1)); });
    QVERIFY(!report.ran);
    QVERIFY(QFileInfo::exists(images + QStringLiteral("/OLD.png")));
    QCOMPARE(log.lines().size(), 1);
    QCOMPARE(log.lines().first().type, QtCriticalMsg);
    QVERIFY2(log.lines().first().text.startsWith(QLatin1String("Image orphan cleanup failed: ")) &&
                 log.lines().first().text.contains(QLatin1String("clip_images")),
             qPrintable(log.lines().first().text));
}

// images is a regular file here. The sweep stops without a log line and leaves the file alone.
void TestAppDatabase::sweepStopsSilentlyWithoutAFolder()
{
    QTemporaryDir folder;
    auto store = AppDatabase::open(folder.filePath(QStringLiteral("quellbox.db")));
    QFile notAFolder(folder.filePath(QStringLiteral("images")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    LogCapture log({kDatabaseLog});
    const auto report = StoredImageFiles::cleanOrphanedImageFiles(
        store->pool(), notAFolder.fileName(), QDateTime::currentDateTimeUtc(), platform::FileDates::creationDate);
    QVERIFY(!report.ran);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(QFileInfo(notAFolder.fileName()).isFile());
}

// Stored paths that stay inside the images folder. "..X.png" is a file name, not a step up.
void TestAppDatabase::resolveImagePathAppendsTheStoredPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("image file") << "images/X.png";
    QTest::newRow("nested") << "images/sub/X.png";
    QTest::newRow("dots inside a name") << "images/..X.png";
    QTest::newRow("current folder") << "./images/X.png";
}

void TestAppDatabase::resolveImagePathAppendsTheStoredPath()
{
    QFETCH(QString, stored);
    const QString program = m_dataHome->filePath(QStringLiteral("me.kelmor.quellbox"));
    // The result is the program folder under m_dataHome joined with the stored text as it was
    // given.
    QCOMPARE(StoredImageFiles::resolveImagePath(stored), program + QLatin1Char('/') + stored);
    QVERIFY(!QFileInfo::exists(program)); // nothing is created but the data directory itself
}

// Paths that leave the images folder: absolute, climbing out, ending in "..", empty, a Qt resource
// path, or inside the program folder but beside images. Each must throw QuellboxError.
void TestAppDatabase::resolveImagePathRefusesPathsOutsideTheFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("parent") << "../secret.png";
    QTest::newRow("climbing out") << "images/../../secret.png";
    QTest::newRow("ends in parent") << "images/..";
    QTest::newRow("empty") << "";
    QTest::newRow("Qt resource") << ":/qt/etc/x.png";
    QTest::newRow("outside the images folder") << "settings.json";
    QTest::newRow("beside the images folder") << "./quellbox.db";
}

void TestAppDatabase::resolveImagePathRefusesPathsOutsideTheFolder()
{
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(QuellboxError, StoredImageFiles::resolveImagePath(stored));
}

// imagesDirectory creates the folder. Links are then planted inside it: to a file outside, to a
// folder outside, to nothing, and to a file inside.
void TestAppDatabase::resolveImagePathFollowsLinks()
{
    const QString images = StoredImageFiles::imagesDirectory();
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile own(images + QStringLiteral("/own.png"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    QVERIFY(QFile::link(secret, images + QStringLiteral("/planted.png")));
    QVERIFY(QFile::link(outside.path(), images + QStringLiteral("/elsewhere")));
    QVERIFY(QFile::link(images + QStringLiteral("/gone.png"), images + QStringLiteral("/dangling.png")));
    QVERIFY(QFile::link(images + QStringLiteral("/own.png"), images + QStringLiteral("/alias.png")));

    // Refused once a link leads out of the folder or nowhere, even when the file beyond it does
    // not exist yet.
    for (const char *refused :
         {"images/planted.png", "images/elsewhere/secret.png", "images/elsewhere/new.png", "images/dangling.png"})
        QVERIFY_THROWS_EXCEPTION(QuellboxError, StoredImageFiles::resolveImagePath(QString::fromLatin1(refused)));
    // A link that stays inside the folder, a file there and one not written yet are fine.
    for (const char *kept : {"images/alias.png", "images/own.png", "images/new.png"})
        QCOMPARE(StoredImageFiles::resolveImagePath(QString::fromLatin1(kept)),
                 QFileInfo(images).path() + QLatin1Char('/') + QString::fromLatin1(kept));
    // The images folder is removed, so later tests start without these links.
    QVERIFY(QDir(images).removeRecursively());
}

void TestAppDatabase::imagesDirectoryIsCreatedOnRequest()
{
    const QString program = m_dataHome->filePath(QStringLiteral("me.kelmor.quellbox"));
    const QString images = StoredImageFiles::imagesDirectory();
    QCOMPARE(images, program + QStringLiteral("/images"));
    QVERIFY(QFileInfo(images).isDir());
    // A second call, with the folder already there, returns the same path without throwing.
    QCOMPARE(StoredImageFiles::imagesDirectory(), images); // again: no error when it exists

    QVERIFY(QDir(program).removeRecursively());
    // The program folder is replaced by a file, so the images folder cannot be made and the call
    // must throw. The file is removed afterwards for later tests.
    QFile blocker(program); // a file where the program folder must be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(QuellboxError, StoredImageFiles::imagesDirectory());
    QVERIFY(QFile::remove(program));
}

void TestAppDatabase::imagesFolderThatIsALinkIsRefused()
{
    const QString program = m_dataHome->filePath(QStringLiteral("me.kelmor.quellbox"));
    QVERIFY(QDir().mkpath(program));
    QDir(program + QStringLiteral("/images")).removeRecursively();
    // Another folder full of pictures the sweep would take for orphans.
    QTemporaryDir elsewhere;
    const QString picture = elsewhere.filePath(QStringLiteral("holiday.png"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // images is made a link to a folder outside that holds a picture, which a sweep through the
    // link would count as an orphan.
    QVERIFY(QFile::link(elsewhere.path(), program + QStringLiteral("/images")));

    LogCapture log({kDatabaseLog});
    // Each of the four ways in is tried twice. Three throw, and removeImageFiles removes nothing
    // and returns 0, so the picture outside survives.
    for (int i = 0; i < 2; ++i) {
        QVERIFY_THROWS_EXCEPTION(QuellboxError, StoredImageFiles::imagesDirectory());
        QVERIFY_THROWS_EXCEPTION(QuellboxError,
                                 StoredImageFiles::resolveImagePath(QStringLiteral("images/holiday.png")));
        QVERIFY_THROWS_EXCEPTION(QuellboxError, StoredImageFiles::readImageFile(QStringLiteral("images/holiday.png")));
        QCOMPARE(StoredImageFiles::removeImageFiles({QStringLiteral("images/holiday.png")}), 0);
    }
    QVERIFY(QFileInfo::exists(picture));
    // Said once, whatever asks.
    const QStringList refusals = log.texts(QtWarningMsg).filter(QStringLiteral("The images folder"));
    // Eight refusals in all, and only one warning, which names the link.
    QCOMPARE(refusals.size(), 1);
    QVERIFY2(refusals[0].contains(QLatin1String("a link")), qPrintable(refusals[0]));
    QVERIFY(QFile::remove(program + QStringLiteral("/images")));
}

void TestAppDatabase::storedImageFilesAreReadOnlyWhenRegularAndBounded()
{
    const QString images = StoredImageFiles::imagesDirectory();
    QFile good(images + QStringLiteral("/GOOD.png"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    // The bytes start with the byte 0x89 and "PNG", so what comes back can be compared exactly.
    good.write("\x89PNG and the rest");
    good.close();
    const QString pipe = images + QStringLiteral("/PIPE.png");
    QVERIFY(makePipe(pipe));
    // 4 GB that take no room on the disk.
    QFile huge(images + QStringLiteral("/HUGE.png"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // resize makes the file 4 GiB long without writing data. The reader must refuse it from its
    // size instead of reading it.
    QVERIFY(huge.resize(4LL * 1024 * 1024 * 1024));
    huge.close();

    const StoredImageFiles::ImageFile read = StoredImageFiles::readImageFile(QStringLiteral("images/GOOD.png"));
    QCOMPARE(read.bytes, QByteArray("\x89PNG and the rest"));
    QCOMPARE(read.path, images + QStringLiteral("/GOOD.png"));

    // The reason and whether it was already given, for a second read of the same file.
    const auto failures = [](const QString &stored) {
        QStringList seen;
        for (int i = 0; i < 2; ++i) {
            try {
                StoredImageFiles::readImageFile(stored);
                seen.append(QStringLiteral("read"));
            } catch (const QuellboxError &error) {
                seen.append(error.description() +
                            (StoredImageFiles::isRepeatedRefusal(error) ? QStringLiteral(" (again)") : QString()));
            }
        }
        return seen;
    };
    QStringList pipeFailures;
    // openingTheOtherEndOf(pipe) is passed to finishesWithin with the 10 s limit, so an open that
    // waited on the pipe would end and fail the check instead of hanging.
    QVERIFY(finishesWithin(
        10s, [&] { pipeFailures = failures(QStringLiteral("images/PIPE.png")); }, openingTheOtherEndOf(pipe)));
    QCOMPARE(pipeFailures, (QStringList{QStringLiteral("it is not a regular file"),
                                        QStringLiteral("it is not a regular file (again)")}));
    QStringList hugeFailures;
    QVERIFY(finishesWithin(10s, [&] { hugeFailures = failures(QStringLiteral("images/HUGE.png")); }));
    // 268435456 bytes is 256 MiB, far below the 4 GiB file. Both reads are refused, and the second
    // is marked as repeated.
    QCOMPARE(hugeFailures, (QStringList{QStringLiteral("it is larger than 268435456 bytes"),
                                        QStringLiteral("it is larger than 268435456 bytes (again)")}));
    // A missing file is no refusal: it is said every time.
    const QStringList missing = failures(QStringLiteral("images/NONE.png"));
    // A missing file gives an error both times, but the second is not marked as repeated, so it is
    // reported again.
    QCOMPARE(missing.size(), 2);
    QVERIFY2(!missing[1].endsWith(QLatin1String("(again)")), qPrintable(missing[1]));
    QVERIFY(QDir(images).removeRecursively());
}

// Runs the slots with a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_AppDatabase.moc"
