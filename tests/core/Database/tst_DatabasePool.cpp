#include "common/EventLoopWaits.h"
#include "common/StoreFixtures.h"

#include "core/Database/DatabasePool.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <optional>

using db::Connection;
using db::DatabasePool;

class TestDatabasePool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readerConnectionCannotWrite();
    void writeBlockIsOneTransaction();
    void readSeesOnlyCommittedState();
    void datesAreNeverBoundDirectly();
    void asyncReadDeliversItsResultOnTheCallingThread();
    void asyncReadDeliversItsErrorOnTheCallingThread();
    void asyncReadDeliversNothingWhenItsContextIsGone();
    void readersAreLimitedToFive();
    void cancelledReadsStopAndFreeTheirReaders();
    void aCommitLeavesALongLogToBeFoldedElsewhere();
    void aLongLogIsFoldedInTheBackground();
    void aReadAfterTheStoreWasEmptiedKeepsItsLog();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabasePool> m_pool;
};

void TestDatabasePool::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_pool = std::make_unique<DatabasePool>(m_dir->filePath(QStringLiteral("pool.db")));
    m_pool->write([](Connection &c) { c.execute(QStringLiteral("CREATE TABLE t (x INTEGER)")); });
}

void TestDatabasePool::cleanup()
{
    m_pool.reset();
    m_dir.reset();
}

void TestDatabasePool::readerConnectionCannotWrite()
{
    for (const QString &sql : {QStringLiteral("INSERT INTO t (x) VALUES (1)"), QStringLiteral("CREATE TABLE u (y)"),
                               QStringLiteral("PRAGMA query_only = OFF")}) {
        try {
            m_pool->read([&](Connection &c) {
                c.executeScript(sql);
                c.execute(QStringLiteral("INSERT INTO t (x) VALUES (2)"));
            });
            QFAIL(qPrintable(QStringLiteral("a reader ran: %1").arg(sql)));
        } catch (const db::DatabaseError &error) {
            QCOMPARE(error.code() & 0xff, SQLITE_READONLY);
        }
    }
    QCOMPARE(m_pool->read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }),
             0);
}

void TestDatabasePool::writeBlockIsOneTransaction()
{
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_pool->write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO t (x) VALUES (1)"));
        c.execute(QStringLiteral("INSERT INTO nowhere (x) VALUES (2)"));
    }));
    QCOMPARE(m_pool->read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }),
             0);
    const int inserted = m_pool->write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {7});
        return c.changes();
    });
    QCOMPARE(inserted, 1);
    QCOMPARE(m_pool->read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT x FROM t")).toInt(); }), 7);
}

void TestDatabasePool::readSeesOnlyCommittedState()
{
    m_pool->write([&](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO t (x) VALUES (1)"));
        // A reader during the open write sees the state before it.
        QCOMPARE(
            m_pool->read([](Connection &r) { return r.fetchValue(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }),
            0);
    });
    QCOMPARE(m_pool->read([](Connection &r) { return r.fetchValue(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }),
             1);
}

void TestDatabasePool::datesAreNeverBoundDirectly()
{
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_pool->write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {QDateTime::currentDateTimeUtc()});
    }));
    // Arguments are counted: too few or too many is an error, not a NULL.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_pool->write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"));
    }));
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                             m_pool->write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM t"), {1}); }));
    // Text that looks like SQL is stored as it is.
    const QString hostile = QStringLiteral("1); DROP TABLE t; --");
    m_pool->write([&](Connection &c) { c.execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {hostile}); });
    QCOMPARE(m_pool->read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT x FROM t")).toString(); }),
             hostile);
}

void TestDatabasePool::asyncReadDeliversItsResultOnTheCallingThread()
{
    m_pool->write(
        [](Connection &c) { c.executeScript(QStringLiteral("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);")); });
    QObject context;
    std::optional<db::ReadResult<int>> delivered;
    QThread *readThread = nullptr;
    QThread *deliveryThread = nullptr;
    m_pool->asyncRead(
        &context,
        [&](Connection &c) {
            readThread = QThread::currentThread();
            return c.fetchValue(QStringLiteral("SELECT SUM(x) FROM t")).toInt();
        },
        [&](db::ReadResult<int> result) {
            deliveryThread = QThread::currentThread();
            delivered = std::move(result);
        });
    QVERIFY(!delivered); // never synchronously
    QTRY_VERIFY(delivered.has_value());
    QVERIFY(delivered->ok());
    QCOMPARE(*delivered->value, 3);
    QVERIFY(delivered->error.isEmpty());
    QCOMPARE(deliveryThread, QThread::currentThread());
    QVERIFY(readThread != QThread::currentThread());
    QVERIFY(context.children().isEmpty()); // nothing is left behind on the context
}

