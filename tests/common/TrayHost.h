#pragma once

#include "TestWaits.h"
#include "XDisplay.h"

#include <QProcess>
#include <QTest>

// A real system tray for the test's display: trayer, an XEmbed tray host, along the top edge.
class TrayHost {
public:
    ~TrayHost() { stop(); }

    // Starts trayer and waits until it owns the tray selection.
    bool start(XDisplay &display)
    {
        m_process.setProgram(QStringLiteral("trayer"));
        m_process.setArguments({QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                                QStringLiteral("true"), QStringLiteral("--transparent"), QStringLiteral("false")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&display] { return display.hasSystemTray(); }, kQuellboxTryTimeoutMs);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
};
