#pragma once

#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QFont>
#include <QPointer>

// The drop shadow (or glow) of a one-line Text, as Qt's DropShadow would cast it from the
// text's glyphs: their opacity blurred (Gaussian; radius and samples as DropShadow takes them),
// in `color`, moved by the offsets. Put it inside the Text with z: -1, so it lies under the
// glyphs, which stay crisp; it reads the text, font, padding, alignment and elision from its
// parent. Painted once and shared by every shadow of the same text and look.
//
//   color                               the shadow's colour and opacity
//   radius, samples                     DropShadow's blur
//   horizontalOffset, verticalOffset    points
class ThemeTextShadow : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(int samples MEMBER m_samples WRITE setSamples NOTIFY shadowChanged)
    Q_PROPERTY(qreal horizontalOffset MEMBER m_horizontalOffset WRITE setHorizontalOffset NOTIFY shadowChanged)
    Q_PROPERTY(qreal verticalOffset MEMBER m_verticalOffset WRITE setVerticalOffset NOTIFY shadowChanged)

public:
    explicit ThemeTextShadow(QQuickItem *parent = nullptr);

    void setColor(const QColor &color);
    void setRadius(qreal radius);
    void setSamples(int samples);
    void setHorizontalOffset(qreal offset);
    void setVerticalOffset(qreal offset);

    // The line the parent Text shows, where its baseline starts, in the parent's coordinates.
    struct Line {
        QString text;
        QFont font;
        QPointF baseline;
    };
    Line line() const;

    void paintContent(QPainter *painter) override;
    qreal overflow() const override;
    QByteArray paintKey() const override;

signals:
    void shadowChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void followParent(QQuickItem *parent);
    Q_SLOT void shadowMoved();

    QColor m_color = Qt::black;
    qreal m_radius = 4;
    int m_samples = 9;
    qreal m_horizontalOffset = 0;
    qreal m_verticalOffset = 0;
    QList<QMetaObject::Connection> m_parentChanges;
};