void TestDatabasePool::asyncReadDeliversItsErrorOnTheCallingThread()
{
    QObject context;
    std::optional<db::ReadResult<int>> delivered;
    QThread *deliveryThread = nullptr;
    m_pool->asyncRead(
        &context, [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT y FROM nowhere")).toInt(); },
        [&](db::ReadResult<int> result) {
            deliveryThread = QThread::currentThread();
            delivered = std::move(result);
        });
    QTRY_VERIFY(delivered.has_value());
    QVERIFY(!delivered->ok());
    QVERIFY2(delivered->error.contains(QLatin1String("no such table: nowhere")), qPrintable(delivered->error));
    QCOMPARE(deliveryThread, QThread::currentThread());
}

void TestDatabasePool::asyncReadDeliversNothingWhenItsContextIsGone()
{
    auto context = std::make_unique<QObject>();
    QSemaphore started;
    QSemaphore release;
    bool delivered = false;
    m_pool->asyncRead(
        context.get(),
        [&](Connection &c) {
            started.release();
            release.acquire();
            return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM t")).toInt();
        },
        [&](db::ReadResult<int>) { delivered = true; });
    QVERIFY(started.tryAcquire(1, 5000));
    context.reset();
    release.release();
    // The pool waits for the read still running before it goes.
    m_pool.reset();
    QVERIFY(waitUntilIdle());
    QVERIFY(!delivered);
}

void TestDatabasePool::readersAreLimitedToFive()
{
    // Six reads that each wait for all others to start: only five can, so one waits for a
    // reader to come free and the first five must finish before it runs.
    QObject context;
    QSemaphore inside;
    QSemaphore release;
    int finished = 0;
    if (QThreadPool::globalInstance()->maxThreadCount() < 6)
        QThreadPool::globalInstance()->setMaxThreadCount(6);
    for (int i = 0; i < 6; ++i) {
        m_pool->asyncRead(
            &context,
            [&](Connection &c) {
                inside.release();
                release.acquire();
                return c.fetchValue(QStringLiteral("SELECT 1")).toInt();
            },
            [&](db::ReadResult<int> result) { finished += result.ok(); });
    }
    QVERIFY(inside.tryAcquire(5, 5000));
    QVERIFY(!inside.tryAcquire(1, 300)); // the sixth waits for a reader
    release.release(6);
    QTRY_COMPARE(finished, 6);
}

void TestDatabasePool::cancelledReadsStopAndFreeTheirReaders()
{
    // Every reader busy with a statement that never ends by itself, as a search reading a
    // million previews is to a user typing on: cancelling stops each in the middle of its
    // statement, and a read queued behind them then gets a reader.
    QObject context;
    QSemaphore inside;
    const auto cancel = std::make_shared<db::ReadCancel>();
    QList<db::ReadResult<int>> stopped;
    if (QThreadPool::globalInstance()->maxThreadCount() < 6)
        QThreadPool::globalInstance()->setMaxThreadCount(6);
    for (int i = 0; i < 5; ++i) {
        m_pool->asyncRead(
            &context,
            [&](Connection &c) {
                inside.release();
                return c
                    .fetchValue(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                               "SELECT count(*) FROM n"))
                    .toInt();
            },
            [&](db::ReadResult<int> result) { stopped.append(std::move(result)); }, cancel);
    }
    std::optional<db::ReadResult<int>> next;
    m_pool->asyncRead(
        &context, [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT 7")).toInt(); },
        [&](db::ReadResult<int> result) { next = std::move(result); });
    QVERIFY(inside.tryAcquire(5, 30000));
    QVERIFY(stopped.isEmpty() && !next);
    cancel->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 5, 30000);
    for (const db::ReadResult<int> &result : std::as_const(stopped))
        QVERIFY(!result.ok());
    QTRY_VERIFY_WITH_TIMEOUT(next.has_value(), 30000);
    QVERIFY(next->ok());
    QCOMPARE(*next->value, 7);

    // A read handed a cancel already set does not start.
    std::optional<db::ReadResult<int>> late;
    bool ran = false;
    m_pool->asyncRead(
        &context,
        [&](Connection &c) {
            ran = true;
            return c.fetchValue(QStringLiteral("SELECT 1")).toInt();
        },
        [&](db::ReadResult<int> result) { late = std::move(result); }, cancel);
    QTRY_VERIFY_WITH_TIMEOUT(late.has_value(), 30000);
    QVERIFY(!late->ok());
    QVERIFY(!ran);
}

