#pragma once

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>

#include <optional>

// Image bytes kept in memory by clip uuid, so cards scrolled back into view or made again
// need no second read of the same image file. Bounded by the bytes it holds: the least
// recently used entries go first, and bytes larger than the whole limit are not kept.
// Safe to use from any thread.
class ImageDataCache {
public:
    static constexpr qsizetype kDefaultMaxBytes = 128 * 1024 * 1024;

    explicit ImageDataCache(qsizetype maxBytes = kDefaultMaxBytes);
    ImageDataCache(const ImageDataCache &) = delete;
    ImageDataCache &operator=(const ImageDataCache &) = delete;

    std::optional<QByteArray> object(const QString &uuid);
    // False when the bytes alone exceed the limit (nothing is kept then).
    bool insert(const QString &uuid, const QByteArray &bytes);
    bool contains(const QString &uuid) const;
    void remove(const QString &uuid);
    void clear();

    qsizetype totalBytes() const;
    qsizetype maxBytes() const;
    // Lowering the limit drops the least recently used entries at once.
    void setMaxBytes(qsizetype maxBytes);

private:
    mutable QMutex m_mutex;
    QCache<QString, QByteArray> m_cache;
};
