/*
 * Serves the fixed stroke table to QML as a singleton and turns each stroke into the map a pattern
 * reads. That map holds the stroke's fractional position, the shared width, its length as the
 * height, its tilt, and a flag asking for the mark to be centred on its point.
 */
#include "features/WabiSabiTheme/WabiSabiHairlines.h"

#include <QVariantMap>

WabiSabiHairlines *WabiSabiHairlines::create(QQmlEngine *, QJSEngine *)
{
    return new WabiSabiHairlines;
}

const QList<WabiSabiHairlines::Stroke> &WabiSabiHairlines::strokes()
{
    // Built once on first call and returned by reference, so every caller shares the one list.
    static const QList<Stroke> table{
        {0.05, 0.2, 18, 15}, {0.18, 0.7, 12, -20}, {0.33, 0.3, 22, 35},  {0.47, 0.8, 10, -10},
        {0.62, 0.1, 15, 50}, {0.78, 0.6, 20, -35}, {0.12, 0.5, 14, 25},  {0.29, 0.15, 25, -45},
        {0.54, 0.45, 11, 5}, {0.68, 0.9, 17, -25}, {0.85, 0.35, 19, 40}, {0.41, 0.65, 13, -15},
    };
    return table;
}

QPointF WabiSabiHairlines::centre(const Stroke &stroke, QSizeF size)
{
    // Only the position scales with the panel. For example, the first stroke (0.05, 0.2) on a 400
    // by 300 panel centres at (20, 60).
    return QPointF(size.width() * stroke.x, size.height() * stroke.y);
}

QVariantList WabiSabiHairlines::marks()
{
    QVariantList marks;
    for (const Stroke &stroke : strokes()) {
        // The length goes in as the height because the capsule stands upright before its tilt is
        // applied.
        marks.append(QVariantMap{{QStringLiteral("x"), stroke.x},
                                 {QStringLiteral("y"), stroke.y},
                                 {QStringLiteral("width"), kWidth},
                                 {QStringLiteral("height"), stroke.length},
                                 {QStringLiteral("angle"), stroke.angle},
                                 {QStringLiteral("centred"), true}});
    }
    return marks;
}
