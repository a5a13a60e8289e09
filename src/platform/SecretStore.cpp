#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

namespace platform {

namespace {

// QtKeychain over the Secret Service. Its jobs finish through the event loop of the thread
// that started them and run one after another in the order they were started.
class KeychainSecretStore final : public SecretStore {
public:
    void read(const QString &service, const QString &key, Done done) override
    {
        run(new QKeychain::ReadPasswordJob(service), key, [done = std::move(done)](QKeychain::Job &job) {
            Outcome outcome = outcomeOf(job);
            if (outcome.status == Status::Ok)
                outcome.data = static_cast<QKeychain::ReadPasswordJob &>(job).binaryData();
            done(outcome);
        });
    }

    void write(const QString &service, const QString &key, const QString &text, Done done) override
    {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setTextData(text);
        run(job, key, [done = std::move(done)](QKeychain::Job &finished) { done(outcomeOf(finished)); });
    }

    void remove(const QString &service, const QString &key, Done done) override
    {
        run(new QKeychain::DeletePasswordJob(service), key,
            [done = std::move(done)](QKeychain::Job &job) { done(outcomeOf(job)); });
    }

private:
    static Outcome outcomeOf(const QKeychain::Job &job)
    {
        Outcome outcome;
        switch (job.error()) {
        case QKeychain::NoError:
            outcome.status = Status::Ok;
            break;
        case QKeychain::EntryNotFound:
            outcome.status = Status::NotFound;
            break;
        default:
            outcome.status = Status::Failed;
            outcome.errorCode = int(job.error());
            outcome.errorText = job.errorString();
            break;
        }
        return outcome;
    }

    // Starts `job`; it hands itself, finished, to `finished` and then deletes itself.
    static void run(QKeychain::Job *job, const QString &key, std::function<void(QKeychain::Job &)> finished)
    {
        job->setKey(key);
        job->setAutoDelete(true);
        // Never let QtKeychain keep a secret in a settings file when the Secret Service is missing.
        job->setInsecureFallback(false);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [finished = std::move(finished)](QKeychain::Job *done) { finished(*done); });
        job->start();
    }
};

} // namespace

SecretStore &SecretStore::system()
{
    static KeychainSecretStore store;
    return store;
}

} // namespace platform
