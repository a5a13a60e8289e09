/*
 * Keeps image bytes by uuid in a QCache behind one mutex. Each entry costs its byte size, so the
 * cache's cost limit is a byte limit. Every method holds the lock for its whole body. object
 * returns a copy, so a caller never holds a pointer the cache may later delete.
 */
#include "features/ThemeShared/ImageDataCache.h"

ImageDataCache::ImageDataCache(qsizetype maxBytes) : m_cache(maxBytes) {}

std::optional<QByteArray> ImageDataCache::object(const QString &uuid)
{
    QMutexLocker locker(&m_mutex);
    if (const QByteArray *bytes = m_cache.object(uuid))
        return *bytes;
    return std::nullopt;
}

bool ImageDataCache::insert(const QString &uuid, const QByteArray &bytes)
{
    QMutexLocker locker(&m_mutex);
    // QCache takes ownership of the new array; when its cost exceeds the limit, QCache deletes it
    // at once and returns false.
    return m_cache.insert(uuid, new QByteArray(bytes), bytes.size());
}

bool ImageDataCache::contains(const QString &uuid) const
{
    QMutexLocker locker(&m_mutex);
    return m_cache.contains(uuid);
}

void ImageDataCache::remove(const QString &uuid)
{
    QMutexLocker locker(&m_mutex);
    m_cache.remove(uuid);
}

void ImageDataCache::clear()
{
    QMutexLocker locker(&m_mutex);
    m_cache.clear();
}

qsizetype ImageDataCache::totalBytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_cache.totalCost();
}

qsizetype ImageDataCache::maxBytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_cache.maxCost();
}

void ImageDataCache::setMaxBytes(qsizetype maxBytes)
{
    QMutexLocker locker(&m_mutex);
    m_cache.setMaxCost(maxBytes);
}
