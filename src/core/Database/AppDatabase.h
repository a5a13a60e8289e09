#pragma once

#include "core/Database/ClipJournal.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/DatabasePool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// "me.kelmor.quellbox.AppDatabase": opening, migrating and upkeep of the store.
Q_DECLARE_LOGGING_CATEGORY(lcAppDatabase)
// "me.kelmor.quellbox.ImageLoad": a stored image file that cannot be read.
Q_DECLARE_LOGGING_CATEGORY(lcImageLoad)

// The program's one clip store: "quellbox.db" in the program folder, opened as a pool,
// brought up to date by the named migrations, plus the images folder beside it and the
// once-per-process sweep of image files that no row names any more.
class AppDatabase {
public:
    static constexpr const char *kDatabaseFileName = "quellbox.db";
    static constexpr const char *kImagesFolderName = "images";
    static constexpr int kOrphanGraceSeconds = 60;

    // How long the start waits for a store another program keeps locked.
    static constexpr std::chrono::milliseconds kLockWait{10000};
    // A stored image file larger than this is not read: the largest picture a clip can hold
    // (Qt's 128 MiB decoding limit) encodes to less.
    static constexpr qint64 kMaxImageFileBytes = 256 * 1024 * 1024;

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
    // (reportFutureDates()) and starting the orphan sweep and the giving back of free space in
    // the background. Runs once; later calls give the first outcome. Never throws.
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

    // Program folder / "images", created when missing. Refused (once logged) when something
    // else than a real folder stands there, such as a link to another folder: nothing is then
    // written to, read from or removed in it. Throws QuellboxError.
    static QString imagesDirectory();
    // Program folder / `relativePath` (as stored in clip_images.file_path). Refuses an empty
    // or absolute path, one with a ".." component, one outside "images/", and one that leads
    // outside the images folder once symbolic links are followed (a dangling link included),
    // so neither a tampered row nor a link planted in the folder can name another file.
    // Throws QuellboxError.
    static QString resolveImagePath(const QString &relativePath);

    // A stored image file: where it is (resolveImagePath()) and its bytes, read as SafeFile
    // reads (a regular file of at most kMaxImageFileBytes; a pipe or a device put in its place
    // is refused at once). Throws QuellboxError with the reason.
    struct ImageFile {
        QString path;
        QByteArray bytes;
    };
    static ImageFile readImageFile(const QString &relativePath);
    // Whether `error`, thrown by readImageFile(), repeats a refusal already thrown for the same
    // file (what stands at its path is no regular file, or too large): such a refusal is logged
    // once, a missing or unreadable file every time.
    static bool isRepeatedRefusal(const std::exception &error);

    // What the user is told when the store was deleted or replaced under the running program,
    // cut short in place (what was left kept as `setAsidePath`), or robbed of its log.
    static QString replacedStoreSummary();
    static QString replacedStoreBody(const QString &path);
    static QString cutShortStoreBody(const QString &path, const QString &setAsidePath);
    static QString removedLogSummary();
    static QString removedLogBody(const QString &path);

    // Keeps the store whole from now on (openShared() does this for the program's store): the
    // clips written since its log was last folded in are held (ClipJournal), and a store found
    // deleted, replaced, cut short or robbed of its log, before a write or when its folder
    // changes, is handled as a store replaced under the program: what is left of a damaged one
    // is set aside whole, the store at the path is opened afresh, the clips held are written to
    // it again, and the user is told once by a desktop notification. Call it once, on the
    // thread the application runs on. Throws QuellboxError when the journal cannot be kept.
    void keepWhole();

    // Logs once how many clips are dated more than a day after `now` (a clock that was ahead,
    // a store from another computer) and the latest such date; new copies are dated after
    // them (ClipStore::captureDate()). Gives their number. Never throws.
    static int reportFutureDates(db::DatabasePool &pool, const QDateTime &now);

    // The store's upkeep, one piece after another on a background thread. Each write of it is
    // short (a slice of a trim, a step of the vacuum), so a capture never waits long for it.
    // After a save: a trim the save's budget did not finish goes on in slices until the
    // limits hold, and a trim that removed many clips gives the space back.
    void afterTrim(const ClipRecord::RemovedRows &trimmed, int maxItems, int autoDeleteDays);
    // Gives the space deleted rows left in the store back to the system when it is much: a
    // store that frees pages bit by bit (every store made now) does so in small steps; an older
    // one is rebuilt once, at once when what it holds is small, else at a quiet moment (no other
    // write for kQuietMoment), and frees pages bit by bit from then on. The log is then emptied.
    void giveSpaceBack();
    // Blocks until the upkeep asked for so far is done; false when `timeout` passed first.
    bool waitForUpkeep(std::chrono::milliseconds timeout) const;
    // Stops the upkeep between two of its writes; what it did not do waits for the next trim
    // or start. For the program's quit.
    void stopUpkeep();

