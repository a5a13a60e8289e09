#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <type_traits>
#include <utility>

// "me.kelmor.quellbox.Timing": one line per timed operation (debug lines through QT_LOGGING_RULES).
Q_DECLARE_LOGGING_CATEGORY(lcTiming)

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
