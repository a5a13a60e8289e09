#include "core/Animation/SpringCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Qt's Bézier-spline easing keeps room for ten segments only and writes past it beyond
// that; ten Hermite segments follow the oscillator within 0.002.
constexpr int kSegments = 10;
constexpr double kLongestSettle = 10.0;
} // namespace

SpringCurve::SpringCurve(double response, double dampingFraction)
    : m_omega(2 * std::numbers::pi / std::max(response, 1e-3)), m_damping(std::max(dampingFraction, 0.0))
{
    // The last moment the oscillator is still outside the tolerance, found on a fine grid.
    const double step = 1.0 / 2000;
    double lastOutside = 0;
    for (double t = 0; t <= kLongestSettle; t += step) {
        if (std::abs(1 - value(t)) > kSettleTolerance)
            lastOutside = t;
        else if (t - lastOutside > 2 * std::numbers::pi / m_omega)
            break;
    }
    m_settle = std::max(lastOutside + step, step);

    const double h = 1.0 / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        const double u0 = i * h;
        const double u1 = (i + 1) * h;
        const double y0 = value(u0 * m_settle);
        const double y1 = i + 1 == kSegments ? 1.0 : value(u1 * m_settle);
        // Slopes against progress: d value / d progress = d value / dt × settle time.
        const double d0 = slope(u0 * m_settle) * m_settle;
        const double d1 = i + 1 == kSegments ? 0.0 : slope(u1 * m_settle) * m_settle;
        m_spline.append(QPointF(u0 + h / 3, y0 + d0 * h / 3));
        m_spline.append(QPointF(u1 - h / 3, y1 - d1 * h / 3));
        m_spline.append(QPointF(u1, y1));
    }
}

double SpringCurve::value(double t) const
{
    if (t <= 0)
        return 0;
    const double a = m_damping * m_omega;
    if (m_damping < 1) {
        const double b = m_omega * std::sqrt(1 - m_damping * m_damping);
        return 1 - std::exp(-a * t) * (std::cos(b * t) + a / b * std::sin(b * t));
    }
    // Critically damped (and, approximately, anything stiffer).
    return 1 - std::exp(-m_omega * t) * (1 + m_omega * t);
}

double SpringCurve::slope(double t) const
{
    if (t <= 0)
        return 0;
    const double a = m_damping * m_omega;
    if (m_damping < 1) {
        const double b = m_omega * std::sqrt(1 - m_damping * m_damping);
        return std::exp(-a * t) * std::sin(b * t) * m_omega * m_omega / b;
    }
    return m_omega * m_omega * t * std::exp(-m_omega * t);
}
