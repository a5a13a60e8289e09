#include "core/Database/AppDatabase.h"

#include "core/AppNotifications.h"
#include "core/Database/ClipJournal.h"
#include "core/Database/ClipStore.h"
#include "core/Database/ClipTally.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoredDate.h"
#include "platform/AppPaths.h"
#include "platform/BackgroundTasks.h"
#include "platform/DesktopNotifications.h"
#include "platform/FileDates.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <QSet>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcAppDatabase, "me.kelmor.quellbox.AppDatabase", QtInfoMsg)
Q_LOGGING_CATEGORY(lcImageLoad, "me.kelmor.quellbox.ImageLoad", QtInfoMsg)

using db::Connection;
using db::DatabasePool;

namespace {

QString programFolderOrThrow()
{
    const QString base = platform::AppPaths::userDataDirectory();
    if (base.isEmpty())
        throw QuellboxError(QStringLiteral("the user data directory cannot be found or created"));
    return QDir(base).filePath(QString::fromLatin1(platform::AppPaths::kFolderName));
}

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

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isLock(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString describe(const std::exception &error)
{
    const auto *described = dynamic_cast<const QuellboxError *>(&error);
    return described ? described->description() : QString::fromUtf8(error.what());
}

// What is wrong with the file at `path` before SQLite sees it; nothing for a file that may be
// opened as a store (a missing or empty one becomes a new store). Never blocks on what
// another program put there: a pipe or a device is refused unopened.
std::optional<QString> damageOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        return QStringLiteral("a folder stands in its place");
    platform::SafeFile::Failure failure;
    const std::unique_ptr<QFile> file = platform::SafeFile::open(path, std::numeric_limits<qint64>::max(), &failure);
    if (!file) {
        if (failure.kind == platform::SafeFile::Failure::Kind::Missing)
            return QStringLiteral("it is a link that leads nowhere");
        if (failure.isRefusal())
            return failure.reason;
        return std::nullopt; // SQLite says why it cannot be read
    }
    if (file->size() == 0)
        return std::nullopt;
    const QByteArray header = file->read(100);
    // Told apart before SQLite opens it, which would discard the files beside it.
    if (!header.startsWith(QByteArray("SQLite format 3", 16)))
        return QStringLiteral("it is not a database");
    if (header.size() < 100)
        return std::nullopt;
    // A file shorter than the size its own header gives has lost pages: SQLite itself may
    // read it without complaint until it reaches them.
    const auto byteAt = [&header](int index) { return quint32(quint8(header.at(index))); };
    qint64 pageSize = (byteAt(16) << 8) | byteAt(17);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = (qint64(byteAt(28)) << 24) | (byteAt(29) << 16) | (byteAt(30) << 8) | byteAt(31);
    if (pages > 0 && file->size() < pages * pageSize)
        return QStringLiteral("it is shorter than its own header says");
    return std::nullopt;
}

// A store file and what SQLite keeps beside it.
void removeStoreFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Removes a large file a slice at a time: the file system frees a file's space in one step as
// its last name goes, and writes to the same disk wait behind a large one.
void removeInSlices(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return;
    constexpr off_t kSlice = off_t(64) * 1024 * 1024;
    for (off_t size = status.st_size; size > 0;) {
        size = std::max<off_t>(0, size - kSlice);
        if (::truncate(name.constData(), size) != 0)
            break;
    }
    ::unlink(name.constData());
}

// A stored image file that could not be read, and whether it was already said.
class RefusedImageFile : public QuellboxError {
public:
    RefusedImageFile(const QString &description, bool repeated) : QuellboxError(description), m_repeated(repeated) {}
    bool isRepeated() const { return m_repeated; }

private:
    bool m_repeated;
};

// "quellbox.db.damaged-<date-time>", made unique; its -wal and -shm take the same name.
QString setAsideName(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// Keeps the damaged store whole under a new name, with the files SQLite keeps beside it when
// they are its own (`withCompanions`), and says so in the log; gives the new name. Throws
// QuellboxError when it cannot be moved.
QString setAsideDamaged(const QString &path, const QString &damage, const QDateTime &now, bool withCompanions = true)
{
    const QString aside = setAsideName(path, now);
    if (!QFile::rename(path, aside) && !QDir().rename(path, aside))
        throw QuellboxError(QStringLiteral("cannot move %1 aside").arg(path));
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (withCompanions && QFileInfo::exists(companion))
            QFile::rename(companion, aside + QLatin1String(suffix));
    }
    qCCritical(lcAppDatabase).noquote()
        << QStringLiteral("The clip store %1 is damaged (%2); it was moved to %3").arg(path, damage, aside);
    return aside;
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
        QString damage = damageOf(databasePath).value_or(QString());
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
                if (!isDamage(error.code())) {
                    outcome.kind = StartOutcome::Kind::Unusable;
                    outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                          .arg(databasePath, error.description());
                    return nullptr;
                }
                damage = error.description();
            } catch (const std::exception &error) {
                outcome.kind = StartOutcome::Kind::Unusable;
                outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                      .arg(databasePath, describe(error));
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
            aside = setAsideDamaged(databasePath, damage, now);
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
        // What a clear of the history left behind when the program ended in its midst.
        removeStoreFiles(path + QLatin1String(kFreshStoreSuffix));
        platform::BackgroundTasks::start(
            [cleared = path + QLatin1String(kClearedStoreSuffix)] { removeInSlices(cleared); });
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
    giveSpaceBack();
    platform::BackgroundTasks::start([this] {
        QString folder;
        try {
            folder = imagesDirectory();
        } catch (const QuellboxError &) {
            return;
        }
        cleanOrphanedImageFiles(pool(), folder, QDateTime::currentDateTimeUtc(), platform::FileDates::creationDate);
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
        description = describe(failure);
    }
    qCCritical(lcAppDatabase).noquote() << QStringLiteral("The update of the clip store failed: %1").arg(description);
    if (isDamage(code)) {
        // As a start that finds the store damaged does: kept whole under another name, and a
        // new store made in its place.
        try {
            QString aside;
            m_pool->reopen(db::DatabasePool::Closing::KeepFiles,
                           [&] { aside = setAsideDamaged(path, description, QDateTime::currentDateTime()); });
            m_pool->holdingWriter([this] { migrate(*m_pool); });
            outcome.kind = StartOutcome::Kind::SetAside;
            outcome.setAsidePath = aside;
            outcome.problem = description;
        } catch (const std::exception &failure) {
            outcome.kind = StartOutcome::Kind::Unusable;
            outcome.problem = QCoreApplication::translate("AppDatabase", "a new clip store at %1 cannot be made: %2")
                                  .arg(path, describe(failure));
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

// The upkeep's work still to do, and the one background task doing it.
struct AppDatabase::Upkeep {
    mutable QMutex mutex;
    mutable QWaitCondition idle;
    std::optional<std::pair<int, int>> trim; // the limits a trim goes on to
    bool spaceWanted = false;
    bool running = false;
    std::atomic<bool> stopped{false};
};

AppDatabase::AppDatabase(std::unique_ptr<db::DatabasePool> pool)
    : m_pool(std::move(pool)), m_upkeep(std::make_shared<Upkeep>())
{
}

AppDatabase::~AppDatabase()
{
    if (m_update && m_update->thread.joinable())
        m_update->thread.join();
    stopUpkeep();
    waitForUpkeep(std::chrono::milliseconds::max());
}

QString AppDatabase::databaseURL()
{
    const QString folder = programFolderOrThrow();
    if (!platform::PrivateFiles::makeFolder(folder))
        throw QuellboxError(QStringLiteral("cannot create the folder %1").arg(folder));
    return QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

QString AppDatabase::imagesDirectory()
{
    const QString folder = QDir(programFolderOrThrow()).filePath(QString::fromLatin1(kImagesFolderName));
    if (!platform::PrivateFiles::makeFolder(folder))
        throw QuellboxError(QStringLiteral("cannot create the images folder %1").arg(folder));
    // A link there would lead every write, read and the orphan sweep's removals elsewhere.
    if (!platform::SafeFile::isRealFolder(folder)) {
        const QString refusal = QStringLiteral("it is not a real folder but a link");
        if (platform::SafeFile::isFirstRefusal(folder, refusal))
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("The images folder %1 is refused: %2").arg(folder, refusal);
        throw QuellboxError(QStringLiteral("the images folder %1 is refused: %2").arg(folder, refusal));
    }
    return folder;
}

QString AppDatabase::resolveImagePath(const QString &relativePath)
{
    const auto refuse = [&relativePath](const char *why) {
        return QuellboxError(
            QStringLiteral("refusing the stored image path \"%1\": %2").arg(relativePath, QLatin1String(why)));
    };
    const QString imagesPrefix = QString::fromLatin1(kImagesFolderName) + QLatin1Char('/');
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath) ||
        relativePath.split(QLatin1Char('/')).contains(QLatin1String("..")))
        throw refuse("it leaves the program folder");
    if (!QDir::cleanPath(relativePath).startsWith(imagesPrefix))
        throw refuse("it is not in the images folder");
    const QString folder = programFolderOrThrow();
    const QString path = folder + QLatin1Char('/') + relativePath;
    const QString imagesFolder = folder + QLatin1Char('/') + QLatin1String(kImagesFolderName);
    if (QFileInfo(imagesFolder).isSymLink())
        throw refuse("the images folder is a link");

    // Where it really leads: a link is followed to its end, which must lie in the images folder.
    const QString images = QFileInfo(imagesFolder).canonicalFilePath();
    const auto inImages = [&images](const QString &real) {
        return !images.isEmpty() && real.startsWith(images + QLatin1Char('/'));
    };
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) {
        if (!inImages(target.canonicalFilePath()))
            throw refuse("it leads outside the images folder");
    } else {
        const QString parent = QFileInfo(target.path()).canonicalFilePath();
        if (!parent.isEmpty() && parent != images && !inImages(parent))
            throw refuse("it leads outside the images folder");
    }
    return path;
}

AppDatabase::ImageFile AppDatabase::readImageFile(const QString &relativePath)
{
    const QString path = resolveImagePath(relativePath);
    platform::SafeFile::Failure failure;
    std::optional<QByteArray> bytes = platform::SafeFile::read(path, kMaxImageFileBytes, &failure);
    if (!bytes) {
        const bool repeated = failure.isRefusal() && !platform::SafeFile::isFirstRefusal(path, failure.reason);
        throw RefusedImageFile(failure.reason, repeated);
    }
    return {path, std::move(*bytes)};
}

bool AppDatabase::isRepeatedRefusal(const std::exception &error)
{
    const auto *refused = dynamic_cast<const RefusedImageFile *>(&error);
    return refused && refused->isRepeated();
}

QString AppDatabase::replacedStoreSummary()
{
    return QCoreApplication::translate("AppDatabase", "The clip history was started again");
}

QString AppDatabase::replacedStoreBody(const QString &path)
{
    return QCoreApplication::translate("AppDatabase",
                                       "The clip store %1 was deleted or replaced by another program while Quellbox "
                                       "was running. Your latest copies were written to the store now there, and "
                                       "what you copy from now on is kept there too.")
        .arg(path);
}

QString AppDatabase::cutShortStoreBody(const QString &path, const QString &setAsidePath)
{
    return QCoreApplication::translate("AppDatabase",
                                       "The clip store %1 was cut short or overwritten by another program while "
                                       "Quellbox was running. What was left of it was kept as \"%2\", and a new clip "
                                       "history was started with your latest copies.")
        .arg(path, setAsidePath);
}

QString AppDatabase::removedLogSummary()
{
    return QCoreApplication::translate("AppDatabase", "The clip history was saved again");
}

QString AppDatabase::removedLogBody(const QString &path)
{
    return QCoreApplication::translate("AppDatabase",
                                       "Another program removed the log of the clip store %1 while Quellbox was "
                                       "running. Quellbox saved the clip history to the store again, with your "
                                       "latest copies.")
        .arg(path);
}

void AppDatabase::keepWhole()
{
    m_keptWhole = true;
    m_pool->setFileFaultHandler([this](db::FileFault fault) { recover(fault); });
    m_pool->setLogFoldedHandler(&ClipJournal::clear);
    m_pool->withWriter([](Connection &writer) { ClipJournal::install(writer); });
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // The folder's changes come on the application's thread; the look at the files, which
    // waits for the writer and may open the store afresh, runs off it.
    const QString path = m_pool->path();
    QMetaObject::invokeMethod(application, [this, application, path] {
        auto *watcher = new QFileSystemWatcher(application);
        watcher->addPath(QFileInfo(path).absolutePath());
        watcher->addPath(path);
        auto pending = std::make_shared<std::atomic<bool>>(false);
        const auto look = [this, watcher, pending, path] {
            // A store opened afresh is a new file to watch.
            if (!watcher->files().contains(path) && QFileInfo::exists(path))
                watcher->addPath(path);
            if (pending->exchange(true))
                return;
            platform::BackgroundTasks::start([this, pending] {
                pending->store(false);
                try {
                    m_pool->checkFiles();
                } catch (const std::exception &error) {
                    qCCritical(lcAppDatabase).noquote()
                        << QStringLiteral("The clip store could not be opened afresh: %1").arg(describe(error));
                }
            });
        };
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, look);
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, look);
        // What changed since the last look is dealt with before the program ends.
        QObject::connect(application, &QCoreApplication::aboutToQuit, watcher, [this] {
            stopUpkeep();
            try {
                m_pool->checkFiles();
            } catch (const std::exception &error) {
                qCCritical(lcAppDatabase).noquote()
                    << QStringLiteral("The clip store could not be opened afresh: %1").arg(describe(error));
            }
        });
    });
}

void AppDatabase::recover(db::FileFault fault)
{
    const QString path = m_pool->path();
    const QDateTime now = QDateTime::currentDateTime();
    switch (fault) {
    case db::FileFault::LogRemoved:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The log of the clip store %1 was removed while the program ran; the store is opened "
                              "again")
                   .arg(path);
        break;
    case db::FileFault::CutShort:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store %1 was cut short or overwritten while the program ran; what is left "
                              "of it is set aside and a new store is opened")
                   .arg(path);
        break;
    default:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store %1 was deleted or replaced while the program ran; the store now "
                              "there is opened")
                   .arg(path);
    }
    // Read while the old files are still open: after them only this copy is left. Without a
    // writer (an earlier try failed) the copy that try made is still here.
    try {
        m_heldForReplay = m_pool->withWriter([](Connection &writer) { return ClipJournal::take(writer); });
    } catch (const std::exception &error) {
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The clips held since the last save whole cannot be read (%1)").arg(describe(error));
    }
    platform::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    QString setAside;
    if (fault == db::FileFault::LogRemoved &&
        (QFileInfo::exists(m_pool->logPath()) || QFileInfo(m_pool->logPath()).isSymLink())) {
        // Not the store's own log: it must neither be taken for it nor be removed as SQLite
        // closes the store.
        const QString aside = setAsideName(path, now) + QStringLiteral("-wal");
        if (QFile::rename(m_pool->logPath(), aside))
            qCCritical(lcAppDatabase).noquote()
                << QStringLiteral("A log that is not the clip store's was moved to %1").arg(aside);
    }
    const auto reopenAndMigrate = [&](db::DatabasePool::Closing closing, const std::function<void()> &whileClosed) {
        m_pool->reopen(closing, whileClosed);
        migrate(*m_pool);
    };
    try {
        if (fault == db::FileFault::CutShort) {
            // Nothing of it is folded into the file or removed: it is kept whole, log and all.
            reopenAndMigrate(db::DatabasePool::Closing::KeepFiles, [&] {
                setAside = setAsideDamaged(path, QStringLiteral("it was cut short or overwritten"), now);
            });
        } else {
            // The old files are closed as SQLite closes a store: a log removed from the folder but
            // still open goes into the store file first. The -wal and -shm at the path are the old
            // store's, not a newcomer's.
            reopenAndMigrate(db::DatabasePool::Closing::Fold, [&] {
                if (const std::optional<QString> damage = damageOf(path))
                    setAside = setAsideDamaged(path, *damage, now, false);
            });
        }
    } catch (const db::DatabaseError &error) {
        if (!isDamage(error.code()))
            throw;
        // What was put there passed for a store until SQLite read it.
        setAside = setAsideDamaged(path, error.description(), now);
        reopenAndMigrate(db::DatabasePool::Closing::Fold, {});
    }
    m_pool->withWriter([](Connection &writer) { ClipJournal::install(writer); });
    if (!m_heldForReplay.isEmpty()) {
        try {
            const int written = m_pool->write([this, fault](Connection &connection) {
                return ClipJournal::replay(connection, m_heldForReplay, fault == db::FileFault::LogRemoved);
            });
            m_heldForReplay = ClipJournal::Entries();
            qCInfo(lcAppDatabase).noquote()
                << QStringLiteral("%1 clips written since the store was last saved whole were written to it again")
                       .arg(written);
        } catch (const std::exception &error) {
            qCCritical(lcAppDatabase).noquote()
                << QStringLiteral("The latest clips could not be written to the store again: %1").arg(describe(error));
        }
    }
    const QString summary = fault == db::FileFault::LogRemoved ? removedLogSummary() : replacedStoreSummary();
    const QString body = fault == db::FileFault::LogRemoved ? removedLogBody(path)
                         : fault == db::FileFault::CutShort ? cutShortStoreBody(path, setAside)
                                                            : replacedStoreBody(path);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [summary, body] { platform::DesktopNotifications::show(summary, body); },
        Qt::QueuedConnection);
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
            << QStringLiteral("The dates of the clips could not be looked at: %1").arg(describe(error));
        return 0;
    }
}

