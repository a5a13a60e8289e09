/*
 * Paints the item's repeating texture: lines, hatching, gradient bands, diamond lattices, dots or
 * a list of rotated capsules, chosen by the kind property. Every setter stores its value and emits
 * patternChanged only when the value really differs, and the constructor ties that signal to
 * repaint. paintContent reads the current properties and asks ThemeGeometry for the line ends,
 * band count, lattice centres or dot points, then fills or strokes them. paintLines moves
 * axis-aligned lines onto whole device pixels or below their coordinate, and paintMarks reads each
 * mark's map on every paint.
 */
#include "features/LookKit/ThemePattern.h"

#include "features/LookKit/ThemeGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace {

// Stores `value` and reports whether it differed, so setters emit only on a real change; setting
// the same colour twice repaints once.
template <typename T> bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// A mark's colour may arrive as a QColor or as text; anything that is not a QColor goes through
// its string form to QColor::fromString.
QColor colorOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    return QColor::fromString(value.toString());
}

} // namespace

ThemePattern::ThemePattern(QQuickItem *parent) : ThemePaintedItem(parent)
{
    // All property changes funnel through the one signal, so any setter schedules a fresh paint.
    connect(this, &ThemePattern::patternChanged, this, &ThemePattern::repaint);
}

// Expands to a setter that assigns through assign() and emits patternChanged only when the member
// changed.
#define QUELLBOX_PATTERN_SETTER(Name, Type, member)                                                                    \
    void ThemePattern::set##Name(Type value)                                                                           \
    {                                                                                                                  \
        if (assign(member, value))                                                                                     \
            emit patternChanged();                                                                                     \
    }

QUELLBOX_PATTERN_SETTER(Kind, Kind, m_kind)
QUELLBOX_PATTERN_SETTER(Color, const QColor &, m_color)
QUELLBOX_PATTERN_SETTER(EndColor, const QColor &, m_endColor)
QUELLBOX_PATTERN_SETTER(LineWidth, qreal, m_lineWidth)
QUELLBOX_PATTERN_SETTER(ColumnSpacing, qreal, m_columnSpacing)
QUELLBOX_PATTERN_SETTER(RowSpacing, qreal, m_rowSpacing)
QUELLBOX_PATTERN_SETTER(RowShift, qreal, m_rowShift)
QUELLBOX_PATTERN_SETTER(Overrun, qreal, m_overrun)
QUELLBOX_PATTERN_SETTER(First, qreal, m_first)
QUELLBOX_PATTERN_SETTER(MarkWidth, qreal, m_markWidth)
QUELLBOX_PATTERN_SETTER(MarkHeight, qreal, m_markHeight)
QUELLBOX_PATTERN_SETTER(RoundDots, bool, m_roundDots)
QUELLBOX_PATTERN_SETTER(Checker, bool, m_checker)
QUELLBOX_PATTERN_SETTER(LinesBelow, bool, m_linesBelow)
QUELLBOX_PATTERN_SETTER(Marks, const QVariantList &, m_marks)

#undef QUELLBOX_PATTERN_SETTER

qreal ThemePattern::pixelAlignment(qreal lineWidth, qreal devicePixelRatio)
{
    // Rounds the width to whole device pixels first, so 1 point at ratio 1.5 counts as 2 pixels
    // (even, no shift), while 1 point at ratio 1 is 1 pixel and shifts by 0.5.
    const long pixels = std::lround(lineWidth * devicePixelRatio);
    return pixels % 2 ? 0.5 / devicePixelRatio : 0;
}

qreal ThemePattern::lineShift(qreal lineWidth, qreal devicePixelRatio, bool below)
{
    // Shifting by half the width puts a centred stroke's top edge exactly on the coordinate, e.g.
    // width 2 draws from y to y + 2.
    return below ? lineWidth / 2 : pixelAlignment(lineWidth, devicePixelRatio);
}

