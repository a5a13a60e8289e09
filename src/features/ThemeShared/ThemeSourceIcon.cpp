#include "features/ThemeShared/ThemeSourceIcon.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QImageReader>
#include <QPainter>

namespace {

// Application icons are stored at 64 × 64; anything far beyond is not one.
constexpr int kLargestSide = 1024;
constexpr qsizetype kLongestText = 4 * 1024 * 1024;
// Decoded icons kept, in bytes of pixels.
constexpr qsizetype kCacheBytes = 8 * 1024 * 1024;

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
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kLargestSide || size.height() > kLargestSide))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QCache<QByteArray, QImage> &cache()
{
    static QCache<QByteArray, QImage> images(kCacheBytes);
    return images;
}

} // namespace

ThemeSourceIcon::ThemeSourceIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::smoothChanged, this, [this] { update(); });
}

QImage ThemeSourceIcon::decode(const QString &base64)
{
    if (base64.isEmpty())
        return {};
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
    emit base64Changed();
    update();
}

void ThemeSourceIcon::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    if (!smooth()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(target, m_image);
        return;
    }
    // Scaled down with area sampling first: a 64-pixel icon shown at 14 points would alias.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (fitted * ratio).toSize();
    const QImage shown = pixels.isValid() && pixels.width() < m_image.width()
                             ? m_image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : m_image;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, shown);
}
