/*
 * Draws a smooth gradient from a grid of control points and colours, both interpolated by
 * tensor-product Catmull-Rom splines, with colours in premultiplied form. The setters store into
 * m_grid and call changed(), which emits meshChanged and schedules a repaint. updatePaintNode then
 * samples the surface `subdivisions` times per grid cell, giving a vertex grid of (columns-1)·s+1
 * by (rows-1)·s+1. With hardware graphics it fills a vertex-coloured triangle mesh. Under the
 * software renderer it paints the same triangles into an image with barycentric blending. Points
 * are fractions of the item's width and height.
 */
#include "features/Settings/MeshGradient.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The four components a point or a premultiplied colour is interpolated in.
struct Vec4 {
    qreal v[4] = {0, 0, 0, 0};
    Vec4 operator+(const Vec4 &o) const { return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]}}; }
    Vec4 operator-(const Vec4 &o) const { return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2], v[3] - o.v[3]}}; }
    Vec4 operator*(qreal s) const { return {{v[0] * s, v[1] * s, v[2] * s, v[3] * s}}; }
};

// A cubic Hermite spline through `values` at 0, 1, 2, …, with Catmull-Rom tangents (one-sided
// at the ends), at parameter `t`.
Vec4 spline(const QList<Vec4> &values, qreal t)
{
    // This needs at least two values. With exactly two, both tangents equal their difference and
    // the curve is a straight line.
    const qsizetype last = values.size() - 1;
    t = std::clamp(t, qreal(0), qreal(last));
    // k is capped at last-1, so t at the end still has a segment. With 4 values and t = 3, k = 2
    // and s = 1, which yields values[3]. With t = 2.5, k = 2 and s = 0.5.
    const qsizetype k = std::min<qsizetype>(qsizetype(std::floor(t)), last - 1);
    const qreal s = t - qreal(k);
    const auto tangent = [&](qsizetype i) {
        if (i == 0)
            return values.at(1) - values.at(0);
        if (i == last)
            return values.at(last) - values.at(last - 1);
        return (values.at(i + 1) - values.at(i - 1)) * 0.5;
    };
    const qreal s2 = s * s;
    const qreal s3 = s2 * s;
    // These are the Hermite basis functions: s = 0 gives values[k] and s = 1 gives values[k+1], so
    // the curve passes through every control value.
    return values.at(k) * (2 * s3 - 3 * s2 + 1) + tangent(k) * (s3 - 2 * s2 + s) +
           values.at(k + 1) * (-2 * s3 + 3 * s2) + tangent(k + 1) * (s3 - s2);
}

// The tensor-product spline of a grid of values: first along each row, then down the column
// of those results.
Vec4 surface(int columns, int rows, const std::function<Vec4(int, int)> &value, qreal u, qreal v)
{
    // u and v run in grid units, 0 to columns-1 and 0 to rows-1. Each sample builds every row
    // spline again, so one call costs columns × rows spline evaluations.
    QList<Vec4> column;
    column.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QList<Vec4> across;
        across.reserve(columns);
        for (int c = 0; c < columns; ++c)
            across.append(value(c, row));
        column.append(spline(across, u));
    }
    return spline(column, v);
}

Vec4 premultiplied(const QColor &color)
{
    // Colours are premultiplied so that a transparent control point does not tint its neighbours
    // with its own RGB.
    const qreal a = color.alphaF();
    return {{color.redF() * a, color.greenF() * a, color.blueF() * a, a}};
}

} // namespace

bool MeshGradient::Grid::isValid() const
{
    // Points and colours are stored row-major, at r·columns + c, and both lists must be exactly
    // that size.
    return columns >= 2 && rows >= 2 && points.size() == qsizetype(columns) * rows &&
           colors.size() == qsizetype(columns) * rows;
}

QPointF MeshGradient::Grid::pointAt(qreal u, qreal v) const
{
    const Vec4 p = surface(
        columns, rows,
        [this](int c, int r) {
            const QPointF &point = points.at(qsizetype(r) * columns + c);
            return Vec4{{point.x(), point.y(), 0, 0}};
        },
        u, v);
    return {p.v[0], p.v[1]};
}

QColor MeshGradient::Grid::colorAt(qreal u, qreal v) const
{
    const Vec4 c = surface(
        columns, rows, [this](int col, int r) { return premultiplied(colors.at(qsizetype(r) * columns + col)); }, u, v);
    // The smooth curve may overshoot between points: keep it a valid premultiplied colour.
    const qreal alpha = std::clamp(c.v[3], qreal(0), qreal(1));
    // Zero alpha would divide by zero below, so it yields transparent black.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    const auto channel = [alpha](qreal premultipliedValue) {
        // Clamping to [0, alpha] before dividing keeps each channel within [0, 1]. For example,
        // alpha 0.5 with an overshot 0.6 gives 0.5 / 0.5 = 1.
        return float(std::clamp(premultipliedValue, qreal(0), alpha) / alpha);
    };
    return QColor::fromRgbF(channel(c.v[0]), channel(c.v[1]), channel(c.v[2]), float(alpha));
}

