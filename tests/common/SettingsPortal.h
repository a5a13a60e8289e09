#pragma once

#include "HelperProcess.h"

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
        return helper_process::startTool(m_process, QStringLiteral("settings-portal"), arguments);
    }

    // Sets the colour scheme (0 no preference, 1 dark, 2 light) and announces it.
    void announce(uint colorScheme)
    {
        m_process.write("color-scheme " + QByteArray::number(colorScheme) + '\n');
        m_process.waitForBytesWritten(5000);
    }

    // Ends it; its bus name is gone once this returns.
    void stop() { helper_process::end(m_process, helper_process::Ending::CloseInput, 5000); }

private:
    QProcess m_process;
};
