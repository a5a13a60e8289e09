/*
 * Paints a themed shape: a rectangle, capsule, ellipse or octagon built by ThemeGeometry, or a
 * polyline from given points, with a fill and a stroke. Geometry setters emit shapeChanged and
 * paint setters emit paintChanged, and the constructor ties both signals to repaint. outline
 * builds the path, inset further for inner or outer strokes; paintShape fills and strokes it;
 * paintContent runs that directly or through ThemeBlur's Gaussian when blur is positive. overflow
 * reports how far that drawing reaches past the item's box, and paintKey serialises every input of
 * the paint into one byte string.
 */
#include "features/LookKit/ThemeShape.h"

#include "features/LookKit/ThemeBlur.h"

#include "features/LookKit/ThemeGradient.h"

#include <QDataStream>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Stores `value` and reports whether it differed, so each setter signals only on a real change.
template <typename T> bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

ThemeShape::ThemeShape(QQuickItem *parent) : ThemePaintedItem(parent)
{
    // Geometry and paint changes are separate signals but both lead to a repaint.
    connect(this, &ThemeShape::shapeChanged, this, &ThemeShape::repaint);
    connect(this, &ThemeShape::paintChanged, this, &ThemeShape::repaint);
}

void ThemeShape::setShape(Shape shape)
{
    if (assign(m_shape, shape))
        emit shapeChanged();
}

void ThemeShape::setRadius(qreal radius)
{
    if (assign(m_radius, radius))
        emit shapeChanged();
}

void ThemeShape::setTopLeftRadius(qreal radius)
{
    if (assign(m_topLeftRadius, radius))
        emit shapeChanged();
}

void ThemeShape::setTopRightRadius(qreal radius)
{
    if (assign(m_topRightRadius, radius))
        emit shapeChanged();
}

void ThemeShape::setBottomRightRadius(qreal radius)
{
    if (assign(m_bottomRightRadius, radius))
        emit shapeChanged();
}

void ThemeShape::setBottomLeftRadius(qreal radius)
{
    if (assign(m_bottomLeftRadius, radius))
        emit shapeChanged();
}

void ThemeShape::setChamfer(qreal chamfer)
{
    if (assign(m_chamfer, chamfer))
        emit shapeChanged();
}

// The whole point list is compared, so changing any single point counts as a change.
void ThemeShape::setPoints(const QVariantList &points)
{
    if (assign(m_points, points))
        emit shapeChanged();
}

void ThemeShape::setClosed(bool closed)
{
    if (assign(m_closed, closed))
        emit shapeChanged();
}

void ThemeShape::setInset(qreal inset)
{
    if (assign(m_inset, inset))
        emit shapeChanged();
}

void ThemeShape::setFillColor(const QColor &color)
{
    if (assign(m_fillColor, color))
        emit paintChanged();
}

// A change inside the gradient object repaints too; UniqueConnection keeps one connection when the
// same gradient is set again or serves as both fill and stroke.
void ThemeShape::watchGradient(ThemeGradient *gradient)
{
    if (gradient)
        connect(gradient, &ThemeGradient::changed, this, &ThemeShape::repaint, Qt::UniqueConnection);
}

void ThemeShape::setFillGradient(ThemeGradient *gradient)
{
    if (m_fillGradient == gradient)
        return;
    m_fillGradient = gradient;
    watchGradient(gradient);
    emit paintChanged();
}

void ThemeShape::setStrokeColor(const QColor &color)
{
    if (assign(m_strokeColor, color))
        emit paintChanged();
}

void ThemeShape::setStrokeGradient(ThemeGradient *gradient)
{
    if (m_strokeGradient == gradient)
        return;
    m_strokeGradient = gradient;
    watchGradient(gradient);
    emit paintChanged();
}

void ThemeShape::setStrokeWidth(qreal width)
{
    if (assign(m_strokeWidth, width))
        emit paintChanged();
}

void ThemeShape::setStrokeAlignment(StrokeAlignment alignment)
{
    if (assign(m_strokeAlignment, alignment))
        emit paintChanged();
}

void ThemeShape::setDashPattern(const QVariantList &pattern)
{
    if (assign(m_dashPattern, pattern))
        emit paintChanged();
}

void ThemeShape::setStrokeCap(Qt::PenCapStyle cap)
{
    if (assign(m_strokeCap, cap))
        emit paintChanged();
}

void ThemeShape::setStrokeJoin(Qt::PenJoinStyle join)
{
    if (assign(m_strokeJoin, join))
        emit paintChanged();
}

void ThemeShape::setBlur(qreal blur)
{
    if (assign(m_blur, blur))
        emit paintChanged();
}

ThemeGeometry::CornerRadii ThemeShape::cornerRadii() const
{
    // A negative corner radius means the corner follows the shared radius, so -1 on the top left
    // with radius 8 gives 8 there.
    const auto pick = [this](qreal corner) { return corner >= 0 ? corner : m_radius; };
    return {pick(m_topLeftRadius), pick(m_topRightRadius), pick(m_bottomRightRadius), pick(m_bottomLeftRadius)};
}

