#include "windows/WindowShowGate.h"

#include "platform/WindowManagerRoundTrip.h"
#include "platform/WindowSystem.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWindow>

Q_LOGGING_CATEGORY(lcWindowShowGate, "me.kelmor.quellbox.WindowShowGate", QtInfoMsg)

WindowShowGate::WindowShowGate(QWindow *window) : QObject(window), m_window(window)
{
    m_check.setInterval(kCheckIntervalMs);
    connect(&m_check, &QTimer::timeout, this, &WindowShowGate::showIfWithdrawn);
    window->installEventFilter(this);
}

WindowShowGate::~WindowShowGate() = default;

void WindowShowGate::show(std::function<void()> show)
{
    if (!m_waitingShow)
        m_waited.start();
    m_waitingShow = std::move(show);
    showIfWithdrawn();
    if (m_waitingShow && !m_check.isActive()) {
        qCDebug(lcWindowShowGate) << "waiting for the window manager before showing" << m_window;
        m_check.start();
    }
}

void WindowShowGate::cancel()
{
    m_check.stop();
    m_waitingShow = nullptr;
}

bool WindowShowGate::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the hide event after the unmap requests, so the question follows them. A window
    // that bypasses the window manager is never held by it: there is nothing to wait for.
    if (watched == m_window && event->type() == QEvent::Hide && !m_window->isVisible()) {
        m_lastHideBypassedManager = m_window->flags().testFlag(Qt::BypassWindowManagerHint);
        m_lastHide.reset();
        if (!m_lastHideBypassedManager)
            m_lastHide = std::make_unique<platform::WindowManagerRoundTrip>();
    }
    return QObject::eventFilter(watched, event);
}

bool WindowShowGate::isWithdrawing()
{
    if (m_window->isVisible() || m_lastHideBypassedManager)
        return false;
    // Qt itself has not yet read the unmapping: it would count the window as exposed at once.
    if (m_window->isExposed())
        return true;
    if (m_lastHide && m_lastHide->isAsked())
        return !m_lastHide->isAnswered();
    // Without an answer to wait for: until the manager has taken WM_STATE away.
    return platform::WindowSystem::isBeingWithdrawn(m_window);
}

void WindowShowGate::showIfWithdrawn()
{
    if (!m_waitingShow)
        return;
    const bool answerAsked = m_lastHide && m_lastHide->isAsked();
    const qint64 longestWait = answerAsked ? m_longestWaitMs : m_longestWaitWithoutAnswerMs;
    if (isWithdrawing()) {
        if (m_waited.elapsed() < longestWait)
            return;
        qCDebug(lcWindowShowGate) << "the window manager did not let go in time; showing anyway" << m_window;
    }
    if (m_check.isActive())
        qCDebug(lcWindowShowGate) << "showing after" << m_waited.elapsed() << "ms" << m_window;
    m_check.stop();
    const std::function<void()> show = std::move(m_waitingShow);
    m_waitingShow = nullptr;
    show();
}
