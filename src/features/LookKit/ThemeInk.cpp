/*
 * Picks ink for a coloured ground by the accessibility contrast rule: channels are linearised from
 * sRGB, weighted into luminance, and compared after the ink is blended over the ground.
 */
#include "features/LookKit/ThemeInk.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}
} // namespace

ThemeInk *ThemeInk::create(QQmlEngine *, QJSEngine *)
{
    return new ThemeInk;
}

double ThemeInk::contrast(const QColor &ink, const QColor &ground)
{
    const double alpha = ink.alphaF();
    // The ink's alpha blends it over the ground; the ground's own alpha is ignored.
    const auto over = [alpha](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    const QColor drawn =
        QColor::fromRgbF(float(over(ink.redF(), ground.redF())), float(over(ink.greenF(), ground.greenF())),
                         float(over(ink.blueF(), ground.blueF())));
    const double a = luminance(drawn) + 0.05;
    const double b = luminance(ground) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

QColor ThemeInk::on(const QColor &ground, const QColor &light, const QColor &dark)
{
    return contrast(dark, ground) > contrast(light, ground) ? dark : light;
}
