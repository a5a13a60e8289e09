/*
 * Keeps the compositor's blur-behind region for the item's window in step with the item. Property,
 * geometry, scene and visibility changes each call scheduleUpdate, which folds them into one
 * queued apply(). apply() computes region(), the shape's outline or the item's box mapped into
 * window device pixels, and hands it to the window system. It clears the region on a window the
 * item has left, and the destructor clears it when this item had set one.
 */
#include "features/LookKit/ThemeBlurBehind.h"

#include "features/LookKit/ThemeShape.h"
#include "platform/WindowSystem.h"

#include <QPainterPath>
#include <QQuickWindow>
#include <QRegion>
#include <QTimer>
#include <QTransform>

ThemeBlurBehind::ThemeBlurBehind(QQuickItem *parent) : QQuickItem(parent) {}

ThemeBlurBehind::~ThemeBlurBehind()
{
    // Cleared only when this item set a region.
    if (m_window && m_asked)
        platform::WindowSystem::setBlurBehindRegion(m_window, {});
}

void ThemeBlurBehind::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    scheduleUpdate();
}

void ThemeBlurBehind::setShape(ThemeShape *shape)
{
    if (shape == m_shape)
        return;
    // Dropping the old shape's connections stops its changes from scheduling updates.
    if (m_shape)
        disconnect(m_shape, nullptr, this, nullptr);
    m_shape = shape;
    if (shape) {
        connect(shape, &ThemeShape::shapeChanged, this, &ThemeBlurBehind::scheduleUpdate);
        connect(shape, &QQuickItem::widthChanged, this, &ThemeBlurBehind::scheduleUpdate);
        connect(shape, &QQuickItem::heightChanged, this, &ThemeBlurBehind::scheduleUpdate);
    }
    emit shapeChanged();
    scheduleUpdate();
}

QRegion ThemeBlurBehind::region() const
{
    if (!m_active || !isVisible() || !window())
        return {};
    const QQuickItem *source = m_shape ? static_cast<const QQuickItem *>(m_shape.data()) : this;
    QPainterPath path;
    if (m_shape)
        path = m_shape->outline();
    else
        path.addRect(boundingRect());
    const qreal ratio = window()->effectiveDevicePixelRatio();
    QTransform toWindow;
    const QPointF origin = source->mapToScene(QPointF(0, 0));
    toWindow.scale(ratio, ratio);
    // The outline moves to the source's scene position, then scales by the ratio: at (10, 20) with
    // ratio 2, outline point (0, 0) lands on (20, 40).
    toWindow.translate(origin.x(), origin.y());
    // The fill polygon is rounded to whole pixels.
    return QRegion(toWindow.map(path).toFillPolygon().toPolygon());
}

void ThemeBlurBehind::scheduleUpdate()
{
    // Geometry settles over several property changes; ask once, when it has.
    if (m_pending)
        return;
    m_pending = true;
    // A zero-delay timer runs apply() once control returns to the event loop.
    QTimer::singleShot(0, this, &ThemeBlurBehind::apply);
}

void ThemeBlurBehind::apply()
{
    m_pending = false;
    // Only the item that asked withdraws: other materials in the window leave the ask alone.
    if (m_window && m_asked && m_window != window()) {
        platform::WindowSystem::setBlurBehindRegion(m_window, {});
        m_asked = false;
    }
    m_window = window();
    if (!m_window)
        return;
    // The property lives on the native window, which appears when the window is first shown.
    connect(m_window, &QWindow::visibleChanged, this, &ThemeBlurBehind::scheduleUpdate, Qt::UniqueConnection);
    const QRegion asked = region();
    // Nothing asked and nothing to withdraw: no call is needed.
    if (asked.isEmpty() && !m_asked)
        return;
    platform::WindowSystem::setBlurBehindRegion(m_window, asked);
    // m_asked records whether a non-empty region is now set.
    m_asked = !asked.isEmpty();
}

void ThemeBlurBehind::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    scheduleUpdate();
}

void ThemeBlurBehind::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        scheduleUpdate();
}
