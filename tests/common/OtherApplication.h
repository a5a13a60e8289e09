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
        return QTest::qWaitFor([&] { return SourceAppTracker::shared().lastAppName() == expectedName; },
                               kQuellboxTryTimeoutMs);
    }

private:
    OtherProcessWindow m_window;
};