QPainterPath ThemeShape::outline(qreal extraInset) const
{
    // A polyline ignores the box, radii, chamfer and inset and joins its points in order.
    if (m_shape == Polyline) {
        QPainterPath path;
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            const QPointF point = m_points[i].toPointF();
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        // Closing needs at least three points; with one or two the path stays open.
        if (m_closed && m_points.size() > 2)
            path.closeSubpath();
        return path;
    }
    // Indexed by m_shape for the four box-based shapes; Polyline has already returned above.
    static constexpr ThemeGeometry::ShapeKind kinds[] = {
        ThemeGeometry::ShapeKind::Rectangle, ThemeGeometry::ShapeKind::Capsule, ThemeGeometry::ShapeKind::Ellipse,
        ThemeGeometry::ShapeKind::Octagon};
    return ThemeGeometry::shapePath(kinds[m_shape], QRectF(0, 0, width(), height()), cornerRadii(), m_chamfer,
                                    m_inset + extraInset);
}

qreal ThemeShape::overflow() const
{
    // A negative stroke width counts as no stroke.
    const qreal stroke = std::max(qreal(0), m_strokeWidth);
    const QRectF box(0, 0, width(), height());
    // A miter at a 45-degree chamfer reaches past the outline by about 0.54 line widths; a
    // line width on every side covers every join the looks use.
    const QRectF drawn = outline().boundingRect().adjusted(-stroke, -stroke, stroke, stroke);
    // Example: an outline filling the box, stroke width 2 and blur 4 give 2 + 3 × 4 = 14 points
    // beyond the box.
    return std::max({qreal(0), box.left() - drawn.left(), box.top() - drawn.top(), drawn.right() - box.right(),
                     drawn.bottom() - box.bottom()}) +
           3 * std::max(qreal(0), m_blur);
}

namespace {

void writeGradient(QDataStream &out, const ThemeGradient *gradient)
{
    // A presence flag first, so a shape without a gradient and one with a gradient never write the
    // same bytes.
    out << bool(gradient);
    if (!gradient)
        return;
    out << int(gradient->type()) << gradient->start() << gradient->end() << gradient->center()
        << gradient->startRadius() << gradient->endRadius();
    const QGradientStops stops = gradient->stops();
    out << qint64(stops.size());
    for (const QGradientStop &stop : stops)
        out << stop.first << stop.second.rgba64().operator quint64();
}

} // namespace

// Every property paintContent() reads, and the size.
QByteArray ThemeShape::paintKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << width() << height() << int(m_shape) << m_radius << m_topLeftRadius << m_topRightRadius << m_bottomRightRadius
        << m_bottomLeftRadius << m_chamfer << m_closed << m_inset;
    // List lengths go before their items so that two lists of different lengths cannot produce the
    // same run of bytes.
    out << qint64(m_points.size());
    for (const QVariant &point : m_points)
        out << point.toPointF();
    out << m_fillColor.rgba64().operator quint64();
    writeGradient(out, m_fillGradient);
    out << m_strokeColor.rgba64().operator quint64();
    writeGradient(out, m_strokeGradient);
    out << m_strokeWidth << int(m_strokeAlignment) << int(m_strokeCap) << int(m_strokeJoin);
    out << qint64(m_dashPattern.size());
    for (const QVariant &length : m_dashPattern)
        out << length.toReal();
    out << m_blur;
    return key;
}

void ThemeShape::paintContent(QPainter *painter)
{
    if (m_blur <= 0) {
        paintShape(painter);
        return;
    }
    // The blur is given in points and becomes a sigma in device pixels, e.g. blur 2 at ratio 1.5
    // gives sigma 3.
    const qreal sigma = m_blur * devicePixelRatio();
    // With sigma 3 the kernel reaches 9 pixels and has 2 × 9 + 1 = 19 taps; the tap count is
    // always odd.
    const ThemeBlur::Kernel kernel = ThemeBlur::gaussianKernel(3 * sigma, 2 * int(std::ceil(3 * sigma)) + 1, sigma);
    ThemeBlur::paintBlurred(
        painter, [this](QPainter *through) { paintShape(through); }, kernel);
}

void ThemeShape::paintShape(QPainter *painter) const
{
    const QRectF box(0, 0, width(), height());
    // An open polyline has no inside, so it only gets a stroke.
    if (m_shape != Polyline || m_closed) {
        const QBrush fill = m_fillGradient ? m_fillGradient->brush(box) : QBrush(m_fillColor);
        // A flat fill that is fully transparent is skipped rather than painted.
        if (fill.style() != Qt::NoBrush && (m_fillGradient || m_fillColor.alpha() > 0))
            painter->fillPath(outline(), fill);
    }

    const QBrush stroke = m_strokeGradient ? m_strokeGradient->brush(box) : QBrush(m_strokeColor);
    // Nothing is stroked when the width is zero, negative or NaN, or when a flat stroke colour is
    // fully transparent.
    if (!(m_strokeWidth > 0) || stroke.style() == Qt::NoBrush || (!m_strokeGradient && m_strokeColor.alpha() == 0))
        return;
    qreal shift = 0;
    if (m_shape != Polyline)
        shift = m_strokeAlignment == Inside ? m_strokeWidth / 2 : m_strokeAlignment == Outside ? -m_strokeWidth / 2 : 0;
    QPen pen(stroke, m_strokeWidth, Qt::SolidLine, m_strokeCap, m_strokeJoin);
    // Qt measures the miter from the line's middle, in line widths: half of the usual ratio.
    pen.setMiterLimit(5);
    if (!m_dashPattern.isEmpty()) {
        QList<qreal> dashes;
        for (const QVariant &length : m_dashPattern)
            dashes.append(std::max(length.toReal(), qreal(0.001)) / m_strokeWidth);
        if (dashes.size() % 2)
            dashes.append(dashes); // an odd list repeats, as dash patterns do
        pen.setDashPattern(dashes);
    }
    painter->strokePath(outline(shift), pen);
}
