#include "features/LookKit/ThemeMix.h"

#include <algorithm>

ThemeMix *ThemeMix::create(QQmlEngine *, QJSEngine *)
{
    return new ThemeMix;
}

qreal ThemeMix::number(qreal from, qreal to, qreal amount)
{
    return from + (to - from) * amount;
}

QColor ThemeMix::color(const QColor &from, const QColor &to, qreal amount)
{
    const qreal t = std::clamp(amount, 0.0, 1.0);
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(number(a.redF(), b.redF(), t)), float(number(a.greenF(), b.greenF(), t)),
                            float(number(a.blueF(), b.blueF(), t)), float(number(a.alphaF(), b.alphaF(), t)));
}

QColor ThemeMix::withAlpha(const QColor &color, qreal alpha)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), float(std::clamp(alpha, 0.0, 1.0)));
}
