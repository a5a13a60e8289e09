#pragma once

#include <QList>
#include <QPointF>

// A spring animation (response ρ in seconds, damping fraction ζ) as an easing curve that Qt
// Quick can play: the damped oscillator 1 − e^(−ζωt)(cos ω_d t + (ζω/ω_d) sin ω_d t), with
// ω = 2π/ρ and ω_d = ω√(1−ζ²), run from 0 until it settles and drawn as a cubic Bézier spline
// over that time. Values may pass 1 on the way (the spring's overshoot).
class SpringCurve {
public:
    // The oscillator counts as settled once it stays within this of its target.
    static constexpr double kSettleTolerance = 0.001;

    SpringCurve(double response, double dampingFraction);

    // Seconds until the spring stays within kSettleTolerance of 1.
    double settleSeconds() const { return m_settle; }
    // The oscillator's value `seconds` after the start (1 once settled).
    double value(double seconds) const;
    // The spline as QEasingCurve::BezierSpline takes it: per segment two control points and
    // its end point, progress (0 to 1) against the oscillator's value.
    const QList<QPointF> &bezierSpline() const { return m_spline; }

private:
    double slope(double seconds) const;

    double m_omega;
    double m_damping;
    double m_settle = 0;
    QList<QPointF> m_spline;
};
