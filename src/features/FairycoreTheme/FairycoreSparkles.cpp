/*
 * Turns a clip's hash into the two sparkle points of a Fairycore card, steps a sparkle aside from
 * text boxes, and gives each dot of the rule under the header its opacity. QML reaches all of it
 * through the singleton's static methods.
 */
#include "features/FairycoreTheme/FairycoreSparkles.h"

#include "features/LookKit/ThemeGeometry.h"

#include <cmath>

namespace {

// (h × factor) wrapped to 64 bits and read as signed, then C++'s remainder, which keeps the
// sign of the dividend.
qreal wrappedRemainder(quint64 h, quint64 factor, qint64 divisor)
{
    // Unsigned multiplication wraps modulo 2^64, and the cast reads the top bit as a sign, so for
    // a large h the remainder may be negative, anywhere in −179 … 179 for divisor 180.
    const auto product = static_cast<qint64>(h * factor);
    return qreal(product % divisor);
}

} // namespace

FairycoreSparkles *FairycoreSparkles::create(QQmlEngine *, QJSEngine *)
{
    return new FairycoreSparkles;
}

QList<QPointF> FairycoreSparkles::positions(quint64 h)
{
    return {
        QPointF(wrappedRemainder(h, 13, 180) + 20, wrappedRemainder(h, 7, 40) + 40),
        QPointF(wrappedRemainder(h, 29, 160) + 30, wrappedRemainder(h, 11, 50) + 80),
    };
}

QVariantList FairycoreSparkles::positionsFor(const QString &uuid)
{
    QVariantList points;
    for (const QPointF &point : positions(ThemeGeometry::hashMagnitude(ThemeGeometry::clipHash(uuid))))
        points.append(point);
    return points;
}

QPointF FairycoreSparkles::clearOf(QPointF centre, QSizeF size, const QVariantList &textBoxes)
{
    QList<QRectF> boxes;
    for (const QVariant &box : textBoxes)
        boxes.append(box.toRectF());
    return ThemeGeometry::sidestep(centre, size, boxes);
}

qreal FairycoreSparkles::dotOpacity(int index)
{
    // The result stays within 0.12 … 0.47. Dot 0 gets 0.12, and dot 4 gets about |sin 1.6| × 0.35
    // + 0.12 ≈ 0.47.
    return std::abs(std::sin(0.4 * index)) * 0.35 + 0.12;
}
