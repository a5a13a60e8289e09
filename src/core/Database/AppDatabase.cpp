/*
 * Opens the program's clip store at start and keeps the one shared instance. openForStart() loops:
 * a locked store is retried until the lock wait passes, and a damaged store is set aside once and
 * a new one made in its place. Any other failure gives an Unusable outcome. openUpdating() runs
 * the migrations on a thread of their own and waits only up to the update wait; when they take
 * longer, the program starts with g_updating set, and whenUpdated() later either finishes the
 * start on the application's thread or recovers from a late failure. finishStart() then checks the
 * store, reports dates ahead of the clock, gives space back and cleans orphaned image files.
 */
#include "core/Database/AppDatabase.h"

#include "core/AppNotifications.h"
#include "core/Database/DatabaseMigrator.h"
#include "core/Database/StoreMigrations.h"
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

// Set once by openShared() and read by shared() without a lock; the store it points to is never
// deleted.
std::atomic<AppDatabase *> g_shared{nullptr};
std::once_flag g_sharedOnce;
AppDatabase::StartOutcome g_sharedOutcome;
// True only while migrations outlive the update wait, from the end of openUpdating() until the
// late finish on the application's thread.
std::atomic<bool> g_updating{false};
std::atomic<std::chrono::milliseconds> g_updateWait{AppDatabase::kLongUpdate};
// Hooks from the setters below. The before-update hook is copied when an update starts; the
// late-outcome handler is called after an update that ended late and failed.
std::function<void()> g_beforeUpdate;
std::function<void(const AppDatabase::StartOutcome &)> g_lateOutcomeHandler;

