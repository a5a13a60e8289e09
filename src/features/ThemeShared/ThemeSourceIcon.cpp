/*
 * Draws an application icon given as base64 text. The text is checked, decoded once per distinct
 * text and cached under its SHA-1, then painted fitted and centred in the box, optionally tinted,
 * with rounded corners and a blurred drop shadow beneath. Every look setter goes through setLook,
 * which emits lookChanged and repaints so the canvas is re-laid for a new overflow. paintKey
 * gathers every input that changes the pixels, and an icon that failed to decode paints nothing.
 */
#include "features/ThemeShared/ThemeSourceIcon.h"

#include "features/LookKit/ThemeBlur.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// Application icons are stored at 64 × 64; anything far beyond is not one.
constexpr int kLargestSide = 1024;
// The longest base64 text accepted, checked before any decoding work.
constexpr qsizetype kLongestText = 4 * 1024 * 1024;
// Decoded icons kept, in bytes of pixels.
constexpr qsizetype kCacheBytes = 8 * 1024 * 1024;

// Accepts only the standard alphabet in groups of four, with '=' allowed only at the end and at
// most twice: text ending in two letters and "==" passes, while any letter after an '=' fails.
bool isStandardBase64(const QString &text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool alphabet =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        if (c == u'=') {
            ++padding;
        } else if (!alphabet || padding > 0) {
            return false;
        }
    }
    return padding <= 2;
}

QImage decodeUncached(const QString &base64)
{
    if (base64.size() > kLongestText || !isStandardBase64(base64))
        return {};
    // toLatin1 loses nothing here, because the check above lets through ASCII only.
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header size is checked first so an oversized icon is rejected before decoding; it is
    // checked again after read() for formats whose header gives no size.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kLargestSide || size.height() > kLargestSide))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return {};
    // Returned in one fixed format whatever the source file used.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QCache<QByteArray, QImage> &cache()
{
    // The cost counts pixel bytes, so the least recently used icons are dropped once about 8 MiB
    // are held.
    static QCache<QByteArray, QImage> images(kCacheBytes);
    return images;
}

} // namespace

ThemeSourceIcon::ThemeSourceIcon(QQuickItem *parent) : ThemePaintedItem(parent)
{
    connect(this, &QQuickItem::smoothChanged, this, [this] { repaint(); });
}

QImage ThemeSourceIcon::decode(const QString &base64)
{
    if (base64.isEmpty())
        return {};
    // Keyed by the SHA-1 of the text, so equal texts from different items share one decoded image.
    const QByteArray key = QCryptographicHash::hash(base64.toUtf8(), QCryptographicHash::Sha1);
    if (const QImage *cached = cache().object(key))
        return *cached;
    QImage image = decodeUncached(base64);
    // Failures are remembered too (as null images), so a broken icon is read only once.
    cache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    return image;
}

void ThemeSourceIcon::setBase64(const QString &base64)
{
    if (base64 == m_base64)
        return;
    m_base64 = base64;
    m_image = decode(base64);
    // The hex hash stands for the picture in paintKey; it stays empty for undecodable text, so
    // every broken icon gets the same "none" key.
    m_imageKey =
        m_image.isNull() ? QByteArray() : QCryptographicHash::hash(base64.toUtf8(), QCryptographicHash::Sha1).toHex();
    emit base64Changed();
    repaint();
}

// Shared by all look setters: an unchanged value emits nothing, and a change repaints, which also
// re-lays the canvas when a shadow setting moves overflow().
void ThemeSourceIcon::setLook(auto &member, const auto &value)
{
    if (member == value)
        return;
    member = value;
    emit lookChanged();
    repaint();
}

void ThemeSourceIcon::setTint(const QColor &tint)
{
    setLook(m_tint, tint);
}

void ThemeSourceIcon::setCornerRadius(qreal radius)
{
    setLook(m_cornerRadius, radius);
}

void ThemeSourceIcon::setShadowColor(const QColor &color)
{
    setLook(m_shadowColor, color);
}

void ThemeSourceIcon::setShadowRadius(qreal radius)
{
    setLook(m_shadowRadius, radius);
}

void ThemeSourceIcon::setShadowSamples(int samples)
{
    setLook(m_shadowSamples, samples);
}

void ThemeSourceIcon::setShadowHorizontalOffset(qreal offset)
{
    setLook(m_shadowHorizontalOffset, offset);
}

