#pragma once

#include <QAnimationDriver>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

// Qt's animation clock, moved on a fixed 16 ms per tick instead of following the wall clock,
// while it lives. For checks that an animation draws steps between its ends: on a busy machine
// frames may come further apart than a short animation lasts, and the wall clock would take it
// from start to end in one step. Qt's OpenGL render loop drives animations with a clock of its
// own, which this cannot replace: there it does nothing, and stepsOnOpenGL() has that clock
// move on one frame's length per frame drawn.
class SteadyAnimationClock : public QAnimationDriver {
public:
    // Before the process's first window is made: Qt reads it once.
    static void stepsOnOpenGL() { qputenv("QSG_FIXED_ANIMATION_STEP", "1"); }

    explicit SteadyAnimationClock(QQuickWindow *window)
    {
        if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
            return;
        m_installed = true;
        m_ticks.setInterval(kStepMs);
        connect(&m_ticks, &QTimer::timeout, this, [this] {
            m_elapsed += kStepMs;
            advance();
        });
        install();
    }
    ~SteadyAnimationClock() override
    {
        if (m_installed)
            uninstall();
    }

    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_ticks.start();
    }
    void stop() override
    {
        m_ticks.stop();
        QAnimationDriver::stop();
    }

private:
    static constexpr int kStepMs = 16;
    QTimer m_ticks;
    qint64 m_elapsed = 0;
    bool m_installed = false;
};
