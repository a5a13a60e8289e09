#pragma once

#include "common/FakeInput.h"

#include <QDrag>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <X11/keysym.h>

#include <functional>

// Real pointer input played step by step from the main thread's event loop, so it goes on
// while a drag runs its own loop (QDrag::exec): press, moves in small steps, waits for a
// condition, release. A drag still running a while after the release is cancelled with Escape,
// so a test never hangs on one.
class PointerScript : public QObject {
public:
    explicit PointerScript(QObject *parent = nullptr) : QObject(parent)
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
    }

    PointerScript &press(QPoint point)
    {
        m_steps.append([point] {
            FakeInput::moveTo(point);
            xcb_test_fake_input(FakeInput::connection(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(FakeInput::connection());
            return true;
        });
        return *this;
    }

    // Moves from the pointer's last point to `to` in steps of about `stride` pixels.
    PointerScript &moveTo(QPoint to, int stride = 4)
    {
        const QPoint from = m_last;
        const int steps = std::max(1, int(std::ceil(QLineF(from, to).length() / stride)));
        for (int i = 1; i <= steps; ++i) {
            const QPoint point = from + (to - from) * i / steps;
            m_steps.append([point] {
                FakeInput::moveTo(point);
                return true;
            });
        }
        m_last = to;
        return *this;
    }

    PointerScript &startAt(QPoint point)
    {
        m_last = point;
        return press(point);
    }

    PointerScript &waitUntil(std::function<bool()> condition)
    {
        m_steps.append(std::move(condition));
        return *this;
    }

    PointerScript &pause(int milliseconds)
    {
        for (int i = 0; i < milliseconds / 15; ++i)
            m_steps.append([] { return true; });
        return *this;
    }

    PointerScript &release()
    {
        m_steps.append([] {
            xcb_test_fake_input(FakeInput::connection(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(FakeInput::connection());
            return true;
        });
        return *this;
    }

    // Plays the steps, one per tick, watching the drag that `dragSource` starts.
    void start(QObject *dragSource)
    {
        m_dragSource = dragSource;
        m_timer.start();
    }
    bool isFinished() const { return m_next >= m_steps.size(); }
    // Whether a drag had to be cancelled.
    bool cancelledDrag() const { return m_ticksAfterEnd >= 130; }

    // Whether a drag started by the program is running (its QDrag lives below `source`).
    static bool dragRunningBelow(QObject *source) { return source && source->findChild<QDrag *>() != nullptr; }

private:
    void step()
    {
        if (isFinished()) {
            // Past the end: give a drag that missed its release two seconds, then cancel it.
            if (!dragRunningBelow(m_dragSource))
                m_timer.stop();
            else if (++m_ticksAfterEnd == 130)
                FakeInput::key(XK_Escape);
            return;
        }
        if (m_steps.at(m_next)())
            ++m_next;
    }

    QTimer m_timer;
    QList<std::function<bool()>> m_steps;
    qsizetype m_next = 0;
    int m_ticksAfterEnd = 0;
    QPoint m_last;
    QPointer<QObject> m_dragSource;
};
