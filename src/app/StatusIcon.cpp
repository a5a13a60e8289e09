#include "app/StatusIcon.h"

#include "features/LookKit/SystemColors.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawGlyph(int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);

    QPen pen(color, 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The board, its clip and three lines of text.
    painter.drawRoundedRect(QRectF(2.7, 2.7, 10.6, 12.1), 1.6, 1.6);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(5.4, 1.2, 5.2, 2.8), 0.9, 0.9);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(5.3, 7.2), QPointF(10.7, 7.2));
    painter.drawLine(QPointF(5.3, 9.6), QPointF(10.7, 9.6));
    painter.drawLine(QPointF(5.3, 12.0), QPointF(8.8, 12.0));
    return pixmap;
}

} // namespace

QColor StatusIcon::glyphColor(bool dark)
{
    // The label colour, opaque: a tray bar does not blend it with what lies behind.
    QColor color = SystemColors::color(SystemColors::Name::Label, dark);
    color.setAlpha(255);
    return color;
}

QIcon StatusIcon::icon(bool dark)
{
    const QColor color = glyphColor(dark);
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(drawGlyph(size, color));
    return icon;
}
