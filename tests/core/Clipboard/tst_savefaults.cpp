// Saving captured clips when the store fails from outside: a disk that fills up (a small
// tmpfs holds the program's data folder), another program holding the store's write lock, and
// the store deleted or replaced under the running program.
// Copies come from another process, notifications go to a notification server on the test's
// session bus.
#include "common/ClipboardOwner.h"
#include "common/NotificationServer.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Clipboard/SaveHealth.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/StoreRecovery.h"
#include "core/Database/StoredImageFiles.h"
#include "core/Settings/SettingsManager.h"
#include "platform/Pasteboard.h"

#include "common/LogCapture.h"
#include "common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Reads the live clips oldest first, with id breaking ties between equal creation times, and keeps
// the first 40 bytes of each. Short copied texts therefore compare whole, while long ones show
// only their start.
QStringList storedTexts()
{
    return AppDatabase::shared().pool().read([](db::Connection &c) {
        QStringList texts;
        for (const db::Row &row :
             c.fetchAll(QStringLiteral("SELECT content FROM clips WHERE is_deleted = 0 ORDER BY created_at, id")))
            texts.append(QString::fromUtf8(row.value(0).toByteArray().left(40)));
        return texts;
    });
}

// The capture saver's log category. LogCapture listens on it, and the debug filter rule below
// switches on its debug messages.
const QString kCaptureLog = QStringLiteral("me.kelmor.quellbox.Capture");

} // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT

