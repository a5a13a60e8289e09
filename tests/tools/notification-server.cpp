// A desktop notification server for tests: owns "org.freedesktop.Notifications" on the
// session bus and prints every notification it is sent, one line each:
//   notify<TAB>app name<TAB>summary<TAB>body
// (tabs and line breaks inside a field are written as spaces). Prints "ready" once it owns
// the name; exits when its input closes or after --timeout seconds (default 300).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>
#include <unistd.h>

namespace {

// Takes its argument by value and turns each tab and line break into a space, so a field such as
// "a\tb\nc" prints as "a b c" and keeps the tab-separated layout of the line.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

// Q_CLASSINFO names the D-Bus interface under which the public slots below are exported at the
// object path that main registers.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(expireTimeout);
        std::printf("notify\t%s\t%s\t%s\n", qUtf8Printable(oneLine(appName)), qUtf8Printable(oneLine(summary)),
                    qUtf8Printable(oneLine(body)));
        std::fflush(stdout);
        // New notifications get ids from a counter that starts at 1, so the first two get 1 and 2;
        // a call that replaces id 7 gets 7 back and leaves the counter alone.
        return replacesId ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    // QtDBus sends the reference parameters as further out arguments, after the returned server
    // name.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Quellbox tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification-server");
    }

private:
    uint m_lastId = 0;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int timeout = 300;
    const QStringList arguments = app.arguments();
    // The value must follow the flag; without one, the default of 300 seconds stays.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--timeout")); at >= 0 && at + 1 < arguments.size())
        timeout = arguments.at(at + 1).toInt();

    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationServer server;
    // If another process already owns the name, this fails with exit code 2 and no "ready" is
    // printed.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification-server: cannot own org.freedesktop.Notifications\n");
        return 2;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Input is only read and thrown away; end of file or a read error quits.
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    QTimer::singleShot(timeout * 1000, &app, &QCoreApplication::quit);
    // Flushed at once, so a test reading the pipe sees it without waiting on buffered output.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "notification-server.moc"
