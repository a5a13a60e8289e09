#pragma once

#include "OtherProcessWindow.h"
#include "TestWaits.h"

#include "core/Clipboard/SourceAppTracker.h"
#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <QTest>

// A window of another process (tests/tools/quellbox-test-window) with the WM_CLASS
// `className`, open until destroyed; `options` go on to the tool (an icon, say).
class OtherApplication {
public:
    explicit OtherApplication(const QString &className, const QStringList &options = {})
        : m_window(OtherProcessWindow::classArguments(className) + options)
    {
    }

    // Brings the window to the front and waits until the tracker names its application.
    bool activate(const QString &expectedName) const
    {
        if (!m_window.id() || !platform::Workspace::shared().activateWindow(m_window.id()))
            return false;
        if (QTest::qWaitFor([&] { return SourceAppTracker::shared().lastAppName() == expectedName; },
                            kQuellboxTryTimeoutMs))
            return true;
        const std::optional<platform::RunningApplication> front = platform::Workspace::shared().frontmostApplication();
        qWarning(
            "%s not named active: the tracker names %s; in front: window %u of process %lld (%s); asked for window %u",
            qPrintable(expectedName), qPrintable(SourceAppTracker::shared().lastAppName().value_or(QString())),
            front ? front->window : 0u, front ? qint64(front->processId) : 0ll,
            front ? qPrintable(front->bundleIdentifier) : "", m_window.id());
        return false;
    }

private:
    OtherProcessWindow m_window;
};
