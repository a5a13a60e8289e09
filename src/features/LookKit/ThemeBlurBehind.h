#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "features/LookKit/ThemeShape.h"

// Asks the compositor to blur the desktop behind `shape` (or, without one, behind this item's
// box) while `active`, where the compositor offers it; withdraws the request when inactive,
// hidden, moved to another window or destroyed. One per window: the panel's backdrop.
class ThemeBlurBehind : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(ThemeShape *shape READ shape WRITE setShape NOTIFY shapeChanged)

public:
    explicit ThemeBlurBehind(QQuickItem *parent = nullptr);
    ~ThemeBlurBehind() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);
    ThemeShape *shape() const { return m_shape; }
    void setShape(ThemeShape *shape);

    // The region asked for, in device pixels of the window; empty while inactive.
    QRegion region() const;

signals:
    void activeChanged();
    void shapeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void scheduleUpdate();
    void apply();

    bool m_active = false;
    bool m_pending = false;
    bool m_asked = false;
    QPointer<ThemeShape> m_shape;
    QPointer<QQuickWindow> m_window;
};
