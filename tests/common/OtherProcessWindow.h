#pragma once

#include "HelperProcess.h"
#include "TestWaits.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// A top-level window of another process (tests/tools/quellbox-test-window), open until
// destroyed; `arguments` go on to the tool (its WM_CLASS, icons, no _NET_WM_PID, …).
class OtherProcessWindow {
public:
    explicit OtherProcessWindow(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/quellbox-test-window"), arguments);
        if (m_process.waitForReadyRead(kQuellboxTryTimeoutMs))
            m_window = m_process.readLine().trimmed().toUInt();
    }
    ~OtherProcessWindow() { helper_process::end(m_process, helper_process::Ending::Terminate, 3000); }
    OtherProcessWindow(const OtherProcessWindow &) = delete;
    OtherProcessWindow &operator=(const OtherProcessWindow &) = delete;

    // The tool's arguments for a window of the WM_CLASS `className` (instance: its lower case).
    static QStringList classArguments(const QString &className)
    {
        return {QStringLiteral("--instance"), className.toLower(), QStringLiteral("--class"), className};
    }

    // Closes the window and makes it anew under the same id, naming `processId` as its process
    // (a program started again); true once the new window is mapped.
    bool again(qint64 processId)
    {
        m_process.write(QByteArray("again ") + QByteArray::number(processId) + '\n');
        return m_process.waitForBytesWritten(kQuellboxTryTimeoutMs) &&
               m_process.waitForReadyRead(kQuellboxTryTimeoutMs) && m_process.readLine().trimmed().toUInt() == m_window;
    }

    // Gives the window another WM_CLASS (and title), as a program may after its window showed;
    // true once the X server has it.
    bool rename(const QString &instance, const QString &className)
    {
        m_process.write("rename " + instance.toUtf8() + ' ' + className.toUtf8() + '\n');
        return m_process.waitForBytesWritten(kQuellboxTryTimeoutMs) &&
               m_process.waitForReadyRead(kQuellboxTryTimeoutMs) && m_process.readLine().trimmed() == "renamed";
    }

    // The X window id; 0 when the tool did not start.
    quint32 id() const { return m_window; }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    quint32 m_window = 0;
};
