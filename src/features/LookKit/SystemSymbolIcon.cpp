/*
 * Paints a named symbol as a square, tinted image inside a Qt Quick item. Setters and size, scene
 * or pixel-ratio changes call render(), which rebuilds m_image in device pixels and asks for a
 * repaint, and paint() only centres that image. A symbol the icon theme has is drawn from its icon
 * and recoloured; any other symbol is drawn as a text glyph.
 */
#include "features/LookKit/SystemSymbolIcon.h"

#include "platform/SystemSymbols.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

SystemSymbolIcon::SystemSymbolIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    updateImplicitSize();
}

void SystemSymbolIcon::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    platform::IconTheme::ensureUsable();
    // The name is resolved once here and kept only when the theme has an icon for it. An empty
    // m_iconName sends render() to the glyph.
    const QString name = platform::SystemSymbols::iconName(symbol, symbol.endsWith(QLatin1String(".fill")));
    m_iconName = platform::SystemSymbols::source(name).isNull() ? QString() : name;
    emit symbolChanged();
    render();
}

void SystemSymbolIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    render();
}

void SystemSymbolIcon::setPointSize(qreal size)
{
    if (qFuzzyCompare(size, m_pointSize))
        return;
    m_pointSize = size;
    updateImplicitSize();
    emit pointSizeChanged();
    render();
}

void SystemSymbolIcon::updateImplicitSize()
{
    setImplicitSize(boxSide(m_pointSize), boxSide(m_pointSize));
}

void SystemSymbolIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        render();
}

void SystemSymbolIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        render();
}

void SystemSymbolIcon::render()
{
    m_image = {};
    // The side is the smallest of width, height and boxSide of the point size, so a larger item
    // still draws the symbol at its box size.
    const qreal side = std::min({width(), height(), boxSide(m_pointSize)});
    if (side > 0 && !m_symbol.isEmpty()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The window's device pixel ratio is applied and the result rounded up: a 17-unit side at
        // ratio 1.5 gives ceil(25.5) = 26 pixels. Without a window, the ratio is 1.
        const int pixels = int(std::ceil(side * ratio));
        if (!m_iconName.isEmpty())
            m_image = platform::SystemSymbols::source(m_iconName).pixmap(QSize(pixels, pixels)).toImage();
        if (!m_image.isNull()) {
            m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&m_image);
            // SourceIn keeps each pixel's alpha and replaces its colour, so the icon's shape takes
            // m_color.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(m_image.rect(), m_color);
        } else {
            m_image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.fill(Qt::transparent);
            QPainter glyph(&m_image);
            QFont font(QStringLiteral("Inter"));
            font.setPixelSize(std::max(1, int(std::lround(m_pointSize * ratio))));
            glyph.setFont(font);
            glyph.setPen(m_color);
            glyph.setRenderHint(QPainter::TextAntialiasing);
            glyph.drawText(m_image.rect(), Qt::AlignCenter, platform::SystemSymbols::glyph(m_symbol));
        }
    }
    // This runs even when the image was cleared, so an emptied symbol or a zero size erases what
    // was drawn.
    update();
}

void SystemSymbolIcon::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const qreal side = std::min({width(), height(), boxSide(m_pointSize)});
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(box, m_image);
}
