#pragma once
<<<<<<< HEAD
=======
// TEMPORARY stand-in until the settings branch lands its TimeMeasurer; replaced at merge.
#include "platform/Logging.h"
>>>>>>> capture

#include <QElapsedTimer>
#include <QString>

<<<<<<< HEAD
#include <chrono>
#include <type_traits>
#include <utility>

// Times one operation and writes one line to the "Timing" log: at debug level when it
// returned, at error level when it threw (the exception still reaches the caller). Safe to
// use from any thread.
class TimeMeasurer {
public:
    template <typename Operation>
    static auto measure(const QString &label, Operation &&operation) -> std::invoke_result_t<Operation>
    {
        QElapsedTimer timer;
        timer.start();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Operation>>) {
                std::forward<Operation>(operation)();
                writeLine(label, std::chrono::nanoseconds(timer.nsecsElapsed()), false);
            } else {
                auto result = std::forward<Operation>(operation)();
                writeLine(label, std::chrono::nanoseconds(timer.nsecsElapsed()), false);
                return result;
            }
        } catch (...) {
            writeLine(label, std::chrono::nanoseconds(timer.nsecsElapsed()), true);
            throw;
        }
    }

    // "⏱ <label> took 1.50 ms" or "⏱ <label> threw after 1.50 ms".
    static QString line(const QString &label, std::chrono::nanoseconds elapsed, bool threw);
    // Writes line() at debug level (returned) or error level (threw); a disabled level costs
    // only the level test.
    static void writeLine(const QString &label, std::chrono::nanoseconds elapsed, bool threw);
};
=======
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
>>>>>>> capture