void AppDatabase::afterTrim(const ClipRecord::RemovedRows &trimmed, int maxItems, int autoDeleteDays)
{
    // A trim this large leaves space worth a look, though most trims free a clip or two.
    constexpr int kManyTrimmed = 100;
    if (trimmed.complete) {
        if (trimmed.clips >= kManyTrimmed)
            giveSpaceBack();
        return;
    }
    QMutexLocker locker(&m_upkeep->mutex);
    m_upkeep->trim = std::pair(maxItems, autoDeleteDays);
    startUpkeep();
}

void AppDatabase::giveSpaceBack()
{
    QMutexLocker locker(&m_upkeep->mutex);
    m_upkeep->spaceWanted = true;
    startUpkeep();
}

void AppDatabase::startUpkeep()
{
    if (m_upkeep->running || m_upkeep->stopped)
        return;
    m_upkeep->running = true;
    platform::BackgroundTasks::start([this] { runUpkeep(); });
}

bool AppDatabase::waitForUpkeep(std::chrono::milliseconds timeout) const
{
    const QDeadlineTimer deadline =
        timeout == std::chrono::milliseconds::max() ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeout);
    QMutexLocker locker(&m_upkeep->mutex);
    while (m_upkeep->running) {
        if (!m_upkeep->idle.wait(&m_upkeep->mutex, deadline))
            return false;
    }
    return true;
}

