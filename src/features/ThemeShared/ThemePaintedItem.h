#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;
class ThemePaintedCanvas;

// Base of the look kit's painted items: it paints antialiased with QPainter at the screen's
// pixel density, in the item's coordinates, and may draw past its box by overflow() points on
// every side (a centred stroke's outer half, a blur's fringe), since an item's box is its frame
// in the layout, not the limit of what it shows.
class ThemePaintedItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ThemePaintedItem(QQuickItem *parent = nullptr);

    // Draws the item; the painter's origin is the item's top left.
    virtual void paintContent(QPainter *painter) = 0;
    // How far, in points, painting may reach past the box on any side.
    virtual qreal overflow() const { return 0; }

    // The pixel density of the window the item is shown in (1 before it is shown).
    qreal devicePixelRatio() const;

protected:
    // Repaints, re-laying the canvas when the overflow may have changed.
    void repaint();
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void layoutCanvas();

    ThemePaintedCanvas *m_canvas = nullptr;
};
