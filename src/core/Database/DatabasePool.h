#pragma once

#include "core/Database/DatabaseConnection.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace db {

namespace detail {

// Hands one delivery from a worker thread to the context's thread. Its guard is a child of the
// context and shuts the gate when the context is destroyed; a worker posts only while holding
// the gate's lock, so a post never meets a half-deleted context.
class DeliveryGate {
public:
    static std::shared_ptr<DeliveryGate> open(QObject *context);
    template <typename Fn> void post(Fn &&function)
    {
        QMutexLocker locker(&m_mutex);
        if (m_context)
            QMetaObject::invokeMethod(m_context, std::forward<Fn>(function), Qt::QueuedConnection);
    }
    // Called on the context's thread once the delivery has arrived.
    void close();

private:
    friend class DeliveryGuard;
    QMutex m_mutex;
    QObject *m_context = nullptr;
    QObject *m_guard = nullptr;
};

} // namespace detail

// The outcome of work done off the calling thread (a read, a write), delivered on the thread
// of its context object.
template <typename T> struct AsyncResult {
    std::optional<T> value;
    QString error; // the error's description when the work threw
    bool ok() const { return value.has_value(); }
};
template <typename T> using ReadResult = AsyncResult<T>;

// What a look at a pool's files found wrong with them (DatabasePool::checkFiles()).
enum class FileFault {
    None,
    Deleted,    // nothing stands at the path any more
    Replaced,   // another file stands at the path
    CutShort,   // the file the pool opened lost what its last write left in it (cut short, or
                // overwritten in place)
    LogRemoved, // its write-ahead log was removed, or another file put in its place
};

// One database file in write-ahead-log mode: one writer connection and up to five read-only
// reader connections. Writes are serialised and each write block is one transaction that
// commits when the block returns and rolls back when it throws; reads run concurrently with
// each other and with the writer, each inside its own snapshot.
class DatabasePool {
public:
    static constexpr int kMaximumReaders = 5;
    // How long reopen() waits for reads still under way on the old file.
    static constexpr std::chrono::milliseconds kReopenReadersWait{10000};

    // Opens the writer connection (creating the file). Throws DatabaseError.
    explicit DatabasePool(const QString &path);
    ~DatabasePool();
    DatabasePool(const DatabasePool &) = delete;
    DatabasePool &operator=(const DatabasePool &) = delete;

    QString path() const { return m_path; }
    // Where SQLite keeps the store's write-ahead log.
    QString logPath() const { return m_logPath; }

    // Compares the files at the path with those the pool opened: the store's and its log's
    // device, inode and link count, and the store's size and header against what the last
    // write left. Runs the fault handler on what it finds, once, then gives it. Done before
    // every write; call it also when something may have changed the files (the folder that
    // holds them changed). Throws what the handler throws.
    FileFault checkFiles();
    // Runs `handler` on a fault checkFiles() finds, with the writer held (its own writes and
    // reopen() may be used inside; they look for no fault again); what it throws fails the
    // write that asked. Set it before the pool is shared between threads.
    void setFileFaultHandler(std::function<void(FileFault)> handler) { m_faultHandler = std::move(handler); }

    // How reopen() leaves the old files.
    enum class Closing {
        Fold,      // as SQLite closes a store: its log folded into the file it opened
        KeepFiles, // untouched: neither the store file written nor its log removed
    };
    // Closes every connection to the old files, once the reads still under way on them are
    // done, runs `whileClosed`, and opens the file now at the path (making a new one when
    // there is none). After Fold, what SQLite kept beside an old file that is gone (its -wal
    // and -shm) goes with it. Throws DatabaseError (or what `whileClosed` throws); the pool then
    // has no writer until a later reopen() works.
    void reopen(Closing closing = Closing::Fold, const std::function<void()> &whileClosed = {});

    // Runs `folded` with the writer each time the whole write-ahead log went into the store
    // file (folded in the background or by checkpoint()), while the writer is still held. Set
    // it before the pool is shared between threads.
    void setLogFoldedHandler(std::function<void(Connection &)> folded) { m_logFoldedHandler = std::move(folded); }
    // Folds the write-ahead log into the store file and empties the log file, unless a read
    // still under way keeps a part of it; true when all of it went in. The bulk is copied
    // without holding up writes; they wait only while the rest goes in and the log is emptied.
    // Throws DatabaseError.
    bool checkpoint();
    // Whether a fold of the log asked for by a long log is waiting or under way.
    bool isFoldingLog() const { return m_foldPending.load(); }

