#pragma once

#include "core/Clipboard/SourceAppTracker.h"
#include "platform/Workspace.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// A window of another process (tests/tools/quellbox-test-window) with the WM_CLASS
// `className`, open until destroyed; `options` go on to the tool (an icon, say).
class OtherApplication {
public:
    explicit OtherApplication(const QString &className, const QStringList &options = {})
    {
        m_process.start(
            QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/quellbox-test-window"),
            QStringList{QStringLiteral("--instance"), className.toLower(), QStringLiteral("--class"), className} +
                options);
        if (m_process.waitForReadyRead(5000))
            m_window = m_process.readLine().trimmed().toUInt();
    }
    ~OtherApplication()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    OtherApplication(const OtherApplication &) = delete;
    OtherApplication &operator=(const OtherApplication &) = delete;

    // Brings the window to the front and waits until the tracker names its application.
    bool activate(const QString &expectedName) const
    {
        if (!m_window || !platform::Workspace::shared().activateWindow(m_window))
            return false;
        return QTest::qWaitFor([&] { return SourceAppTracker::shared().lastAppName() == expectedName; }, 5000);
    }

private:
    QProcess m_process;
    quint32 m_window = 0;
};
