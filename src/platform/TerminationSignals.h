#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so the program's
// quit handlers (the analytics flush, say) still run when the session ends it.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static void quitApplicationOnTermination();
    // Whether a termination signal has come since quitApplicationOnTermination(): work that
    // waits before the event loop runs (the start's wait for a locked store) stops early.
    static bool wasRequested();

    // A termination whose event loop has not ended (endingInOrder()) within `grace` ends the
    // process at once, with status 0, as soon as `nothingUnderWay` (asked on another thread)
    // holds: the main thread may be held up for seconds by what no quit can cut short, as the
    // setting up of the windows at start or a first frame whose shaders compile on a software
    // renderer, and a quit the loop has read still waits for the pass it was read in. What
    // `nothingUnderWay` covers is all the program saves on its way out; the rest of the quit
    // handlers do not run then.
    // Whatever is under way, the process ends at the latest `bound` after the termination, or
    // after endingInOrder() where the quit came from inside: work still running then is cut
    // short, which only work that is safe to stop may leave to the end (a store's transaction
    // is rolled back whole, a file replaced whole or not at all). Call once, on the main thread,
    // after quitApplicationOnTermination().
    static void endIfHeldUp(std::chrono::milliseconds grace, std::chrono::milliseconds bound,
                            std::function<bool()> nothingUnderWay);
    // The event loop has ended with `status`: the quit now runs in order, which only the bound
    // still ends from outside (with `status`).
    static void endingInOrder(int status = 0);
    // How long the quit may still take before the bound ends it: the whole bound before the quit
    // began, nothing once it passed, without bound where endIfHeldUp() never ran.
    static std::chrono::milliseconds timeLeft();

private:
    explicit TerminationSignals(int readFd, QObject *parent);
};

} // namespace platform
