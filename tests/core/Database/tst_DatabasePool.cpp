#include "common/EventLoopWaits.h"
#include "common/StoreFixtures.h"

#include "core/Database/DatabasePool.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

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

QTEST_GUILESS_MAIN(TestDatabasePool)
#include "tst_DatabasePool.moc"
