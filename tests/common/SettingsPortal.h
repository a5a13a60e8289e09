#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// The stand-in desktop portal (tests/tools/settings-portal) on the test's session bus: it
// serves the desktop's colour-scheme preference and announces the changes it is told.
class SettingsPortal {
public:
    ~SettingsPortal() { stop(); }

    // Starts it (`arguments` as the tool takes them) and waits until it owns its bus name.
    bool start(const QStringList &arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/settings-portal"), arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        (void)QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                              10000);
        return m_process.canReadLine() && m_process.readLine().trimmed() == "ready";
    }

    // Sets the colour scheme (0 no preference, 1 dark, 2 light) and announces it.
    void announce(uint colorScheme)
    {
        m_process.write("color-scheme " + QByteArray::number(colorScheme) + '\n');
        m_process.waitForBytesWritten(5000);
    }

    // Ends it; its bus name is gone once this returns.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};
