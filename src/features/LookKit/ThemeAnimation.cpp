/*
 * Hands QML its timing curves as the number lists its easings take: fixed cubic Béziers, plus a
 * spring's duration and spline computed by SpringCurve from response and damping fraction.
 */
#include "features/LookKit/ThemeAnimation.h"

#include "core/Animation/SpringCurve.h"

#include <QJSEngine>

#include <cmath>

namespace {
QVariantList cubic(double x1, double y1, double x2, double y2)
{
    // The list ends at (1, 1), the end point Easing.BezierSpline expects after each pair of
    // control points.
    return {x1, y1, x2, y2, 1.0, 1.0};
}
} // namespace

ThemeAnimation *ThemeAnimation::create(QQmlEngine *, QJSEngine *)
{
    // One instance, made on first call, serves every engine; C++ ownership keeps the JavaScript
    // collector from deleting it.
    static auto *animation = new ThemeAnimation;
    QJSEngine::setObjectOwnership(animation, QJSEngine::CppOwnership);
    return animation;
}

QVariantList ThemeAnimation::easeInOut() const
{
    return cubic(0.42, 0, 0.58, 1);
}

QVariantList ThemeAnimation::easeOut() const
{
    return cubic(0, 0, 0.58, 1);
}

QVariantList ThemeAnimation::easeIn() const
{
    return cubic(0.42, 0, 1, 1);
}

QVariantList ThemeAnimation::linear() const
{
    return cubic(0, 0, 1, 1);
}

int ThemeAnimation::springDuration(double response, double dampingFraction) const
{
    return int(std::lround(SpringCurve(response, dampingFraction).settleSeconds() * 1000));
}

QVariantList ThemeAnimation::springCurve(double response, double dampingFraction) const
{
    const SpringCurve spring(response, dampingFraction);
    QVariantList list;
    // Each spline point becomes two entries, x then y.
    for (const QPointF &point : spring.bezierSpline()) {
        list.append(point.x());
        list.append(point.y());
    }
    return list;
}
