/*
 * Paints a clip's picture or a local image file, stretched to the item's device pixels, optionally
 * recoloured through ThemeBlur and given rounded corners. The image is read once per source
 * change, in setSource. Look setters emit lookChanged and repaint through changeLook. paintContent
 * rebuilds the shaped image on each paint, and paintKey joins every input that changes the painted
 * result into one key.
 */
#include "features/ThemeShared/ThemeClipPicture.h"

#include "features/LookKit/ThemeBlur.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The picture behind a source: a clip's, as its image source serves it, or a local file's.
QImage pictureOf(const QUrl &source)
{
    if (source.isEmpty())
        return {};
    if (source.scheme() == QLatin1String("image") && source.host() == ThemeImageProviders::kClipImageProvider)
        return ThemeImageProviders::clipImage(source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1));
    if (source.isLocalFile()) {
        QImageReader reader(source.toLocalFile());
        // Auto-transform applies the orientation stored in the file.
        reader.setAutoTransform(true);
        return reader.read();
    }
    // Any other scheme gives a null image, which status reports as Error.
    return {};
}

bool filters(const QColor &multiply, qreal saturation, qreal contrast)
{
    // White, saturation 1 and contrast 1 leave the picture unchanged, so the filter pass is
    // skipped. Only rgb is compared, so the multiply colour's alpha is ignored.
    return multiply.rgb() != QColor(Qt::white).rgb() || !qFuzzyCompare(saturation, 1.0) ||
           !qFuzzyCompare(contrast, 1.0);
}

} // namespace

ThemeClipPicture::ThemeClipPicture(QQuickItem *parent) : ThemePaintedItem(parent) {}

void ThemeClipPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_picture = pictureOf(source);
    emit sourceChanged();
    repaint();
}

ThemeClipPicture::Status ThemeClipPicture::status() const
{
    if (m_source.isEmpty())
        return Null;
    // Empty source is Null; a source that gives no image is Error.
    return m_picture.isNull() ? Error : Ready;
}

void ThemeClipPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    changeLook();
}

void ThemeClipPicture::setMultiplyColor(const QColor &color)
{
    if (color == m_multiplyColor)
        return;
    m_multiplyColor = color;
    changeLook();
}

void ThemeClipPicture::setSaturation(qreal saturation)
{
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    changeLook();
}

void ThemeClipPicture::setContrast(qreal contrast)
{
    if (qFuzzyCompare(contrast, m_contrast))
        return;
    m_contrast = contrast;
    changeLook();
}

void ThemeClipPicture::changeLook()
{
    emit lookChanged();
    repaint();
}

QImage ThemeClipPicture::shaped(const QImage &picture, QSize pixels, qreal radius, const QColor &multiply,
                                qreal saturation, qreal contrast)
{
    // The picture is stretched to exactly `pixels`, ignoring its aspect ratio.
    if (picture.isNull() || pixels.isEmpty())
        return {};
    // Area sampling on the way down: a picture decoded larger than the card would alias.
    QImage shown = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (filters(multiply, saturation, contrast))
        ThemeBlur::filter(shown, multiply, saturation, contrast);
    if (radius <= 0)
        return shown;
    // Rounded through a mask, so the corners are antialiased.
    QImage rounded(pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter corners(&rounded);
    corners.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
    // Paints an opaque rounded shape; SourceIn then keeps the picture only where that shape is,
    // with antialiased edges.
    corners.fillPath(outline, Qt::black);
    corners.setCompositionMode(QPainter::CompositionMode_SourceIn);
    corners.drawImage(0, 0, shown);
    corners.end();
    return rounded;
}

void ThemeClipPicture::paintContent(QPainter *painter)
{
    const qreal ratio = devicePixelRatio();
    // The 0.001 absorbs floating-point error. A width of 100 at ratio 1.5 can compute as
    // 150.0000001, which would round up to 151 without it and stays 150 with it.
    const QSize pixels(qCeil(width() * ratio - 0.001), qCeil(height() * ratio - 0.001));
    // The radius is scaled to device pixels: 8 at ratio 2 becomes 16.
    const QImage shown = shaped(m_picture, pixels, m_radius * ratio, m_multiplyColor, m_saturation, m_contrast);
    if (shown.isNull())
        return;
    // Drawn in logical coordinates, so each image pixel maps to one device pixel.
    painter->drawImage(QRectF(0, 0, pixels.width() / ratio, pixels.height() / ratio), shown);
}

QByteArray ThemeClipPicture::paintKey() const
{
    // A picture that could not be read is not shared: a later one under the same source is.
    if (m_picture.isNull())
        return {};
    // The image's cacheKey changes with every new image, so re-reading the same source yields a
    // new key.
    return "clippicture:" + m_source.toEncoded() + '|' + QByteArray::number(m_radius) + '|' +
           QByteArray::number(m_multiplyColor.rgba()) + '|' + QByteArray::number(m_saturation) + '|' +
           QByteArray::number(m_contrast) + '|' + QByteArray::number(m_picture.cacheKey());
}
