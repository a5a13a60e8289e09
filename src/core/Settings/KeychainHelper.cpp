#include "core/Settings/KeychainHelper.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "me.kelmor.quellbox.Keychain", QtInfoMsg)

namespace KeychainHelper {

namespace {

// Starts `start` on the main thread: QtKeychain finishes its jobs through the event loop of
// the thread that started them, and only the main thread is sure to run one for as long as
// the program lives.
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

// Runs `job` on the main thread and hands it, finished, to `finished` there; the job deletes
// itself afterwards.
void run(QKeychain::Job *job, const QString &account, std::function<void(QKeychain::Job &)> finished)
{
    job->setKey(account);
    job->setAutoDelete(true);
    // Never let QtKeychain keep the key in a settings file when the Secret Service is missing.
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [finished = std::move(finished)](QKeychain::Job *done) { finished(*done); });
    job->start();
}

// Hands `value` to `done` on the thread of `context`, unless the context is gone.
template <typename T> void deliver(const QPointer<QObject> &context, const std::function<void(T)> &done, T value)
{
    if (!done || !context)
        return;
    if (context->thread() == QThread::currentThread()) {
        done(std::move(value));
        return;
    }
    QMetaObject::invokeMethod(
        context.data(), [done, value = std::move(value)]() mutable { done(std::move(value)); }, Qt::QueuedConnection);
}

// The job's error text comes from QtKeychain, libsecret or D-Bus and never holds the key.
void logFailure(const char *operation, const QKeychain::Job &job, const char *consequence)
{
    qCWarning(lcKeychain).noquote() << QStringLiteral("Secret Service %1 of \"%2\" failed (error %3: %4); %5")
                                           .arg(QLatin1String(operation), job.key())
                                           .arg(int(job.error()))
                                           .arg(job.errorString(), QLatin1String(consequence));
}

} // namespace

void get(const QString &account, QObject *context, std::function<void(std::optional<QString>)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        run(new QKeychain::ReadPasswordJob(kService), account, [guard, done](QKeychain::Job &job) {
            std::optional<QString> key;
            if (job.error() == QKeychain::NoError) {
                const QByteArray bytes = static_cast<QKeychain::ReadPasswordJob &>(job).binaryData();
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                QString text = decoder.decode(bytes);
                if (decoder.hasError())
                    qCWarning(lcKeychain) << "The stored API key is not UTF-8 text; it is treated as absent";
                else
                    key = std::move(text);
            } else if (job.error() == QKeychain::EntryNotFound) {
                qCDebug(lcKeychain) << "No API key is stored";
            } else {
                logFailure("read", job, "the API key reads as absent");
            }
            deliver(guard, done, std::move(key));
        });
    });
}

void exists(const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        run(new QKeychain::ReadPasswordJob(kService), account, [guard, done](QKeychain::Job &job) {
            if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
                logFailure("lookup", job, "the API key reads as absent");
            deliver(guard, done, job.error() == QKeychain::NoError);
        });
    });
}

void set(const QString &value, const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([value, account, guard, done = std::move(done)]() {
        // The Secret Service replaces an item with the same attributes in place, so a second
        // write changes the one item instead of adding another.
        auto *job = new QKeychain::WritePasswordJob(kService);
        job->setTextData(value);
        run(job, account, [guard, done](QKeychain::Job &finished) {
            if (finished.error() != QKeychain::NoError)
                logFailure("write", finished, "the API key was not stored (there is no plain-text fallback)");
            deliver(guard, done, finished.error() == QKeychain::NoError);
        });
    });
}

void remove(const QString &account, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    onMainThread([account, guard, done = std::move(done)]() {
        run(new QKeychain::DeletePasswordJob(kService), account, [guard, done](QKeychain::Job &job) {
            const bool gone = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
            if (!gone)
                logFailure("delete", job, "the stored API key may remain");
            deliver(guard, done, gone);
        });
    });
}

} // namespace KeychainHelper