    // Free space worth giving back: this much, and this share of the store.
    static constexpr qint64 kLeastSpaceGivenBack = 1024 * 1024;
    static constexpr int kLeastSharePercentGivenBack = 20;
    // An older store holding no more than this is rebuilt at once.
    static constexpr qint64 kLargestQuickRebuild = 8 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kQuietMoment{3000};
    // How long one slice of a trim may go on before it lets another write in.
    static constexpr std::chrono::milliseconds kTrimSlice{20};

    // Removes the image files named by stored relative paths (as clip_images.file_path holds
    // them) once their rows are gone. A path the store would refuse to read (absolute, or
    // leading out of the program folder) is left alone, and so is anything but a regular
    // file. Returns how many files went. Never throws.
    static int removeImageFiles(const QStringList &relativePaths);

    // The history's two clean-ups, each off the calling thread and never holding a capture
    // long, whatever the history's size; the image files of the rows that went are removed once
    // they are gone, still off that thread. `done` gets what went (or the error) on the thread
    // of `context`, and nothing once the context is gone. Call them on the context's thread.
    using RemovalDone = std::function<void(db::AsyncResult<ClipRecord::RemovedRows>)>;
    // Keeps one row per content hash (ClipRecord::removeDuplicates), a slice of the contents
    // at a time.
    void removeDuplicateClips(QObject *context, RemovalDone done);
    // Deletes every clip and image row; folders stay. The store is not emptied row by row: an
    // empty one of the same schema is made beside it and takes its place, with the folders, and
    // with what was copied while it was made; the old file and its space go at once.
    void removeAllClips(QObject *context, RemovalDone done);
    // What removeAllClips() names the empty store while it makes it: beside the store, with
    // this after its name.
    static constexpr const char *kFreshStoreSuffix = ".fresh";
    // The old store file's name once the empty one has taken its place, until its space is back
    // (in the background, a slice at a time).
    static constexpr const char *kClearedStoreSuffix = ".cleared";

    // Registers the migrations and applies the missing ones, with their log lines, then builds
    // the search index again should it be incomplete (SearchIndex::ensure()).
    static void migrate(db::DatabasePool &pool);

    struct SweepReport {
        bool ran = false; // false: stopped before reading the store (no PNG, no folder, or the read failed)
        int removed = 0;
        int kept = 0;
    };
    using CreationDateSource = std::function<std::optional<QDateTime>(const QFileInfo &)>;
    // Removes ".png" files in `imagesFolder` that no clip_images row with a file path names
    // and that were created before `now` minus kOrphanGraceSeconds. Never throws.
    static SweepReport cleanOrphanedImageFiles(db::DatabasePool &pool, const QString &imagesFolder,
                                               const QDateTime &now, const CreationDateSource &creationDate);

    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

private:
    struct Upkeep;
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
    void removeRowsInBackground(QObject *context, std::function<ClipRecord::RemovedRows()> removal, RemovalDone done);
    ClipRecord::RemovedRows removeDuplicatesInSlices();
    // What Clear History clears: the clips up to this id, and those dated up to this text.
    struct ClearedUpTo {
        qint64 lastId = 0;
        QString newest;
    };
    ClipRecord::RemovedRows replaceWithEmptyStore(const ClearedUpTo &upTo);
    static QString databaseURL();
    // The pool's fault handler (see keepWhole()).
    void recover(db::FileFault fault);
    void startUpkeep();
    void runUpkeep();
    void trimInSlices(int maxItems, int autoDeleteDays);
    void returnFreeSpace();

    std::unique_ptr<db::DatabasePool> m_pool;
    std::shared_ptr<Upkeep> m_upkeep;
    // keepWhole() was called: a store opened afresh gets the journal too.
    std::atomic<bool> m_keptWhole{false};
    std::shared_ptr<Update> m_update;
    // What the journal held when the files went wrong, until it is written to the store again
    // (a recovery that fails is tried again by the next write). Under the pool's writer.
    ClipJournal::Entries m_heldForReplay;
};
