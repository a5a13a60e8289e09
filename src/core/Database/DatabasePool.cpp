#include "core/Database/DatabasePool.h"

#include "core/Database/AppDatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Set while this thread makes upkeep writes (DatabasePool::UpkeepScope).
thread_local bool t_upkeep = false;

// What SQLite keeps beside the store: its log is named after the file it really opens, which
// is where a link at the path leads.
QString logPathOf(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.isSymLink() ? info.canonicalFilePath() : QString();
    return (real.isEmpty() ? path : real) + QStringLiteral("-wal");
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the store file behind `descriptor` begins as a database does.
bool beginsAsStore(int descriptor)
{
    char magic[16] = {};
    return ::pread(descriptor, magic, sizeof magic, 0) == ssize_t(sizeof magic) &&
           std::memcmp(magic, "SQLite format 3", sizeof magic) == 0;
}

// Whether the store file of `size` bytes behind `descriptor` is shorter than its own header
// says.
bool isShorterThanItsHeader(int descriptor, qint64 size)
{
    unsigned char header[100] = {};
    if (::pread(descriptor, header, sizeof header, 0) != ssize_t(sizeof header))
        return true; // no store is shorter than its header

    const auto word = [&header](int at) {
        return quint32(header[at]) << 24 | quint32(header[at + 1]) << 16 | quint32(header[at + 2]) << 8 |
               quint32(header[at + 3]);
    };
    // The page count in the header counts only while the change counter is the one it was
    // written with.
    if (word(24) != word(92))
        return false;
    qint64 pageSize = qint64(header[16]) << 8 | header[17];
    if (pageSize == 1)
        pageSize = 65536;
    return size < qint64(word(28)) * pageSize;
}

} // namespace

DatabasePool::UpkeepScope::UpkeepScope() : m_outer(t_upkeep)
{
    t_upkeep = true;
}

DatabasePool::UpkeepScope::~UpkeepScope()
{
    t_upkeep = m_outer;
}

DatabasePool::DatabasePool(const QString &path)
    : m_path(path), m_logPath(logPathOf(path)),
      m_writer(std::make_unique<Connection>(path, Connection::Access::ReadWrite))
{
    m_writer->setLongLogHandler([this] { m_logLong = true; });
    m_folder = std::make_unique<Connection>(path, Connection::Access::ReadWrite);
    openFiles();
}

void DatabasePool::openFiles()
{
    m_files = OpenFiles();
    m_files.store = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (m_files.store >= 0 && ::fstat(m_files.store, &status) == 0)
        m_files.storeSize = status.st_size;
}

void DatabasePool::closeFiles()
{
    for (int descriptor : {m_files.store, m_files.log}) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    m_files = OpenFiles();
}

FileFault DatabasePool::findFault() const
{
    // A reopen() that failed is tried again, as for a store replaced.
    if (!m_writer)
        return FileFault::Replaced;
    struct stat opened {};
    if (m_files.store < 0 || ::fstat(m_files.store, &opened) != 0)
        return FileFault::None; // nothing to compare with
    struct stat atPath {};
    if (::stat(QFile::encodeName(m_path).constData(), &atPath) != 0)
        return errno == ENOENT ? FileFault::Deleted : FileFault::None;
    if (opened.st_nlink == 0 || !sameFile(opened, atPath))
        return FileFault::Replaced;
    // A store only shrinks by a write of its own (a checkpoint after a vacuum), which leaves
    // it whole; one overwritten in place no longer begins as a store.
    const qint64 size = opened.st_size;
    const bool shrank = size < m_files.storeSize;
    if ((shrank && (size < 16 || isShorterThanItsHeader(m_files.store, size))) ||
        (size >= 16 && !beginsAsStore(m_files.store)))
        return FileFault::CutShort;
    if (m_files.log >= 0) {
        struct stat log {};
        struct stat logAtPath {};
        if (::fstat(m_files.log, &log) != 0 || log.st_nlink == 0 ||
            ::stat(QFile::encodeName(m_logPath).constData(), &logAtPath) != 0 || !sameFile(log, logAtPath))
            return FileFault::LogRemoved;
    }
    return FileFault::None;
}

