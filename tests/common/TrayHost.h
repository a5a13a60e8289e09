#pragma once

#include "HelperProcess.h"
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

    void stop() { helper_process::end(m_process, helper_process::Ending::Terminate, 3000); }

private:
    QProcess m_process;
};
