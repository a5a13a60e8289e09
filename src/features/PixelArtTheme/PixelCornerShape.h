#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The Pixel Art outline: a box whose four corners are cut by two-step staircases of
// `pixelSize` steps. Of the 2p × 2p square at each corner, the three p × p cells touching the
// box's edges lie outside and the one nearest the centre inside. Twenty points, clockwise from
// (2p, 0) on the top edge, always from (0, 0): a rectangle's origin is ignored, and nothing is
// clamped or rounded, so a box narrower than 4p gets crossing stairs. A pixelSize of 0 gives
// the plain rectangle (the square panel without a compositor).
//
//   points: PixelCornerShape.outline(width, height, 4)   // for ThemeShape and ThemeClip
class PixelCornerShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PixelCornerShape *create(QQmlEngine *, QJSEngine *);

    static QList<QPointF> points(qreal width, qreal height, qreal pixelSize);
    static QList<QPointF> points(const QRectF &rect, qreal pixelSize);
    // The same points as the polyline items take them.
    Q_INVOKABLE static QVariantList outline(qreal width, qreal height, qreal pixelSize);

private:
    PixelCornerShape() = default;
};