void ThemeSourceIcon::setShadowVerticalOffset(qreal offset)
{
    setLook(m_shadowVerticalOffset, offset);
}

qreal ThemeSourceIcon::overflow() const
{
    if (m_shadowColor.alpha() == 0)
        return 0;
    // Room for the blur and its offset: radius 4 with offsets (2, -3) needs ceil(4 + 1 + 3) = 8
    // points on each side; a fully transparent shadow needs none.
    return std::ceil(m_shadowRadius + 1 +
                     std::max(std::abs(m_shadowHorizontalOffset), std::abs(m_shadowVerticalOffset)));
}

QByteArray ThemeSourceIcon::paintKey() const
{
    if (m_imageKey.isEmpty())
        return "sourceIcon:none";
    // Size, smoothing, tint, corners and every shadow setting enter the key, so two icons with
    // equal keys paint the same pixels.
    return "sourceIcon:" + m_imageKey + '|' + QByteArray::number(width()) + 'x' + QByteArray::number(height()) + '|' +
           (smooth() ? "smooth" : "sharp") + '|' + m_tint.name(QColor::HexArgb).toLatin1() + '|' +
           QByteArray::number(m_cornerRadius) + '|' + m_shadowColor.name(QColor::HexArgb).toLatin1() + '/' +
           QByteArray::number(m_shadowRadius) + '/' + QByteArray::number(m_shadowSamples) + '/' +
           QByteArray::number(m_shadowHorizontalOffset) + ',' + QByteArray::number(m_shadowVerticalOffset);
}

void ThemeSourceIcon::paintIcon(QPainter *painter) const
{
    // Fitted with its aspect kept and centred: a 64 × 64 icon in a 20 × 14 box is drawn 14 × 14 at
    // (3, 0).
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    QImage shown = m_image;
    if (smooth()) {
        // Scaled down with area sampling first: a 64-pixel icon shown at 14 points would alias.
        const QSize pixels = (fitted * devicePixelRatio()).toSize();
        // Only shrinks, in device pixels; when the target is as wide as the image or wider, the
        // original is drawn.
        if (pixels.isValid() && pixels.width() < m_image.width())
            shown = m_image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A white tint skips both the conversion and the filter.
    if (m_tint != QColor(Qt::white)) {
        shown = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ThemeBlur::filter(shown, m_tint, 1, 1);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    if (m_cornerRadius > 0) {
        // Rounded through an image, so the corners are antialiased.
        QImage rounded(QSize(qCeil(target.width() * devicePixelRatio()), qCeil(target.height() * devicePixelRatio())),
                       QImage::Format_ARGB32_Premultiplied);
        rounded.fill(Qt::transparent);
        QPainter corners(&rounded);
        corners.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The radius is scaled to device pixels, like the image it rounds.
        const qreal radius = m_cornerRadius * devicePixelRatio();
        outline.addRoundedRect(QRectF(QPointF(0, 0), rounded.size()), radius, radius);
        corners.fillPath(outline, Qt::black);
        // The icon only where the outline lies, as much as it covers each pixel.
        corners.setCompositionMode(QPainter::CompositionMode_SourceIn);
        corners.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
        corners.drawImage(QRectF(QPointF(0, 0), rounded.size()), shown);
        corners.end();
        shown = rounded;
    }
    // drawImage scales the device-pixel image back into the target, which is measured in points.
    painter->drawImage(target, shown);
    painter->restore();
}

void ThemeSourceIcon::paintContent(QPainter *painter)
{
    // Nothing is drawn for an icon that did not decode, or for an empty box.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // The shadow is painted first so the icon lies over it. Its kernel radius and samples are
    // scaled to device pixels, and the offsets are rounded to whole points before scaling: at
    // ratio 2, radius 3 with 9 samples becomes a kernel of 6 and 18.
    if (m_shadowColor.alpha() > 0) {
        const qreal ratio = devicePixelRatio();
        ThemeBlur::paintShadow(
            painter, [this](QPainter *through) { paintIcon(through); },
            ThemeBlur::dropShadowKernel(m_shadowRadius * ratio, int(m_shadowSamples * ratio)), m_shadowColor,
            QPointF(std::round(m_shadowHorizontalOffset), std::round(m_shadowVerticalOffset)) * ratio);
    }
    paintIcon(painter);
}
