#include "platform/BackgroundTasks.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

using platform::BackgroundTasks;

// Background work runs at a lower OS priority than the process, on threads that never serve
// the work the user waits for.
class BackgroundTest : public QObject {
    Q_OBJECT

private slots:
    void tasksRunBelowTheProcessPriority()
    {
        const int expected = std::min(19, BackgroundTasks::processNiceness() + BackgroundTasks::kNiceIncrement);
        if (BackgroundTasks::processNiceness() >= 19)
            QSKIP("the process already runs at the lowest priority");
        QMutex mutex;
        QList<int> seen;
        // More tasks than threads, so reused threads are checked as well as new ones.
        for (int i = 0; i < 3 * QThread::idealThreadCount(); ++i) {
            BackgroundTasks::start([&] {
                QThread::msleep(2);
                const QMutexLocker locker(&mutex);
                seen.append(BackgroundTasks::currentThreadNiceness());
            });
        }
        QVERIFY(BackgroundTasks::waitForDone(10000));
        QCOMPARE(seen.size(), 3 * QThread::idealThreadCount());
        for (const int niceness : std::as_const(seen))
            QCOMPARE(niceness, expected);

        // Qt's global pool, where image loads for a paste run, keeps the normal priority.
        QList<int> global;
        for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i) {
            QThreadPool::globalInstance()->start([&] {
                QThread::msleep(2);
                const QMutexLocker locker(&mutex);
                global.append(BackgroundTasks::currentThreadNiceness());
            });
        }
        QThreadPool::globalInstance()->waitForDone();
        for (const int niceness : std::as_const(global))
            QCOMPARE(niceness, BackgroundTasks::processNiceness());
        // And so does the main thread.
        QCOMPARE(BackgroundTasks::currentThreadNiceness(), BackgroundTasks::processNiceness());
    }
};

QTEST_GUILESS_MAIN(BackgroundTest)
#include "tst_background.moc"
