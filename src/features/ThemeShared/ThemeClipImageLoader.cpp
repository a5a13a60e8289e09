#include "features/ThemeShared/ThemeClipImageLoader.h"

#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QAtomicInteger>
#include <QPointer>
#include <QQmlEngine>

namespace {
QAtomicInteger<quint64> s_nextKey = 0;
}

ThemeClipImageLoader::ThemeClipImageLoader(QObject *parent) : QObject(parent) {}

ThemeClipImageLoader::~ThemeClipImageLoader()
{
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

void ThemeClipImageLoader::reload()
{
    clear();
    const quint64 generation = ++m_generation;
    if (m_clip.uuid.isEmpty())
        return;
    m_isLoading = true;
    emit loaded();
    QPointer<ThemeClipImageLoader> self(this);
    ThemeClipCardLogic::fetchImageData(m_clip, this, [self, generation](const std::optional<QByteArray> &bytes) {
        if (self && self->m_generation == generation)
            self->show(bytes);
    });
}

void ThemeClipImageLoader::show(const std::optional<QByteArray> &bytes)
{
    m_isLoading = false;
    m_hasData = bytes.has_value();
    // Only the header is read here; the picture is decoded on the image's loading thread.
    const ThemeImageProviders::ImageProbe probe =
        bytes ? ThemeImageProviders::probeImage(*bytes) : ThemeImageProviders::ImageProbe{};
    if (!probe.isImage) {
        emit loaded();
        return;
    }
    m_key = QStringLiteral("%1/%2").arg(m_clip.uuid).arg(++s_nextKey);
    ThemeImageProviders::holdClipImage(m_key, *bytes);
    m_source = QUrl(QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kClipImageProvider, m_key));
    m_imageSize = QSizeF(probe.pixelSize);
    emit loaded();
}

void ThemeClipImageLoader::clear()
{
    if (m_key.isEmpty() && m_source.isEmpty() && !m_hasData && !m_isLoading)
        return;
    ThemeImageProviders::releaseClipImage(m_key);
    m_key.clear();
    m_source.clear();
    m_imageSize = QSizeF();
    m_hasData = false;
    m_isLoading = false;
    emit loaded();
}
