/*
 * Formats and writes the line that TimeMeasurer::measure emits for each timed operation. The
 * timing category's threshold is info, so its debug lines stay off unless logging rules enable
 * them.
 */
#include "core/TimeMeasurer.h"

Q_LOGGING_CATEGORY(lcTiming, "me.kelmor.quellbox.Timing", QtInfoMsg)

QString TimeMeasurer::line(const QString &label, std::chrono::nanoseconds elapsed, bool threw)
{
    // Nanoseconds become milliseconds: 1 500 000 ns gives 1.5, written as "1.50" by the
    // two-decimal format.
    const double milliseconds = static_cast<double>(elapsed.count()) / 1e6;
    return QStringLiteral("⏱ %1 %2 %3 ms")
        .arg(label, threw ? QStringLiteral("threw after") : QStringLiteral("took"),
             QString::number(milliseconds, 'f', 2));
}

void TimeMeasurer::writeLine(const QString &label, std::chrono::nanoseconds elapsed, bool threw)
{
    // A throw is logged at critical level, which the info threshold leaves on; a normal return is
    // logged only at debug.
    if (threw) {
        if (lcTiming().isCriticalEnabled())
            qCCritical(lcTiming).noquote() << line(label, elapsed, true);
    } else if (lcTiming().isDebugEnabled()) {
        qCDebug(lcTiming).noquote() << line(label, elapsed, false);
    }
}
