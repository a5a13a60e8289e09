#include "core/Database/DatabasePool.h"

#include "core/Database/AppDatabase.h"

#include <QDeadlineTimer>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

namespace {
// Set while this thread runs a pool's file-replaced handler, whose own writes must not ask again.
thread_local bool t_handlingReplacedFile = false;
} // namespace

namespace detail {

// Shuts its gate when destroyed: with its parent, the context, or once the delivery arrived.
class DeliveryGuard : public QObject {
public:
    DeliveryGuard(QObject *context, DeliveryGate *gate) : QObject(context), m_gate(gate) {}
    ~DeliveryGuard() override
    {
        QMutexLocker locker(&m_gate->m_mutex);
        m_gate->m_context = nullptr;
        m_gate->m_guard = nullptr;
    }

private:
    DeliveryGate *m_gate; // outlives the guard: the worker's lambda and close() hold it
};

std::shared_ptr<DeliveryGate> DeliveryGate::open(QObject *context)
{
    auto gate = std::make_shared<DeliveryGate>();
    gate->m_context = context;
    gate->m_guard = new DeliveryGuard(context, gate.get());
    return gate;
}

void DeliveryGate::close()
{
    QObject *guard = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        guard = m_guard;
    }
    delete guard;
}

} // namespace detail

DatabasePool::DatabasePool(const QString &path)
    : m_path(path), m_writer(std::make_unique<Connection>(path, Connection::Access::ReadWrite))
{
    m_identity = identityOf(path);
}

std::optional<DatabasePool::FileIdentity> DatabasePool::identityOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

bool DatabasePool::isFileInPlace() const
{
    const std::optional<FileIdentity> now = identityOf(m_path);
    QMutexLocker locker(&m_identityMutex);
    return now && now == m_identity;
}

void DatabasePool::keepFileInPlace()
{
    if (!m_fileReplaced || t_handlingReplacedFile || isFileInPlace())
        return;
    QMutexLocker locker(&m_replacingMutex);
    // Another writer may have dealt with it meanwhile.
    if (isFileInPlace())
        return;
    t_handlingReplacedFile = true;
    try {
        m_fileReplaced();
    } catch (...) {
        t_handlingReplacedFile = false;
        throw;
    }
    t_handlingReplacedFile = false;
}

void DatabasePool::throwWithoutWriter() const
{
    throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the store %1 could not be opened again").arg(m_path));
}

void DatabasePool::reopen()
{
    const bool oldFileGone = !isFileInPlace();
    QMutexLocker writerLocker(&m_writerMutex);
    QMutexLocker readersLocker(&m_readersMutex);
    // No reader is handed out meanwhile; those out finish on the old file first.
    m_reopening = true;
    const QDeadlineTimer deadline(kReopenReadersWait);
    while (m_idleReaders.size() != m_readers.size()) {
        if (!m_readerReleased.wait(&m_readersMutex, deadline)) {
            m_reopening = false;
            m_readerReleased.wakeAll();
            throw DatabaseError(SQLITE_BUSY, QStringLiteral("reads of the store %1 did not end").arg(m_path));
        }
    }
    m_idleReaders.clear();
    m_readers.clear();
    m_writer.reset();
    // SQLite leaves them behind when its file was deleted under it; a new file must not take
    // the old one's log for its own.
    if (oldFileGone) {
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    std::unique_ptr<Connection> writer;
    try {
        writer = std::make_unique<Connection>(m_path, Connection::Access::ReadWrite);
    } catch (...) {
        m_reopening = false;
        m_readerReleased.wakeAll();
        throw;
    }
    m_writer = std::move(writer);
    {
        QMutexLocker identityLocker(&m_identityMutex);
        m_identity = identityOf(m_path);
    }
    m_reopening = false;
    m_readerReleased.wakeAll();
}

void DatabasePool::optimize()
{
    QMutexLocker locker(&m_writerMutex);
    if (!m_writer)
        return;
    try {
        m_writer->executeScript(QStringLiteral("PRAGMA optimize"));
    } catch (const DatabaseError &error) {
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("Optimizing the store failed: %1").arg(error.description());
    }
}

DatabasePool::~DatabasePool()
{
    optimize();
    // Wait for background work still queued or running, and for any lease still out.
    QMutexLocker locker(&m_readersMutex);
    while (m_pendingBackgroundWork > 0 || m_idleReaders.size() != m_readers.size())
        m_readerReleased.wait(&m_readersMutex);
}

void DatabasePool::beginBackgroundWork()
{
    QMutexLocker locker(&m_readersMutex);
    ++m_pendingBackgroundWork;
}

void DatabasePool::endBackgroundWork()
{
    QMutexLocker locker(&m_readersMutex);
    --m_pendingBackgroundWork;
    m_readerReleased.wakeAll();
}

Connection *DatabasePool::acquireReader()
{
    QMutexLocker locker(&m_readersMutex);
    for (;;) {
        if (m_reopening) {
            m_readerReleased.wait(&m_readersMutex);
            continue;
        }
        if (!m_idleReaders.empty()) {
            Connection *connection = m_idleReaders.back();
            m_idleReaders.pop_back();
            return connection;
        }
        if (m_readers.size() < kMaximumReaders) {
            m_readers.push_back(std::make_unique<Connection>(m_path, Connection::Access::ReadOnly));
            return m_readers.back().get();
        }
        m_readerReleased.wait(&m_readersMutex);
    }
}

void DatabasePool::releaseReader(Connection *connection)
{
    QMutexLocker locker(&m_readersMutex);
    m_idleReaders.push_back(connection);
    m_readerReleased.wakeAll();
}

DatabasePool::ReaderLease::ReaderLease(DatabasePool &pool) : m_pool(pool), m_connection(pool.acquireReader()) {}

DatabasePool::ReaderLease::~ReaderLease()
{
    m_pool.releaseReader(m_connection);
}

DatabasePool::Transaction::Transaction(Connection &connection, const QString &begin) : m_connection(connection)
{
    m_connection.executeScript(begin);
}

DatabasePool::Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_connection.executeScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // SQLite may already have rolled back on its own (after SQLITE_FULL, say).
        }
    }
}

void DatabasePool::Transaction::commit()
{
    m_connection.executeScript(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace db
