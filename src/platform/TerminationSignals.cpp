#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTermination, "me.kelmor.quellbox.Termination", QtInfoMsg)

namespace platform {

namespace {
int g_signalPipe[2] = {-1, -1};
// The held-up watch's end of its own pipe; -1 until endIfHeldUp().
std::atomic<int> g_watchWriteFd = -1;
volatile std::sig_atomic_t g_requested = 0;
// The event loop has ended and the quit runs in order (endingInOrder()).
std::atomic<bool> g_taken = false;
std::atomic<int> g_status = 0;
// When the quit began (a termination or endingInOrder()), in nanoseconds of the monotonic clock;
// 0 before.
std::atomic<std::int64_t> g_quitBegan = 0;
// The bound of endIfHeldUp(), in nanoseconds; 0 without one.
std::atomic<std::int64_t> g_bound = 0;

// The monotonic clock, read as a signal handler may.
std::int64_t monotonicNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void noteQuitBegan()
{
    std::int64_t none = 0;
    g_quitBegan.compare_exchange_strong(none, monotonicNow());
}

void wakeWatch()
{
    const char byte = 1;
    if (const int watch = g_watchWriteFd.load(); watch != -1) [[maybe_unused]]
        const auto woken = ::write(watch, &byte, 1);
}

void onSignal(int)
{
    g_requested = 1;
    noteQuitBegan();
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    wakeWatch();
}

// Says why the process ends now, as the log does; only what a process that may be tearing down
// its objects can still do.
void sayAndEnd(const char *line, int status)
{
    [[maybe_unused]] const auto said = ::write(STDERR_FILENO, line, std::strlen(line));
    std::_Exit(status);
}
} // namespace

TerminationSignals::TerminationSignals(int readFd, QObject *parent) : QObject(parent)
{
    auto *notifier = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [readFd] {
        char byte;
        [[maybe_unused]] const auto read = ::read(readFd, &byte, 1);
        QCoreApplication::quit();
    });
}

bool TerminationSignals::wasRequested()
{
    return g_requested != 0;
}

void TerminationSignals::quitApplicationOnTermination()
{
    if (g_signalPipe[0] != -1 || !QCoreApplication::instance())
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    new TerminationSignals(g_signalPipe[0], QCoreApplication::instance());
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void TerminationSignals::endingInOrder(int status)
{
    g_status = status;
    g_taken = true;
    // A quit from inside (the status menu, a request over the session bus) is bounded as well.
    noteQuitBegan();
    wakeWatch();
}

std::chrono::milliseconds TerminationSignals::timeLeft()
{
    const std::int64_t bound = g_bound.load();
    if (bound == 0)
        return std::chrono::milliseconds::max();
    const std::int64_t began = g_quitBegan.load();
    const std::int64_t spent = began == 0 ? 0 : monotonicNow() - began;
    return std::chrono::milliseconds(std::max<std::int64_t>(0, (bound - spent) / 1000000));
}

void TerminationSignals::endIfHeldUp(std::chrono::milliseconds grace, std::chrono::milliseconds bound,
                                     std::function<bool()> nothingUnderWay)
{
    int watch[2];
    if (g_watchWriteFd.load() != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watch) != 0)
        return;
    g_bound = std::chrono::duration_cast<std::chrono::nanoseconds>(bound).count();
    // Waits for the quit on a thread of its own, which sleeps in read() until it begins and
    // goes with the process.
    std::thread([readFd = watch[0], grace, bound, nothingUnderWay = std::move(nothingUnderWay)] {
        char byte;
        while (::read(readFd, &byte, 1) < 0 && errno == EINTR) {
        }
        noteQuitBegan();
        const std::int64_t began = g_quitBegan.load();
        const std::int64_t heldUpAfter = began + std::chrono::duration_cast<std::chrono::nanoseconds>(grace).count();
        const std::int64_t endAt = began + std::chrono::duration_cast<std::chrono::nanoseconds>(bound).count();
        bool toldOfWork = false;
        for (;;) {
            const std::int64_t now = monotonicNow();
            if (now >= endAt)
                sayAndEnd("me.kelmor.quellbox.Termination: Work still under way is not waited for: the quit has "
                          "taken as long as it may\n",
                          g_taken.load() ? g_status.load() : 0);
            if (!g_taken.load() && now >= heldUpAfter) {
                if (nothingUnderWay()) {
                    qCInfo(lcTermination).noquote()
                        << QStringLiteral("Ending without the event loop, which is held up (nothing of ours is "
                                          "under way)");
                    std::fflush(nullptr);
                    std::_Exit(0);
                }
                if (!toldOfWork)
                    qCInfo(lcTermination).noquote()
                        << QStringLiteral("The event loop is held up; ending once the work under way is done, "
                                          "or in %1 s at the latest")
                               .arg(double(bound.count()) / 1000.0);
                toldOfWork = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    g_watchWriteFd = watch[1];
    // A signal that came before the watch began finds it waiting all the same.
    if (g_requested != 0)
        wakeWatch();
}

} // namespace platform
