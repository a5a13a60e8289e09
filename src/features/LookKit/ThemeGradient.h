#pragma once

#include <QBrush>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A linear or radial gradient for the look kit's painted items, in the terms the families'
// looks give: linear from `start` to `end`, radial about `center`, from `startRadius` to
// `endRadius` points; points are unit points of the item's box ((0, 0) top left, (1, 1) bottom
// right). `colors` are spread evenly unless `positions` (0…1, one per colour) are given.
//
//   ThemeGradient { start: Qt.point(0, 0); end: Qt.point(1, 1); colors: ["#fff", "#0000"] }
class ThemeGradient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Type type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(QVariantList positions READ positions WRITE setPositions NOTIFY changed)
    Q_PROPERTY(QPointF start READ start WRITE setStart NOTIFY changed)
    Q_PROPERTY(QPointF end READ end WRITE setEnd NOTIFY changed)
    Q_PROPERTY(QPointF center READ center WRITE setCenter NOTIFY changed)
    Q_PROPERTY(qreal startRadius READ startRadius WRITE setStartRadius NOTIFY changed)
    Q_PROPERTY(qreal endRadius READ endRadius WRITE setEndRadius NOTIFY changed)

public:
    enum Type { Linear, Radial };
    Q_ENUM(Type)

    explicit ThemeGradient(QObject *parent = nullptr);

    Type type() const { return m_type; }
    void setType(Type type);
    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    QVariantList positions() const { return m_positions; }
    void setPositions(const QVariantList &positions);
    QPointF start() const { return m_start; }
    void setStart(QPointF start);
    QPointF end() const { return m_end; }
    void setEnd(QPointF end);
    QPointF center() const { return m_center; }
    void setCenter(QPointF center);
    qreal startRadius() const { return m_startRadius; }
    void setStartRadius(qreal radius);
    qreal endRadius() const { return m_endRadius; }
    void setEndRadius(qreal radius);

    // The stops, positions clamped to 0…1 and kept in order; a colour QML gives as text is read.
    QGradientStops stops() const;
    // The brush over `box` (item coordinates).
    QBrush brush(const QRectF &box) const;

signals:
    void changed();

private:
    Type m_type = Linear;
    QVariantList m_colors;
    QVariantList m_positions;
    QPointF m_start{0.5, 0};
    QPointF m_end{0.5, 1};
    QPointF m_center{0.5, 0.5};
    qreal m_startRadius = 0;
    qreal m_endRadius = 0;
};
