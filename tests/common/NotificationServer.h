#pragma once

#include "common/HelperProcess.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

// Starts tests/tools/notification-server on the test's session bus and collects the
// notifications it is sent, as "summary | body".
class NotificationServer {
public:
    bool start() { return helper_process::startTool(m_process, QStringLiteral("notification-server")); }
    ~NotificationServer() { helper_process::end(m_process, helper_process::Ending::CloseInput, 3000); }

    QStringList notifications()
    {
        while (m_process.canReadLine()) {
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
