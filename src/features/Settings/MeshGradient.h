#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A mesh gradient filling the item: a grid of `columns` × `rows` points, each with a colour,
// given row by row from the top in unit coordinates of the item's box. Positions and colours
// are both interpolated smoothly between the points (a bicubic patch per grid cell, with
// tangents from the neighbouring points), so the colours bend with the points, and a point off
// its grid place pulls its colour along. Transparent colours blend premultiplied. Drawn as a
// finely divided mesh of coloured vertices, on the graphics card.
//
//   MeshGradient { columns: 3; rows: 3; points: [Qt.point(0, 0), …]; colors: ["#1f007aff", …] }
class MeshGradient : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY meshChanged)
    Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY meshChanged)
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY meshChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY meshChanged)
    // Mesh steps per grid cell along each side.
    Q_PROPERTY(int subdivisions READ subdivisions WRITE setSubdivisions NOTIFY meshChanged)

public:
    // The grid a mesh is drawn from, with unit points and premultiplied colours.
    struct Grid {
        int columns = 0;
        int rows = 0;
        QList<QPointF> points;
        QList<QColor> colors;
        // Whether it holds columns × rows points and colours, at least 2 × 2.
        bool isValid() const;
        // The point and colour at grid parameter (u, v): u from 0 to columns − 1, v from 0 to
        // rows − 1; whole numbers land on the grid's points.
        QPointF pointAt(qreal u, qreal v) const;
        QColor colorAt(qreal u, qreal v) const;
    };

    explicit MeshGradient(QQuickItem *parent = nullptr);

    int columns() const { return m_grid.columns; }
    void setColumns(int columns);
    int rows() const { return m_grid.rows; }
    void setRows(int rows);
    QVariantList points() const;
    void setPoints(const QVariantList &points);
    QVariantList colors() const;
    void setColors(const QVariantList &colors);
    int subdivisions() const { return m_subdivisions; }
    void setSubdivisions(int subdivisions);

    const Grid &grid() const { return m_grid; }

    // The mesh as the software renderer shows it: the triangles between `points` (pixels, row by
    // row, `across` to a row), each filled with its corners' premultiplied `colors` blended.
    static QImage rasterize(const QList<QPointF> &points, const QList<QRgb> &colors, int across, QSize pixels);

signals:
    void meshChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    Grid m_grid;
    int m_subdivisions = 24;
};
