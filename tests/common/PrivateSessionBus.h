#pragma once

#include "TestWaits.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <utility>

// A D-Bus session bus of our own on which only the services added before start() can be
// activated: with none, nothing can, so it has no Secret Service. A process keeps the first
// session bus it connected to, so what should see another set of services runs as a child on
// this bus, with a home of its own in the bus's folder. Services activated on it end with it.
class PrivateSessionBus {
public:
    ~PrivateSessionBus() { stop(); }

    // Lets the bus start `command` (a program and its arguments) when someone asks for `name`.
    void addActivatableService(const QString &name, const QString &command) { m_services.append({name, command}); }

    // Starts the bus; on false, failure() says why.
    bool start()
    {
        if (!m_folder.isValid())
            return fail(QStringLiteral("no temporary folder: ") + m_folder.errorString());
        const QString serviceFolder = m_folder.filePath(QStringLiteral("services"));
        QString serviceDirectory;
        if (!m_services.isEmpty()) {
            QDir().mkpath(serviceFolder);
            serviceDirectory = QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceFolder);
        }
        for (const auto &[name, command] : std::as_const(m_services)) {
            QFile service(QDir(serviceFolder).filePath(name + QStringLiteral(".service")));
            if (!service.open(QIODevice::WriteOnly))
                return fail(service.fileName() + QStringLiteral(" cannot be written: ") + service.errorString());
            service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, command).toUtf8());
        }
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("bus.conf cannot be written: ") + config.errorString());
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "%2"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(m_folder.path(), serviceDirectory)
                .toUtf8());
        config.close();

        // What the bus starts lives in the bus's home, not in this process's.
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = childEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000))
            return fail(QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString());
        if (!m_daemon.waitForReadyRead(kQuellboxTryTimeoutMs))
            return fail(QStringLiteral("dbus-daemon gave no address"));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (!m_address.startsWith(QLatin1String("unix:")))
            return fail(QStringLiteral("dbus-daemon gave an odd address: ") + m_address);
        return true;
    }
    QString failure() const { return m_failure; }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    // The folder of the bus and of the child's home.
    QString folder() const { return m_folder.path(); }
    QString home() const { return m_folder.filePath(QStringLiteral("home")); }
    QString runtimeFolder() const { return m_folder.filePath(QStringLiteral("run")); }

    // This process's environment with the bus as the session bus and home() as HOME, its
    // configuration, its data and its runtime folder.
    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        environment.insert(QStringLiteral("HOME"), home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        return environment;
    }

private:
    bool fail(const QString &why)
    {
        m_failure = why;
        return false;
    }

    QList<std::pair<QString, QString>> m_services;
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};