    // Lets SQLite refresh the statistics its query planner uses where they are stale (PRAGMA
    // optimize), on the writer connection outside any transaction. Failures are logged only.
    void optimize();

    // Waits, up to a second, while other writes wait for the writer, and while the log is being
    // folded: the upkeep calls it before each of its writes, so that a capture waits for at most
    // one of them, never for a row of them (the writer's lock is not handed out in the order it
    // was asked for), and so that the log's last pages, which the writer folds in itself, are
    // few.
    void letWaitingWritesFirst() const;

    // When the latest write ended that was not made as upkeep (a steady clock's
    // milliseconds, as QDeadlineTimer::current().deadline() counts them); 0 before any.
    qint64 lastActivity() const { return m_lastActivity.load(); }
    // While one lives, the writes of its thread are upkeep: they leave lastActivity() alone.
    class UpkeepScope {
    public:
        UpkeepScope();
        ~UpkeepScope();
        UpkeepScope(const UpkeepScope &) = delete;
        UpkeepScope &operator=(const UpkeepScope &) = delete;

    private:
        bool m_outer;
    };

    // Runs `block` with a read-only connection and returns its value; throws what it throws.
    template <typename F> auto read(F &&block) -> std::invoke_result_t<F, Connection &>
    {
        ReaderLease lease(*this);
        Transaction transaction(lease.connection(), QStringLiteral("BEGIN DEFERRED"));
        if constexpr (std::is_void_v<std::invoke_result_t<F, Connection &>>) {
            block(lease.connection());
            transaction.commit();
        } else {
            auto result = block(lease.connection());
            transaction.commit();
            return result;
        }
    }

    // Runs `block` with the writer connection inside one transaction.
    template <typename F> auto write(F &&block) -> std::invoke_result_t<F, Connection &>
    {
        QMutexLocker locker = lockWriter();
        Connection &writer = writerAfterCheck();
        Transaction transaction(writer, QStringLiteral("BEGIN IMMEDIATE"));
        if constexpr (std::is_void_v<std::invoke_result_t<F, Connection &>>) {
            block(writer);
            transaction.commit();
            afterGoodWrite();
        } else {
            auto result = block(writer);
            transaction.commit();
            afterGoodWrite();
            return result;
        }
    }

    // Runs `block` holding the writer, so that no other write comes between the writes it
    // makes (each a write() of its own); others wait until it returns.
    template <typename F> void holdingWriter(F &&block)
    {
        const QMutexLocker locker = lockWriter();
        block();
    }

    // Runs `block` with the writer connection outside any transaction, for what SQLite does
    // not run inside one (VACUUM); statements of its own commit one by one.
    template <typename F> auto withWriter(F &&block) -> std::invoke_result_t<F, Connection &>
    {
        QMutexLocker locker = lockWriter();
        Connection &writer = writerAfterCheck();
        if constexpr (std::is_void_v<std::invoke_result_t<F, Connection &>>) {
            block(writer);
            afterGoodWrite();
        } else {
            auto result = block(writer);
            afterGoodWrite();
            return result;
        }
    }

    // Runs `block` on a reader connection off the calling thread and hands its result (or
    // the error's description) to `done` on the thread of `context`. Call it on that thread.
    // Nothing is delivered when `context` is gone by then. A read `cancel` stops fails as soon
    // as it is cancelled, and frees its connection for the next.
    template <typename F, typename Done>
    void asyncRead(QObject *context, F block, Done done, std::shared_ptr<const ReadCancel> cancel = {})
    {
        using T = std::invoke_result_t<F &, Connection &>;
        static_assert(!std::is_void_v<T>, "an asynchronous read returns a value");
        runInBackground(
            context,
            [this, block = std::move(block), cancel = std::move(cancel)]() mutable {
                return read([&block, &cancel](Connection &connection) {
                    const Connection::CancelScope scope(connection, cancel.get());
                    return block(connection);
                });
            },
            std::move(done));
    }

