/*
 * Turns colours, positions and unit-square points set from QML into a Qt gradient brush for a
 * given box. Each setter stores a differing value and emits the single changed signal. stops()
 * builds ordered stops from the colour list, and brush() maps the unit points into the box and
 * builds a linear or radial gradient.
 */
#include "features/LookKit/ThemeGradient.h"

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

namespace {

QColor colorOf(const QVariant &value)
{
    // A colour may arrive as a QColor or as text such as "#fff"; text that does not parse gives an
    // invalid QColor.
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    return QColor::fromString(value.toString());
}

} // namespace

ThemeGradient::ThemeGradient(QObject *parent) : QObject(parent) {}

void ThemeGradient::setType(Type type)
{
    if (type != m_type) {
        m_type = type;
        emit changed();
    }
}

void ThemeGradient::setColors(const QVariantList &colors)
{
    if (colors != m_colors) {
        m_colors = colors;
        emit changed();
    }
}

void ThemeGradient::setPositions(const QVariantList &positions)
{
    if (positions != m_positions) {
        m_positions = positions;
        emit changed();
    }
}

void ThemeGradient::setStart(QPointF start)
{
    if (start != m_start) {
        m_start = start;
        emit changed();
    }
}

void ThemeGradient::setEnd(QPointF end)
{
    if (end != m_end) {
        m_end = end;
        emit changed();
    }
}

void ThemeGradient::setCenter(QPointF center)
{
    if (center != m_center) {
        m_center = center;
        emit changed();
    }
}

void ThemeGradient::setStartRadius(qreal radius)
{
    if (radius != m_startRadius) {
        m_startRadius = radius;
        emit changed();
    }
}

void ThemeGradient::setEndRadius(qreal radius)
{
    if (radius != m_endRadius) {
        m_endRadius = radius;
        emit changed();
    }
}

QGradientStops ThemeGradient::stops() const
{
    QGradientStops stops;
    const qsizetype count = m_colors.size();
    // Positions count only with exactly one per colour. Otherwise colours are spread evenly: three
    // give 0, 0.5 and 1, and one gives 0.
    const bool given = m_positions.size() == count;
    qreal previous = 0;
    for (qsizetype i = 0; i < count; ++i) {
        qreal position = given ? m_positions[i].toReal() : (count > 1 ? qreal(i) / (count - 1) : 0);
        // Each position is held between the previous one and 1, so stops never go backwards: 0.6,
        // 0.2, 1.4 become 0.6, 0.6, 1.
        position = std::clamp(position, previous, qreal(1));
        previous = position;
        stops.append({position, colorOf(m_colors[i])});
    }
    return stops;
}

QBrush ThemeGradient::brush(const QRectF &box) const
{
    const auto at = [&box](QPointF unit) {
        // Box (10, 20, 100, 50) maps unit point (0.5, 1) to (60, 70).
        return QPointF(box.left() + unit.x() * box.width(), box.top() + unit.y() * box.height());
    };
    QGradientStops gradientStops = stops();
    if (gradientStops.isEmpty())
        return Qt::NoBrush;
    if (m_type == Radial) {
        // The start radius is a circle of the first colour in the middle; Qt's focal radius
        // draws that, as a fraction of the centre radius.
        const qreal outer = std::max(m_endRadius, qreal(0.001));
        const qreal inner = std::clamp(m_startRadius, qreal(0), outer);
        QRadialGradient gradient(at(m_center), outer, at(m_center), inner);
        gradient.setStops(gradientStops);
        return gradient;
    }
    QLinearGradient gradient(at(m_start), at(m_end));
    gradient.setStops(gradientStops);
    return gradient;
}