MeshGradient::MeshGradient(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag updatePaintNode is never called.
    setFlag(ItemHasContents, true);
}

void MeshGradient::changed()
{
    emit meshChanged();
    update();
}

void MeshGradient::setColumns(int columns)
{
    if (columns == m_grid.columns)
        return;
    m_grid.columns = columns;
    changed();
}

void MeshGradient::setRows(int rows)
{
    if (rows == m_grid.rows)
        return;
    m_grid.rows = rows;
    changed();
}

QVariantList MeshGradient::points() const
{
    QVariantList list;
    for (const QPointF &point : m_grid.points)
        list.append(point);
    return list;
}

void MeshGradient::setPoints(const QVariantList &points)
{
    QList<QPointF> converted;
    for (const QVariant &point : points)
        converted.append(point.toPointF());
    if (converted == m_grid.points)
        return;
    m_grid.points = converted;
    changed();
}

QVariantList MeshGradient::colors() const
{
    QVariantList list;
    for (const QColor &color : m_grid.colors)
        list.append(color);
    return list;
}

void MeshGradient::setColors(const QVariantList &colors)
{
    QList<QColor> converted;
    for (const QVariant &color : colors)
        converted.append(color.value<QColor>());
    if (converted == m_grid.colors)
        return;
    m_grid.colors = converted;
    changed();
}

void MeshGradient::setSubdivisions(int subdivisions)
{
    // Inputs are clamped to 1–64, so 0 stores 1 and 100 stores 64. An input that clamps to the
    // current value changes nothing and emits nothing.
    subdivisions = std::clamp(subdivisions, 1, 64);
    if (subdivisions == m_subdivisions)
        return;
    m_subdivisions = subdivisions;
    changed();
}

void MeshGradient::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are scaled by width and height, so only a size change needs new geometry; a move
    // does not.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// The points are in device pixels and form a grid `across` wide, with colours already
// premultiplied. Each cell is cut into two triangles along the same diagonal as the index buffer,
// and a pixel that lies on a shared edge takes the colour of whichever triangle paints it last.
QImage MeshGradient::rasterize(const QList<QPointF> &points, const QList<QRgb> &colors, int across, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto triangle = [&](int a, int b, int c) {
        const QPointF p0 = points[a], p1 = points[b], p2 = points[c];
        // This is twice the signed area. A degenerate triangle has none and is skipped, which also
        // keeps the divisions below safe.
        const qreal area = (p1.x() - p0.x()) * (p2.y() - p0.y()) - (p2.x() - p0.x()) * (p1.y() - p0.y());
        if (qFuzzyIsNull(area))
            return;
        // The bounding box is clipped to the image, so a triangle partly outside is cut and one
        // wholly outside paints nothing.
        const int left = std::max(0, int(std::floor(std::min({p0.x(), p1.x(), p2.x()}))));
        const int right = std::min(pixels.width() - 1, int(std::ceil(std::max({p0.x(), p1.x(), p2.x()}))));
        const int top = std::max(0, int(std::floor(std::min({p0.y(), p1.y(), p2.y()}))));
        const int bottom = std::min(pixels.height() - 1, int(std::ceil(std::max({p0.y(), p1.y(), p2.y()}))));
        // A hair of slack, so neighbouring triangles leave no unpainted seam between them.
        constexpr qreal slack = -1e-6;
        for (int y = top; y <= bottom; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = left; x <= right; ++x) {
                const QPointF at(x + 0.5, y + 0.5);
                // These are barycentric weights taken at pixel centres. Dividing by the signed
                // area makes them positive inside for either winding.
                const qreal w1 = ((at.x() - p0.x()) * (p2.y() - p0.y()) - (p2.x() - p0.x()) * (at.y() - p0.y())) / area;
                const qreal w2 = ((p1.x() - p0.x()) * (at.y() - p0.y()) - (at.x() - p0.x()) * (p1.y() - p0.y())) / area;
                const qreal w0 = 1 - w1 - w2;
                if (w0 < slack || w1 < slack || w2 < slack)
                    continue;
                const auto mix = [&](int (*channel)(QRgb)) {
                    return std::clamp(
                        int(std::lround(w0 * channel(colors[a]) + w1 * channel(colors[b]) + w2 * channel(colors[c]))),
                        0, 255);
                };
                // The weights sum to 1, so premultiplied channels mix linearly; rounding and the
                // clamp keep each within a byte.
                line[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
            }
        }
    };
    const int down = across > 0 ? int(points.size() / across) : 0;
    for (int j = 0; j + 1 < down; ++j) {
        for (int i = 0; i + 1 < across; ++i) {
            const int topLeft = j * across + i;
            triangle(topLeft, topLeft + across, topLeft + 1);
            triangle(topLeft + 1, topLeft + across, topLeft + across + 1);
        }
    }
    return image;
}

