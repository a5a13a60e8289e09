#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

void onSignal(int)
{
    g_requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    if (const int watch = g_watchWriteFd.load(); watch != -1) [[maybe_unused]]
        const auto woken = ::write(watch, &byte, 1);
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

void TerminationSignals::endingInOrder()
{
    g_taken = true;
}

void TerminationSignals::endIfHeldUp(std::chrono::milliseconds grace, std::function<bool()> nothingUnderWay)
{
    int watch[2];
    if (g_watchWriteFd.load() != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watch) != 0)
        return;
    // Waits for a signal on a thread of its own, which sleeps in read() until one comes and
    // goes with the process.
    std::thread([readFd = watch[0], grace, nothingUnderWay = std::move(nothingUnderWay)] {
        char byte;
        while (::read(readFd, &byte, 1) < 0 && errno == EINTR) {
        }
        const auto deadline = std::chrono::steady_clock::now() + grace;
        bool toldOfWork = false;
        while (!g_taken.load()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                if (nothingUnderWay()) {
                    qCInfo(lcTermination).noquote()
                        << QStringLiteral("Ending without the event loop, which is held up (nothing of ours is "
                                          "under way)");
                    std::fflush(nullptr);
                    std::_Exit(0);
                }
                if (!toldOfWork)
                    qCInfo(lcTermination).noquote()
                        << QStringLiteral("The event loop is held up; ending once the work under way is done");
                toldOfWork = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    g_watchWriteFd = watch[1];
    // A signal that came before the watch began finds it waiting all the same.
    if (g_requested != 0) {
        const char byte = 1;
        [[maybe_unused]] const auto woken = ::write(watch[1], &byte, 1);
    }
}

} // namespace platform
