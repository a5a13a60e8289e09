#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTest>

#include <utility>

// Runs `cause` (a show, a change), then `action` on this thread once `window` has swapped its
// next frame, and waits for that: true once `action` ran, false at `timeout`, and then it never
// runs. frameSwapped comes from the render thread, so the call is queued; its receiver lives
// only inside this function, so a call still queued when it returns (a later frame, a frame
// that came after the timeout) is dropped with the receiver and never reaches `action`, which
// may therefore capture the caller's locals by reference. `action` runs at most once.
// (QSignalSpy::wait of Qt 6.4 hands a render thread's emission to its event loop through a
// method it looks up by name, and warns "No such method QObject::exitLoop()" when the spy is
// being destroyed in that instant, which fails a test that turns warnings into failures.)
template <typename Cause, typename Action>
[[nodiscard]] bool runOnNextFrame(QQuickWindow *window, Cause &&cause, Action &&action, int timeout)
{
    bool ran = false;
    QObject receiver;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &receiver,
        [&ran, &action] {
            if (ran)
                return;
            ran = true;
            action();
        },
        Qt::QueuedConnection);
    std::forward<Cause>(cause)();
    return QTest::qWaitFor([&ran] { return ran; }, timeout);
}

// Waits until `window` has swapped a frame drawn after this call; false at `timeout`.
[[nodiscard]] inline bool waitForNextFrame(QQuickWindow *window, int timeout)
{
    return runOnNextFrame(
        window, [window] { window->update(); }, [] {}, timeout);
}
