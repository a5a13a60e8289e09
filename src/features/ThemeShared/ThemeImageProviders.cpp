#include "features/ThemeShared/ThemeImageProviders.h"

#include "platform/SystemSymbols.h"

#include <QBuffer>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace ThemeImageProviders {

namespace {

QMutex &heldMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QByteArray> &held()
{
    static QHash<QString, QByteArray> bytes;
    return bytes;
}

// Icons are drawn on the main thread (pixmaps cannot be made elsewhere).
class FileIconProvider final : public QQuickImageProvider {
public:
    FileIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        platform::IconTheme::ensureUsable();
        const int side = std::max({requestedSize.width(), requestedSize.height(), 32});
        QIcon icon = QIcon::fromTheme(id);
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        QPixmap pixmap = icon.pixmap(QSize(side, side));
        if (pixmap.isNull()) {
            pixmap = QPixmap(side, side);
            pixmap.fill(Qt::transparent);
        }
        if (size)
            *size = pixmap.size();
        return pixmap;
    }
};

// Decodes on the loading thread of an asynchronous Image.
class ClipImageProvider final : public QQuickImageProvider {
public:
    ClipImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        QByteArray bytes;
        {
            QMutexLocker locker(&heldMutex());
            bytes = held().value(id);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize natural = reader.size();
        if (natural.isValid() && requestedSize.width() > 0 && requestedSize.height() > 0 &&
            (natural.width() > requestedSize.width() || natural.height() > requestedSize.height()))
            reader.setScaledSize(natural.scaled(requestedSize, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

void install(QQmlEngine *engine)
{
    if (!engine)
        return;
    if (!engine->imageProvider(kFileIconProvider))
        engine->addImageProvider(kFileIconProvider, new FileIconProvider);
    if (!engine->imageProvider(kClipImageProvider))
        engine->addImageProvider(kClipImageProvider, new ClipImageProvider);
}

void holdClipImage(const QString &key, const QByteArray &bytes)
{
    QMutexLocker locker(&heldMutex());
    held().insert(key, bytes);
}

void releaseClipImage(const QString &key)
{
    QMutexLocker locker(&heldMutex());
    held().remove(key);
}

} // namespace ThemeImageProviders
