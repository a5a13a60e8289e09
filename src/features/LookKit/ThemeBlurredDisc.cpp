#include "features/LookKit/ThemeBlurredDisc.h"

#include "features/LookKit/ThemeGeometry.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// Stops along the radius; the profile between them is smooth enough that straight pieces
// stay within a few thousandths of it.
constexpr int kProfileStops = 32;

} // namespace

ThemeBlurredDisc::ThemeBlurredDisc(QQuickItem *parent) : ThemePaintedItem(parent) {}

void ThemeBlurredDisc::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    repaint();
}

void ThemeBlurredDisc::setBlurRadius(qreal radius)
{
    radius = std::max(qreal(0), radius);
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    updateProfile();
    emit blurRadiusChanged();
    repaint();
}

void ThemeBlurredDisc::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    updateProfile();
    ThemePaintedItem::geometryChange(newGeometry, oldGeometry);
}

void ThemeBlurredDisc::updateProfile()
{
    const qreal radius = std::max(qreal(0), width() / 2);
    if (radius == m_profileRadius && m_blurRadius == m_profileSigma)
        return;
    m_profileRadius = radius;
    m_profileSigma = m_blurRadius;
    m_profile = ThemeGeometry::blurredDiscProfile(radius, m_blurRadius, kProfileStops);
}

qreal ThemeBlurredDisc::overflow() const
{
    const qreal stretch = width() > 0 ? std::max(qreal(1), height() / width()) : 1;
    return 3 * m_blurRadius * stretch;
}

qreal ThemeBlurredDisc::textureDensity() const
{
    // Eight pixels a blur radius keep the straight pieces between them within a fraction of a
    // colour step of the profile.
    constexpr qreal kPixelsPerBlurRadius = 8;
    const qreal pixels = m_blurRadius * devicePixelRatio();
    return pixels > kPixelsPerBlurRadius ? kPixelsPerBlurRadius / pixels : 1;
}

void ThemeBlurredDisc::paintContent(QPainter *painter)
{
    const qreal rx = width() / 2, ry = height() / 2;
    if (rx <= 0 || ry <= 0 || m_color.alpha() == 0)
        return;
    const qreal extent = ThemeGeometry::blurredDiscExtent(rx, m_blurRadius);
    QRadialGradient gradient(QPointF(0, 0), extent);
    for (const QPointF &stop : m_profile) {
        QColor color = m_color;
        color.setAlphaF(float(m_color.alphaF() * stop.y()));
        gradient.setColorAt(stop.x(), color);
    }
    painter->translate(rx, ry);
    // An ellipse is the disc across its width, stretched to its height.
    painter->scale(1, ry / rx);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(QPointF(0, 0), extent, extent);
}
