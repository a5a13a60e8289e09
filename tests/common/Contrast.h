#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// The contrast of text against its ground as the accessibility guidelines reckon it: the ratio
// of the two relative luminances, each plus 0.05; 4.5 is the least for body text.
namespace contrast {

inline double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

inline double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// `text` at its own alpha, drawn over the opaque `ground`, against that ground.
inline double ratio(const QColor &text, const QColor &ground)
{
    const double a = text.alphaF();
    const QColor drawn = QColor::fromRgbF(float(text.redF() * a + ground.redF() * (1 - a)),
                                          float(text.greenF() * a + ground.greenF() * (1 - a)),
                                          float(text.blueF() * a + ground.blueF() * (1 - a)));
    const double lighter = std::max(luminance(drawn), luminance(ground));
    const double darker = std::min(luminance(drawn), luminance(ground));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace contrast
