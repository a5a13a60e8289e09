#pragma once

#include "platform/Pasteboard.h"

#include <QMutex>
#include <QTest>

#include <memory>
#include <optional>

// A read of what the clipboard offers through `pasteboard`, started when made; its answer is
// waited for with the event loop running (the owner may be this very process).
class PendingOffer {
public:
    explicit PendingOffer(platform::Pasteboard &pasteboard = platform::Pasteboard::general())
    {
        pasteboard.readOffer([slot = m_slot](platform::ClipboardOffer offer) {
            QMutexLocker locker(&slot->mutex);
            slot->offer = std::move(offer);
        });
    }

    // The answer, once it came within `timeoutMs`; else an offer with status Failed and the
    // failure "no answer".
    platform::ClipboardOffer answer(int timeoutMs)
    {
        const bool answered = QTest::qWaitFor(
            [&] {
                QMutexLocker locker(&m_slot->mutex);
                return m_slot->offer.has_value();
            },
            timeoutMs);
        QMutexLocker locker(&m_slot->mutex);
        if (!answered) {
            platform::ClipboardOffer none;
            none.failure = QStringLiteral("no answer");
            return none;
        }
        return *m_slot->offer;
    }

private:
    // Shared with the reader's thread, which may answer after the read is no longer waited for.
    struct Slot {
        QMutex mutex;
        std::optional<platform::ClipboardOffer> offer;
    };
    std::shared_ptr<Slot> m_slot = std::make_shared<Slot>();
};

// Reads what the clipboard offers now and waits for the answer (see PendingOffer).
inline platform::ClipboardOffer readOfferNow(platform::Pasteboard &pasteboard = platform::Pasteboard::general(),
                                             int timeoutMs = kQuellboxTryTimeoutMs)
{
    return PendingOffer(pasteboard).answer(timeoutMs);
}