void AppDatabase::stopUpkeep()
{
    m_upkeep->stopped = true;
}

void AppDatabase::runUpkeep()
{
    const DatabasePool::UpkeepScope upkeep;
    for (;;) {
        std::optional<std::pair<int, int>> trim;
        bool space = false;
        {
            QMutexLocker locker(&m_upkeep->mutex);
            trim = std::exchange(m_upkeep->trim, std::nullopt);
            space = std::exchange(m_upkeep->spaceWanted, false);
            if ((!trim && !space) || m_upkeep->stopped) {
                m_upkeep->running = false;
                m_upkeep->idle.wakeAll();
                return;
            }
        }
        try {
            if (trim)
                trimInSlices(trim->first, trim->second);
            if (space)
                returnFreeSpace();
        } catch (const std::exception &error) {
            // The next trim or start tries again.
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("The upkeep of the clip store stopped: %1").arg(describe(error));
        }
    }
}

void AppDatabase::trimInSlices(int maxItems, int autoDeleteDays)
{
    int removed = 0;
    for (;;) {
        if (m_upkeep->stopped)
            return;
        {
            // The latest limits asked for win.
            QMutexLocker locker(&m_upkeep->mutex);
            if (const std::optional<std::pair<int, int>> newer = std::exchange(m_upkeep->trim, std::nullopt))
                std::tie(maxItems, autoDeleteDays) = *newer;
        }
        m_pool->letWaitingWritesFirst();
        const ClipRecord::RemovedRows slice = m_pool->write([=](Connection &db) {
            return ClipRecord::trimToLimit(db, maxItems, autoDeleteDays, QDeadlineTimer(kTrimSlice));
        });
        removeImageFiles(slice.imageFiles);
        removed += slice.clips;
        if (slice.complete)
            break;
    }
    if (removed == 0)
        return;
    qCInfo(lcAppDatabase).noquote()
        << QStringLiteral("The history was trimmed to its limits: %1 clips removed").arg(removed);
    AppNotifications::shared().postClipboardDidChange();
    QMutexLocker locker(&m_upkeep->mutex);
    m_upkeep->spaceWanted = true;
}

