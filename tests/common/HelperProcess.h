#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// Starting and ending the helper programs tests run beside them (tests/tools, trayer).
namespace helper_process {

// How a helper is asked to end before it is killed.
enum class Ending {
    CloseInput, // it ends when its standard input closes
    Terminate,  // SIGTERM
};

// Starts the test tool `tool` and waits until it says "ready" on its first line; false when it
// does not start, ends first or says something else.
inline bool startTool(QProcess &process, const QString &tool, const QStringList &arguments = {})
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/") + tool, arguments);
    if (!process.waitForStarted(kQuellboxTryTimeoutMs))
        return false;
    (void)QTest::qWaitFor([&process] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
                          kQuellboxTryTimeoutMs);
    return process.canReadLine() && process.readLine().trimmed() == "ready";
}

// Asks a running helper to end, waits up to `waitMs` for it, and kills it when it has not.
inline void end(QProcess &process, Ending ending, int waitMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (ending == Ending::CloseInput)
        process.closeWriteChannel();
    else
        process.terminate();
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(waitMs);
    }
}

} // namespace helper_process
