#include "core/Database/AppDatabase.h"

#include "core/AppNotifications.h"
#include "core/Database/ClipStore.h"
#include "core/Database/ClipTally.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoreRecovery.h"
#include "core/Database/StoreUpkeep.h"
#include "core/Database/StoredDate.h"
#include "core/Database/StoredImageFiles.h"
#include "core/Errors.h"
#include "platform/AppPaths.h"
#include "platform/BackgroundTasks.h"
#include "platform/FileDates.h"
#include "platform/PrivateFiles.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcAppDatabase, "me.kelmor.quellbox.AppDatabase", QtInfoMsg)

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
};

} // namespace

namespace {

std::atomic<AppDatabase *> g_shared{nullptr};
std::once_flag g_sharedOnce;
AppDatabase::StartOutcome g_sharedOutcome;
std::atomic<bool> g_updating{false};
std::atomic<std::chrono::milliseconds> g_updateWait{AppDatabase::kLongUpdate};
std::function<void()> g_beforeUpdate;
std::function<void(const AppDatabase::StartOutcome &)> g_lateOutcomeHandler;

bool isLock(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

QString AppDatabase::StartOutcome::message() const
{
    switch (kind) {
    case Kind::Opened:
        return {};
    case Kind::SetAside:
        return QCoreApplication::translate(
                   "AppDatabase", "The clip history could not be read: its store was damaged (%1). It was kept as "
                                  "\"%2\", and a new, empty clip history was started.")
            .arg(problem, setAsidePath);
    case Kind::Unusable:
        return QCoreApplication::translate("AppDatabase", "Quellbox cannot start: %1.").arg(problem);
    }
    return {};
}

std::unique_ptr<AppDatabase> AppDatabase::openForStart(const QString &databasePath, StartOutcome &outcome,
                                                       std::chrono::milliseconds lockWait, const QDateTime &now,
                                                       std::chrono::milliseconds updateWait)
{
    outcome = StartOutcome();
    outcome.path = databasePath;
    const QDeadlineTimer deadline(lockWait);
    bool setAside = false;
    for (;;) {
        QString damage = StoreRecovery::damageOf(databasePath).value_or(QString());
        if (damage.isEmpty()) {
            try {
                return openUpdating(databasePath, updateWait);
            } catch (const db::DatabaseError &error) {
                if (isLock(error.code())) {
                    // A session that ends the program meanwhile is not kept waiting.
                    if (!deadline.hasExpired() && !platform::TerminationSignals::wasRequested()) {
                        QThread::msleep(200);
                        continue;
                    }
                    outcome.kind = StartOutcome::Kind::Unusable;
                    outcome.problem =
                        QCoreApplication::translate("AppDatabase", "another program keeps its clip store %1 locked")
                            .arg(databasePath);
                    return nullptr;
                }
                if (!StoreRecovery::isDamage(error.code())) {
                    outcome.kind = StartOutcome::Kind::Unusable;
                    outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                          .arg(databasePath, error.description());
                    return nullptr;
                }
                damage = error.description();
            } catch (const std::exception &error) {
                outcome.kind = StartOutcome::Kind::Unusable;
                outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                      .arg(databasePath, describeError(error));
                return nullptr;
            }
        }
        if (setAside) {
            // The new store is damaged too: nothing more to try.
            outcome.kind = StartOutcome::Kind::Unusable;
            outcome.problem = QCoreApplication::translate("AppDatabase", "a new clip store at %1 cannot be made: %2")
                                  .arg(databasePath, damage);
            return nullptr;
        }
        QString aside;
        try {
            aside = StoreRecovery::setAsideDamaged(databasePath, damage, now);
        } catch (const QuellboxError &) {
            outcome.kind = StartOutcome::Kind::Unusable;
            outcome.problem =
                QCoreApplication::translate("AppDatabase", "its damaged clip store %1 cannot be moved aside (%2)")
                    .arg(databasePath, damage);
            return nullptr;
        }
        setAside = true;
        outcome.kind = StartOutcome::Kind::SetAside;
        outcome.setAsidePath = aside;
        outcome.problem = damage;
    }
}

AppDatabase::StartOutcome AppDatabase::openShared(std::chrono::milliseconds lockWait)
{
    std::call_once(g_sharedOnce, [lockWait] {
        QString path;
        try {
            path = databaseURL();
        } catch (const QuellboxError &error) {
            g_sharedOutcome.kind = StartOutcome::Kind::Unusable;
            g_sharedOutcome.problem = QCoreApplication::translate("AppDatabase", "its folder cannot be written to (%1)")
                                          .arg(error.description());
            qCCritical(lcAppDatabase).noquote() << g_sharedOutcome.message();
            return;
        }
        StoreUpkeep::removeClearLeftovers(path);
        std::unique_ptr<AppDatabase> opened =
            openForStart(path, g_sharedOutcome, lockWait, QDateTime::currentDateTime(), g_updateWait.load());
        if (!opened) {
            qCCritical(lcAppDatabase).noquote() << g_sharedOutcome.message();
            return;
        }
        AppDatabase *database = opened.release();
        g_shared.store(database);
        // The store lives until the process ends; its statistics are refreshed on the way out.
        qAddPostRoutine([] { g_shared.load()->pool().optimize(); });
        database->whenUpdated([database, path](std::exception_ptr error) {
            if (!error) {
                if (!g_updating.load()) {
                    database->finishStart();
                    return;
                }
                // On the application's thread, where the store's folder is watched from.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [database] {
                        database->finishStart();
                        g_updating = false;
                        qCInfo(lcAppDatabase) << "The clip history is up to date";
                        AppNotifications::shared().postHistoryUpdateEnded();
                        AppNotifications::shared().postClipboardDidChange();
                    },
                    Qt::QueuedConnection);
                return;
            }
            database->recoverFromLateUpdate(path, error);
        });
    });
    return g_sharedOutcome;
}