FileFault DatabasePool::checkFiles()
{
    QMutexLocker locker(&m_writerMutex);
    // The handler's own writes, and a check while it reopens, look at files it deals with.
    if (m_handlingFault)
        return FileFault::None;
    const FileFault fault = findFault();
    if (fault == FileFault::None || !m_faultHandler)
        return fault;
    m_handlingFault = true;
    const auto handled = qScopeGuard([this] { m_handlingFault = false; });
    m_faultHandler(fault);
    return fault;
}

QMutexLocker<QRecursiveMutex> DatabasePool::lockWriter()
{
    ++m_waitingWrites;
    QMutexLocker locker(&m_writerMutex);
    --m_waitingWrites;
    return locker;
}

void DatabasePool::letWaitingWritesFirst() const
{
    // Bounded, so that a steady stream of writes cannot hold the upkeep off for good.
    const QDeadlineTimer limit(1000);
    while ((m_waitingWrites.load() > 0 || m_foldPending.load()) && !limit.hasExpired())
        QThread::msleep(1);
}

Connection &DatabasePool::writerAfterCheck()
{
    checkFiles();
    if (!m_writer)
        throwWithoutWriter();
    return *m_writer;
}

void DatabasePool::afterGoodWrite()
{
    struct stat status {};
    if (m_files.store >= 0 && ::fstat(m_files.store, &status) == 0)
        m_files.storeSize = status.st_size;
    if (m_files.store >= 0 && m_files.log < 0)
        m_files.log = ::open(QFile::encodeName(m_logPath).constData(), O_RDONLY | O_CLOEXEC);
    ++m_goodWrites;
    if (!t_upkeep)
        m_lastActivity = QDeadlineTimer::current().deadline();
    if (std::exchange(m_logLong, false))
        foldLogInBackground();
    if (std::exchange(m_logFolded, false) && m_logFoldedHandler) {
        try {
            m_logFoldedHandler(*m_writer);
        } catch (const std::exception &error) {
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("After the log was folded in: %1").arg(describeError(error));
        }
    }
}

void DatabasePool::throwWithoutWriter() const
{
    throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the store %1 could not be opened again").arg(m_path));
}

