#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

// The geometry the styled families draw with, as plain functions of sizes, so tests can pin
// every line, band and dot without drawing. Items of the look kit (ThemeShape, ThemePattern,
// ThemeBlurredDisc) paint what these return.
namespace ThemeGeometry {

// Corner radii of a rectangle, clockwise from the top left.
struct CornerRadii {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;
};

enum class ShapeKind { Rectangle, Capsule, Ellipse, Octagon };

// The outline of `kind` in `rect`, moved `inset` points inwards on every side (a negative inset
// moves it outwards): the rectangle's radii and the octagon's chamfer shrink with it, so an
// inset outline runs parallel to the original. Radii are clamped to half the shorter side;
// an outline with no area is empty.
QPainterPath shapePath(ShapeKind kind, const QRectF &rect, const CornerRadii &radii, qreal chamfer, qreal inset = 0);

// The octagon cut from `rect` by 45-degree chamfers of `chamfer` points at every corner,
// through (0, c), (c, 0), (w − c, 0), (w, c), (w, h − c), (w − c, h), (c, h), (0, h − c).
QPolygonF octagon(const QRectF &rect, qreal chamfer);

// first + k × spacing for k = 0, 1, … while less than `extent`; each from k, not by adding
// up, so no rounding creeps in. Empty for an extent ≤ 0 or a spacing ≤ 0.
QList<qreal> steps(qreal extent, qreal spacing, qreal first = 0);

// Grid lines: vertical lines at steps(width, columnSpacing) from the top to the bottom edge,
// then horizontal lines at steps(height, rowSpacing); a spacing ≤ 0 leaves that direction out.
QList<QLineF> gridLines(const QSizeF &size, qreal columnSpacing, qreal rowSpacing);

// Bands of `bandHeight` stacked from the top: the whole number that fits in `height`.
int bandCount(qreal height, qreal bandHeight);

// The centres of a lattice: row r at y = r × rowSpacing while y < height + overrun, x from 0
// (even rows) or `oddRowShift` (odd rows) by `columnSpacing` while x < width + overrun.
QList<QPointF> latticeCentres(const QSizeF &size, qreal rowSpacing, qreal columnSpacing, qreal oddRowShift,
                              qreal overrun);

// Grid points first + k × spacing in both directions, column by column; with `checker` only
// those whose column and row indices add up to an even number.
QList<QPointF> dotPoints(const QSizeF &size, qreal spacing, qreal first, bool checker);

// Parallel lines at 45 degrees down to the right, from (x, 0) to (x + h, h) for
// x = −h + k × spacing while x < width: they cover the whole rectangle.
QList<QLineF> hatchLines(const QSizeF &size, qreal spacing);

// The stops of a radial gradient that draws a uniform disc of radius R blurred by a Gaussian of
// standard deviation sigma: n (position, opacity) pairs, position 0 at the centre and 1 at
// blurredDiscExtent(R, sigma). Opacity 1 is the inside of an unblurred disc.
QList<QPointF> blurredDiscProfile(qreal radius, qreal sigma, int n);
// How far a blurred disc reaches: R + 3 sigma.
qreal blurredDiscExtent(qreal radius, qreal sigma);

// Where a small mark (a sparkle) of `size`, wanted centred at `wanted`, stands clear of the
// `texts` it would otherwise lie behind: there when its box meets none of them, else moved
// sideways (its height kept) by the least that leaves `gap` points between it and each text;
// of two equal moves the leading one. Empty text boxes are no obstacle.
QPointF sidestep(QPointF wanted, const QSizeF &size, const QList<QRectF> &texts, qreal gap = 1);

// A clip's hash for the looks' per-clip picks: the uuid's hash under this process's random seed,
// read as a signed 64-bit value. Stable while the program runs; another run may differ.
qint64 clipHash(const QString &uuid);

// The magnitude of a signed 64-bit hash, taken unsigned so the most negative value has one
// (2^63): what every per-clip pick starts from.
quint64 hashMagnitude(qint64 hash);

// An index in 0 ..< n from a signed 64-bit hash: its magnitude modulo n. 0 for n ≤ 0.
int pickIndex(qint64 hash, int n);

} // namespace ThemeGeometry
