/*
 * Sends a D-Bus signal without arguments on the session bus; true when Qt accepted it for sending.
 */
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform::SessionBus {

bool sendSignal(const QString &path, const QString &interface, const QString &member)
{
    return QDBusConnection::sessionBus().send(QDBusMessage::createSignal(path, interface, member));
}

} // namespace platform::SessionBus
