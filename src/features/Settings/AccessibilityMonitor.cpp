/*
 * Polls a replaceable trust check on a timer and publishes it as isGranted, emitting only when the
 * answer flips.
 */
#include "features/Settings/AccessibilityMonitor.h"

#include "platform/KeyEventPoster.h"

AccessibilityMonitor::AccessibilityMonitor(QObject *parent)
    : QObject(parent), m_trustSource([] { return platform::KeyEventPoster::shared().isTrusted(); })
{
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &AccessibilityMonitor::poll);
}

void AccessibilityMonitor::startPolling()
{
    // Reads once before the timer starts, so the value is current at once instead of one interval
    // later.
    poll();
    m_timer.start();
}

void AccessibilityMonitor::stopPolling()
{
    m_timer.stop();
}

void AccessibilityMonitor::setTrustSource(TrustSource source)
{
    m_trustSource = std::move(source);
}

void AccessibilityMonitor::setPollInterval(std::chrono::milliseconds interval)
{
    m_timer.setInterval(interval);
}

void AccessibilityMonitor::poll()
{
    // An empty source counts as not granted. Since m_isGranted starts false, a first poll that
    // reads false emits nothing.
    const bool granted = m_trustSource && m_trustSource();
    if (granted == m_isGranted)
        return;
    m_isGranted = granted;
    emit isGrantedChanged();
}
