#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// The user's secret store: items named by a service and a key, holding bytes. The program's
// one is the desktop's Secret Service (through QtKeychain and libsecret); there is no
// plain-text fallback, so without a Secret Service nothing can be stored.
class SecretStore {
public:
    enum class Status {
        Ok,
        NotFound,
        Failed, // no Secret Service, a refusal, a locked collection, …
    };
    struct Outcome {
        Status status = Status::Failed;
        QByteArray data; // what a read found, as stored
        // For Failed: the store's own error code and text (never holding a secret).
        int errorCode = 0;
        QString errorText;
    };
    using Done = std::function<void(const Outcome &)>;

    virtual ~SecretStore() = default;

    // The desktop's Secret Service.
    static SecretStore &system();

    // Each operation starts at once on the calling thread, which must run an event loop until
    // `done` has run there; requests finish in the order they were made.
    virtual void read(const QString &service, const QString &key, Done done) = 0;
    // Stores `text` (as UTF-8), changing the item in place, or adding it when there is none.
    virtual void write(const QString &service, const QString &key, const QString &text, Done done) = 0;
    // NotFound when there was no item.
    virtual void remove(const QString &service, const QString &key, Done done) = 0;
};

} // namespace platform
