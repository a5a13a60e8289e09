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