bool isLock(int code)
{
    // SQLite extended result codes keep the primary code in the low 8 bits, so
    // SQLITE_BUSY_SNAPSHOT (517) masks to SQLITE_BUSY (5) and counts as a lock.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

QString AppDatabase::StartOutcome::message() const
{
    // Opened has no message. SetAside names the damage and where the old file went, and Unusable
    // wraps the problem.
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
    // Reset, so no field from an earlier use of the same outcome remains.
    outcome = StartOutcome();
    outcome.path = databasePath;
    // One deadline covers all lock retries together, not each try.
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
                        // 200 ms between tries; a lock wait of 2 s gives about ten tries.
                        QThread::msleep(200);
                        continue;
                    }
                    outcome.kind = StartOutcome::Kind::Unusable;
                    outcome.problem =
                        QCoreApplication::translate("AppDatabase", "another program keeps its clip store %1 locked")
                            .arg(databasePath);
                    return nullptr;
                }
                // A failure that is neither a lock nor damage leaves the file untouched and ends
                // the start.
                if (!StoreRecovery::isDamage(error.code())) {
                    outcome.kind = StartOutcome::Kind::Unusable;
                    outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                          .arg(databasePath, error.description());
                    return nullptr;
                }
                // Damage reported by the open itself falls through to setting the file aside, as
                // damage found before the open does.
                damage = error.description();
            } catch (const std::exception &error) {
                outcome.kind = StartOutcome::Kind::Unusable;
                outcome.problem = QCoreApplication::translate("AppDatabase", "its clip store %1 cannot be used: %2")
                                      .arg(databasePath, describeError(error));
                return nullptr;
            }
        }
        // Second round after a set-aside: the fresh store is damaged as well.
        if (setAside) {
            // The new store is damaged too: nothing more to try.
            outcome.kind = StartOutcome::Kind::Unusable;
            outcome.problem = QCoreApplication::translate("AppDatabase", "a new clip store at %1 cannot be made: %2")
                                  .arg(databasePath, damage);
            return nullptr;
        }
        QString aside;
        try {
            // The damaged file is moved aside under a name made with `now`, and the loop then
            // opens a new store at the same path. The outcome stays SetAside when that open
            // succeeds, so the caller still learns where the old file went.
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
    // Runs once per process. Every later call returns the first outcome, a failure included, and
    // the store is never opened twice.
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
        // Leftovers of an earlier clearing of the history are removed before the store is opened.
        StoreUpkeep::removeClearLeftovers(path);
        std::unique_ptr<AppDatabase> opened =
            openForStart(path, g_sharedOutcome, lockWait, QDateTime::currentDateTime(), g_updateWait.load());
        if (!opened) {
            qCCritical(lcAppDatabase).noquote() << g_sharedOutcome.message();
            return;
        }
        // Released into the global and kept for the whole process. The post routine runs when the
        // application object is destroyed.
        AppDatabase *database = opened.release();
        g_shared.store(database);
        // The store lives until the process ends; its statistics are refreshed on the way out.
        qAddPostRoutine([] { g_shared.load()->pool().optimize(); });
        // whenUpdated() calls back at once when the update is already over; otherwise the update's
        // thread calls back when it ends.
        database->whenUpdated([database, path](std::exception_ptr error) {
            if (!error) {
                // Not updating means the migrations ended within the wait, so the start finishes
                // here, on the thread that opened the store.
                if (!g_updating.load()) {
                    database->finishStart();
                    return;
                }
                // On the application's thread, where the store's folder is watched from.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [database] {
                        // finishStart() runs before the flag clears and before the change notices,
                        // so a list reloaded on those notices sees a finished store.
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
        // A store that cannot be kept whole is only logged; the start goes on.
        keepWhole();
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store cannot be kept whole: %1").arg(error.description());
    }
    reportFutureDates(pool(), QDateTime::currentDateTimeUtc());
    // What an earlier trim or version left free goes back now.
    m_upkeep->giveSpaceBack();
    // The orphan sweep runs in the background. When the images folder cannot be found it is
    // skipped without a log.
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

// Called from whenUpdated()'s callback after an update that ended late, on the update's thread or,
// if the update had already ended, on the thread that asked. Its result is handed to the
// application's thread at the end.
void AppDatabase::recoverFromLateUpdate(const QString &path, std::exception_ptr error)
{
    StartOutcome outcome;
    outcome.path = path;
    QString description;
    // Stays 0 for a failure that did not come from the store, so that failure is judged on code 0.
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
            // The pool closes its connections, the damaged file is moved aside in the callback
            // while none are open, and the pool opens again at the same path. The migrations then
            // build the new store while the writer is held.
            m_pool->reopen(db::DatabasePool::Closing::KeepFiles, [&] {
                aside = StoreRecovery::setAsideDamaged(path, description, QDateTime::currentDateTime());
            });
            m_pool->holdingWriter([this] { StoreMigrations::apply(*m_pool); });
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
    // Posted to the application's thread. Only a set-aside store gets finishStart(); an Unusable
    // one does not. The handler, when set, is told last, after the flag clears and the notices are
    // posted.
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
    // Set by whenUpdated() while the update still runs. The update's thread takes it under the
    // mutex, so the callback runs once, either there or in whenUpdated().
    std::function<void(std::exception_ptr)> whenDone;
    std::thread thread;
};

std::unique_ptr<AppDatabase> AppDatabase::openUpdating(const QString &databasePath, std::chrono::milliseconds wait)
{
    // Opening the pool here means a failure to open throws into openForStart(), which then decides
    // on a retry, a set-aside or an Unusable outcome.
    auto database = std::unique_ptr<AppDatabase>(new AppDatabase(std::make_unique<DatabasePool>(databasePath)));
    // A store another program keeps locked, or one that is no database, is found before the
    // update may go on beside the start: the start handles both itself.
    database->m_pool->write([](Connection &c) { db::DatabaseMigrator::appliedIdentifiers(c); });
    auto update = std::make_shared<Update>();
    DatabasePool *pool = database->m_pool.get();
    // Copied before the thread starts, so a later setBeforeUpdate() does not change this update.
    const std::function<void()> beforeUpdate = g_beforeUpdate;
    update->thread = std::thread([pool, update, beforeUpdate] {
        std::exception_ptr error;
        try {
            // No write comes between the migrations: a copy made meanwhile waits for the last.
            pool->holdingWriter([pool, &beforeUpdate] {
                if (beforeUpdate)
                    beforeUpdate();
                StoreMigrations::apply(*pool);
            });
            // Runs after the migrations, once the writer is no longer held.
            pool->optimize();
        } catch (...) {
            error = std::current_exception();
        }
        std::function<void(std::exception_ptr)> whenDone;
        {
            // Result and callback are swapped under the lock. The callback is called after the
            // lock is released, so it may lock the same mutex without waiting on itself.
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
    // wait() returns false once the deadline passes, which ends the loop. The loop also rechecks
    // done after a spurious wake.
    while (!update->done && update->ended.wait(&update->mutex, deadline)) {
    }
    // Finished within the wait: the thread is joined and any error rethrown, so openForStart()
    // treats it like a failed open.
    if (update->done) {
        locker.unlock();
        update->thread.join();
        if (update->error)
            std::rethrow_exception(update->error);
        return database;
    }
    // Still running: the thread keeps going, owned through m_update and joined by the destructor.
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
    // With no update recorded, the callback runs at once with no error.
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
    // First use without an earlier openShared() opens with the default lock wait; any failure then
    // ends the process.
    const StartOutcome outcome = openShared();
    AppDatabase *database = g_shared.load();
    if (!database)
        qFatal("Failed to open database: %s", qUtf8Printable(outcome.problem));
    return *database;
}

std::unique_ptr<AppDatabase> AppDatabase::open(const QString &databasePath)
{
    // Migrates on the calling thread with no lock retries and no set-aside; every error propagates
    // to the caller.
    auto pool = std::make_unique<DatabasePool>(databasePath);
    StoreMigrations::apply(*pool);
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
    // Joined first, so the update's thread does not outlive the pool it works on.
    if (m_update && m_update->thread.joinable())
        m_update->thread.join();
}

QString AppDatabase::programFolder()
{
    const QString base = platform::AppPaths::userDataDirectory();
    // An empty user data path is an error rather than a relative folder.
    if (base.isEmpty())
        throw QuellboxError(QStringLiteral("the user data directory cannot be found or created"));
    return QDir(base).filePath(QString::fromLatin1(platform::AppPaths::kFolderName));
}

QString AppDatabase::databaseURL()
{
    const QString folder = programFolder();
    // The folder is made, if needed, before the path is returned, so every caller gets a path
    // inside an existing folder.
    if (!platform::PrivateFiles::makeFolder(folder))
        throw QuellboxError(QStringLiteral("cannot create the folder %1").arg(folder));
    return QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

void AppDatabase::keepWhole()
{
    // The recovery gets a way to stop the upkeep.
    m_recovery->keepWhole([this] { m_upkeep->stopUpkeep(); });
}

int AppDatabase::reportFutureDates(DatabasePool &pool, const QDateTime &now)
{
    try {
        // Counts clips dated more than a day ahead of `now`, up to the latest storable date. With
        // `now` at 10:00, a clip dated 10:01 the next day counts, and one dated 09:59 the next day
        // does not. Deleted and live clips are both counted.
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
        // Any failure is logged and counts as zero, so the start is not held up.
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The dates of the clips could not be looked at: %1").arg(describeError(error));
        return 0;
    }
}
