#include "features/ThemeShared/ThemePaintedItem.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>

#include <cmath>

// The texture the owner paints into: as large as the owner's box plus its overflow, placed so
// that the owner's coordinates hold inside it.
class ThemePaintedCanvas : public QQuickPaintedItem {
public:
    explicit ThemePaintedCanvas(ThemePaintedItem *owner) : QQuickPaintedItem(owner), m_owner(owner)
    {
        setAntialiasing(true);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    qreal margin = 0;

    void paint(QPainter *painter) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(margin, margin);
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

void ThemePaintedItem::layoutCanvas()
{
    // A whole number of points keeps the texture's pixels on the screen's pixels.
    const qreal margin = std::ceil(std::max(qreal(0), overflow()));
    m_canvas->margin = margin;
    m_canvas->setPosition(QPointF(-margin, -margin));
    m_canvas->setSize(QSizeF(std::max(qreal(0), width()) + 2 * margin, std::max(qreal(0), height()) + 2 * margin));
}

void ThemePaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

void ThemePaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        repaint();
}
