/*
 * Posts desktop notifications by sending an asynchronous Notify call over the session bus, and
 * logs at most one warning per process when one cannot be shown. show() builds the call and hands
 * it to a pending-call watcher parented to the application object, then returns. The watcher's
 * finished handler checks the reply and deletes the watcher.
 */
#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifications, "me.kelmor.quellbox.Notifications", QtInfoMsg)

namespace platform {

namespace {

void warnOnce(const QString &why)
{
    // One flag covers every failure, so after the first warning, whether for a missing bus or for
    // an error reply, later ones are dropped.
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    qCWarning(lcNotifications).noquote() << QStringLiteral("Desktop notifications cannot be shown: %1").arg(why);
}

} // namespace

void DesktopNotifications::show(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        warnOnce(QStringLiteral("there is no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                       kService, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    call << QStringLiteral("Quellbox") << uint(0) << QStringLiteral("edit-paste") << summary << body << QStringList()
         << QVariantMap() << int(-1);
    // Parenting the watcher to the application object keeps it alive after show() returns, until
    // its own handler deletes it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            warnOnce(reply.error().message());
        finished->deleteLater();
    });
}

} // namespace platform
