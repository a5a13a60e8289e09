#pragma once

#include "TestWaits.h"

#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <chrono>

// Runs the event loop until the program has nothing left to do now: a few turns of the loop in a
// row in which no event reached any object. Timers set for later (a caret's blink, a delay still
// running) do not count, so a test that asks that something did not happen waits for this and
// then looks, however busy the machine is. False when the program never comes to rest within
// kQuellboxTryTimeoutMs (an animation that never ends).
//
// With Frames::Ignored a turn that only drew the windows counts as quiet: for a window that
// animates for as long as it shows (the About tab's glow), which a busy machine draws in every
// turn.
enum class Frames { Counted, Ignored };

[[nodiscard]] inline bool waitUntilIdle(Frames frames = Frames::Counted)
{
    class EventCounter : public QObject {
    public:
        QObject turnMarker;
        bool framesCount = true;
        int events = 0;
        // What the events of the turn were: what a test that never came to rest reports.
        QStringList seen;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A frame: its request, the render loop's timer, and the hover Qt Quick delivers
            // after it to what lies under a pointer at rest.
            const bool frame = event->type() == QEvent::UpdateRequest || event->type() == QEvent::HoverMove ||
                               (event->type() == QEvent::Timer &&
                                QByteArray(watched->metaObject()->className()).endsWith("RenderLoop"));
            if (watched != &turnMarker && (framesCount || !frame)) {
                ++events;
                if (seen.size() < 12)
                    seen.append(QStringLiteral("%1 to %2 \"%3\"")
                                    .arg(int(event->type()))
                                    .arg(QLatin1String(watched->metaObject()->className()), watched->objectName()));
            }
            return false;
        }
    };
    EventCounter counter;
    counter.framesCount = frames == Frames::Counted;
    QCoreApplication::instance()->installEventFilter(&counter);
    const QDeadlineTimer deadline(kQuellboxTryTimeoutMs);
    constexpr int kQuietTurns = 3;
    int quietTurns = 0;
    while (quietTurns < kQuietTurns && !deadline.hasExpired()) {
        counter.events = 0;
        counter.seen.clear();
        QEventLoop loop;
        QTimer::singleShot(0, &counter.turnMarker, [&loop] { loop.quit(); });
        loop.exec();
        // Other threads of the process (the X connection's reader) get their turn to hand work over.
        QThread::yieldCurrentThread();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietTurns = counter.events == 0 ? quietTurns + 1 : 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    if (quietTurns < kQuietTurns)
        qWarning("Never at rest: the last turn's events (type to receiver): %s",
                 qPrintable(counter.seen.join(QLatin1String(", "))));
    return quietTurns == kQuietTurns;
}

// Waits up to `ms` for `signal` of `sender`, which must not come: true when it did not. The wait
// ends at once when it does come, so only a sound test waits the whole time.
template <typename Sender, typename Signal>
[[nodiscard]] bool noSignalWithin(const Sender *sender, Signal signal, int ms)
{
    QSignalSpy spy(sender, signal);
    return !spy.wait(ms);
}

// Runs the event loop until the program is idle and then until a timer of twice `delay`,
// started after that, has fired. A timer of at most `delay` that the program started before
// has fired by then (Qt fires timers in the order they fall due, and a coarse timer is at
// most 5% late), however busy the machine is. A test that asks that a delayed action did
// not happen (a paste the clipboard service would post after its delay, a hide after a focus
// loss) waits for this and then looks. False when the program never comes to rest.
[[nodiscard]] inline bool waitPastDelay(std::chrono::milliseconds delay)
{
    if (!waitUntilIdle())
        return false;
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(2 * delay);
    if (!fired.wait(kQuellboxTryTimeoutMs))
        return false;
    // What the program's timer set off is done too.
    return waitUntilIdle();
}

[[nodiscard]] inline bool waitPastDelay(int delayMs)
{
    return waitPastDelay(std::chrono::milliseconds(delayMs));
}
