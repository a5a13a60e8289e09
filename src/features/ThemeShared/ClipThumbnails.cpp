/*
 * Keeps one process-wide State: a mutex that guards a byte-bounded QCache of thumbnails and a
 * table of loads in flight, each with its waiters. load checks the cache first. On a miss it joins
 * a load already running for the same key, or records a new one and starts a pool task. That task
 * fetches and decodes the bytes, caches any picture, takes the waiter list under the lock and
 * queues the result to each waiter's context thread. clear and forget only drop cache entries and
 * leave loads in flight alone.
 */
#include "features/ThemeShared/ClipThumbnails.h"

#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QBuffer>
#include <QCache>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

namespace ClipThumbnails {

namespace {

// The QPointer lets delivery notice a context destroyed while the load ran.
struct Waiter {
    QPointer<QObject> context;
    std::function<void(const Result &)> done;
};

struct State {
    QMutex mutex;
    // The cost of each entry is its image's sizeInBytes, so QCache evicts least recently used
    // pictures to stay within kCacheBytes.
    QCache<QString, Thumbnail> cache{kCacheBytes};
    // The loads under way, by key, with everyone waiting for each.
    QHash<QString, QList<Waiter>> pending;
};

State &state()
{
    static State shared;
    return shared;
}

void deliver(const Waiter &waiter, const Result &result)
{
    // Checked here and again inside the queued call, since the context can be destroyed in
    // between.
    if (!waiter.context)
        return;
    // Queued even on the context's own thread, so `done` never runs inside load.
    QMetaObject::invokeMethod(
        waiter.context.data(),
        [context = waiter.context, done = waiter.done, result] {
            if (context)
                done(result);
        },
        Qt::QueuedConnection);
}

} // namespace

QString key(const QString &uuid, QSize bound)
{
    // Uuid "abc" with a 200×100 bound gives "abc@200x100"; forget splits at the last '@'.
    return QStringLiteral("%1@%2x%3").arg(uuid).arg(bound.width()).arg(bound.height());
}

std::optional<Thumbnail> cached(const QString &key)
{
    QMutexLocker locker(&state().mutex);
    // The Thumbnail is copied out while the lock is held; the QImage inside shares its pixels
    // rather than duplicating them.
    if (const Thumbnail *thumbnail = state().cache.object(key))
        return *thumbnail;
    return std::nullopt;
}

std::optional<Thumbnail> decode(const QByteArray &bytes, QSize bound)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ThemeImageProviders::ImageProbe probe;
    QImage image = ThemeImageProviders::decodeImage(&buffer, bound, &probe);
    if (image.isNull())
        return std::nullopt;
    // One format for every picture, the one the scene graph uploads without converting.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return Thumbnail{std::move(image), probe.pixelSize};
}

void load(const ClipRecord &clip, QSize bound, QObject *context, std::function<void(const Result &)> done)
{
    const QString name = key(clip.uuid, bound);
    Waiter waiter{QPointer<QObject>(context), std::move(done)};
    // A cache hit is also delivered through the queue, which keeps `done` out of this call.
    if (std::optional<Thumbnail> thumbnail = cached(name)) {
        deliver(waiter, Result{true, std::move(thumbnail)});
        return;
    }
    {
        QMutexLocker locker(&state().mutex);
        auto found = state().pending.find(name);
        // Only the first caller for a key starts a task; later callers wait on its result.
        if (found != state().pending.end()) {
            found->append(std::move(waiter));
            return;
        }
        // The check and the insert happen under one lock, so two callers cannot both start a task
        // for a key.
        state().pending.insert(name, {std::move(waiter)});
    }
    QThreadPool::globalInstance()->start([clip, bound, name] {
        // The read and the decode stay two steps: the bytes come from wherever the card loader
        // finds them, and only a picture is decoded.
        const std::optional<QByteArray> bytes = ThemeClipCardLogic::fetchImageDataNow(clip);
        // hasData only says whether bytes were found; bytes that fail to decode give hasData true
        // and no thumbnail.
        Result result{bytes.has_value(), bytes ? decode(*bytes, bound) : std::nullopt};
        QList<Waiter> waiters;
        {
            QMutexLocker locker(&state().mutex);
            // Failures are not cached, so a later load of the key reads again.
            if (result.thumbnail)
                state().cache.insert(name, new Thumbnail(*result.thumbnail), result.thumbnail->image.sizeInBytes());
            // Taken from pending under the same lock as the cache insert, so a later load either
            // finds the picture or starts a fresh task.
            waiters = state().pending.take(name);
        }
        // Delivered outside the lock; deliver only queues.
        for (const Waiter &waiter : std::as_const(waiters))
            deliver(waiter, result);
    });
}

void clear()
{
    QMutexLocker locker(&state().mutex);
    // Loads in flight still insert their result when they finish.
    state().cache.clear();
}

void forget(const QStringList &uuids)
{
    if (uuids.isEmpty())
        return;
    const QSet<QString> gone(uuids.cbegin(), uuids.cend());
    QMutexLocker locker(&state().mutex);
    const QList<QString> keys = state().cache.keys();
    for (const QString &name : keys) {
        // left(lastIndexOf('@')) turns "abc@200x100" back into "abc".
        if (gone.contains(name.left(name.lastIndexOf(QLatin1Char('@')))))
            state().cache.remove(name);
    }
}

} // namespace ClipThumbnails
