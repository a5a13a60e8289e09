#include "core/Database/DatabasePool.h"

#include "platform/Logging.h"

namespace db {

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
}

void DatabasePool::optimize()
{
    QMutexLocker locker(&m_writerMutex);
    try {
        m_writer->executeScript(QStringLiteral("PRAGMA optimize"));
    } catch (const DatabaseError &error) {
        qCWarning(lcAppDatabase).noquote() << QStringLiteral("Optimizing the store failed: %1").arg(error.description());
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
