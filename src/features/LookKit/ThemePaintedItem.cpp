#include "features/LookKit/ThemePaintedItem.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>

#include <cmath>

// The texture the owner paints into: as large as the owner's box plus its overflow (or the
// part of that the owner's parent shows), placed so that the owner's coordinates hold inside it.
class ThemePaintedCanvas : public QQuickPaintedItem {
public:
    explicit ThemePaintedCanvas(ThemePaintedItem *owner) : QQuickPaintedItem(owner), m_owner(owner)
    {
        setAntialiasing(true);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    // Where the texture's top left lies in the owner's coordinates.
    QPointF origin;

    void paint(QPainter *painter) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(-origin);
        m_owner->paintContent(painter);
    }

private:
    ThemePaintedItem *m_owner;
};

ThemePaintedItem::ThemePaintedItem(QQuickItem *parent) : QQuickItem(parent), m_canvas(new ThemePaintedCanvas(this))
{
    m_canvas->setZ(-1);
}

qreal ThemePaintedItem::devicePixelRatio() const
{
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void ThemePaintedItem::repaint()
{
    layoutCanvas();
    m_canvas->update();
}

void ThemePaintedItem::setCropToParent(bool crop)
{
    if (crop == m_cropToParent)
        return;
    m_cropToParent = crop;
    watchParent(parentItem());
    emit cropToParentChanged();
    repaint();
}

QRectF ThemePaintedItem::canvasRect() const
{
    return QRectF(m_canvas->position(), m_canvas->size());
}

void ThemePaintedItem::layoutCanvas()
{
    // Whole numbers of points from the item's origin keep the texture's pixels on the screen's.
    const qreal margin = std::ceil(std::max(qreal(0), overflow()));
    QRectF area(-margin, -margin, std::max(qreal(0), width()) + 2 * margin, std::max(qreal(0), height()) + 2 * margin);
    if (m_cropToParent && parentItem()) {
        const QRectF shown = mapRectFromItem(parentItem(), QRectF(0, 0, parentItem()->width(), parentItem()->height()));
        area = area.intersected(QRectF(QPointF(std::floor(shown.left()), std::floor(shown.top())),
                                       QPointF(std::ceil(shown.right()), std::ceil(shown.bottom()))));
        if (area.isEmpty())
            area = QRectF();
    }
    m_canvas->origin = area.topLeft();
    m_canvas->setPosition(area.topLeft());
    m_canvas->setSize(area.size());
}

void ThemePaintedItem::watchParent(QQuickItem *parent)
{
    disconnect(m_parentWidth);
    disconnect(m_parentHeight);
    if (!m_cropToParent || !parent)
        return;
    m_parentWidth = connect(parent, &QQuickItem::widthChanged, this, &ThemePaintedItem::repaint);
    m_parentHeight = connect(parent, &QQuickItem::heightChanged, this, &ThemePaintedItem::repaint);
}

void ThemePaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A cropped canvas also follows the item's place in its parent.
    if (newGeometry.size() != oldGeometry.size() || (m_cropToParent && newGeometry.topLeft() != oldGeometry.topLeft()))
        repaint();
}

void ThemePaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        watchParent(value.item);
        if (m_cropToParent)
            repaint();
    }
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        repaint();
}
