#pragma once

#include "core/Database/DatabasePool.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class StoreRecovery;
class StoreUpkeep;

// "me.kelmor.quellbox.AppDatabase": opening, migrating and upkeep of the store.
Q_DECLARE_LOGGING_CATEGORY(lcAppDatabase)

// The program's one clip store: "quellbox.db" in the program folder, opened as a pool and
// brought up to date by its migrations (StoreMigrations). Its damage recovery (StoreRecovery),
// its upkeep (StoreUpkeep) and its image files (StoredImageFiles) each have a home of their own.
class AppDatabase {
public:
    static constexpr const char *kDatabaseFileName = "quellbox.db";

    // How long the start waits for a store another program keeps locked.
    static constexpr std::chrono::milliseconds kLockWait{10000};

    // What opening the store at start came to.
    struct StartOutcome {
        enum class Kind {
            Opened,   // the store is open
            SetAside, // the store was too damaged to open: it now lies under `setAsidePath`, and
                      // a new, empty one is open
            Unusable, // no store could be opened: the program cannot run
        };
        Kind kind = Kind::Opened;
        QString path;         // the store's file
        QString setAsidePath; // SetAside: the damaged file's new name (its -wal and -shm beside it)
        QString problem;      // SetAside: what was wrong with it; Unusable: why nothing could be opened
        // What the user is told (empty when Opened).
        QString message() const;
    };

    // The single instance: opened by openShared() at start; a first call before that opens
    // it the same way (other first callers wait) and, should no store be usable, stops the
    // program with "Failed to open database: " and the reason.
    static AppDatabase &shared();

    // Opens the program's store as openForStart() does and makes it the one shared() gives,
    // keeping it whole from then on (keepWhole()), logging clips dated ahead of the clock
    // (reportFutureDates()) and starting the orphan sweep of the image files and the giving back
    // of free space in the background. Runs once; later calls give the first outcome. Never throws.
    static StartOutcome openShared(std::chrono::milliseconds lockWait = kLockWait);

    // A start waits this long for the store's update (its migrations); a longer one goes on
    // beside the start (see openForStart()).
    static constexpr std::chrono::milliseconds kLongUpdate{1000};

    // Opens and migrates the store at `databasePath` for the program's start, never throwing:
    // a file too damaged to open (not a database, malformed, cut short, or a folder in its
    // place) is moved aside whole, with its -wal and -shm, as "quellbox.db.damaged-<date-time>"
    // and a new store is made; nothing is deleted. A store locked by another program is
    // waited for up to `lockWait`. Nothing (and the reason in `outcome`) when no store can be
    // used: still locked, or a folder that cannot be written.
    // An update that takes longer than `updateWait` says so in the log and goes on beside the
    // program: the store is given back at once, isUpdating() holds until the update is over,
    // every write waits for its end (a copy made meanwhile is saved then) and whenUpdated()
    // hears of it.
    static std::unique_ptr<AppDatabase> openForStart(const QString &databasePath, StartOutcome &outcome,
                                                     std::chrono::milliseconds lockWait = kLockWait,
                                                     const QDateTime &now = QDateTime::currentDateTime(),
                                                     std::chrono::milliseconds updateWait = kLongUpdate);
    // Whether an update of the store that went on beside the start is still running. The clip
    // list is not read meanwhile (its columns may not be there yet); its end is announced
    // (AppNotifications::historyUpdateEnded()).
    static bool isUpdating();
    // Runs `ended` once the update that went on beside the start is over, on the thread that
    // ran it, with its error if it failed (at once when there is none, or it is over already).
    void whenUpdated(std::function<void(std::exception_ptr)> ended);
    // Test hook: how long openShared() waits for the store's update (kLongUpdate), and what
    // runs on the update's thread before it begins.
    static void setUpdateWait(std::chrono::milliseconds wait);
    static void setBeforeUpdate(std::function<void()> hook);
    // Runs `handler` on the application's thread when an update that went on beside the start
    // failed, with what the start then came to (the damaged store set aside and a new one
    // open, or no store usable). Set it before openShared().
    static void setLateOutcomeHandler(std::function<void(const StartOutcome &)> handler);

    // Opens and migrates the store at `databasePath`, without the sweep. Throws QuellboxError.
    static std::unique_ptr<AppDatabase> open(const QString &databasePath);

    db::DatabasePool &pool() { return *m_pool; }

    // The store's upkeep: the trims in slices, the giving back of space and the history's
    // clean-ups.
    StoreUpkeep &upkeep() { return *m_upkeep; }

    // The program folder (platform::AppPaths), where the store and the images folder lie; not
    // made here. Throws QuellboxError when the user data directory cannot be had.
    static QString programFolder();

    // Keeps the store whole from now on (StoreRecovery::keepWhole(); openShared() does this for
    // the program's store), the upkeep stopping as the program quits. Call it once, on the
    // thread the application runs on. Throws QuellboxError when the journal cannot be kept.
    void keepWhole();

    // Logs once how many clips are dated more than a day after `now` (a clock that was ahead,
    // a store from another computer) and the latest such date; new copies are dated after
    // them (ClipStore::captureDate()). Gives their number. Never throws.
    static int reportFutureDates(db::DatabasePool &pool, const QDateTime &now);

    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

private:
    struct Update;
    // Opens the pool and runs the migrations on a thread of their own, holding the writer,
    // waiting for them up to `wait`; rethrows their error when they ended within it.
    static std::unique_ptr<AppDatabase> openUpdating(const QString &databasePath, std::chrono::milliseconds wait);
    // What openShared() does once the store is up to date.
    void finishStart();
    // An update that went on beside the start failed with `error`: a damaged store is set aside
    // for a new one, as at a start; the late outcome handler hears what it came to.
    void recoverFromLateUpdate(const QString &path, std::exception_ptr error);
    explicit AppDatabase(std::unique_ptr<db::DatabasePool> pool);
    static QString databaseURL();

    std::unique_ptr<db::DatabasePool> m_pool;
    std::unique_ptr<StoreRecovery> m_recovery;
    std::unique_ptr<StoreUpkeep> m_upkeep;
    std::shared_ptr<Update> m_update;
};
