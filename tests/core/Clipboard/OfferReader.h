#pragma once

#include "platform/Pasteboard.h"

#include <QMutex>
#include <QTest>

#include <memory>
#include <optional>

// Reads what the clipboard offers through `pasteboard` and waits for the answer with the
// event loop running (the owner may be this very process). An offer with status Failed and
// the failure "no answer" when none came within `timeoutMs`.
inline platform::ClipboardOffer readOfferNow(platform::Pasteboard &pasteboard = platform::Pasteboard::general(),
                                             int timeoutMs = 15000)
{
    struct Slot {
        QMutex mutex;
        std::optional<platform::ClipboardOffer> offer;
    };
    auto slot = std::make_shared<Slot>();
    pasteboard.readOffer([slot](platform::ClipboardOffer offer) {
        QMutexLocker locker(&slot->mutex);
        slot->offer = std::move(offer);
    });
    const bool answered = QTest::qWaitFor(
        [&] {
            QMutexLocker locker(&slot->mutex);
            return slot->offer.has_value();
        },
        timeoutMs);
    QMutexLocker locker(&slot->mutex);
    if (!answered) {
        platform::ClipboardOffer none;
        none.failure = QStringLiteral("no answer");
        return none;
    }
    return *slot->offer;
}
