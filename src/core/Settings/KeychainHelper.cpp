#include "core/Settings/KeychainHelper.h"

#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>

Q_LOGGING_CATEGORY(lcKeychain, "me.kelmor.quellbox.Keychain", QtInfoMsg)

namespace KeychainHelper {

namespace {

// Starts `start` on the main thread: the secret store finishes its requests through the event
// loop of the thread that started them, and only the main thread is sure to run one for as
// long as the program lives.
void onMainThread(std::function<void()> start)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcKeychain) << "Secret Service request without an application object; nothing done";
        return;
    }
    if (QThread::currentThread() == app->thread())
        start();
    else
        QMetaObject::invokeMethod(app, std::move(start), Qt::QueuedConnection);
}

using platform::SecretStore;

// Hands `value` to `done` on the thread of `context`, unless the context is gone.
template <typename T> void deliver(const QPointer<QObject> &context, const std::function<void(T)> &done, T value)
{
    // The guard is read once: between two reads a context of another thread could go, and the
    // second read would hand back a null object.
    QObject *target = context.data();
    if (!done || !target)
        return;
    if (target->thread() == QThread::currentThread()) {
        done(std::move(value));
        return;
    }
    QMetaObject::invokeMethod(
        target, [done, value = std::move(value)]() mutable { done(std::move(value)); }, Qt::QueuedConnection);
}

// The error text comes from the Secret Service layer (libsecret, D-Bus) and never holds the key.
void logFailure(const char *operation, const QString &account, const SecretStore::Outcome &outcome,
                const char *consequence)
{
    qCWarning(lcKeychain).noquote() << QStringLiteral("Secret Service %1 of \"%2\" failed (error %3: %4); %5")
                                           .arg(QLatin1String(operation), account)
                                           .arg(outcome.errorCode)
                                           .arg(outcome.errorText, QLatin1String(consequence));
}

} // namespace

void get(const QString &account, QObject *context, std::function<void(std::optional<QString>)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        SecretStore::system().read(kService, account, [account, guard, done](const SecretStore::Outcome &outcome) {
            std::optional<QString> key;
            if (outcome.status == SecretStore::Status::Ok) {
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                QString text = decoder.decode(outcome.data);
                if (decoder.hasError())
                    qCWarning(lcKeychain) << "The stored API key is not UTF-8 text; it is treated as absent";
                else
                    key = std::move(text);
            } else if (outcome.status == SecretStore::Status::NotFound) {
                qCDebug(lcKeychain) << "No API key is stored";
            } else {
                logFailure("read", account, outcome, "the API key reads as absent");
            }
            deliver(guard, done, std::move(key));
        });
    });
}

void exists(const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        SecretStore::system().read(kService, account, [account, guard, done](const SecretStore::Outcome &outcome) {
            if (outcome.status == SecretStore::Status::Failed)
                logFailure("lookup", account, outcome, "the API key reads as absent");
            deliver(guard, done, outcome.status == SecretStore::Status::Ok);
        });
    });
}

void set(const QString &value, const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([value, account, guard, done = std::move(done)]() {
        // The Secret Service replaces an item with the same attributes in place, so a second
        // write changes the one item instead of adding another.
        SecretStore::system().write(kService, account, value,
                                    [account, guard, done](const SecretStore::Outcome &outcome) {
                                        if (outcome.status != SecretStore::Status::Ok)
                                            logFailure("write", account, outcome,
                                                       "the API key was not stored (there is no plain-text fallback)");
                                        deliver(guard, done, outcome.status == SecretStore::Status::Ok);
                                    });
    });
}

void remove(const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        SecretStore::system().remove(kService, account, [account, guard, done](const SecretStore::Outcome &outcome) {
            const bool gone = outcome.status != SecretStore::Status::Failed;
            if (!gone)
                logFailure("delete", account, outcome, "the stored API key may remain");
            deliver(guard, done, gone);
        });
    });
}

} // namespace KeychainHelper
