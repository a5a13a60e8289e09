#include "windows/StandardWindow.h"

#include "platform/WindowSystem.h"
#include "windows/UiEngine.h"
#include "windows/WindowShowGate.h"

#include <QKeyEvent>

StandardWindow::StandardWindow(Qt::WindowFlags buttons)
    : QQuickView(UiEngine::shared(), nullptr), m_showGate(new WindowShowGate(this))
{
    // A tool window gets no taskbar entry; the custom hint makes the window manager draw only
    // the buttons asked for.
    setFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons);
}

void StandardWindow::showNormalIfHidden()
{
    if (windowStates().testFlag(Qt::WindowMinimized))
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    m_showGate->show([this] {
        show();
        raise();
    });
}

void StandardWindow::orderOut()
{
    m_showGate->cancel();
    hide();
}

void StandardWindow::activateWhenExposed()
{
    // A window just hidden can still count as exposed until Qt has read its unmapping.
    if (isVisible() && isExposed()) {
        m_activationPending = false;
        platform::WindowSystem::activate(this);
    } else {
        m_activationPending = true;
    }
}

bool StandardWindow::event(QEvent *event)
{
    // Accepting the close would destroy the native window and lose its place on screen.
    if (event->type() == QEvent::Close) {
        event->ignore();
        emit windowWillClose();
        orderOut();
        return true;
    }
    return QQuickView::event(event);
}

bool StandardWindow::isCloseKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_W && modifiers == Qt::ControlModifier);
}

void StandardWindow::keyPressEvent(QKeyEvent *event)
{
    QQuickView::keyPressEvent(event);
    // Without a focus item Qt Quick leaves the event as it came in (accepted).
    if ((activeFocusItem() && event->isAccepted()) || !isCloseKey(event))
        return;
    event->accept();
    close();
}

void StandardWindow::exposeEvent(QExposeEvent *event)
{
    QQuickView::exposeEvent(event);
    if (m_activationPending && isExposed()) {
        m_activationPending = false;
        platform::WindowSystem::activate(this);
    }
}