    // Runs `work` (which may read and write this pool) on a worker thread and hands its value
    // (or the error's description) to `done` on the thread of `context`, as asyncRead() does.
    // The pool waits for such work before it closes.
    template <typename Work, typename Done> void runInBackground(QObject *context, Work work, Done done)
    {
        using T = std::invoke_result_t<Work &>;
        static_assert(!std::is_void_v<T>, "background work returns a value");
        Q_ASSERT(context && context->thread() == QThread::currentThread());
        const std::shared_ptr<detail::DeliveryGate> gate = detail::DeliveryGate::open(context);
        beginBackgroundWork();
        QThreadPool::globalInstance()->start([this, gate, work = std::move(work), done = std::move(done)]() mutable {
            AsyncResult<T> result;
            try {
                result.value = work();
            } catch (const std::exception &error) {
                result.error = describeError(error);
            }
            endBackgroundWork(); // `this` may be gone from here on
            gate->post([gate, done = std::move(done), result = std::move(result)]() mutable {
                gate->close();
                done(std::move(result));
            });
        });
    }

private:
    class ReaderLease {
    public:
        explicit ReaderLease(DatabasePool &pool);
        ~ReaderLease();
        Connection &connection() { return *m_connection; }

    private:
        DatabasePool &m_pool;
        Connection *m_connection;
    };

    // Commits on commit(); rolls back when destroyed without it (an exception left the block).
    class Transaction {
    public:
        Transaction(Connection &connection, const QString &begin);
        ~Transaction();
        void commit();

    private:
        Connection &m_connection;
        bool m_open = true;
    };

    // The files as the pool opened them: descriptors of its own (read only; the store's is
    // closed only once no connection to it is left, as SQLite's locks of a file end with any
    // descriptor of it), and what the last good write left.
    struct OpenFiles {
        int store = -1;
        int log = -1; // once a write made the log
        qint64 storeSize = 0;
    };
    FileFault findFault() const;
    // Locks m_writerMutex, counted in m_waitingWrites while it waits.
    QMutexLocker<QRecursiveMutex> lockWriter();
    // The writer, after checkFiles(); throws when there is none.
    Connection &writerAfterCheck();
    // Notes what a write that committed left: the store's size, the log once there is one,
    // the time, and whether the log was folded in.
    void afterGoodWrite();
    void openFiles();
    void closeFiles();
    [[noreturn]] void throwWithoutWriter() const;

    // A commit left the log long: it is folded on a worker thread (foldLogAside()), so that
    // no write waits for the copy.
    void foldLogInBackground();
    void foldLogAside();

    void beginBackgroundWork();
    void endBackgroundWork();
    // Whether a new connection would remove the log of the store (see acquireReader()).
    bool logWouldBeTakenForStale() const;
    Connection *acquireReader();
    void releaseReader(Connection *connection);

    QString m_path;
    QString m_logPath;
    std::function<void(FileFault)> m_faultHandler;
    std::function<void(Connection &)> m_logFoldedHandler;
    bool m_reopening = false; // under m_readersMutex
    // The writer, its files and everything below: held by a write, a check and a reopen().
    QRecursiveMutex m_writerMutex;
    std::unique_ptr<Connection> m_writer;
    OpenFiles m_files;
    bool m_handlingFault = false;
    bool m_logFolded = false;
    bool m_logLong = false; // under m_writerMutex: the last commit left the log long
    // A connection of its own to the store, only for folding the log: it copies the log's
    // pages while the writer goes on writing. Bound to the file the writer opened (made and
    // closed with it). Its lock is taken after m_writerMutex or alone, and a fold holding it
    // never waits for the writer.
    QMutex m_folderMutex;
    std::unique_ptr<Connection> m_folder;
    std::atomic<bool> m_foldPending{false};
    // Writes that committed (each counted under m_writerMutex by afterGoodWrite()).
    std::atomic<quint64> m_goodWrites{0};
    std::atomic<qint64> m_lastActivity{0};
    // Writes waiting for m_writerMutex (lockWriter()).
    std::atomic<int> m_waitingWrites{0};
    QMutex m_readersMutex;
    QWaitCondition m_readerReleased;
    std::vector<std::unique_ptr<Connection>> m_readers;
    std::vector<Connection *> m_idleReaders;
    int m_pendingBackgroundWork = 0;
};

} // namespace db
