#pragma once

#include <QObject>
#include <QPoint>

namespace platform {

// Watches mouse-button presses anywhere on the display, also those that go to other
// applications' windows (XInput2 raw button events on the root window), and reports the
// ones outside every visible window of this program. Scroll-wheel steps are not presses.
class GlobalMouseMonitor : public QObject {
    Q_OBJECT
public:
    explicit GlobalMouseMonitor(QObject *parent = nullptr);

    // False when the display offers no XInput 2.2 (or the program does not run on X11).
    bool isActive() const { return m_active; }

    // True when `globalPosition` lies in a visible top-level window of this process.
    static bool isInsideOwnWindow(const QPoint &globalPosition);

signals:
    // A button went down outside all of our visible windows. The position is the pointer's when
    // the press is handled, a moment after it happened.
    void outsideMouseDown(const QPoint &globalPosition);

private:
    void handleButton(quint32 button);

    bool m_active = false;
};

} // namespace platform