private slots:
    // Skipping here skips every test. All of them need the small disk to put the store where it
    // can be filled.
    void initTestCase()
    {
        // The data folder on a disk of its own, small enough to fill.
        if (!m_disk.isMounted())
            QSKIP("a tmpfs cannot be mounted here (the tests need root)");
        // Set before the first AppDatabase::shared() call, so the store is created under the small
        // disk, where storePath() looks for it.
        qputenv("XDG_DATA_HOME", m_disk.path().toUtf8());
        AppDatabase::shared();
        SettingsManager::shared().setSettings(AppSettings());
        QVERIFY(m_notifications.start());
    }

    void cleanupTestCase()
    {
        m_owner.stopAll();
        m_monitor.reset();
    }

    void init()
    {
        // A new monitor for each test, so a retry limit set by one test does not carry into the
        // next.
        m_monitor = std::make_unique<ClipboardMonitor>(platform::Pasteboard::general());
        m_monitor->start();
        // Emptied after the monitor starts, so storedTexts() holds only what the running test
        // copied.
        AppDatabase::shared().pool().write([](db::Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
    }

    void cleanup()
    {
        m_owner.stopAll();
        m_monitor.reset();
        // Each test gets room again, so a disk filled by one test does not fail the next.
        m_disk.free();
    }

    // Two failed saves log two criticals but notify only once. The first save after room returns
    // is stored and sends a single recovered notification.
    void aFullDiskIsSaidOnceAndTheFirstCopyAfterIsKept()
    {
        QVERIFY(copy(QStringLiteral("kept before")));
        m_disk.fill();
        LogCapture log({kCaptureLog});
        // Larger than whatever room the store's files still have.
        QVERIFY(copy(
            {QStringLiteral("--text-size"), QStringLiteral("300000"), QStringLiteral("--seed"), QStringLiteral("1")}));
        QVERIFY(copy({QStringLiteral("--image"), QStringLiteral("300x300"), QStringLiteral("--noise")}));
        // One critical for each capture that could not be saved.
        const QStringList errors = log.texts(QtCriticalMsg);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].startsWith(QStringLiteral("A copied text could not be saved: the disk is full")),
                 qPrintable(errors[0]));
        QVERIFY2(errors[1].startsWith(QStringLiteral("A copied image could not be saved: the disk is full")),
                 qPrintable(errors[1]));
        // Nothing of the image stays behind.
        QCOMPARE(QDir(StoredImageFiles::imagesDirectory()).entryList({QStringLiteral("*.png")}, QDir::Files),
                 QStringList());
        // Still one notification after two failures: the failing state is told once, not once for
        // each save.
        QTRY_COMPARE(m_notifications.notifications().size(), 1);
        QCOMPARE(m_notifications.notifications()[0], SaveHealth::failingSummary() + QStringLiteral(" | ") +
                                                         SaveHealth::failingBody(QStringLiteral("the disk is full")));

        QVERIFY(m_disk.free());
        QVERIFY(copy(QStringLiteral("kept after")));
        QCOMPARE(storedTexts(), (QStringList{"kept before", "kept after"}));
        QTRY_COMPARE(m_notifications.notifications().size(), 2);
        QCOMPARE(m_notifications.notifications()[1],
                 SaveHealth::recoveredSummary() + QStringLiteral(" | ") + SaveHealth::recoveredBody());
        // Recovering logs no critical of its own.
        QCOMPARE(log.texts(QtCriticalMsg).size(), 2);
    }

    void copiesWaitForAStoreAnotherProgramHoldsAWhile()
    {
        // Earlier tests may have left notifications on the server, so only new ones are counted.
        const qsizetype notified = m_notifications.notifications().size();
        // The saver says when one wait of the store has run out and it tries again.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Capture.debug=true"));
        // Resets the filter rules even when a failed QVERIFY returns early.
        const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        LogCapture log({kCaptureLog});
        // Another program writes to the store for longer than one wait of the store itself.
        auto locker = std::make_unique<db::Connection>(storePath(), db::Connection::Access::ReadWrite);
        // BEGIN IMMEDIATE takes the write lock at once, so every save from the monitor blocks
        // until COMMIT.
        locker->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        const QStringList texts{"first while locked", "second while locked", "third while locked"};
        for (const QString &text : texts)
            QVERIFY(m_owner.copyText(text));
        // The clipboard reads have all finished while captures are still pending. The saves wait
        // behind the lock instead of being dropped.
        QTRY_COMPARE(m_monitor->readsUnderWay(), 0);
        QVERIFY(m_monitor->capturesUnderWay() > 0);
        QTRY_VERIFY(log.texts(kCaptureLog).contains(QStringLiteral("The clip store is busy; the save is tried again")));
        locker->executeScript(QStringLiteral("COMMIT"));
        locker.reset();
        // Once the lock is gone, the waiting saves finish in the order the texts were copied.
        QVERIFY(m_monitor->waitForCaptures(60s));
        QCOMPARE(storedTexts(), texts);
        // Waiting is no failure: nothing to tell.
        QCOMPARE(m_notifications.notifications().size(), notified);
    }

    void aStoreHeldTooLongIsSaidAndTheCopyCountsAsFailed()
    {
        // One second instead of the default, so giving up happens well inside the 30 s wait below.
        m_monitor->setBusyRetryLimit(1s);
        const qsizetype before = m_notifications.notifications().size();
        LogCapture log({kCaptureLog});
        auto locker = std::make_unique<db::Connection>(storePath(), db::Connection::Access::ReadWrite);
        locker->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY(m_owner.copyText(QStringLiteral("held out")));
        QVERIFY(QTest::qWaitFor([&] { return !log.texts(QtCriticalMsg).isEmpty(); }, 30000));
        QVERIFY2(log.texts(QtCriticalMsg)[0].startsWith(
                     QStringLiteral("A copied text could not be saved: another program keeps the clip store locked")),
                 qPrintable(log.texts(QtCriticalMsg)[0]));
        QTRY_COMPARE(m_notifications.notifications().size(), before + 1);
        QVERIFY(m_notifications.notifications().last().startsWith(SaveHealth::failingSummary()));
        locker->executeScript(QStringLiteral("COMMIT"));
        locker.reset();

        // "held out" is absent from the store afterwards. A save that gave up is not tried again
        // once the lock is released.
        QVERIFY(copy(QStringLiteral("stored again")));
        QCOMPARE(storedTexts(), QStringList{"stored again"});
        QTRY_COMPARE(m_notifications.notifications().size(), before + 2);
        QVERIFY(m_notifications.notifications().last().startsWith(SaveHealth::recoveredSummary()));
    }

    // "what" picks how the store at the path is lost. "setAside" says whether a damaged file
    // should be found moved aside afterwards.
    void aStoreDeletedOrReplacedIsOpenedAgainAndSaidOnce_data()
    {
        QTest::addColumn<QString>("what");
        // What is then at the path: kept aside under a new name, or nothing (a new store).
        QTest::addColumn<bool>("setAside");
        QTest::newRow("deleted") << QStringLiteral("deleted") << false;
        QTest::newRow("replaced by garbage") << QStringLiteral("garbage") << true;
        QTest::newRow("replaced by a pipe") << QStringLiteral("pipe") << true;
    }

    void aStoreDeletedOrReplacedIsOpenedAgainAndSaidOnce()
    {
        QFETCH(QString, what);
        QFETCH(bool, setAside);
        QVERIFY(copy(QStringLiteral("kept before")));
        const qsizetype before = m_notifications.notifications().size();
        const QString folder = QFileInfo(storePath()).absolutePath();
        // Made in the store's own folder, so the rename below stays on one filesystem and swaps
        // the path in one step.
        const QString stranger = folder + QStringLiteral("/stranger");
        if (what == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(storePath()));
        } else {
            if (what == QLatin1String("garbage")) {
                QFile garbage(stranger);
                QVERIFY(garbage.open(QIODevice::WriteOnly));
                // 8192 bytes of one letter, which the store cannot open as a database.
                garbage.write(QByteArray(8192, 'z'));
            } else {
                // A named pipe at the path instead of a regular file.
                QCOMPARE(::mkfifo(QFile::encodeName(stranger).constData(), 0600), 0);
            }
            QCOMPARE(::rename(QFile::encodeName(stranger).constData(), QFile::encodeName(storePath()).constData()), 0);
        }

        QVERIFY(copy(QStringLiteral("kept after")));
        QVERIFY(copy(QStringLiteral("and after that")));
        // The copy made before is written to the new store again.
        QCOMPARE(storedTexts(), (QStringList{"kept before", "kept after", "and after that"}));
        // In the file at the path, where the next start finds them.
        {
            // A fresh connection to the path shows the rows are in the file now there, not only in
            // a handle the monitor still holds.
            db::Connection store(storePath(), db::Connection::Access::ReadOnly);
            QCOMPARE(store.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toLongLong(), qint64(3));
        }
        // QDir::System is needed so the pipe, which is not a regular file, is listed too.
        const QStringList aside =
            QDir(folder).entryList({QStringLiteral("quellbox.db.damaged-*")}, QDir::Files | QDir::System);
        // A deleted store leaves nothing to move aside. Garbage and the pipe each leave exactly
        // one entry.
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        // Removed, so the next data row does not count this row's leftovers.
        for (const QString &name : aside)
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));

        QTRY_COMPARE(m_notifications.notifications().size(), before + 1);
        QCOMPARE(m_notifications.notifications().last(), StoreRecovery::replacedStoreSummary() + QStringLiteral(" | ") +
                                                             StoreRecovery::replacedStoreBody(storePath()));
        // Once: the saves after it go on quietly.
        QVERIFY(copy(QStringLiteral("one more")));
        // A plain compare, not QTRY: copy() has already processed events, so a second notification
        // would have arrived by now.
        QCOMPARE(m_notifications.notifications().size(), before + 1);
    }

