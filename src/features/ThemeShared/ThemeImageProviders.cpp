/*
 * Serves the views' pictures from two places: a mutex-guarded table of held pictures with a holder
 * count per key, and the ClipThumbnails cache behind it. The clip provider reads through
 * clipImage, so a picture some view holds is served even when the cache no longer has it. Icons
 * come from the desktop icon theme. Decoding goes through probeImage first, which reads only the
 * header, applies orientation and refuses pictures over Qt's allocation limit, so decodeImage
 * never starts a decode that would fail there.
 */
#include "features/ThemeShared/ThemeImageProviders.h"

#include "features/ThemeShared/ClipThumbnails.h"
#include "platform/SystemSymbols.h"

#include <QBuffer>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>

namespace ThemeImageProviders {

namespace {

// Function-local statics, so the table and its lock exist from first use on whichever thread comes
// first.
QMutex &heldMutex()
{
    static QMutex mutex;
    return mutex;
}

// The pictures views show, by key, with the number of views holding each.
struct HeldPicture {
    QImage image;
    int holders = 0;
};

QHash<QString, HeldPicture> &held()
{
    static QHash<QString, HeldPicture> pictures;
    return pictures;
}

// Icons are drawn on the main thread (pixmaps cannot be made elsewhere).
class FileIconProvider final : public QQuickImageProvider {
public:
    FileIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        platform::IconTheme::ensureUsable();
        // At least 32 pixels a side, whatever size QML asks for, including none at all.
        const int side = std::max({requestedSize.width(), requestedSize.height(), 32});
        QIcon icon = QIcon::fromTheme(id);
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        QPixmap pixmap = icon.pixmap(QSize(side, side));
        // When the theme has neither icon the pixmap is null, so a transparent square of the same
        // side is returned and the Image still gets a size.
        if (pixmap.isNull()) {
            pixmap = QPixmap(side, side);
            pixmap.fill(Qt::transparent);
        }
        if (size)
            *size = pixmap.size();
        return pixmap;
    }
};

// Serves pictures already decoded: those views hold, else those still in the cache.
class ClipImageProvider final : public QQuickImageProvider {
public:
    ClipImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const QImage image = clipImage(id);
        if (size)
            *size = image.size();
        return image;
    }
};

// The bytes a decoded image of `size` and `format` takes, as Qt's allocation check counts them.
qint64 decodedBytes(QSize size, QImage::Format format)
{
    // Lines are padded to 32 bits: a width of 3 at 24 bits takes (72 + 31) / 32 × 4 = 12 bytes a
    // line. An unknown format is counted as 32 bits.
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * std::max(depth, 1) + 31) / 32 * 4;
    return bytesPerLine * size.height();
}

} // namespace

ImageProbe probeImage(QImageReader &reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // allocationLimit() is in megabytes, and a limit of 0 turns the check off.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && decodedBytes(size, reader.imageFormat()) > limit)
        return {};
    // The header gives the stored size; a quarter turn swaps it so that pixelSize is the upright
    // one.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return {true, size};
}

ImageProbe probeImage(const QByteArray &bytes)
{
    // QBuffer needs a modifiable array, so the bytes are copied first.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return probeImage(reader);
}

QImage decodeImage(QIODevice *device, const QSize &boundingSize, ImageProbe *probe)
{
    QImageReader reader(device);
    const ImageProbe header = probeImage(reader);
    if (probe)
        *probe = header;
    if (!header.isImage)
        return {};
    // Only ever shrinks: both bounds must be positive and the picture larger on some side.
    // expandedTo keeps a very thin picture at least one pixel across.
    if (boundingSize.width() > 0 && boundingSize.height() > 0 &&
        (header.pixelSize.width() > boundingSize.width() || header.pixelSize.height() > boundingSize.height())) {
        // The reader scales before it turns the picture upright.
        QSize scaled = header.pixelSize.scaled(boundingSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // The fitted upright size is therefore turned back: upright 3000 × 4000 bounded by 300 ×
        // 300 fits to 225 × 300, and the reader is asked for 300 × 225.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    return reader.read();
}

void install(QQmlEngine *engine)
{
    if (!engine)
        return;
    // Each provider is added only once, and the engine owns the providers it is given.
    if (!engine->imageProvider(kFileIconProvider))
        engine->addImageProvider(kFileIconProvider, new FileIconProvider);
    if (!engine->imageProvider(kClipImageProvider))
        engine->addImageProvider(kClipImageProvider, new ClipImageProvider);
}

void holdClipImage(const QString &key, const QImage &image)
{
    QMutexLocker locker(&heldMutex());
    // operator[] makes an empty entry on the first hold; a later hold of the same key replaces the
    // picture and adds one holder.
    HeldPicture &picture = held()[key];
    picture.image = image;
    ++picture.holders;
}

QImage clipImage(const QString &key)
{
    {
        // The lock covers only the table; the thumbnail cache is asked after it is released.
        QMutexLocker locker(&heldMutex());
        const auto found = held().constFind(key);
        if (found != held().constEnd())
            return found->image;
    }
    if (std::optional<ClipThumbnails::Thumbnail> thumbnail = ClipThumbnails::cached(key))
        return thumbnail->image;
    return {};
}

void releaseClipImage(const QString &key)
{
    QMutexLocker locker(&heldMutex());
    auto found = held().find(key);
    // Releasing a key that was never held does nothing; the entry goes when its last holder
    // releases it.
    if (found != held().end() && --found->holders <= 0)
        held().erase(found);
}

} // namespace ThemeImageProviders
