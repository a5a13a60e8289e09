#include "features/PixelArtTheme/PixelCornerShape.h"

PixelCornerShape *PixelCornerShape::create(QQmlEngine *, QJSEngine *)
{
    return new PixelCornerShape;
}

QList<QPointF> PixelCornerShape::points(qreal width, qreal height, qreal pixelSize)
{
    const qreal w = width;
    const qreal h = height;
    const qreal p = pixelSize;
    const qreal q = 2 * pixelSize;
    // clang-format off
    return {
        {q, 0}, {w - q, 0},                                 // the top edge
        {w - q, p}, {w - p, p}, {w - p, q},                 // the top-right stair
        {w, q}, {w, h - q},                                 // the right edge
        {w - p, h - q}, {w - p, h - p}, {w - q, h - p},     // the bottom-right stair
        {w - q, h}, {q, h},                                 // the bottom edge
        {q, h - p}, {p, h - p}, {p, h - q},                 // the bottom-left stair
        {0, h - q}, {0, q},                                 // the left edge
        {p, q}, {p, p}, {q, p},                             // the top-left stair
    };
    // clang-format on
}

QList<QPointF> PixelCornerShape::points(const QRectF &rect, qreal pixelSize)
{
    return points(rect.width(), rect.height(), pixelSize);
}

QVariantList PixelCornerShape::outline(qreal width, qreal height, qreal pixelSize)
{
    QVariantList list;
    for (const QPointF &point : points(width, height, pixelSize))
        list.append(point);
    return list;
}