void DatabasePool::reopen(Closing closing, const std::function<void()> &whileClosed)
{
    QMutexLocker writerLocker(&m_writerMutex);
    const FileFault before = findFault();
    const bool oldFileGone = before == FileFault::Deleted || before == FileFault::Replaced;
    QMutexLocker readersLocker(&m_readersMutex);
    // No reader is handed out meanwhile; those out finish on the old file first.
    m_reopening = true;
    const auto reopened = qScopeGuard([this] {
        m_reopening = false;
        m_readerReleased.wakeAll();
    });
    const QDeadlineTimer deadline(kReopenReadersWait);
    while (m_idleReaders.size() != m_readers.size()) {
        if (!m_readerReleased.wait(&m_readersMutex, deadline))
            throw DatabaseError(SQLITE_BUSY, QStringLiteral("reads of the store %1 did not end").arg(m_path));
    }
    if (closing == Closing::KeepFiles) {
        for (const std::unique_ptr<Connection> &reader : m_readers)
            reader->keepFilesOnClose();
        if (m_writer)
            m_writer->keepFilesOnClose();
    }
    m_idleReaders.clear();
    m_readers.clear();
    {
        QMutexLocker folderLocker(&m_folderMutex);
        if (m_folder && closing == Closing::KeepFiles)
            m_folder->keepFilesOnClose();
        m_folder.reset();
    }
    m_writer.reset();
    // Only now that no connection to it is left (see OpenFiles).
    closeFiles();
    m_logFolded = false;
    m_logLong = false;
    // SQLite leaves them behind when its file was deleted under it; a new file must not take
    // the old one's log for its own.
    if (oldFileGone && closing == Closing::Fold) {
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    if (whileClosed)
        whileClosed();
    m_logPath = logPathOf(m_path);
    m_writer = std::make_unique<Connection>(m_path, Connection::Access::ReadWrite);
    m_writer->setLongLogHandler([this] { m_logLong = true; });
    {
        QMutexLocker folderLocker(&m_folderMutex);
        m_folder = std::make_unique<Connection>(m_path, Connection::Access::ReadWrite);
    }
    openFiles();
}

bool DatabasePool::checkpoint()
{
    {
        QMutexLocker locker(&m_folderMutex);
        if (m_folder)
            m_folder->checkpoint(Connection::Checkpoint::Passive);
    }
    return withWriter([this](Connection &writer) {
        // Not beside a fold of the log under way, which would make it give up.
        QMutexLocker locker(&m_folderMutex);
        const bool whole = writer.checkpoint(Connection::Checkpoint::Truncate);
        if (whole)
            m_logFolded = true;
        return whole;
    });
}

void DatabasePool::foldLogInBackground()
{
    if (m_foldPending.exchange(true))
        return;
    beginBackgroundWork();
    QThreadPool::globalInstance()->start([this] {
        foldLogAside();
        m_foldPending = false;
        endBackgroundWork(); // `this` may be gone from here on
    });
}

void DatabasePool::foldLogAside()
{
    // Its own writes are no activity of the program's.
    const UpkeepScope upkeep;
    // Writes go on meanwhile (the upkeep waits, see letWaitingWritesFirst()): the whole log is
    // known to be in once a copy found all of it copied and nothing was written since it
    // began. Each copy after the first has only the few pages of those writes to copy.
    constexpr int kMostCopies = 5;
    try {
        for (int copy = 0; copy < kMostCopies; ++copy) {
            const quint64 writesBefore = m_goodWrites.load();
            {
                QMutexLocker locker(&m_folderMutex);
                if (!m_folder)
                    return;
                const bool whole = m_folder->checkpoint(Connection::Checkpoint::Passive);
                if (!whole)
                    return; // a read under way keeps the rest: the next long log tries again
            }
            if (!m_logFoldedHandler)
                return;
            const bool folded = withWriter([this, writesBefore](Connection &) {
                if (m_goodWrites.load() != writesBefore)
                    return false;
                m_logFolded = true;
                return true;
            });
            if (folded)
                return;
        }
    } catch (const std::exception &error) {
        // The next long log tries again.
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("Folding the log into the store failed: %1").arg(describeError(error));
    }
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
    {
        // Wait for background work still queued or running, and for any lease still out.
        QMutexLocker locker(&m_readersMutex);
        while (m_pendingBackgroundWork > 0 || m_idleReaders.size() != m_readers.size())
            m_readerReleased.wait(&m_readersMutex);
    }
    m_idleReaders.clear();
    m_readers.clear();
    m_folder.reset();
    m_writer.reset();
    closeFiles();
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

bool DatabasePool::logWouldBeTakenForStale() const
{
    // SQLite takes the log beside an empty store file for one left over from an earlier store,
    // and removes it as a new connection first reads.
    struct stat store {};
    return ::stat(QFile::encodeName(m_path).constData(), &store) == 0 && store.st_size == 0 &&
           QFileInfo::exists(m_logPath);
}

Connection *DatabasePool::acquireReader()
{
    for (bool checked = false;; checked = true) {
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
                    if (logWouldBeTakenForStale())
                        break;
                    m_readers.push_back(std::make_unique<Connection>(m_path, Connection::Access::ReadOnly));
                    return m_readers.back().get();
                }
                m_readerReleased.wait(&m_readersMutex);
            }
        }
        // A store emptied under the pool keeps all that was written since the last fold in its
        // log: the fault is dealt with (the store set aside with its log) before a new
        // connection could remove it.
        if (checked)
            throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("the store %1 was cut short").arg(m_path));
        checkFiles();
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
