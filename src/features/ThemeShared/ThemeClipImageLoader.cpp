/*
 * Each load carries a generation number, and its callback shows its result only when that number
 * is still the current one. A shown picture is held in ThemeImageProviders under its key and
 * released on clear or destruction. Reloads wait for componentComplete, so the initial QML
 * property assignments do not start several loads.
 */
#include "features/ThemeShared/ThemeClipImageLoader.h"

#include "features/ThemeShared/ThemeImageProviders.h"

#include <QPointer>
#include <QQmlEngine>
#include <QtMath>

ThemeClipImageLoader::ThemeClipImageLoader(QObject *parent) : QObject(parent) {}

ThemeClipImageLoader::~ThemeClipImageLoader()
{
    // Releases the held picture so the provider does not keep it after the loader is gone.
    if (!m_key.isEmpty())
        ThemeImageProviders::releaseClipImage(m_key);
}

QVariant ThemeClipImageLoader::clipVariant() const
{
    return QVariant::fromValue(m_clip);
}

void ThemeClipImageLoader::setClipVariant(const QVariant &clip)
{
    const ClipRecord record = clip.value<ClipRecord>();
    const bool uuidChanged = record.uuid != m_clip.uuid;
    m_clip = record;
    emit clipRecordChanged();
    // Only a uuid change reloads. Other changed fields update clipRecord but keep the picture.
    if (uuidChanged && m_complete)
        reload();
}

void ThemeClipImageLoader::classBegin()
{
    ThemeImageProviders::install(qmlEngine(this));
}

void ThemeClipImageLoader::componentComplete()
{
    m_complete = true;
    reload();
}

void ThemeClipImageLoader::setMaximumPixelSize(const QSizeF &requested)
{
    // Example: 100.2 × 50 becomes 101 × 50.
    const QSize size(qCeil(requested.width()), qCeil(requested.height()));
    if (size == m_maximumPixelSize)
        return;
    m_maximumPixelSize = size;
    emit maximumPixelSizeChanged();
    if (m_complete)
        reload();
}

QSize ThemeClipImageLoader::bound() const
{
    // A size with any non-positive side falls back to 1024 × 1024.
    return m_maximumPixelSize.isEmpty() ? kDefaultPixelSize : m_maximumPixelSize;
}

void ThemeClipImageLoader::reload()
{
    clear();
    // The generation is raised even for an empty uuid, so a pending callback from an earlier clip
    // is dropped.
    const quint64 generation = ++m_generation;
    if (m_clip.uuid.isEmpty())
        return;
    const QString key = ClipThumbnails::key(m_clip.uuid, bound());
    // Decoded before: shown at once, with no placeholder in between.
    if (std::optional<ClipThumbnails::Thumbnail> thumbnail = ClipThumbnails::cached(key)) {
        show(key, ClipThumbnails::Result{true, std::move(thumbnail)});
        return;
    }
    m_isLoading = true;
    emit loaded();
    // Guards against a callback that arrives after the loader is destroyed.
    QPointer<ThemeClipImageLoader> self(this);
    ClipThumbnails::load(m_clip, bound(), this, [self, generation, key](const ClipThumbnails::Result &result) {
        if (self && self->m_generation == generation)
            self->show(key, result);
    });
}

void ThemeClipImageLoader::show(const QString &key, const ClipThumbnails::Result &result)
{
    m_isLoading = false;
    m_hasData = result.hasData;
    // Without a thumbnail the source stays empty and hasImage stays false, while hasData still
    // reports whether bytes were found.
    if (result.thumbnail) {
        m_key = key;
        ThemeImageProviders::holdClipImage(m_key, result.thumbnail->image);
        m_source = QUrl(QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kClipImageProvider, m_key));
        m_imageSize = QSizeF(result.thumbnail->pixelSize);
    }
    emit loaded();
}

void ThemeClipImageLoader::clear()
{
    if (m_key.isEmpty() && m_source.isEmpty() && !m_hasData && !m_isLoading)
        return;
    if (!m_key.isEmpty())
        ThemeImageProviders::releaseClipImage(m_key);
    m_key.clear();
    m_source.clear();
    m_imageSize = QSizeF();
    m_hasData = false;
    m_isLoading = false;
    emit loaded();
}
