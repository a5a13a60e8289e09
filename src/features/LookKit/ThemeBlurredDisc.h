#pragma once

#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QList>
#include <QPointF>

// A disc (or ellipse) the size of the item's box, filled with `color` and blurred by a Gaussian
// of standard deviation `blurRadius` points: one radial gradient whose stops follow the blurred
// disc's exact profile, so a soft glow costs one painted texture and no blur shader. The blur's
// fringe reaches 3 × blurRadius past the box. A wide blur changes little from pixel to pixel: its
// texture holds eight pixels a blur radius and is drawn enlarged.
//
//   color        the disc's colour (its alpha is the centre's opacity when unblurred)
//   blurRadius   sigma, points; 0 draws the sharp disc
class ThemeBlurredDisc : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)

public:
    explicit ThemeBlurredDisc(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);

    void paintContent(QPainter *painter) override;
    qreal overflow() const override;
    qreal textureDensity() const override;

signals:
    void colorChanged();
    void blurRadiusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void updateProfile();

    QColor m_color = Qt::white;
    qreal m_blurRadius = 0;
    qreal m_profileRadius = -1;
    qreal m_profileSigma = -1;
    QList<QPointF> m_profile;
};
