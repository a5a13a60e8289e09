#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QWindow;

namespace platform {
class WindowManagerRoundTrip;
}

// Maps one of the program's windows again only once the window manager has finished with its
// last hide: a window mapped again before that can be let go by the manager and stay off
// screen while Qt counts it as visible (see platform::WindowManagerRoundTrip). Every hide of
// the window asks the manager for an answer at once, so a show made later than a round trip
// after the hide goes through at once; one made sooner waits for the answer, checked every
// 10 ms. A manager that never answers is waited for no longer than 2 s; one that offers no
// answer at all, until it has taken WM_STATE away, for no longer than half a second.
class WindowShowGate : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10;
    static constexpr int kLongestWaitMs = 2000;
    static constexpr int kLongestWaitWithoutAnswerMs = 500;

    // Watches the hides of `window`, which owns the gate.
    explicit WindowShowGate(QWindow *window);
    ~WindowShowGate() override;

    // Calls `show` (which maps the window) now, or once the window manager is done with the
    // window's last hide. A later call replaces a waiting one.
    void show(std::function<void()> show);
    // Drops a waiting show: the caller hides the window.
    void cancel();
    bool isWaiting() const { return bool(m_waitingShow); }
    // In place of kLongestWaitMs and kLongestWaitWithoutAnswerMs: a test that holds the manager
    // still sets waits longer than a machine busy many times over takes to look.
    void setLongestWaits(int withAnswerMs, int withoutAnswerMs)
    {
        m_longestWaitMs = withAnswerMs;
        m_longestWaitWithoutAnswerMs = withoutAnswerMs;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hidden, but not yet let go of by Qt and the window manager.
    bool isWithdrawing();
    void showIfWithdrawn();

    QWindow *m_window;
    std::unique_ptr<platform::WindowManagerRoundTrip> m_lastHide;
    bool m_lastHideBypassedManager = false;
    std::function<void()> m_waitingShow;
    QTimer m_check;
    QElapsedTimer m_waited;
    int m_longestWaitMs = kLongestWaitMs;
    int m_longestWaitWithoutAnswerMs = kLongestWaitWithoutAnswerMs;
};