namespace {

// Rows enough to make the log longer than SQLite folds it at: about 1,500 pages.
constexpr int kLongLogRows = 1500;
constexpr int kRowBytes = 4000;

void writeLongLog(Connection &c)
{
    for (int i = 0; i < kLongLogRows; ++i)
        c.execute(QStringLiteral("INSERT INTO big (x) VALUES (zeroblob(?))"), {kRowBytes});
}

} // namespace

void TestDatabasePool::aCommitLeavesALongLogToBeFoldedElsewhere()
{
    // Folding the log copies it into the store file: done inside the commit that made it long,
    // every write waiting for the writer would wait for the copy too.
    const QString path = m_dir->filePath(QStringLiteral("alone.db"));
    Connection writer(path, Connection::Access::ReadWrite);
    int longLogs = 0;
    writer.setLongLogHandler([&longLogs] { ++longLogs; });
    writer.executeScript(QStringLiteral("CREATE TABLE big (x BLOB)"));
    QCOMPARE(longLogs, 0);
    const qint64 storeBefore = QFileInfo(path).size();

    writer.executeScript(QStringLiteral("BEGIN"));
    writeLongLog(writer);
    writer.executeScript(QStringLiteral("COMMIT"));
    QCOMPARE(longLogs, 1);
    QCOMPARE(QFileInfo(path).size(), storeBefore);

    // Another connection folds it, all of it.
    Connection folder(path, Connection::Access::ReadWrite);
    QVERIFY(folder.checkpoint(Connection::Checkpoint::Passive));
    QVERIFY(QFileInfo(path).size() > qint64(kLongLogRows) * kRowBytes);
}

void TestDatabasePool::aLongLogIsFoldedInTheBackground()
{
    const QString path = m_dir->filePath(QStringLiteral("pool.db"));
    std::atomic<int> folded{0};
    m_pool->setLogFoldedHandler([&folded](Connection &) { ++folded; });
    m_pool->write([](Connection &c) { c.execute(QStringLiteral("CREATE TABLE big (x BLOB)")); });
    QCOMPARE(folded.load(), 0);

    m_pool->write([](Connection &c) { writeLongLog(c); });
    // Without another write: the log goes into the store file, and whoever waits for the whole
    // log to be in (the journal of written clips) hears of it.
    QTRY_VERIFY(folded.load() > 0);
    QVERIFY(QFileInfo(path).size() > qint64(kLongLogRows) * kRowBytes);
    QTRY_VERIFY(!m_pool->isFoldingLog());
    // Every row is there.
    QCOMPARE(
        m_pool->read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT count(*) FROM big")); }).toInt(),
        kLongLogRows);
}

void TestDatabasePool::aReadAfterTheStoreWasEmptiedKeepsItsLog()
{
    // Rows in the store file, and rows since then in the log only.
    m_pool->write([](Connection &c) { c.execute(QStringLiteral("INSERT INTO t (x) VALUES (1)")); });
    QVERIFY(m_pool->checkpoint());
    m_pool->write([](Connection &c) { c.execute(QStringLiteral("INSERT INTO t (x) VALUES (2)")); });
    const QString log = m_pool->logPath();
    QVERIFY(QFileInfo(log).size() > 0);
    std::optional<db::FileFault> fault;
    qint64 logWhenHandled = -1;
    m_pool->setFileFaultHandler([&](db::FileFault found) {
        fault = found;
        logWhenHandled = QFileInfo(log).size();
    });

    QVERIFY(QFile::resize(m_pool->path(), 0));
    // The pool's first read makes its first reader: the cut is dealt with before, and the
    // read, on a store still empty, fails.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_pool->read([](Connection &c) {
        return c.fetchValue(QStringLiteral("SELECT count(*) FROM t")).toInt();
    }));
    QCOMPARE(fault, std::optional(db::FileFault::CutShort));
    QVERIFY(logWhenHandled > 0);
    QVERIFY(QFileInfo(log).size() > 0);
}

QTEST_GUILESS_MAIN(TestDatabasePool)
#include "tst_DatabasePool.moc"
