#include "core/Database/StoreUpkeep.h"

#include "core/AppNotifications.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoreRecovery.h"
#include "core/Database/StoredImageFiles.h"
#include "core/Errors.h"
#include "platform/BackgroundTasks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

using db::Connection;
using db::DatabasePool;
using StoredImageFiles::removeImageFiles;

namespace {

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

} // namespace

// The upkeep's work still to do, and the one background task doing it.
struct StoreUpkeep::Upkeep {
    mutable QMutex mutex;
    mutable QWaitCondition idle;
    std::optional<std::pair<int, int>> trim; // the limits a trim goes on to
    bool spaceWanted = false;
    bool running = false;
    std::atomic<bool> stopped{false};
};

StoreUpkeep::StoreUpkeep(db::DatabasePool &pool, StoreRecovery &recovery)
    : m_pool(&pool), m_recovery(&recovery), m_upkeep(std::make_unique<Upkeep>())
{
}

StoreUpkeep::~StoreUpkeep()
{
    stopUpkeep();
    waitForUpkeep(std::chrono::milliseconds::max());
}

void StoreUpkeep::removeClearLeftovers(const QString &storePath)
{
    removeStoreFiles(storePath + QLatin1String(kFreshStoreSuffix));
    platform::BackgroundTasks::start(
        [cleared = storePath + QLatin1String(kClearedStoreSuffix)] { removeInSlices(cleared); });
}

void StoreUpkeep::afterTrim(const ClipRecord::RemovedRows &trimmed, int maxItems, int autoDeleteDays)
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

void StoreUpkeep::giveSpaceBack()
{
    QMutexLocker locker(&m_upkeep->mutex);
    m_upkeep->spaceWanted = true;
    startUpkeep();
}

void StoreUpkeep::startUpkeep()
{
    if (m_upkeep->running || m_upkeep->stopped)
        return;
    m_upkeep->running = true;
    platform::BackgroundTasks::start([this] { runUpkeep(); });
}

bool StoreUpkeep::waitForUpkeep(std::chrono::milliseconds timeout) const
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

void StoreUpkeep::stopUpkeep()
{
    m_upkeep->stopped = true;
}

void StoreUpkeep::runUpkeep()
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
                << QStringLiteral("The upkeep of the clip store stopped: %1").arg(describeError(error));
        }
    }
}

void StoreUpkeep::trimInSlices(int maxItems, int autoDeleteDays)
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

void StoreUpkeep::returnFreeSpace()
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

void StoreUpkeep::removeDuplicateClips(QObject *context, RemovalDone done)
{
    removeRowsInBackground(
        context, [this] { return removeDuplicatesInSlices(); }, std::move(done));
}

void StoreUpkeep::removeAllClips(QObject *context, RemovalDone done)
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

void StoreUpkeep::removeRowsInBackground(QObject *context, std::function<ClipRecord::RemovedRows()> removal,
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

ClipRecord::RemovedRows StoreUpkeep::removeDuplicatesInSlices()
{
    // Which contents have copies is read beside the writes; each slice decides afresh from what
    // its contents hold then, so a copy made meanwhile is weighed too.
    const QStringList hashes = m_pool->read(&ClipRecord::duplicatedHashes);
    if (hashes.isEmpty())
        return {};
    // The search index is merged here, a short write at a time, after each slice: not by FTS5
    // inside a slice or inside a capture made meanwhile, where a merge of a large index holds
    // the capture too long.
    m_pool->write(&SearchIndex::pauseMerging);
    const auto resumed = qScopeGuard([this] {
        try {
            m_pool->write(&SearchIndex::resumeMerging);
        } catch (const std::exception &error) {
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("The search index's merging stays off until the next start: %1")
                       .arg(describeError(error));
        }
    });
    const auto mergeSearchIndex = [this] {
        for (bool more = true; more;) {
            m_pool->letWaitingWritesFirst();
            more = m_pool->write(
                [](Connection &db) { return SearchIndex::mergeStep(db, QDeadlineTimer(kSearchIndexMergeStep)); });
        }
    };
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
        mergeSearchIndex();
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

ClipRecord::RemovedRows StoreUpkeep::replaceWithEmptyStore(const ClearedUpTo &upTo)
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
        m_recovery->storeEmptied();
    });
    if (keptAside)
        platform::BackgroundTasks::start([clearedPath] { removeInSlices(clearedPath); });
    removeImageFiles(removed.imageFiles);
    qCInfo(lcAppDatabase).noquote() << QStringLiteral("The clip history was cleared: %1 clips").arg(removed.clips);
    return removed;
}
