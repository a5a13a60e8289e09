#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;
class QQuickWindow;
class ThemePaintedCanvas;

// Base of the look kit's painted items: it paints antialiased with QPainter at the screen's
// pixel density, in the item's coordinates, and may draw past its box by overflow() points on
// every side (a centred stroke's outer half, a blur's fringe), since an item's box is its frame
// in the layout, not the limit of what it shows.
//
// The painting becomes a texture of the window. Items whose paintKey() is the same (and not
// empty) at the same size and density draw one texture between them: a strip of cards in the
// same state holds one plate, one border and one badge frame, not one per card. An item with an
// empty key keeps a texture of its own. A texture leaves out the repeated middle of its painting
// (a run of equal columns, one of equal rows) and stretches the line it keeps over it: a panel's
// plate, frame or one-way gradient costs a few lines of texture, not the panel's area.
//
//   cropToParent   paint only the part that lies inside the parent's box (false): a blur much
//                  larger than the panel it lights then costs a texture of the panel's size,
//                  not of the whole blur
class ThemePaintedItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool cropToParent READ cropToParent WRITE setCropToParent NOTIFY cropToParentChanged)

public:
    explicit ThemePaintedItem(QQuickItem *parent = nullptr);

    // Draws the item; the painter's origin is the item's top left.
    virtual void paintContent(QPainter *painter) = 0;
    // How far, in points, painting may reach past the box on any side.
    virtual qreal overflow() const { return 0; }
    // How many of the screen's pixels the painting needs, as a share (1: every one): one that
    // changes little from pixel to pixel (a wide blur) is painted into fewer and drawn enlarged.
    virtual qreal textureDensity() const { return 1; }
    // Everything paintContent() draws from besides the item's size and the screen's density,
    // for items that paint alike to share a texture; empty (the default) never shares. Read on
    // the render thread while the item's thread waits, as paintContent() is.
    virtual QByteArray paintKey() const { return {}; }

    // The pixel density of the window the item is shown in (1 before it is shown).
    qreal devicePixelRatio() const;
    // How many textures the painted items of `window` hold between them, as of its last frame.
    static int textureCount(const QQuickWindow *window);
    // How many pixels those textures hold in all.
    static qint64 texturePixels(const QQuickWindow *window);

    bool cropToParent() const { return m_cropToParent; }
    void setCropToParent(bool crop);
    // The part of the item's coordinates the texture covers.
    QRectF canvasRect() const;

signals:
    void cropToParentChanged();

protected:
    // Repaints, re-laying the canvas when the overflow may have changed.
    void repaint();
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void layoutCanvas();
    void watchParent(QQuickItem *parent);

    ThemePaintedCanvas *m_canvas = nullptr;
    bool m_cropToParent = false;
    QMetaObject::Connection m_parentWidth;
    QMetaObject::Connection m_parentHeight;
};
