#include "platform/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace platform {

DesktopColorScheme *DesktopColorScheme::instance()
{
    static auto *scheme = new DesktopColorScheme;
    return scheme;
}

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(this, &DesktopColorScheme::readFinished, Qt::QueuedConnection);
        return;
    }
    // The slot's argument type must be known to the meta-type system, or no signal reaches it.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    // A portal that starts after us (or again) is asked at once.
    auto *watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &DesktopColorScheme::read);
    read();
}

DesktopColorScheme::Preference DesktopColorScheme::preferenceFromValue(const QVariant &value)
{
    // Read answers a variant inside a variant; the signal and ReadOne a plain one.
    QVariant inner = value;
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = inner.value<QDBusVariant>().variant();
    if (inner.metaType() != QMetaType::fromType<uint>() && inner.metaType() != QMetaType::fromType<int>())
        return Preference::NoPreference;
    const int number = inner.toInt();
    switch (number) {
    case 1:
        return Preference::Dark;
    case 2:
        return Preference::Light;
    default:
        return Preference::NoPreference;
    }
}

void DesktopColorScheme::read()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    // A portal that is not there fails at once; one that is answers in a moment. Until then the
    // preference stays what it was.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, announcements = m_announcements](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                finished->deleteLater();
                // No portal, or one that does not know the key: the desktop states no preference.
                if (announcements == m_announcements)
                    setPreference(reply.isError() ? Preference::NoPreference
                                                  : preferenceFromValue(QVariant::fromValue(reply.value())));
                emit readFinished();
            });
}

void DesktopColorScheme::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace != kNamespace || key != kKey)
        return;
    ++m_announcements;
    setPreference(preferenceFromValue(QVariant::fromValue(value)));
}

void DesktopColorScheme::setPreference(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}

} // namespace platform
