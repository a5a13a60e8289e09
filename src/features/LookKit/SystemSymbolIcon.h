#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A named system symbol ("magnifyingglass", "gearshape.fill", …) drawn in one colour: the
// desktop icon the symbol table names, tinted, or the table's Unicode glyph where the icon
// theme has none. `pointSize` is the font size the symbol stands in; the item's implicit size
// is the box it is drawn in, centred in whatever size the item gets.
class SystemSymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    // The icon-theme name drawn; empty when the glyph is drawn instead.
    Q_PROPERTY(QString iconName READ iconName NOTIFY symbolChanged)

public:
    explicit SystemSymbolIcon(QQuickItem *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal pointSize() const { return m_pointSize; }
    void setPointSize(qreal size);
    QString iconName() const { return m_iconName; }

    // The side of the box a symbol of `pointSize` is drawn in: desktop symbolic icons are
    // drawn on a 16-pixel grid with a pixel of margin, which a 14-point symbol fills.
    static qreal boxSide(qreal pointSize) { return pointSize + 2; }

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

signals:
    void symbolChanged();
    void colorChanged();
    void pointSizeChanged();

private:
    void updateImplicitSize();
    // Draws the symbol into m_image, on the GUI thread: paint() runs on the render thread,
    // where icon pixmaps cannot be made.
    void render();

    QString m_symbol;
    QString m_iconName;
    QColor m_color = Qt::black;
    qreal m_pointSize = 13;
    QImage m_image;
};
