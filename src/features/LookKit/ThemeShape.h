#pragma once

#include "features/LookKit/ThemeGeometry.h"
#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QPointer>
#include <QVariantList>

#include "features/LookKit/ThemeGradient.h"

// A filled and stroked shape in the item's box, painted antialiased: the looks' rounded
// rectangles (radius for every corner, or one per corner, as for top-only radii), capsules,
// ellipses, chamfered octagons and polylines.
//
//   shape            Rectangle | Capsule | Ellipse | Octagon | Polyline
//   radius           every corner's radius (Rectangle); topLeftRadius, topRightRadius,
//                    bottomRightRadius, bottomLeftRadius override it where ≥ 0
//   chamfer          the octagon's corner cut, points
//   points, closed   the polyline's points (item coordinates) and whether it closes
//   inset            the outline moved inwards (negative: outwards), radii shrinking with it
//   fillColor, fillGradient      the fill (the gradient wins when set)
//   strokeColor, strokeGradient, strokeWidth
//   strokeAlignment  Centered on the outline (the looks' strokes), Inside or Outside it
//   dashPattern      dash and gap lengths in points; strokeCap (Qt.FlatCap), strokeJoin
//                    (Qt.MiterJoin, miter limit 10 line widths)
//   blur             the whole shape blurred by a Gaussian of this standard deviation, points,
//                    reaching three deviations past it, as Qt's GaussianBlur draws it with that
//                    deviation, radius 3 × blur and samples to match (0: sharp)
// A centred or outside stroke is drawn past the box, never cut at it.
class ThemeShape : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal topLeftRadius MEMBER m_topLeftRadius WRITE setTopLeftRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal topRightRadius MEMBER m_topRightRadius WRITE setTopRightRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomRightRadius MEMBER m_bottomRightRadius WRITE setBottomRightRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomLeftRadius MEMBER m_bottomLeftRadius WRITE setBottomLeftRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal chamfer MEMBER m_chamfer WRITE setChamfer NOTIFY shapeChanged)
    Q_PROPERTY(QVariantList points MEMBER m_points WRITE setPoints NOTIFY shapeChanged)
    Q_PROPERTY(bool closed MEMBER m_closed WRITE setClosed NOTIFY shapeChanged)
    Q_PROPERTY(qreal inset MEMBER m_inset WRITE setInset NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor MEMBER m_fillColor WRITE setFillColor NOTIFY paintChanged)
    Q_PROPERTY(ThemeGradient *fillGradient READ fillGradient WRITE setFillGradient NOTIFY paintChanged)
    Q_PROPERTY(QColor strokeColor MEMBER m_strokeColor WRITE setStrokeColor NOTIFY paintChanged)
    Q_PROPERTY(ThemeGradient *strokeGradient READ strokeGradient WRITE setStrokeGradient NOTIFY paintChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth WRITE setStrokeWidth NOTIFY paintChanged)
    Q_PROPERTY(StrokeAlignment strokeAlignment MEMBER m_strokeAlignment WRITE setStrokeAlignment NOTIFY paintChanged)
    Q_PROPERTY(QVariantList dashPattern MEMBER m_dashPattern WRITE setDashPattern NOTIFY paintChanged)
    Q_PROPERTY(Qt::PenCapStyle strokeCap MEMBER m_strokeCap WRITE setStrokeCap NOTIFY paintChanged)
    Q_PROPERTY(Qt::PenJoinStyle strokeJoin MEMBER m_strokeJoin WRITE setStrokeJoin NOTIFY paintChanged)
    Q_PROPERTY(qreal blur MEMBER m_blur WRITE setBlur NOTIFY paintChanged)

public:
    enum Shape { Rectangle, Capsule, Ellipse, Octagon, Polyline };
    Q_ENUM(Shape)
    enum StrokeAlignment { Centered, Inside, Outside };
    Q_ENUM(StrokeAlignment)

    explicit ThemeShape(QQuickItem *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    void setTopLeftRadius(qreal radius);
    void setTopRightRadius(qreal radius);
    void setBottomRightRadius(qreal radius);
    void setBottomLeftRadius(qreal radius);
    void setChamfer(qreal chamfer);
    void setPoints(const QVariantList &points);
    void setClosed(bool closed);
    void setInset(qreal inset);
    void setFillColor(const QColor &color);
    ThemeGradient *fillGradient() const { return m_fillGradient; }
    void setFillGradient(ThemeGradient *gradient);
    void setStrokeColor(const QColor &color);
    ThemeGradient *strokeGradient() const { return m_strokeGradient; }
    void setStrokeGradient(ThemeGradient *gradient);
    void setStrokeWidth(qreal width);
    void setStrokeAlignment(StrokeAlignment alignment);
    void setDashPattern(const QVariantList &pattern);
    void setStrokeCap(Qt::PenCapStyle cap);
    void setStrokeJoin(Qt::PenJoinStyle join);
    void setBlur(qreal blur);

    // The outline moved inwards by `extraInset` beyond `inset`, in item coordinates.
    QPainterPath outline(qreal extraInset = 0) const;
    // The corner radii in force.
    ThemeGeometry::CornerRadii cornerRadii() const;

    void paintContent(QPainter *painter) override;
    qreal overflow() const override;
    QByteArray paintKey() const override;

signals:
    void shapeChanged();
    void paintChanged();

private:
    void watchGradient(ThemeGradient *gradient);
    void paintShape(QPainter *painter) const;

    Shape m_shape = Rectangle;
    qreal m_radius = 0;
    qreal m_topLeftRadius = -1;
    qreal m_topRightRadius = -1;
    qreal m_bottomRightRadius = -1;
    qreal m_bottomLeftRadius = -1;
    qreal m_chamfer = 0;
    QVariantList m_points;
    bool m_closed = false;
    qreal m_inset = 0;
    QColor m_fillColor = Qt::transparent;
    QPointer<ThemeGradient> m_fillGradient;
    QColor m_strokeColor = Qt::transparent;
    QPointer<ThemeGradient> m_strokeGradient;
    qreal m_strokeWidth = 0;
    StrokeAlignment m_strokeAlignment = Centered;
    QVariantList m_dashPattern;
    Qt::PenCapStyle m_strokeCap = Qt::FlatCap;
    Qt::PenJoinStyle m_strokeJoin = Qt::MiterJoin;
    qreal m_blur = 0;
};
