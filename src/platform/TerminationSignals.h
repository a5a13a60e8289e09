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
    // handlers do not run then. Call once, on the main thread, after
    // quitApplicationOnTermination().
    static void endIfHeldUp(std::chrono::milliseconds grace, std::function<bool()> nothingUnderWay);
    // The event loop has ended: the quit now runs in order, and a termination no longer ends
    // the process from outside it.
    static void endingInOrder();

private:
    explicit TerminationSignals(int readFd, QObject *parent);
};

} // namespace platform
