/*
 * Loads one image file for the preview off the UI thread and hands the decoded picture to QML
 * through an image provider, keyed by a string per load. Each reload bumps a generation counter.
 * The pool task posts its result back through the application object, and the result is applied
 * only if the model still exists and no later load has started. Decoded pictures sit in a
 * process-wide map under a mutex. show() adds to it, and release() removes the entry at the next
 * load or on destruction. The provider reads the map from whatever thread asks for a picture.
 */
#include "features/ClipPreview/SingleImageFilePreviewModel.h"

#include "core/ByteCountFormatter.h"
#include "features/ClipPreview/ClipPreviewRendererFactory.h"
#include "features/ClipPreview/ImageClipPreviewModel.h"
#include "features/ThemeShared/ThemeImageProviders.h"
#include "platform/SafeFile.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QThreadPool>
#include <QtMath>

namespace {

// Shared by all models and atomic, so each loaded picture gets its own key.
QAtomicInteger<quint64> s_nextKey = 0;

QMutex &heldMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QImage> &held()
{
    static QHash<QString, QImage> images;
    return images;
}

// Serves the pictures the models hold, already decoded.
class HeldImageProvider final : public QQuickImageProvider {
public:
    HeldImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        QImage image;
        {
            QMutexLocker locker(&heldMutex());
            // An id whose entry has already been released gives a null image.
            image = held().value(id);
        }
        // Reports the held picture's size, which is already scaled to the bounding size, so the
        // requested size is not used.
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

std::optional<SingleImageFilePreviewModel::LoadedImage>
SingleImageFilePreviewModel::loadImage(const QString &path, const QSize &boundingSize)
{
    // A null file ends the load with nothing, before any bytes are decoded.
    const std::unique_ptr<QFile> file = platform::SafeFile::open(path, kMaxFileBytes);
    if (!file)
        return std::nullopt;
    ThemeImageProviders::ImageProbe probe;
    // The probe records the file's own pixel size, while the returned image is scaled down to the
    // bounding size.
    QImage image = ThemeImageProviders::decodeImage(file.get(), boundingSize, &probe);
    if (image.isNull())
        return std::nullopt;
    return LoadedImage{std::move(image), probe.pixelSize};
}

SingleImageFilePreviewModel::SingleImageFilePreviewModel(QObject *parent) : QObject(parent) {}

SingleImageFilePreviewModel::~SingleImageFilePreviewModel()
{
    release();
}

void SingleImageFilePreviewModel::setClipRecordVariant(const QVariant &clip)
{
    m_clip = clip.value<ClipRecord>();
    // A clip that is not a single image file leaves an empty FileInfo, so its path is empty.
    m_file = ClipPreviewRendererFactory::singleImageFile(m_clip).value_or(ClipRecord::FileInfo{});
    emit clipRecordChanged();
    // Before componentComplete the clip is only stored; the first load waits for completion.
    if (m_complete)
        reload();
}

void SingleImageFilePreviewModel::setBoundingSize(const QSizeF &sizeF)
{
    // Rounding up keeps the decode from being smaller than the view: 200.3 × 100 becomes 201 ×
    // 100.
    const QSize size(qCeil(sizeF.width()), qCeil(sizeF.height()));
    if (size == m_boundingSize)
        return;
    m_boundingSize = size;
    emit boundingSizeChanged();
    // The first load waits for the view's size; later sizes keep the picture it has.
    if (m_complete && m_generation == 0)
        reload();
}

QString SingleImageFilePreviewModel::sizeText() const
{
    if (!m_file.size || *m_file.size < 1)
        return {};
    return ByteCountFormatter::fileString(*m_file.size);
}

void SingleImageFilePreviewModel::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    // Added once per engine, and the engine owns it; later models reuse the same provider.
    if (engine && !engine->imageProvider(kImageProvider))
        engine->addImageProvider(kImageProvider, new HeldImageProvider);
}

void SingleImageFilePreviewModel::componentComplete()
{
    m_complete = true;
    // If the size is already known, load now; otherwise setBoundingSize starts the first load when
    // the size arrives.
    if (!m_boundingSize.isEmpty())
        reload();
}

void SingleImageFilePreviewModel::reload()
{
    if (m_boundingSize.isEmpty())
        return;
    // The previous picture is dropped first, so hasImage reads false during loading and its map
    // entry does not linger.
    release();
    m_dimensions.clear();
    m_isLoading = true;
    // Announces isLoading as true, with the source and dimensions now empty.
    emit loaded();

    // Pre-increment makes the first generation 1, so 0 means no load has started yet, as
    // setBoundingSize checks.
    const quint64 generation = ++m_generation;
    // Results go through the application object: this model may be gone by then.
    QPointer<SingleImageFilePreviewModel> self(this);
    // The task captures copies of the path and size plus a guarded pointer, so the pool thread
    // never reads the model's fields.
    QThreadPool::globalInstance()->start([self, generation, path = m_file.path, bounding = m_boundingSize] {
        std::optional<LoadedImage> image = loadImage(path, bounding);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, image = std::move(image)] {
                // A result for a destroyed model, or one overtaken by a newer reload, is dropped
                // along with its image.
                if (self && self->m_generation == generation)
                    self->show(image);
            },
            Qt::QueuedConnection);
    });
}

void SingleImageFilePreviewModel::show(const std::optional<LoadedImage> &image)
{
    // A failed load still ends loading; its source stays empty, so hasImage reads false.
    m_isLoading = false;
    if (image) {
        // Keys are decimal strings, "1", "2", and so on, unique across all models in the process.
        m_key = QString::number(++s_nextKey);
        {
            QMutexLocker locker(&heldMutex());
            held().insert(m_key, image->image);
        }
        m_source = QUrl(QStringLiteral("image://%1/%2").arg(kImageProvider, m_key));
        // The dimensions are those of the picture in the file, not of the scaled copy being
        // served.
        m_dimensions = ImageClipPreviewModel::dimensionsText(image->pixelSize.width(), image->pixelSize.height());
    }
    emit loaded();
}

void SingleImageFilePreviewModel::release()
{
    // Nothing is held before the first successful load or after a release.
    if (m_key.isEmpty())
        return;
    {
        QMutexLocker locker(&heldMutex());
        held().remove(m_key);
    }
    m_key.clear();
    m_source.clear();
}
