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

    // A termination the event loop has not taken up within `grace` ends the process at once,
    // with status 0, as soon as `nothingUnderWay` (asked on another thread) holds: the loop's
    // thread may be held up for seconds by what no quit can cut short, as the first frame of a
    // window whose shaders compile on a software renderer. What `nothingUnderWay` covers is
    // all the program saves on its way out; the rest of the quit handlers do not run then.
    // Call once, on the main thread, after quitApplicationOnTermination().
    static void endIfHeldUp(std::chrono::milliseconds grace, std::function<bool()> nothingUnderWay);

private:
    explicit TerminationSignals(int readFd, QObject *parent);
};

} // namespace platform