void AppDatabase::finishStart()
{
    try {
        keepWhole();
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store cannot be kept whole: %1").arg(error.description());
    }
    reportFutureDates(pool(), QDateTime::currentDateTimeUtc());
    // What an earlier trim or version left free goes back now.
    m_upkeep->giveSpaceBack();
    platform::BackgroundTasks::start([this] {
        QString folder;
        try {
            folder = StoredImageFiles::imagesDirectory();
        } catch (const QuellboxError &) {
            return;
        }
        StoredImageFiles::cleanOrphanedImageFiles(pool(), folder, QDateTime::currentDateTimeUtc(),
                                                  platform::FileDates::creationDate);
    });
}

void AppDatabase::recoverFromLateUpdate(const QString &path, std::exception_ptr error)
{
    StartOutcome outcome;
    outcome.path = path;
    QString description;
    int code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const db::DatabaseError &failure) {
        description = failure.description();
        code = failure.code();
    } catch (const std::exception &failure) {
        description = describeError(failure);
    }
    qCCritical(lcAppDatabase).noquote() << QStringLiteral("The update of the clip store failed: %1").arg(description);
    if (StoreRecovery::isDamage(code)) {
        // As a start that finds the store damaged does: kept whole under another name, and a
        // new store made in its place.
        try {
            QString aside;
            m_pool->reopen(db::DatabasePool::Closing::KeepFiles, [&] {
                aside = StoreRecovery::setAsideDamaged(path, description, QDateTime::currentDateTime());
            });
            m_pool->holdingWriter([this] { migrate(*m_pool); });
            outcome.kind = StartOutcome::Kind::SetAside;
            outcome.setAsidePath = aside;
            outcome.problem = description;
        } catch (const std::exception &failure) {
            outcome.kind = StartOutcome::Kind::Unusable;
            outcome.problem = QCoreApplication::translate("AppDatabase", "a new clip store at %1 cannot be made: %2")
                                  .arg(path, describeError(failure));
        }
    } else {
        outcome.kind = StartOutcome::Kind::Unusable;
        outcome.problem =
            QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2").arg(path, description);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, outcome] {
            if (outcome.kind == StartOutcome::Kind::SetAside)
                finishStart();
            g_updating = false;
            AppNotifications::shared().postHistoryUpdateEnded();
            AppNotifications::shared().postClipboardDidChange();
            if (g_lateOutcomeHandler)
                g_lateOutcomeHandler(outcome);
        },
        Qt::QueuedConnection);
}

// The update of the store, on a thread of its own.
struct AppDatabase::Update {
    QMutex mutex;
    QWaitCondition ended;
    bool done = false;
    std::exception_ptr error;
    std::function<void(std::exception_ptr)> whenDone;
    std::thread thread;
};

