#pragma once

#include "app/AppDelegate.h"
#include "common/ProgramEnvironment.h"
#include "common/ResidentMemory.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>

#include <QSettings>

#include <optional>

// The program, started as its own process in the test's session.
class Program {
public:
    // How long a wait on the program may last before the test gives up. Each wait ends as soon
    // as its event comes; the bound only has to hold on a machine loaded many times over.
    static constexpr int kWaitLimitMs = 120000;

    // `loggingRules` go to QT_LOGGING_RULES.
    explicit Program(const QString &loggingRules = {})
    {
        QProcessEnvironment environment = programEnvironment();
        if (!loggingRules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QUELLBOX_BINARY));
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_errors += QString::fromUtf8(m_process.readAllStandardError()); });
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(kWaitLimitMs);
    }

    // Whether a copy owns the session-bus name, asked of the bus itself (by dbus-send);
    // nothing when the bus did not answer. A copy claims the name first thing, long before it
    // is ready.
    static std::optional<bool> isServing()
    {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:") + QLatin1String(platform::SingleInstance::kServiceName)});
        if (!ask.waitForFinished(kWaitLimitMs) || ask.exitStatus() != QProcess::NormalExit || ask.exitCode() != 0)
            return std::nullopt;
        const QByteArray reply = ask.readAllStandardOutput();
        if (reply.contains("boolean true"))
            return true;
        if (reply.contains("boolean false"))
            return false;
        return std::nullopt;
    }

    // Waits until the program has grabbed its hot key, the last step of its launch a user can
    // notice; it says so on its log.
    bool waitUntilReady()
    {
        return QTest::qWaitFor(
                   [this] { return errors().contains(QLatin1String("The global hot key")) || !isRunning(); },
                   kWaitLimitMs) &&
               errors().contains(QLatin1String(" is on"));
    }

    bool startAndWaitUntilReady() { return start() && waitUntilReady(); }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }
    QString errors()
    {
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }

    // Its resident memory (VmRSS); 0 when it cannot be read.
    qint64 residentBytes() const { return ::residentBytes(m_process.processId()); }

    // Ends it the way the session does (SIGTERM); returns its exit code, -1 when it crashed.
    int stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitLimitMs))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
    QString m_errors;
};

// Sets or clears the first-launch flag the program reads at its start.
inline void setHasLaunchedBefore(std::optional<bool> value)
{
    const auto defaults = platform::UserDefaults::open();
    if (value)
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), *value);
    else
        defaults->remove(QLatin1String(AppDelegate::kHasLaunchedBeforeKey));
    defaults->sync();
}
