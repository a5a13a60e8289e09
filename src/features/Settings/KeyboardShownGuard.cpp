#include "features/Settings/KeyboardShownGuard.h"

#include <QCoreApplication>
#include <QQuickWindow>

KeyboardShownGuard::KeyboardShownGuard(QQuickItem *parent) : QQuickItem(parent)
{
    // Shortcut checks and an input method's text go straight to the control, past its window.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardShownGuard::~KeyboardShownGuard()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool KeyboardShownGuard::isShown(const QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window() || !item->window()->isVisible())
        return false;
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    qreal opacity = 1;
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        opacity *= it->opacity();
        if (it != item && it->clip())
            area &= it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
    }
    area &= QRectF(QPointF(0, 0), item->window()->size());
    return opacity > 0 && !area.isEmpty();
}

void KeyboardShownGuard::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        m_window = value.window;
    QQuickItem::itemChange(change, value);
}

bool KeyboardShownGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::InputMethod)
        return false;
    if (!m_window)
        return false;
    QQuickItem *holder = m_window->activeFocusItem();
    if (!holder || (watched != m_window && watched != holder) || isShown(holder))
        return false;
    // Whatever takes the keyboard now gets this event: it is delivered to the new holder (a key
    // press), or to the old one only to be asked whether it would take a shortcut (which it then
    // never gets).
    emit keyboardHidden();
    return false;
}
