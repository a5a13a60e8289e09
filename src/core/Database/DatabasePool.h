#pragma once

#include "core/Database/DatabaseConnection.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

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

    // Whether the path still names the file the pool opened (it may have been deleted, or
    // another file put in its place, meanwhile).
    bool isFileInPlace() const;
    // Runs `handler` before a write that finds the file no longer in place (see
    // isFileInPlace()), one at a time; the handler may reopen() the pool, and what it throws
    // fails that write. Set it before the pool is shared between threads.
    void setFileReplacedHandler(std::function<void()> handler) { m_fileReplaced = std::move(handler); }
    // Closes every connection to the old file, once the reads still under way on it are done,
    // and opens the file now at the path (making a new one when there is none). What SQLite
    // kept beside the old file (its -wal and -shm) goes with it. Throws DatabaseError; the
    // pool then has no writer until a later reopen() works.
    void reopen();

    // Lets SQLite refresh the statistics its query planner uses where they are stale (PRAGMA
    // optimize), on the writer connection outside any transaction. Failures are logged only.
    void optimize();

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
        keepFileInPlace();
        QMutexLocker locker(&m_writerMutex);
        if (!m_writer)
            throwWithoutWriter();
        Transaction transaction(*m_writer, QStringLiteral("BEGIN IMMEDIATE"));
        if constexpr (std::is_void_v<std::invoke_result_t<F, Connection &>>) {
            block(*m_writer);
            transaction.commit();
        } else {
            auto result = block(*m_writer);
            transaction.commit();
            return result;
        }
    }

    // Runs `block` on a reader connection off the calling thread and hands its result (or
    // the error's description) to `done` on the thread of `context`. Call it on that thread.
    // Nothing is delivered when `context` is gone by then.
    template <typename F, typename Done> void asyncRead(QObject *context, F block, Done done)
    {
        using T = std::invoke_result_t<F &, Connection &>;
        static_assert(!std::is_void_v<T>, "an asynchronous read returns a value");
        runInBackground(
            context, [this, block = std::move(block)]() mutable { return read(block); }, std::move(done));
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
                const auto *described = dynamic_cast<const QuellboxError *>(&error);
                result.error = described ? described->description() : QString::fromUtf8(error.what());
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

    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    static std::optional<FileIdentity> identityOf(const QString &path);
    void keepFileInPlace();
    [[noreturn]] void throwWithoutWriter() const;

    void beginBackgroundWork();
    void endBackgroundWork();
    Connection *acquireReader();
    void releaseReader(Connection *connection);

    QString m_path;
    mutable QMutex m_identityMutex;
    std::optional<FileIdentity> m_identity; // under m_identityMutex
    std::function<void()> m_fileReplaced;
    QMutex m_replacingMutex;
    bool m_reopening = false; // under m_readersMutex
    std::unique_ptr<Connection> m_writer;
    QMutex m_writerMutex;
    QMutex m_readersMutex;
    QWaitCondition m_readerReleased;
    std::vector<std::unique_ptr<Connection>> m_readers;
    std::vector<Connection *> m_idleReaders;
    int m_pendingBackgroundWork = 0;
};

} // namespace db