void AppDatabase::returnFreeSpace()
{
    struct Space {
        qint64 pageSize = 0;
        qint64 pages = 0;
        qint64 free = 0;
        qint64 autoVacuum = 0;
    };
    const auto measure = [this] {
        return m_pool->read([](Connection &c) {
            Space measured;
            measured.pageSize = c.fetchValue(QStringLiteral("PRAGMA main.page_size")).toLongLong();
            measured.pages = c.fetchValue(QStringLiteral("PRAGMA main.page_count")).toLongLong();
            measured.free = c.fetchValue(QStringLiteral("PRAGMA main.freelist_count")).toLongLong();
            measured.autoVacuum = c.fetchValue(QStringLiteral("PRAGMA main.auto_vacuum")).toLongLong();
            return measured;
        });
    };
    Space space = measure();
    const auto onDisk = [this] { return QFileInfo(m_pool->path()).size() + QFileInfo(m_pool->logPath()).size(); };
    const qint64 before = onDisk();
    const bool worth = space.free * space.pageSize >= kLeastSpaceGivenBack &&
                       space.free * 100 >= space.pages * kLeastSharePercentGivenBack;
    if (worth) {
        // The search index keeps what the deleted clips left in it until it is merged: its
        // pages are freed first.
        const qint64 clips = m_pool->read(
            [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT count(*) FROM clips")).toLongLong(); });
        while (!m_upkeep->stopped) {
            m_pool->letWaitingWritesFirst();
            if (!m_pool->write([clips](Connection &db) { return SearchIndex::compactStep(db, clips); }))
                break;
        }
        space = measure();
    }
    constexpr int kIncrementalAutoVacuum = 2;
    // Pages moved per step: a few milliseconds of work.
    constexpr int kPagesPerStep = 256;
    if (worth && space.autoVacuum == kIncrementalAutoVacuum) {
        qint64 left = space.free;
        while (left > 0 && !m_upkeep->stopped) {
            m_pool->letWaitingWritesFirst();
            left = m_pool->write([](Connection &db) {
                db.executeScript(QStringLiteral("PRAGMA main.incremental_vacuum(%1)").arg(kPagesPerStep));
                return db.fetchValue(QStringLiteral("PRAGMA main.freelist_count")).toLongLong();
            });
        }
    } else if (worth) {
        const qint64 held = (space.pages - space.free) * space.pageSize;
        if (held > kLargestQuickRebuild) {
            // Every write waits for a rebuild of this size: it waits for a moment nobody writes.
            while (!m_upkeep->stopped &&
                   QDeadlineTimer::current().deadline() - m_pool->lastActivity() < kQuietMoment.count())
                QThread::msleep(250);
        }
        if (m_upkeep->stopped)
            return;
        m_pool->withWriter([](Connection &writer) {
            writer.executeScript(QStringLiteral("PRAGMA main.auto_vacuum = INCREMENTAL; VACUUM main"));
        });
        qCInfo(lcAppDatabase) << "The clip store was rebuilt to give the space of deleted clips back";
    }
    // The log's pages go into the store file (where a vacuum's truncation takes effect) and the
    // log is emptied; a read under way may keep it a moment longer.
    if (worth || QFileInfo(m_pool->logPath()).size() > kLeastSpaceGivenBack) {
        constexpr int kCheckpointTries = 40;
        for (int tries = 0; tries < kCheckpointTries && !m_upkeep->stopped && !m_pool->checkpoint(); ++tries)
            QThread::msleep(250);
    }
    const qint64 after = onDisk();
    if (after < before)
        qCInfo(lcAppDatabase).noquote()
            << QStringLiteral("The clip store gave %1 KB back to the system").arg((before - after) / 1024);
}

int AppDatabase::removeImageFiles(const QStringList &relativePaths)
{
    int removed = 0;
    for (const QString &relativePath : relativePaths) {
        QString path;
        try {
            path = resolveImagePath(relativePath);
        } catch (const QuellboxError &error) {
            qCWarning(lcAppDatabase).noquote() << error.description();
            continue;
        }
        if (!QFileInfo(path).isFile())
            continue;
        if (QFile::remove(path))
            ++removed;
        else
            qCWarning(lcAppDatabase).noquote() << QStringLiteral("Could not remove the image file %1").arg(path);
    }
    return removed;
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

void AppDatabase::removeDuplicateClips(QObject *context, RemovalDone done)
{
    removeRowsInBackground(
        context, [this] { return removeDuplicatesInSlices(); }, std::move(done));
}

void AppDatabase::removeAllClips(QObject *context, RemovalDone done)
{
    // What the store holds as the user asks, read here: a clip written after this (a new id, or a
    // copy moved up past the newest date) is a copy made meanwhile, and stays.
    std::optional<ClearedUpTo> upTo;
    try {
        upTo = m_pool->read([](Connection &c) {
            return ClearedUpTo{
                c.fetchValue(QStringLiteral("SELECT max(id) FROM clips")).toLongLong(),
                c.fetchValue(QStringLiteral("SELECT max(created_at) FROM clips WHERE is_deleted = 0")).toString()};
        });
    } catch (const db::DatabaseError &) {
        // Told to `done` by the clear itself, which reads the same.
    }
    removeRowsInBackground(
        context,
        [this, upTo] {
            if (!upTo)
                throw db::DatabaseError(0, QStringLiteral("the clip store cannot be read"));
            return replaceWithEmptyStore(*upTo);
        },
        std::move(done));
}

void AppDatabase::removeRowsInBackground(QObject *context, std::function<ClipRecord::RemovedRows()> removal,
                                         RemovalDone done)
{
    m_pool->runInBackground(
        context,
        [this, removal = std::move(removal)] {
            const ClipRecord::RemovedRows removed = removal();
            if (removed.clips > 0)
                giveSpaceBack();
            return removed;
        },
        std::move(done));
}

ClipRecord::RemovedRows AppDatabase::removeDuplicatesInSlices()
{
    // Which contents have copies is read beside the writes; each slice decides afresh from what
    // its contents hold then, so a copy made meanwhile is weighed too.
    const QStringList hashes = m_pool->read(&ClipRecord::duplicatedHashes);
    constexpr qsizetype kHashesPerStep = 25;
    ClipRecord::RemovedRows removed;
    for (qsizetype next = 0; next < hashes.size();) {
        m_pool->letWaitingWritesFirst();
        const ClipRecord::RemovedRows slice = m_pool->write([&](Connection &db) {
            ClipRecord::RemovedRows taken;
            const QDeadlineTimer budget(kTrimSlice);
            do {
                const ClipRecord::RemovedRows step = ClipRecord::removeDuplicates(db, hashes.mid(next, kHashesPerStep));
                taken.clips += step.clips;
                taken.imageFiles += step.imageFiles;
                next += kHashesPerStep;
            } while (next < hashes.size() && !budget.hasExpired());
            return taken;
        });
        removeImageFiles(slice.imageFiles);
        removed.clips += slice.clips;
        removed.imageFiles += slice.imageFiles;
    }
    return removed;
}

namespace {

// Makes an empty store at `path` with the schema `source` has: its tables, indexes and
// triggers, with no rows. The tables a virtual table keeps its data in are made by it.
void makeEmptyStore(Connection &source, const QString &path)
{
    Connection fresh(path, Connection::Access::ReadWrite);
    const std::vector<db::Row> objects = source.fetchAll(QStringLiteral(
        "SELECT name, sql, type = 'table' FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, rowid"));
    QStringList virtualTables;
    for (const db::Row &object : objects) {
        if (object.value(1).toString().startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
            virtualTables.append(object.value(0).toString() + QLatin1Char('_'));
    }
    fresh.executeScript(QStringLiteral("BEGIN"));
    for (const db::Row &object : objects) {
        const QString name = object.value(0).toString();
        // Only its tables: the search index's triggers bear its name too, and are made here.
        const bool keptByAVirtualTable =
            object.value(2).toBool() && std::any_of(virtualTables.cbegin(), virtualTables.cend(),
                                                    [&name](const QString &prefix) { return name.startsWith(prefix); });
        if (!keptByAVirtualTable)
            fresh.executeScript(object.value(1).toString());
    }
    fresh.executeScript(QStringLiteral("COMMIT"));
}

} // namespace

ClipRecord::RemovedRows AppDatabase::replaceWithEmptyStore(const ClearedUpTo &upTo)
{
    const QString path = m_pool->path();
    const QString freshPath = path + QLatin1String(kFreshStoreSuffix);
    const QString clearedPath = path + QLatin1String(kClearedStoreSuffix);
    bool keptAside = false;
    removeStoreFiles(freshPath);
    removeInSlices(clearedPath);
    const qint64 clips = m_pool->read([&freshPath, &upTo](Connection &c) {
        makeEmptyStore(c, freshPath);
        return c.fetchValue(QStringLiteral("SELECT count(*) FROM clips WHERE id <= ?"), {upTo.lastId}).toLongLong();
    });
    // The log goes into the store file now, so that little of it is left to fold in while
    // captures wait.
    m_pool->checkpoint();
    ClipRecord::RemovedRows removed;
    removed.clips = int(std::min<qint64>(clips, std::numeric_limits<int>::max()));
    m_pool->withWriter([&](Connection &writer) {
        writer.execute(QStringLiteral("ATTACH DATABASE ? AS fresh"), {freshPath});
        try {
            writer.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            const auto copy = [&writer](const QString &sql, const QVariantList &arguments = {}) {
                writer.execute(sql, arguments);
            };
            copy(QStringLiteral("INSERT INTO fresh.%1 SELECT * FROM main.%1")
                     .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
            copy(QStringLiteral("INSERT INTO fresh.folders SELECT * FROM main.folders"));
            copy(QStringLiteral("INSERT INTO fresh.clips SELECT * FROM main.clips WHERE id > ? UNION ALL SELECT * FROM "
                                "main.clips WHERE is_deleted = 0 AND created_at > ? AND id <= ?"),
                 {upTo.lastId, upTo.newest, upTo.lastId});
            copy(QStringLiteral("INSERT INTO fresh.clip_images SELECT * FROM main.clip_images WHERE clip_uuid IN "
                                "(SELECT uuid FROM fresh.clips)"));
            for (const db::Row &row : writer.fetchAll(
                     QStringLiteral("SELECT file_path FROM main.clip_images WHERE file_path IS NOT NULL AND clip_uuid "
                                    "NOT IN (SELECT uuid FROM fresh.clips)")))
                removed.imageFiles.append(row.value(0).toString());
            // New ids go on from the old ones, and the tally counts what came along.
            copy(QStringLiteral("DELETE FROM fresh.sqlite_sequence"));
            copy(QStringLiteral("INSERT INTO fresh.sqlite_sequence SELECT * FROM main.sqlite_sequence"));
            if (writer.fetchValue(QStringLiteral("SELECT 1 FROM fresh.sqlite_master WHERE name = 'clip_tally'"))
                    .isValid())
                copy(QStringLiteral("INSERT OR REPLACE INTO fresh.clip_tally (id, live) SELECT 1, count(*) FROM "
                                    "fresh.clips WHERE is_deleted = 0"));
            writer.executeScript(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                writer.executeScript(QStringLiteral("ROLLBACK"));
            } catch (const db::DatabaseError &) {
            }
            writer.executeScript(QStringLiteral("DETACH DATABASE fresh"));
            removeStoreFiles(freshPath);
            throw;
        }
        writer.executeScript(QStringLiteral("DETACH DATABASE fresh"));
        // The old store closes folded whole, so no log of it is left to be taken for the new
        // one's; the new one then takes its name in one step.
        m_pool->reopen(db::DatabasePool::Closing::Fold, [&] {
            // The old file keeps a name of its own, so that the rename does not free its space
            // while captures wait: that goes back afterwards, a slice at a time.
            keptAside = ::link(QFile::encodeName(path).constData(), QFile::encodeName(clearedPath).constData()) == 0;
            if (::rename(QFile::encodeName(freshPath).constData(), QFile::encodeName(path).constData()) != 0)
                throw QuellboxError(QStringLiteral("cannot put the emptied store in place of %1").arg(path));
        });
        m_heldForReplay = ClipJournal::Entries();
        if (m_keptWhole)
            m_pool->withWriter([](Connection &opened) { ClipJournal::install(opened); });
    });
    if (keptAside)
        platform::BackgroundTasks::start([clearedPath] { removeInSlices(clearedPath); });
    removeImageFiles(removed.imageFiles);
    qCInfo(lcAppDatabase).noquote() << QStringLiteral("The clip history was cleared: %1 clips").arg(removed.clips);
    return removed;
}

AppDatabase::SweepReport AppDatabase::cleanOrphanedImageFiles(DatabasePool &pool, const QString &imagesFolder,
                                                              const QDateTime &now,
                                                              const CreationDateSource &creationDate)
{
    SweepReport report;
    const QDir folder(imagesFolder);
    if (!folder.exists())
        return report;
    QFileInfoList pngFiles;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix().toLower() == QLatin1String("png"))
            pngFiles.append(entry);
    }
    if (pngFiles.isEmpty())
        return report;

    const QDateTime cutoff = now.addSecs(-kOrphanGraceSeconds);
    QSet<QString> referenced;
    try {
        referenced = pool.read([](Connection &connection) {
            QSet<QString> uuids;
            for (const db::Row &row :
                 connection.fetchAll(QStringLiteral("SELECT clip_uuid FROM clip_images WHERE file_path IS NOT NULL")))
                uuids.insert(row.value(0).toString());
            return uuids;
        });
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("Image orphan cleanup failed: %1").arg(error.description());
        return report;
    }

    report.ran = true;
    for (const QFileInfo &file : std::as_const(pngFiles)) {
        // completeBaseName keeps inner dots; only the final ".png" is the extension.
        const QString name = file.fileName().left(file.fileName().size() - file.suffix().size() - 1);
        if (referenced.contains(name))
            continue;
        const std::optional<QDateTime> created = creationDate(file);
        if (created && created->isValid() && *created < cutoff) {
            QFile::remove(file.absoluteFilePath());
            ++report.removed;
        }
    }
    report.kept = int(pngFiles.size()) - report.removed;
    qCInfo(lcAppDatabase).noquote()
        << QStringLiteral("Image orphan cleanup: %1 removed, %2 kept").arg(report.removed).arg(report.kept);
    return report;
}
