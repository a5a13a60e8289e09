/*
 * Runs the helper as a child process and talks to it over its standard streams. start waits up to
 * ten seconds for a first line reading "ready". The destructor closes the child's input and kills
 * it if it has not exited within three seconds.
 */
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// Starts tests/tools/notification-server on the test's session bus and collects the
// notifications it is sent, as "summary | body".
class NotificationServer {
public:
    bool start()
    {
        m_process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/notification-server"));
        if (!m_process.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&] { return m_process.canReadLine(); }, 10000) &&
               m_process.readLine().trimmed() == "ready";
    }
    ~NotificationServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

    QStringList notifications()
    {
        while (m_process.canReadLine()) {
            // Each complete line read so far is parsed; only tab-separated records of four fields
            // starting with "notify" are kept. Results accumulate across calls.
            const QList<QByteArray> fields = m_process.readLine().trimmed().split('\t');
            if (fields.size() == 4 && fields[0] == "notify")
                m_received.append(QString::fromUtf8(fields[2]) + QStringLiteral(" | ") + QString::fromUtf8(fields[3]));
        }
        return m_received;
    }

private:
    QProcess m_process;
    QStringList m_received;
};