std::unique_ptr<AppDatabase> AppDatabase::openUpdating(const QString &databasePath, std::chrono::milliseconds wait)
{
    auto database = std::unique_ptr<AppDatabase>(new AppDatabase(std::make_unique<DatabasePool>(databasePath)));
    // A store another program keeps locked, or one that is no database, is found before the
    // update may go on beside the start: the start handles both itself.
    database->m_pool->write([](Connection &c) { db::DatabaseMigrator::appliedIdentifiers(c); });
    auto update = std::make_shared<Update>();
    DatabasePool *pool = database->m_pool.get();
    const std::function<void()> beforeUpdate = g_beforeUpdate;
    update->thread = std::thread([pool, update, beforeUpdate] {
        std::exception_ptr error;
        try {
            // No write comes between the migrations: a copy made meanwhile waits for the last.
            pool->holdingWriter([pool, &beforeUpdate] {
                if (beforeUpdate)
                    beforeUpdate();
                migrate(*pool);
            });
            pool->optimize();
        } catch (...) {
            error = std::current_exception();
        }
        std::function<void(std::exception_ptr)> whenDone;
        {
            QMutexLocker locker(&update->mutex);
            update->done = true;
            update->error = error;
            whenDone = std::move(update->whenDone);
            update->ended.wakeAll();
        }
        if (whenDone)
            whenDone(error);
    });
    QMutexLocker locker(&update->mutex);
    const QDeadlineTimer deadline(wait);
    while (!update->done && update->ended.wait(&update->mutex, deadline)) {
    }
    if (update->done) {
        locker.unlock();
        update->thread.join();
        if (update->error)
            std::rethrow_exception(update->error);
        return database;
    }
    g_updating = true;
    qCInfo(lcAppDatabase).noquote() << QStringLiteral(
        "The update of the clip store takes more than a second: the program starts meanwhile, the clip list shows "
        "\"Updating the clip history…\", and what is copied meanwhile is saved once it is over");
    database->m_update = update;
    return database;
}

bool AppDatabase::isUpdating()
{
    return g_updating.load();
}

void AppDatabase::whenUpdated(std::function<void(std::exception_ptr)> ended)
{
    std::exception_ptr error;
    if (m_update) {
        QMutexLocker locker(&m_update->mutex);
        if (!m_update->done) {
            m_update->whenDone = std::move(ended);
            return;
        }
        error = m_update->error;
    }
    ended(error);
}

void AppDatabase::setUpdateWait(std::chrono::milliseconds wait)
{
    g_updateWait = wait;
}

void AppDatabase::setBeforeUpdate(std::function<void()> hook)
{
    g_beforeUpdate = std::move(hook);
}

void AppDatabase::setLateOutcomeHandler(std::function<void(const StartOutcome &)> handler)
{
    g_lateOutcomeHandler = std::move(handler);
}

AppDatabase &AppDatabase::shared()
{
    if (AppDatabase *database = g_shared.load())
        return *database;
    const StartOutcome outcome = openShared();
    AppDatabase *database = g_shared.load();
    if (!database)
        qFatal("Failed to open database: %s", qUtf8Printable(outcome.problem));
    return *database;
}

std::unique_ptr<AppDatabase> AppDatabase::open(const QString &databasePath)
{
    auto pool = std::make_unique<DatabasePool>(databasePath);
    migrate(*pool);
    pool->optimize();
    return std::unique_ptr<AppDatabase>(new AppDatabase(std::move(pool)));
}

AppDatabase::AppDatabase(std::unique_ptr<db::DatabasePool> pool)
    : m_pool(std::move(pool)), m_recovery(std::make_unique<StoreRecovery>(*m_pool)),
      m_upkeep(std::make_unique<StoreUpkeep>(*m_pool, *m_recovery))
{
}

// The upkeep stops and is waited for as its member goes, after the update's thread.
AppDatabase::~AppDatabase()
{
    if (m_update && m_update->thread.joinable())
        m_update->thread.join();
}

QString AppDatabase::programFolder()
{
    const QString base = platform::AppPaths::userDataDirectory();
    if (base.isEmpty())
        throw QuellboxError(QStringLiteral("the user data directory cannot be found or created"));
    return QDir(base).filePath(QString::fromLatin1(platform::AppPaths::kFolderName));
}

QString AppDatabase::databaseURL()
{
    const QString folder = programFolder();
    if (!platform::PrivateFiles::makeFolder(folder))
        throw QuellboxError(QStringLiteral("cannot create the folder %1").arg(folder));
    return QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

void AppDatabase::keepWhole()
{
    m_recovery->keepWhole([this] { m_upkeep->stopUpkeep(); });
}

int AppDatabase::reportFutureDates(DatabasePool &pool, const QDateTime &now)
{
    try {
        const std::optional<db::Row> row = pool.read([&now](Connection &c) {
            // Texts past the last date of the stored form are no dates at all.
            // By deleted flag and date: the one index by date leads with the flag.
            return c.fetchOne(QStringLiteral("SELECT count(*), max(created_at) FROM clips WHERE is_deleted IN (0, 1) "
                                             "AND created_at > ? AND created_at <= ?"),
                              {StoredDate::toText(now.addDays(1)), StoredDate::toText(StoredDate::latest())});
        });
        const int count = row ? int(row->value(0).toLongLong()) : 0;
        if (count > 0)
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("%1 clips are dated more than a day ahead of this computer's clock, the latest %2; "
                                  "what is copied now is dated just after them")
                       .arg(count)
                       .arg(row->value(1).toString());
        return count;
    } catch (const std::exception &error) {
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The dates of the clips could not be looked at: %1").arg(describeError(error));
        return 0;
    }
}

void AppDatabase::migrate(DatabasePool &pool)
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
