// A stand-in for the XDG desktop portal's settings interface, for tests: owns
// "org.freedesktop.portal.Desktop" on the session bus and serves the one key
// "org.freedesktop.appearance" "color-scheme" through Read (a variant inside a variant, as the
// portal answers it), ReadOne and ReadAll. Prints "ready" once it owns the name.
//
//   settings-portal [--color-scheme N] [--unknown-key]
//
// --unknown-key answers every read with the portal's "not found" error, as a portal whose
// desktop keeps no such setting does.
// Commands on standard input, one a line:
//   color-scheme N     sets the value and announces it with SettingChanged
// Exits when its input closes.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
const QString kNotFound = QStringLiteral("org.freedesktop.portal.Error.NotFound");

using SettingsMap = QMap<QString, QVariantMap>;

} // namespace

class SettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
    Q_PROPERTY(uint version READ version)

public:
    SettingsPortal(uint colorScheme, bool knowsKey) : m_colorScheme(colorScheme), m_knowsKey(knowsKey) {}

    uint version() const { return 2; }

    void announce(uint colorScheme)
    {
        m_colorScheme = colorScheme;
        emit SettingChanged(kNamespace, kKey, QDBusVariant(QVariant::fromValue(colorScheme)));
    }

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (!isKnown(nameSpace, key))
            return {};
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(m_colorScheme))));
    }

    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        if (!isKnown(nameSpace, key))
            return {};
        return QDBusVariant(QVariant::fromValue(m_colorScheme));
    }

    SettingsMap ReadAll(const QStringList &namespaces)
    {
        SettingsMap all;
        if (m_knowsKey && (namespaces.isEmpty() || namespaces.contains(kNamespace)))
            all.insert(kNamespace, {{kKey, QVariant::fromValue(m_colorScheme)}});
        return all;
    }

signals:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    bool isKnown(const QString &nameSpace, const QString &key)
    {
        if (m_knowsKey && nameSpace == kNamespace && key == kKey)
            return true;
        sendErrorReply(kNotFound, QStringLiteral("Requested setting not found"));
        return false;
    }

    uint m_colorScheme;
    bool m_knowsKey;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<SettingsMap>();
    // The signal's argument type must be known before its first announcement is relayed.
    qRegisterMetaType<QDBusVariant>();
    const QStringList arguments = app.arguments();
    uint colorScheme = 0;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--color-scheme")); at >= 0 && at + 1 < arguments.size())
        colorScheme = arguments.at(at + 1).toUInt();
    SettingsPortal portal(colorScheme, !arguments.contains(QStringLiteral("--unknown-key")));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "settings-portal: cannot own org.freedesktop.portal.Desktop\n");
        return 2;
    }

    // Read without a buffer, so each line left in the pipe wakes the notifier again; the test
    // writes whole lines, so a line that has begun to arrive is read to its end.
    QFile input;
    input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered);
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        const QByteArray line = input.readLine();
        if (line.isEmpty()) {
            notifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 2 && words[0] == "color-scheme")
            portal.announce(words[1].toUInt());
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "settings-portal.moc"
