#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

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

    // The presses handled so far, ours and outside ones alike: a press is handled (and any
    // outsideMouseDown emitted) before this counts it.
    quint64 pressCount() const { return m_pressCount; }
    // Handles now every press the X server reported before the call, so a click that reached
    // the program another way (the tray's activation) finds its own press already handled.
    void handlePressesSoFar();

    // True when `globalPosition` lies in a visible top-level window of this process or in one
    // of the areas added with addOwnArea().
    static bool isInsideOwnWindow(const QPoint &globalPosition);

    // Counts a screen area as ours although no top-level window of ours covers it (the tray
    // icon, whose window the tray has taken in). Asked afresh at every press; an empty
    // rectangle counts for nothing. For the life of the process.
    static void addOwnArea(std::function<QRect()> area);

signals:
    // A button went down outside all of our visible windows. The position is the pointer's when
    // the press is handled, a moment after it happened.
    void outsideMouseDown(const QPoint &globalPosition);

private:
    void handleButton(quint32 button);

    bool m_active = false;
    quint64 m_pressCount = 0;
};

} // namespace platform