private:
    // The store file under the small disk, in the program's folder.
    QString storePath() const
    {
        return m_disk.filePath(QStringLiteral("me.kelmor.quellbox/") +
                               QString::fromLatin1(AppDatabase::kDatabaseFileName));
    }

    bool copy(const QString &text) { return copy(QStringList{QStringLiteral("--text"), text}); }

    // Copies from another process and waits until the capture is saved or dropped.
    bool copy(const QStringList &arguments)
    {
        // Taken before copying. The waits then need the pasteboard count to rise and the monitor
        // to reach that same count, so the capture awaited next belongs to this copy.
        const qint64 count = platform::Pasteboard::general().changeCount();
        if (!m_owner.copy(arguments) ||
            !QTest::qWaitFor([&] { return platform::Pasteboard::general().changeCount() > count; },
                             kQuellboxTryTimeoutMs) ||
            !QTest::qWaitFor(
                [&] { return m_monitor->lastChangeCount() == platform::Pasteboard::general().changeCount(); },
                kQuellboxTryTimeoutMs))
            return false;
        const bool done = m_monitor->waitForCaptures(60s);
        // Posted events are delivered so that work the finished save queued on this thread has run
        // before the caller checks results.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return done;
    }

    // Members are destroyed in reverse order: the monitor goes first and the disk last, after
    // everything using the store is gone.
    SmallDisk m_disk;
    NotificationServer m_notifications;
    ClipboardOwner m_owner;
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

QTEST_MAIN(SaveFaultsTest)
#include "tst_savefaults.moc"
