#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The timing curves the themes animate with, for QML: a spring as a NumberAnimation's
// duration and Bézier spline (Easing.BezierSpline), and the system's cubic curves.
class ThemeAnimation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QVariantList easeIn READ easeIn CONSTANT)
    // A constant speed, for looks that take a curve where their animation is linear.
    Q_PROPERTY(QVariantList linear READ linear CONSTANT)

public:
    static ThemeAnimation *create(QQmlEngine *, QJSEngine *);

    QVariantList easeInOut() const;
    QVariantList easeOut() const;
    QVariantList easeIn() const;
    QVariantList linear() const;

    // Milliseconds until a spring of `response` seconds and `dampingFraction` settles.
    Q_INVOKABLE int springDuration(double response, double dampingFraction) const;
    // The same spring as a list for `easing.bezierCurve`.
    Q_INVOKABLE QVariantList springCurve(double response, double dampingFraction) const;

private:
    ThemeAnimation() = default;
};
