/*
 * Handles key presses with Ctrl, Alt or Meta by looking for an enabled item whose shortcut matches
 * and triggering it itself; any other key goes to QMenu as usual.
 */
#include "app/StatusMenu.h"

#include <QKeyEvent>

StatusMenu::StatusMenu(QWidget *parent) : QMenu(parent) {}

void StatusMenu::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift alone never matches here, but it stays part of the compared combination, e.g.
    // Ctrl+Shift+Q.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        const QKeySequence pressed(event->keyCombination().key() | modifiers);
        const QList<QAction *> items = actions();
        for (QAction *item : items) {
            if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed) {
                event->accept();
                // The menu closes first, so the item's action runs with the menu already gone.
                close();
                item->trigger();
                return;
            }
        }
    }
    QMenu::keyPressEvent(event);
}
