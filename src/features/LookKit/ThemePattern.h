#pragma once

#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QVariantList>

// The looks' repeated textures, drawn over the item's box from its geometry (ThemeGeometry):
//
//   kind: Lines    grid lines: vertical every `columnSpacing`, horizontal every `rowSpacing`
//                  (0 leaves that direction out), stroked `lineWidth` in `color`
//         Bands    bands of `rowSpacing` stacked from the top, each a gradient from `color`
//                  at its top to `endColor` at its bottom; a remainder stays bare
//         Lattice  diamonds `markWidth` × `markHeight` filled with `color`, rows every
//                  `rowSpacing`, every `columnSpacing` along a row, odd rows shifted by
//                  `rowShift`, running `overrun` points past the right and bottom edges
//         Dots     dots `markWidth` across at first + k × `columnSpacing` both ways, `first`
//                  from the origin; square dots hang from the point, `roundDots` are centred
//                  on it; `checker` keeps every other point
//         Hatch    45-degree lines down to the right every `columnSpacing`, stroked
//         Marks    capsules from `marks`: a list of { x, y (fractions of the box), width,
//                  height (points), angle (degrees, clockwise), color, centred (bool: the
//                  point is the centre, else the top left) }, in order
// A box of no area, or a spacing ≤ 0, draws nothing. Lines one device pixel wide (or any odd
// number) sit on whole device rows and columns, so hairline stripes stay crisp. `linesBelow`
// lays each Lines line just below its y (right of its x), from y to y + `lineWidth`, instead of
// centred on it: the first line shows whole, and stripes of whole points stay equally thick at
// any whole scale.
class ThemePattern : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind MEMBER m_kind WRITE setKind NOTIFY patternChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY patternChanged)
    Q_PROPERTY(QColor endColor MEMBER m_endColor WRITE setEndColor NOTIFY patternChanged)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth WRITE setLineWidth NOTIFY patternChanged)
    Q_PROPERTY(qreal columnSpacing MEMBER m_columnSpacing WRITE setColumnSpacing NOTIFY patternChanged)
    Q_PROPERTY(qreal rowSpacing MEMBER m_rowSpacing WRITE setRowSpacing NOTIFY patternChanged)
    Q_PROPERTY(qreal rowShift MEMBER m_rowShift WRITE setRowShift NOTIFY patternChanged)
    Q_PROPERTY(qreal overrun MEMBER m_overrun WRITE setOverrun NOTIFY patternChanged)
    Q_PROPERTY(qreal first MEMBER m_first WRITE setFirst NOTIFY patternChanged)
    Q_PROPERTY(qreal markWidth MEMBER m_markWidth WRITE setMarkWidth NOTIFY patternChanged)
    Q_PROPERTY(qreal markHeight MEMBER m_markHeight WRITE setMarkHeight NOTIFY patternChanged)
    Q_PROPERTY(bool roundDots MEMBER m_roundDots WRITE setRoundDots NOTIFY patternChanged)
    Q_PROPERTY(bool checker MEMBER m_checker WRITE setChecker NOTIFY patternChanged)
    Q_PROPERTY(bool linesBelow MEMBER m_linesBelow WRITE setLinesBelow NOTIFY patternChanged)
    Q_PROPERTY(QVariantList marks MEMBER m_marks WRITE setMarks NOTIFY patternChanged)

public:
    enum Kind { Lines, Bands, Lattice, Dots, Hatch, Marks };
    Q_ENUM(Kind)

    explicit ThemePattern(QQuickItem *parent = nullptr);

    void setKind(Kind kind);
    void setColor(const QColor &color);
    void setEndColor(const QColor &color);
    void setLineWidth(qreal width);
    void setColumnSpacing(qreal spacing);
    void setRowSpacing(qreal spacing);
    void setRowShift(qreal shift);
    void setOverrun(qreal overrun);
    void setFirst(qreal first);
    void setMarkWidth(qreal width);
    void setMarkHeight(qreal height);
    void setRoundDots(bool round);
    void setChecker(bool checker);
    void setLinesBelow(bool below);
    void setMarks(const QVariantList &marks);

    // How far lines of `lineWidth` move to sit on whole device pixels at `devicePixelRatio`:
    // half a device pixel for an odd number of device pixels, else nothing.
    static qreal pixelAlignment(qreal lineWidth, qreal devicePixelRatio);
    // How far a line moves from its centre: half its width when it lies `below` its
    // coordinate, else its pixelAlignment().
    static qreal lineShift(qreal lineWidth, qreal devicePixelRatio, bool below);

    void paintContent(QPainter *painter) override;

signals:
    void patternChanged();

private:
    void paintLines(QPainter *painter, const QList<QLineF> &lines);
    void paintMarks(QPainter *painter, const QSizeF &size);

    Kind m_kind = Lines;
    QColor m_color = Qt::black;
    QColor m_endColor = Qt::transparent;
    qreal m_lineWidth = 1;
    qreal m_columnSpacing = 0;
    qreal m_rowSpacing = 0;
    qreal m_rowShift = 0;
    qreal m_overrun = 0;
    qreal m_first = 0;
    qreal m_markWidth = 0;
    qreal m_markHeight = 0;
    bool m_roundDots = false;
    bool m_checker = false;
    bool m_linesBelow = false;
    QVariantList m_marks;
};
