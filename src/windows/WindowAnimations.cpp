/*
 * Builds easing curves from one cubic Bézier segment running from (0,0) to (1,1).
 */
#include "windows/WindowAnimations.h"

#include <QPointF>

QEasingCurve WindowAnimations::cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
