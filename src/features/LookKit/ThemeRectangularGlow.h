#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A soft glow of a rounded rectangle the size of the item, reaching `glowRadius` points past
// it, as Qt's RectangularGlow draws it (spread 0): over the item's box grown by glowRadius +
// cornerRadius on every side, the opacity is (s(x) · s(y))², s being a smooth step from 0 at
// that box's edge to 1 at glowRadius + 2 × cornerRadius inside it. Drawn from a small
// nine-patch texture (corners and edges, the middle stretched), shared by every glow of the
// same size class, radii and colour in a window, so it draws on every scene graph backend
// and a row of cards holds one glow texture, not one per card.
//
//   glowRadius     how far the glow reaches past the box, points
//   cornerRadius   the rounding (clamped to half the shorter side plus glowRadius)
//   color          the glow's colour and opacity
class ThemeRectangularGlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ThemeRectangularGlow(QQuickItem *parent = nullptr);

    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The glow's geometry in points for an item of `size`: the box it covers (in the item's
    // coordinates) and the width of its fall-off.
    struct Extent {
        QRectF box;
        qreal falloff = 0;
    };
    static Extent extent(QSizeF size, qreal glowRadius, qreal cornerRadius);

    // The premultiplied opacity at `distance` points inside the covered box's edge, along one
    // axis: smoothstep(0, falloff, distance) (1 for a fall-off of 0).
    static qreal edgeFactor(qreal distance, qreal falloff);

signals:
    void glowRadiusChanged();
    void cornerRadiusChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    qreal m_glowRadius = 0;
    qreal m_cornerRadius = 0;
    QColor m_color = Qt::white;
};
