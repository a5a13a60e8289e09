/*
 * Implements the pop-up panel's window, which is frameless, on top and, unlike the preview and the
 * capsule, takes focus. Activation asked for before the window is exposed is kept in
 * m_activationPending and carried out by exposeEvent(). Key presses reach the Qt Quick content
 * first, and only what it leaves goes to the shortcuts. Native focus events are reported through
 * keyboardReceived().
 */
#include "windows/PopupPanel.h"

#include "platform/WindowSystem.h"
#include "windows/SettingsWindowManager.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"
#include "windows/WindowManager.h"

#include <QKeyEvent>

PopupPanel::PopupPanel() : QQuickView(UiEngine::shared(), nullptr)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setResizeMode(QQuickView::SizeRootObjectToView);
    WindowEffects::prepareWindow(this);
}

void PopupPanel::activateWhenExposed()
{
    // A panel just hidden can still count as exposed until Qt has read its unmapping.
    if (isVisible() && isExposed()) {
        m_activationPending = false;
        platform::WindowSystem::activate(this);
    } else {
        m_activationPending = true;
    }
}

void PopupPanel::keyPressEvent(QKeyEvent *event)
{
    QQuickView::keyPressEvent(event);
    // Without a focus item Qt Quick leaves the event as it came in (accepted).
    if (activeFocusItem() && event->isAccepted())
        return;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // Escape, or Ctrl with period, counts as cancel.
    const bool cancel = event->key() == Qt::Key_Escape || (event->key() == Qt::Key_Period && control);
    if (cancel) {
        event->accept();
        WindowManager::shared().hide();
    } else if (event->key() == Qt::Key_Comma && control) {
        event->accept();
        showSettingsWindow();
    }
}

void PopupPanel::exposeEvent(QExposeEvent *event)
{
    QQuickView::exposeEvent(event);
    // Cleared before activating, so a later expose does not activate the panel again.
    if (m_activationPending && isExposed()) {
        m_activationPending = false;
        platform::WindowSystem::activate(this);
    }
}

bool PopupPanel::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (platform::WindowSystem::isKeyboardFocusIn(eventType, message))
        emit keyboardReceived();
    // Always passed on to Qt; the signal only observes the event.
    return QQuickView::nativeEvent(eventType, message, result);
}
