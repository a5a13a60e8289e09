#pragma once
// TEMPORARY stand-in until the settings branch lands its TimeMeasurer; replaced at merge.
#include "platform/Logging.h"

#include <QElapsedTimer>
#include <QString>

#include <utility>

namespace TimeMeasurer {
template <typename F>
auto measure(const QString &label, F &&operation) -> decltype(operation())
{
    QElapsedTimer timer;
    timer.start();
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            qCDebug(lcTiming).noquote() << QStringLiteral("⏱ %1 took %2 ms").arg(label).arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2);
        } else {
            auto result = operation();
            qCDebug(lcTiming).noquote() << QStringLiteral("⏱ %1 took %2 ms").arg(label).arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2);
            return result;
        }
    } catch (...) {
        qCCritical(lcTiming).noquote() << QStringLiteral("⏱ %1 threw after %2 ms").arg(label).arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2);
        throw;
    }
}
} // namespace TimeMeasurer
