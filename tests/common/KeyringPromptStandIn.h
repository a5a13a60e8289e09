#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's keyring prompt (the window gnome-keyring asks for, for instance,
// "Choose password for new keyring"): it takes the prompter's name on the session bus, counts
// every prompt it is asked to show and answers each one as a user who presses Cancel. The
// keyring daemon asks through the prompter protocol: BeginPrompting, then PerformPrompt for
// each dialog, answered by a PromptReady call back to the daemon, and StopPrompting.
class KeyringPromptStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")

public:
    static constexpr const char *kServiceName = "org.gnome.keyring.SystemPrompter";
    static constexpr const char *kObjectPath = "/org/gnome/keyring/Prompter";

    // Takes the name on the session bus; false when it cannot.
    bool start()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(QString::fromLatin1(kServiceName));
    }

    // The prompts shown so far, each as its type ("password" for a new keyring's password).
    const QStringList &prompts() const { return m_prompts; }

signals:
    void prompted();

public slots:
    void BeginPrompting(const QDBusObjectPath &callback, const QDBusMessage &message)
    {
        // Ready to show the first prompt.
        answer(message, callback, QString());
    }

    void PerformPrompt(const QDBusObjectPath &callback, const QString &type, const QVariantMap &, const QString &,
                       const QDBusMessage &message)
    {
        m_prompts.append(type);
        answer(message, callback, QStringLiteral("no"));
        emit prompted();
    }

    // The daemon is done with its prompts; nothing is left open.
    void StopPrompting(const QDBusObjectPath &) {}

private:
    static constexpr const char *kCallbackInterface = "org.gnome.keyring.internal.Prompter.Callback";

    // Calls PromptReady on the caller's callback object: "" when ready, "no" for a cancelled
    // prompt. It goes out once the reply to the caller's own call has gone, as the caller
    // takes it only in that order.
    static void answer(const QDBusMessage &message, const QDBusObjectPath &callback, const QString &reply)
    {
        QDBusMessage ready = QDBusMessage::createMethodCall(
            message.service(), callback.path(), QString::fromLatin1(kCallbackInterface), QStringLiteral("PromptReady"));
        ready << reply << QVariantMap() << QString();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [ready] { QDBusConnection::sessionBus().call(ready, QDBus::NoBlock); },
            Qt::QueuedConnection);
    }

    QStringList m_prompts;
};