QSGNode *MeshGradient::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // Returning null after deleting the old node leaves nothing drawn until the grid and size are
    // valid again.
    if (!m_grid.isValid() || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // For example, 4 columns with subdivisions 8 give 3 × 8 + 1 = 25 vertices across.
    const int across = (m_grid.columns - 1) * m_subdivisions + 1;
    const int down = (m_grid.rows - 1) * m_subdivisions + 1;
    const int vertexCount = across * down;
    // Six indices per cell, that is two triangles.
    const int indexCount = (across - 1) * (down - 1) * 6;
    // The indices are 16-bit, so larger meshes are not drawn. A 5 × 5 grid at 64 subdivisions
    // needs 257² = 66049 vertices, which is over 65535, so nothing is drawn.
    if (vertexCount > std::numeric_limits<quint16>::max()) {
        delete oldNode;
        return nullptr;
    }
    // The software renderer draws no coloured vertices: there the mesh is painted into an image.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // The image is drawn in device pixels so it stays sharp on scaled screens.
        const qreal ratio = window()->effectiveDevicePixelRatio();
        QList<QPointF> points;
        QList<QRgb> colors;
        for (int j = 0; j < down; ++j) {
            for (int i = 0; i < across; ++i) {
                const qreal u = qreal(i) / m_subdivisions, v = qreal(j) / m_subdivisions;
                const QPointF point = m_grid.pointAt(u, v);
                points << QPointF(point.x() * width() * ratio, point.y() * height() * ratio);
                const QColor color = m_grid.colorAt(u, v);
                colors << color.rgba();
            }
        }
        // Premultiplied, as the vertices carry them.
        for (QRgb &color : colors)
            color = qPremultiply(color);
        // The image node owns its texture, so setting a new texture each frame releases the
        // previous one.
        auto *image = static_cast<QSGImageNode *>(oldNode);
        if (!image) {
            image = window()->createImageNode();
            image->setOwnsTexture(true);
        }
        // Rounding up covers a final partial pixel.
        const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
        image->setTexture(window()->createTextureFromImage(rasterize(points, colors, across, pixels)));
        // The rect is in item units, while the texture holds the device-pixel image.
        image->setRect(QRectF(0, 0, width(), height()));
        return image;
    }

    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    QSGGeometry *geometry = nullptr;
    if (!node) {
        node = new QSGGeometryNode;
        geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertexCount, indexCount,
                                   QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    } else {
        geometry = node->geometry();
        // allocate resizes the buffers when the grid or the subdivisions changed since the last
        // frame.
        geometry->allocate(vertexCount, indexCount);
    }

    QSGGeometry::ColoredPoint2D *vertices = geometry->vertexDataAsColoredPoint2D();
    for (int j = 0; j < down; ++j) {
        const qreal v = qreal(j) / m_subdivisions;
        for (int i = 0; i < across; ++i) {
            const qreal u = qreal(i) / m_subdivisions;
            const QPointF point = m_grid.pointAt(u, v);
            const QColor color = m_grid.colorAt(u, v);
            const qreal a = color.alphaF();
            const auto byte = [](qreal value) {
                return uchar(std::lround(std::clamp(value, qreal(0), qreal(1)) * 255));
            };
            // Positions are in item units, and colours are premultiplied bytes, the form
            // QSGVertexColorMaterial draws.
            vertices[j * across + i].set(float(point.x() * width()), float(point.y() * height()),
                                         byte(color.redF() * a), byte(color.greenF() * a), byte(color.blueF() * a),
                                         byte(a));
        }
    }
    quint16 *indices = geometry->indexDataAsUShort();
    int n = 0;
    for (int j = 0; j + 1 < down; ++j) {
        for (int i = 0; i + 1 < across; ++i) {
            const quint16 topLeft = quint16(j * across + i);
            const quint16 topRight = quint16(topLeft + 1);
            const quint16 bottomLeft = quint16(topLeft + across);
            const quint16 bottomRight = quint16(bottomLeft + 1);
            // Each cell splits along its bottom-left to top-right diagonal into two triangles:
            // top-left, bottom-left, top-right; then top-right, bottom-left, bottom-right.
            indices[n++] = topLeft;
            indices[n++] = bottomLeft;
            indices[n++] = topRight;
            indices[n++] = topRight;
            indices[n++] = bottomLeft;
            indices[n++] = bottomRight;
        }
    }
    // Without this mark the renderer keeps the old vertex data.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
