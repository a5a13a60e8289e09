/*
 * Builds outlines, mark layouts, blurred-disc gradient stops, a text-avoiding placement and
 * hash-based picks as plain values, with no painting. shapePath insets the rectangle and hands
 * rounded corners to roundedRect or chamfers to octagon. gridLines, latticeCentres, dotPoints and
 * hatchLines place marks through steps, which returns at most kMaxSteps values; the
 * two-dimensional layouts stop after the row or column that passes that cap. blurredDiscProfile
 * samples blurredDiscAt across blurredDiscExtent, and pickIndex reduces a clipHash through
 * hashMagnitude.
 */
#include "features/LookKit/ThemeGeometry.h"

#include <QHash>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ThemeGeometry {

namespace {

// Loops over sizes are bounded, so a huge size or a tiny spacing cannot stall the UI thread.
constexpr int kMaxSteps = 100000;

// Shrinks a corner radius by the inset so the inset outline stays parallel, never below 0 nor
// above limit: radius 10, inset 3, limit 20 gives 7; radius 2, inset 3 gives 0; a negative inset
// enlarges it.
qreal clampedRadius(qreal radius, qreal inset, qreal limit)
{
    return std::clamp(radius - inset, qreal(0), limit);
}

// Traces the outline clockwise, starting where the top-left arc ends. Each side is a line and each
// corner a quarter arc in a square of twice its radius; the sweeps are negative because Qt counts
// angles counterclockwise. A zero radius skips the arc, so the lines meet at a sharp corner. Radii
// over half the shorter side would make arcs overlap, and shapePath clamps them before calling.
QPainterPath roundedRect(const QRectF &r, const CornerRadii &radii)
{
    QPainterPath path;
    path.moveTo(r.left() + radii.topLeft, r.top());
    path.lineTo(r.right() - radii.topRight, r.top());
    if (radii.topRight > 0)
        path.arcTo(QRectF(r.right() - 2 * radii.topRight, r.top(), 2 * radii.topRight, 2 * radii.topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - radii.bottomRight);
    if (radii.bottomRight > 0)
        path.arcTo(QRectF(r.right() - 2 * radii.bottomRight, r.bottom() - 2 * radii.bottomRight, 2 * radii.bottomRight,
                          2 * radii.bottomRight),
                   0, -90);
    path.lineTo(r.left() + radii.bottomLeft, r.bottom());
    if (radii.bottomLeft > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * radii.bottomLeft, 2 * radii.bottomLeft, 2 * radii.bottomLeft), 270,
                   -90);
    path.lineTo(r.left(), r.top() + radii.topLeft);
    if (radii.topLeft > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * radii.topLeft, 2 * radii.topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

// exp(−x) I0(x), the scaled modified Bessel function of order 0, finite for every x ≥ 0.
double scaledBesselI0(double x)
{
    // Below 500 the library's I0 is multiplied by exp(−x) directly. For large x, I0 heads toward
    // overflow and exp(−x) toward underflow, so the leading terms of I0's asymptotic series give
    // the product with the exponentials already cancelled.
    if (x < 500)
        return std::exp(-x) * std::cyl_bessel_i(0.0, x);
    const double inv = 1 / (8 * x);
    return (1 + inv * (1 + 4.5 * inv * (1 + 25.0 / 6 * inv))) / std::sqrt(2 * M_PI * x);
}

// The blurred disc's opacity at distance r from its centre: the Gaussian-weighted share of the
// disc around r, integrated over the disc's radius in polar form (Simpson's rule).
double blurredDiscAt(double r, double radius, double sigma)
{
    // An even interval count, which Simpson's rule needs; h is the step along the disc's radius.
    const int intervals = 400;
    const double h = radius / intervals;
    const double s2 = sigma * sigma;
    double sum = 0;
    for (int i = 0; i <= intervals; ++i) {
        const double rho = i * h;
        // The exponent −(r − ρ)²/2σ² together with the scaled Bessel value equals exp(−(r² +
        // ρ²)/2σ²) I0(rρ/σ²). Computed this way both factors stay bounded, where the unscaled ones
        // would overflow and underflow for large rρ/σ².
        const double value = rho / s2 * std::exp(-(r - rho) * (r - rho) / (2 * s2)) * scaledBesselI0(r * rho / s2);
        // Simpson weights 1, 4, 2, 4, …, 2, 4, 1.
        sum += value * (i == 0 || i == intervals ? 1 : (i % 2 ? 4 : 2));
    }
    // Clamped because the rule's rounding can push the share slightly outside 0…1.
    return std::clamp(sum * h / 3, 0.0, 1.0);
}

} // namespace

QPolygonF octagon(const QRectF &rect, qreal chamfer)
{
    // In a 100 × 40 rect a chamfer of 30 becomes 20, and the two vertical sides collapse to single
    // points.
    const qreal c = std::clamp(chamfer, qreal(0), std::min(rect.width(), rect.height()) / 2);
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    return QPolygonF({QPointF(l, t + c), QPointF(l + c, t), QPointF(r - c, t), QPointF(r, t + c), QPointF(r, b - c),
                      QPointF(r - c, b), QPointF(l + c, b), QPointF(l, b - c)});
}

QPainterPath shapePath(ShapeKind kind, const QRectF &rect, const CornerRadii &radii, qreal chamfer, qreal inset)
{
    // If the inset reaches half a side, the rect has no area and the empty path is returned.
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    // half bounds every radius so corner arcs cannot overlap; for a capsule it makes the short
    // ends full semicircles.
    const qreal half = std::min(r.width(), r.height()) / 2;
    switch (kind) {
    case ShapeKind::Rectangle:
        return roundedRect(r, {clampedRadius(radii.topLeft, inset, half), clampedRadius(radii.topRight, inset, half),
                               clampedRadius(radii.bottomRight, inset, half),
                               clampedRadius(radii.bottomLeft, inset, half)});
    case ShapeKind::Capsule:
        return roundedRect(r, {half, half, half, half});
    case ShapeKind::Ellipse:
        path.addEllipse(r);
        return path;
    case ShapeKind::Octagon: {
        // An edge at 45 degrees moved inwards by d meets the moved sides d(2 − √2) nearer the corner.
        const qreal c = std::max(qreal(0), chamfer - inset * (2 - std::sqrt(2.0)));
        // octagon clamps the reduced chamfer again: chamfer 10 at inset 2 becomes about 8.83.
        path.addPolygon(octagon(r, c));
        path.closeSubpath();
        return path;
    }
    }
    return path;
}

QList<qreal> steps(qreal extent, qreal spacing, qreal first)
{
    QList<qreal> values;
    // Written as !(x > 0) so that NaN values, not only zero and negatives, give an empty list.
    if (!(extent > 0) || !(spacing > 0))
        return values;
    // Extent 10, spacing 3, first 1 gives 1, 4, 7.
    for (int k = 0; k < kMaxSteps; ++k) {
        const qreal value = first + k * spacing;
        if (value >= extent)
            break;
        values.append(value);
    }
    return values;
}

QList<QLineF> gridLines(const QSizeF &size, qreal columnSpacing, qreal rowSpacing)
{
    QList<QLineF> lines;
    // A direction is drawn only if its lines have length, so a zero height yields no vertical
    // lines.
    if (size.height() > 0) {
        for (const qreal x : steps(size.width(), columnSpacing))
            lines.append(QLineF(x, 0, x, size.height()));
    }
    if (size.width() > 0) {
        for (const qreal y : steps(size.height(), rowSpacing))
            lines.append(QLineF(0, y, size.width(), y));
    }
    return lines;
}

int bandCount(qreal height, qreal bandHeight)
{
    if (!(height > 0) || !(bandHeight > 0))
        return 0;
    // Rounds down and caps at kMaxSteps: height 50, bandHeight 12 gives 4.
    return int(std::min<qreal>(std::floor(height / bandHeight), kMaxSteps));
}

QList<QPointF> latticeCentres(const QSizeF &size, qreal rowSpacing, qreal columnSpacing, qreal oddRowShift,
                              qreal overrun)
{
    QList<QPointF> centres;
    if (size.width() <= 0 || size.height() <= 0)
        return centres;
    const QList<qreal> rows = steps(size.height() + overrun, rowSpacing);
    for (int r = 0; r < rows.size(); ++r) {
        // Odd rows start at oddRowShift, staggering the lattice.
        for (const qreal x : steps(size.width() + overrun, columnSpacing, r % 2 ? oddRowShift : 0))
            centres.append(QPointF(x, rows[r]));
        // Checked only after a whole row, so the list can pass kMaxSteps by up to one row.
        if (centres.size() > kMaxSteps)
            break;
    }
    return centres;
}

QList<QPointF> dotPoints(const QSizeF &size, qreal spacing, qreal first, bool checker)
{
    QList<QPointF> points;
    // No size check is needed: steps returns nothing for a non-positive extent.
    const QList<qreal> columns = steps(size.width(), spacing, first);
    const QList<qreal> rows = steps(size.height(), spacing, first);
    for (int c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < rows.size(); ++r) {
            // With checker, (0, 0), (1, 1) and (0, 2) stay; (0, 1) and (1, 0) drop.
            if (!checker || (c + r) % 2 == 0)
                points.append(QPointF(columns[c], rows[r]));
        }
        if (points.size() > kMaxSteps)
            break;
    }
    return points;
}

QList<QLineF> hatchLines(const QSizeF &size, qreal spacing)
{
    QList<QLineF> lines;
    const qreal h = size.height();
    if (h <= 0 || size.width() <= 0)
        return lines;
    // The first line starts at (−h, 0) and touches only the bottom-left corner. The last one
    // starts before the right edge.
    for (const qreal x : steps(size.width() + h, spacing))
        lines.append(QLineF(x - h, 0, x, h));
    return lines;
}

qreal blurredDiscExtent(qreal radius, qreal sigma)
{
    return std::max(qreal(0), radius) + 3 * std::max(qreal(0), sigma);
}

QList<QPointF> blurredDiscProfile(qreal radius, qreal sigma, int n)
{
    QList<QPointF> stops;
    // At least two stops, so n − 1 below is never zero.
    n = std::max(n, 2);
    // No disc gives full transparency. No blur gives the plain disc, opaque out to the extent,
    // which then equals the radius.
    if (!(radius > 0))
        return {QPointF(0, 0), QPointF(1, 0)};
    if (!(sigma > 0))
        return {QPointF(0, 1), QPointF(1, 1)};
    const qreal extent = blurredDiscExtent(radius, sigma);
    for (int i = 0; i < n; ++i) {
        // R 10, sigma 2 and n 3 sample r = 0, 8 and 16.
        const qreal t = qreal(i) / (n - 1);
        stops.append(QPointF(t, blurredDiscAt(t * extent, radius, sigma)));
    }
    return stops;
}

QPointF sidestep(QPointF wanted, const QSizeF &size, const QList<QRectF> &texts, qreal gap)
{
    const auto boxAt = [&](qreal x) {
        return QRectF(x - size.width() / 2, wanted.y() - size.height() / 2, size.width(), size.height());
    };
    const auto clearAt = [&](qreal x) {
        // A hair inside the gap, so a box put exactly at it is not taken for touching.
        const qreal reach = gap - 1e-6;
        const QRectF box = boxAt(x).adjusted(-reach, -reach, reach, reach);
        return std::none_of(texts.cbegin(), texts.cend(),
                            [&](const QRectF &text) { return !text.isEmpty() && box.intersects(text); });
    };
    if (clearAt(wanted.x()))
        return wanted;
    // A clear place, if it is not the wanted one, touches a text's side at the gap: only those
    // sides need trying.
    QList<qreal> candidates;
    for (const QRectF &text : texts) {
        if (text.isEmpty())
            continue;
        // Each candidate puts the mark's box exactly gap points left or right of a text; clearAt's
        // slightly smaller reach lets that count as clear.
        candidates.append(text.left() - gap - size.width() / 2);
        candidates.append(text.right() + gap + size.width() / 2);
    }
    // Nearest to the wanted x first, the smaller x on a tie. Take wanted x 50, width 10, one text
    // from 40 to 70 and gap 1: the candidates are 34 (distance 16) and 76 (distance 26), so 34 is
    // tried first.
    std::sort(candidates.begin(), candidates.end(), [&](qreal a, qreal b) {
        const qreal da = std::abs(a - wanted.x());
        const qreal db = std::abs(b - wanted.x());
        return da != db ? da < db : a < b;
    });
    for (const qreal x : candidates) {
        if (clearAt(x))
            return QPointF(x, wanted.y());
    }
    // If every candidate meets some text, the mark stays where it was wanted.
    return wanted;
}

qint64 clipHash(const QString &uuid)
{
    return qint64(quint64(qHash(uuid, QHashSeed::globalSeed())));
}

quint64 hashMagnitude(qint64 hash)
{
    // Negates in unsigned arithmetic, which wraps instead of overflowing: −2^63 gives 2^63.
    return hash < 0 ? quint64(0) - quint64(hash) : quint64(hash);
}

int pickIndex(qint64 hash, int n)
{
    if (n <= 0)
        return 0;
    // n 7 and hash −10 give magnitude 10, so index 3.
    return int(hashMagnitude(hash) % quint64(n));
}

} // namespace ThemeGeometry
