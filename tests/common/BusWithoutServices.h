#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of our own with no service folders: nothing can be activated on it, so
// it has no Secret Service. A process keeps the first session bus it connected to, so what
// should see no Secret Service runs as a child on this bus, with a home of its own in the
// bus's folder.
class BusWithoutServices {
public:
    ~BusWithoutServices() { stop(); }

    // Starts the bus; on false, failure() says why.
    bool start()
    {
        if (!m_folder.isValid())
            return fail(QStringLiteral("no temporary folder: ") + m_folder.errorString());
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("bus.conf cannot be written: ") + config.errorString());
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(m_folder.path())
                .toUtf8());
        config.close();

        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000))
            return fail(QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString());
        if (!m_daemon.waitForReadyRead(5000))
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

    // This process's environment with the bus as the session bus and home() as HOME, its
    // configuration and its data.
    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        environment.insert(QStringLiteral("HOME"), home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        return environment;
    }

private:
    bool fail(const QString &why)
    {
        m_failure = why;
        return false;
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};
