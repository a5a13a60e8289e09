#pragma once

#include <QObject>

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

private:
    explicit TerminationSignals(int readFd, QObject *parent);
};

} // namespace platform
