#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTest>

// Waits until `window` has swapped a frame drawn after this call; false at `timeout`.
// frameSwapped comes from the render thread. QSignalSpy::wait of Qt 6.4 hands such an emission
// to its event loop through a method it looks up by name, and warns ("No such method
// QObject::exitLoop()") when the spy is being destroyed in that instant, which fails a test
// that turns warnings into failures; a queued connection to an object of the test's own is
// dropped safely instead.
[[nodiscard]] inline bool waitForNextFrame(QQuickWindow *window, int timeout)
{
    QObject receiver;
    bool swapped = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &receiver, [&swapped] { swapped = true; }, Qt::QueuedConnection);
    window->update();
    return QTest::qWaitFor([&swapped] { return swapped; }, timeout);
}
