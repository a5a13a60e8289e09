/*
 * Scales a fixed table of twenty stars to a panel's size and hands them to QML. `all` builds the
 * stars in table order, and `stars` turns each one into a map keyed id, x, y, size and color.
 */
#include "features/FairycoreTheme/FairycoreStarField.h"

#include <QVariantMap>

#include <array>

namespace {

struct Row {
    qreal x;
    qreal y;
    qreal size;
    int color;
};

// Each row holds x and y as fractions of the panel's width and height, the diameter as given, and
// an index into starColor's four colours, so that index must stay within 0 … 3.
constexpr std::array<Row, 20> kRows{{
    {0.06, 0.08, 2.5, 0}, {0.18, 0.22, 1.8, 1}, {0.32, 0.06, 3.2, 2}, {0.5, 0.15, 2.0, 0},  {0.68, 0.1, 4.0, 3},
    {0.82, 0.28, 2.5, 1}, {0.92, 0.05, 3.0, 2}, {0.12, 0.45, 2.0, 3}, {0.27, 0.6, 3.5, 0},  {0.45, 0.5, 2.2, 1},
    {0.6, 0.38, 4.5, 2},  {0.75, 0.55, 2.0, 0}, {0.88, 0.48, 3.0, 3}, {0.03, 0.7, 2.5, 1},  {0.22, 0.8, 1.8, 2},
    {0.4, 0.75, 3.5, 3},  {0.55, 0.88, 2.5, 0}, {0.7, 0.72, 2.0, 1},  {0.85, 0.82, 3.0, 2}, {0.95, 0.65, 2.5, 3},
}};

// Rosewater, amber, sage and moon blue, each a little faint.
QColor starColor(int index)
{
    static const std::array<QColor, 4> colors{
        QColor::fromRgbF(0.94f, 0.83f, 0.8f, 0.7f),
        QColor::fromRgbF(0.78f, 0.59f, 0.35f, 0.65f),
        QColor::fromRgbF(0.51f, 0.59f, 0.49f, 0.6f),
        QColor::fromRgbF(0.55f, 0.65f, 0.9f, 0.65f),
    };
    // at() throws std::out_of_range for an index outside 0 … 3 rather than reading past the array.
    return colors.at(std::size_t(index));
}

} // namespace

FairycoreStarField *FairycoreStarField::create(QQmlEngine *, QJSEngine *)
{
    return new FairycoreStarField;
}

QList<FairycoreStarField::Star> FairycoreStarField::all(const QSizeF &size)
{
    QList<Star> stars;
    stars.reserve(int(kRows.size()));
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row &row = kRows[i];
        // id is the row's place in the table, so it does not change with the panel's size. For
        // example, row 4 on a 400 × 300 panel stands at (272, 30) with size 4.
        stars.append({int(i), row.x * size.width(), row.y * size.height(), row.size, starColor(row.color)});
    }
    return stars;
}

QVariantList FairycoreStarField::stars(qreal width, qreal height)
{
    QVariantList list;
    for (const Star &star : all(QSizeF(width, height))) {
        list.append(QVariantMap{{QStringLiteral("id"), star.id},
                                {QStringLiteral("x"), star.x},
                                {QStringLiteral("y"), star.y},
                                {QStringLiteral("size"), star.size},
                                {QStringLiteral("color"), star.color}});
    }
    return list;
}
