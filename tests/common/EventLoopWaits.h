#pragma once

#include "TestWaits.h"

#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>

// Runs the event loop until the program has nothing left to do now: a few turns of the loop in a
// row in which no event reached any object. Timers set for later (a caret's blink, a delay still
// running) do not count, so a test that asks that something did not happen waits for this and
// then looks, however busy the machine is. False when the program never comes to rest within
// kQuellboxTryTimeoutMs (an animation that never ends).
[[nodiscard]] inline bool waitUntilIdle()
{
    class EventCounter : public QObject {
    public:
        QObject turnMarker;
        int events = 0;

    protected:
        bool eventFilter(QObject *watched, QEvent *) override
        {
            if (watched != &turnMarker)
                ++events;
            return false;
        }
    };
    EventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const QDeadlineTimer deadline(kQuellboxTryTimeoutMs);
    constexpr int kQuietTurns = 3;
    int quietTurns = 0;
    while (quietTurns < kQuietTurns && !deadline.hasExpired()) {
        counter.events = 0;
        QEventLoop loop;
        QTimer::singleShot(0, &counter.turnMarker, [&loop] { loop.quit(); });
        loop.exec();
        // Other threads of the process (the X connection's reader) get their turn to hand work over.
        QThread::yieldCurrentThread();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietTurns = counter.events == 0 ? quietTurns + 1 : 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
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
