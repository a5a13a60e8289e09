#include "platform/BackgroundTasks.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcBackground, "me.kelmor.quellbox.Background", QtInfoMsg)

namespace platform {

namespace {

// The highest nice value Linux allows.
constexpr int kLowestPriority = 19;

// Tasks started and not yet finished.
std::atomic<int> g_unfinished = 0;

int niceOf(id_t threadId)
{
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, threadId);
    return errno == 0 ? value : 0;
}

// Lowers the calling thread once; later tasks on the same thread find it done.
void lowerCurrentThread()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const int target = std::min(kLowestPriority, BackgroundTasks::processNiceness() + BackgroundTasks::kNiceIncrement);
    if (BackgroundTasks::currentThreadNiceness() >= target)
        return;
    if (setpriority(PRIO_PROCESS, id_t(gettid()), target) != 0) {
        static std::atomic<bool> warned = false;
        if (!warned.exchange(true))
            qCWarning(lcBackground).noquote()
                << QStringLiteral("Cannot lower the priority of background work (%1); it runs at normal priority")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

QThreadPool &pool()
{
    static QThreadPool *const threads = [] {
        auto *made = new QThreadPool;
        // Saves of successive copies may overlap; the store serialises their writes anyway.
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        // Work still running when the program quits ends before the application object goes,
        // as for Qt's global pool.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { pool().waitForDone(); });
        return made;
    }();
    return *threads;
}

} // namespace

void BackgroundTasks::start(std::function<void()> task)
{
    ++g_unfinished;
    pool().start([task = std::move(task)] {
        lowerCurrentThread();
        task();
        --g_unfinished;
    });
}

bool BackgroundTasks::isIdle()
{
    return g_unfinished.load() == 0;
}

void BackgroundTasks::lowerCurrentThreadPriority()
{
    lowerCurrentThread();
}

bool BackgroundTasks::waitForDone(int msecs)
{
    return pool().waitForDone(msecs);
}

int BackgroundTasks::currentThreadNiceness()
{
    return niceOf(id_t(gettid()));
}

int BackgroundTasks::processNiceness()
{
    // For the process id, Linux answers with its main thread's value.
    return niceOf(id_t(getpid()));
}

} // namespace platform
