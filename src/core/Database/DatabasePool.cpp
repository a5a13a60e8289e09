#include "core/Database/DatabasePool.h"

namespace db {

DatabasePool::DatabasePool(const QString &path)
    : m_path(path), m_writer(std::make_unique<Connection>(path, Connection::Access::ReadWrite))
{
}

DatabasePool::~DatabasePool()
{
    // Asynchronous reads hold no lease once they have returned; wait for those in flight.
    QMutexLocker locker(&m_readersMutex);
    while (m_idleReaders.size() != m_readers.size())
        m_readerReleased.wait(&m_readersMutex);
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
