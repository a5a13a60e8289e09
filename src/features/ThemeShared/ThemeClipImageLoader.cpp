#include "features/ThemeShared/ThemeClipImageLoader.h"

#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QAtomicInteger>
#include <QBuffer>
#include <QImageReader>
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
    QPointer<ThemeClipImageLoader> self(this);
    ThemeClipCardLogic::fetchImageData(m_clip, this, [self, generation](const std::optional<QByteArray> &bytes) {
        if (self && self->m_generation == generation)
            self->show(bytes);
    });
}

void ThemeClipImageLoader::show(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->isEmpty())
        return;
    // Only the header is read here; the picture is decoded on the image's loading thread.
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return;
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    m_key = QStringLiteral("%1/%2").arg(m_clip.uuid).arg(++s_nextKey);
    ThemeImageProviders::holdClipImage(m_key, *bytes);
    m_source = QUrl(QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kClipImageProvider, m_key));
    m_imageSize = QSizeF(size);
    emit loaded();
}

void ThemeClipImageLoader::clear()
{
    if (m_key.isEmpty() && m_source.isEmpty())
        return;
    ThemeImageProviders::releaseClipImage(m_key);
    m_key.clear();
    m_source.clear();
    m_imageSize = QSizeF();
    emit loaded();
}