void ThemePattern::paintLines(QPainter *painter, const QList<QLineF> &lines)
{
    // The negated comparison also skips a NaN width.
    if (!(m_lineWidth > 0) || lines.isEmpty())
        return;
    // The below placement applies only to the Lines kind; Hatch lines always get the pixel
    // alignment instead.
    const qreal shift = lineShift(m_lineWidth, devicePixelRatio(), m_linesBelow && m_kind == Lines);
    QPainterPath path;
    for (QLineF line : lines) {
        // Only vertical lines (dx 0) move sideways and only horizontal ones (dy 0) move down;
        // diagonal hatch lines are left where they are.
        line.translate(line.dx() == 0 ? shift : 0, line.dy() == 0 ? shift : 0);
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    // Flat caps keep each line ending exactly at its end point, so grid lines do not poke past
    // their ends by half a width.
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->strokePath(path, pen);
}

void ThemePattern::paintMarks(QPainter *painter, const QSizeF &size)
{
    for (const QVariant &entry : m_marks) {
        const QVariantMap mark = entry.toMap();
        const qreal w = mark.value(QStringLiteral("width")).toReal();
        const qreal h = mark.value(QStringLiteral("height")).toReal();
        // Marks with a zero, negative or missing width or height are skipped rather than drawn
        // empty.
        if (!(w > 0) || !(h > 0))
            continue;
        const QPointF at(mark.value(QStringLiteral("x")).toReal() * size.width(),
                         mark.value(QStringLiteral("y")).toReal() * size.height());
        const bool centred = mark.value(QStringLiteral("centred")).toBool();
        // A corner-anchored mark is turned into its centre so that the rotation below spins it
        // about its middle.
        const QPointF centre = centred ? at : at + QPointF(w / 2, h / 2);
        const QVariant color = mark.value(QStringLiteral("color"));
        painter->save();
        painter->translate(centre);
        painter->rotate(mark.value(QStringLiteral("angle")).toReal());
        painter->setPen(Qt::NoPen);
        painter->setBrush(color.isValid() ? colorOf(color) : m_color);
        // A corner radius of half the shorter side rounds the short ends fully, giving a capsule;
        // equal sides give a circle.
        const qreal radius = std::min(w, h) / 2;
        painter->drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), radius, radius);
        painter->restore();
    }
}

void ThemePattern::paintContent(QPainter *painter)
{
    const QSizeF size(width(), height());
    // A box with no area draws nothing for any kind.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    switch (m_kind) {
    case Lines:
        paintLines(painter, ThemeGeometry::gridLines(size, m_columnSpacing, m_rowSpacing));
        break;
    case Hatch:
        painter->save();
        // The clip keeps the hatch lines inside the item's box; save and restore stop the clip
        // from reaching later painting.
        painter->setClipRect(QRectF(QPointF(0, 0), size));
        paintLines(painter, ThemeGeometry::hatchLines(size, m_columnSpacing));
        painter->restore();
        break;
    case Bands: {
        const int count = ThemeGeometry::bandCount(size.height(), m_rowSpacing);
        for (int i = 0; i < count; ++i) {
            // Bands stack from the top at multiples of rowSpacing; each gradient runs from m_color
            // at the band's top to m_endColor at its bottom.
            const QRectF band(0, i * m_rowSpacing, size.width(), m_rowSpacing);
            QLinearGradient gradient(band.topLeft(), band.bottomLeft());
            gradient.setColorAt(0, m_color);
            gradient.setColorAt(1, m_endColor);
            painter->fillRect(band, gradient);
        }
        break;
    }
    case Lattice: {
        QPainterPath path;
        // hw and hh are half the diamond's size, so each diamond's four tips sit that far above,
        // right, below and left of its centre.
        const qreal hw = m_markWidth / 2, hh = m_markHeight / 2;
        for (const QPointF &c :
             ThemeGeometry::latticeCentres(size, m_rowSpacing, m_columnSpacing, m_rowShift, m_overrun)) {
            path.moveTo(c.x(), c.y() - hh);
            path.lineTo(c.x() + hw, c.y());
            path.lineTo(c.x(), c.y() + hh);
            path.lineTo(c.x() - hw, c.y());
            path.closeSubpath();
        }
        painter->fillPath(path, m_color);
        break;
    }
    case Dots: {
        // A zero or negative dot size draws no dots at all.
        if (!(m_markWidth > 0))
            break;
        QPainterPath path;
        const qreal d = m_markWidth;
        for (const QPointF &p : ThemeGeometry::dotPoints(size, m_columnSpacing, m_first, m_checker)) {
            // Round dots are centred on the point with radius d/2; square dots use the point as
            // their top left corner.
            if (m_roundDots)
                path.addEllipse(p, d / 2, d / 2);
            else
                path.addRect(QRectF(p, QSizeF(d, d)));
        }
        painter->fillPath(path, m_color);
        break;
    }
    case Marks:
        paintMarks(painter, size);
        break;
    }
}
