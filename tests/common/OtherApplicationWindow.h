/*
 * Keeps a helper program's window open for as long as the object lives. The constructor starts the
 * program with x, y, width and height, then any extra options. waitUntilReady reads its first
 * output line. The destructor closes the program's input and waits for it to exit.
 */
#pragma once

#include "TestWaits.h"

#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

// A window of another process (tests/tools/outside-click-window), open until destroyed.
class OtherApplicationWindow {
public:
    explicit OtherApplicationWindow(const QRect &geometry, const QStringList &options = {})
    {
        m_process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/outside-click-window"),
                        QStringList{QString::number(geometry.x()), QString::number(geometry.y()),
                                    QString::number(geometry.width()), QString::number(geometry.height())} +
                            options);
    }

    ~OtherApplicationWindow()
    {
        m_process.closeWriteChannel();
        // Allows three seconds to exit after its input closes, then kills it; the last wait
        // collects the killed process.
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    // True once the window is on screen.
    bool waitUntilReady()
    {
        // Only the first output line is checked: false on timeout or when that line does not begin
        // with "ready".
        return QTest::qWaitFor([this] { return m_process.canReadLine(); }, kQuellboxTryTimeoutMs) &&
               m_process.readLine().startsWith("ready");
    }

private:
    QProcess m_process;
};
