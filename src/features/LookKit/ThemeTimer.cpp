/*
 * Wraps a QTimer, single-shot at one second by default, behind Timer-like properties. The running
 * state is kept in its own flag and reaches the QTimer only through applyRunning, which also waits
 * for componentComplete when QML creates the object.
 */
#include "features/LookKit/ThemeTimer.h"

ThemeTimer::ThemeTimer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ThemeTimer::fire);
}

int ThemeTimer::interval() const
{
    return m_timer.interval();
}

void ThemeTimer::setInterval(int interval)
{
    interval = qMax(0, interval);
    if (interval == m_timer.interval())
        return;
    m_timer.setInterval(interval);
    emit intervalChanged();
}

bool ThemeTimer::repeat() const
{
    return !m_timer.isSingleShot();
}

void ThemeTimer::setRepeat(bool repeat)
{
    if (repeat == this->repeat())
        return;
    m_timer.setSingleShot(!repeat);
    emit repeatChanged();
}

bool ThemeTimer::running() const
{
    return m_running;
}

void ThemeTimer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    applyRunning();
    emit runningChanged();
}

void ThemeTimer::start()
{
    setRunning(true);
}

void ThemeTimer::stop()
{
    setRunning(false);
}

void ThemeTimer::restart()
{
    if (!m_running) {
        start();
        return;
    }
    applyRunning();
}

void ThemeTimer::classBegin()
{
    // m_complete starts true, so a timer built outside QML starts as soon as it runs; only QML
    // creation defers it.
    m_complete = false;
}

void ThemeTimer::componentComplete()
{
    m_complete = true;
    applyRunning();
}

void ThemeTimer::applyRunning()
{
    // Like Qt Quick's Timer, one declared running starts once its object is complete, so the
    // first trigger sees every property set.
    if (m_running && m_complete)
        m_timer.start();
    else
        m_timer.stop();
}

void ThemeTimer::fire()
{
    if (m_timer.isSingleShot()) {
        // A single-shot timer reports stopped before triggered, so a handler that calls start()
        // passes setRunning's equality check and starts it again.
        m_running = false;
        emit runningChanged();
    }
    emit triggered();
}
