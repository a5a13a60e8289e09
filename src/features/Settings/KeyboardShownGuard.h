#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Keeps typing out of controls that are not shown. Before a key, a shortcut check or an input
// method's text reaches the control that holds its window's keyboard, it checks that the control
// can be seen; when it cannot (its card collapsed, its row scrolled out of view, its page or
// dialog hidden, its list row reused) it says so, and what it is told hands the keyboard to a
// shown control first, which then gets the key. Lay one anywhere in the window.
class KeyboardShownGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardShownGuard(QQuickItem *parent = nullptr);
    ~KeyboardShownGuard() override;

    // Whether `item` can be seen: its window shown, it and every item above it visible and not
    // wholly transparent, and some of it inside every item above it that cuts what it holds.
    Q_INVOKABLE static bool isShown(const QQuickItem *item);

signals:
    // A key came for a control that is not shown; the keyboard must go to a shown one now.
    void keyboardHidden();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
};
