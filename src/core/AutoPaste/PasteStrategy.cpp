#include "core/AutoPaste/PasteStrategy.h"

#include "platform/SessionBus.h"

std::shared_ptr<PasteStrategy> &PasteStrategyProvider::slot()
{
    // Never destroyed: the strategy in use lives until the process ends, past the application object.
    static auto *const strategy = new std::shared_ptr<PasteStrategy>(std::make_shared<NotificationPasteStrategy>());
    return *strategy;
}

std::shared_ptr<PasteStrategy> PasteStrategyProvider::current()
{
    return slot();
}

void PasteStrategyProvider::setCurrent(std::shared_ptr<PasteStrategy> strategy)
{
    if (strategy)
        slot() = std::move(strategy);
}

void NotificationPasteStrategy::triggerPaste()
{
    // Fire and forget: nobody has to listen, and nothing waits for an answer.
    platform::SessionBus::sendSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                     QString::fromLatin1(kMember));
}
