#pragma once

#include "core/Database/ClipRecord.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// The pictures of image clips as the cards and the preview draw them: each decoded once, off
// the main thread, scaled down to fit the bounding size its view asks for, and kept in a
// process-wide cache bounded by the bytes its pictures take. Views made again for a clip
// (scrolled back into view, the panel opened again) take the picture from the cache at once.
namespace ClipThumbnails {

inline constexpr qsizetype kCacheBytes = 64 * 1024 * 1024;

struct Thumbnail {
    QImage image;    // fits the bounding size it was made for
    QSize pixelSize; // the whole picture's, upright
};

// What a load found: no bytes at all (`hasData` false), bytes that are no picture (no
// thumbnail), or the picture.
struct Result {
    bool hasData = false;
    std::optional<Thumbnail> thumbnail;
};

// The cache's name for a clip's picture at a bounding size.
QString key(const QString &uuid, QSize bound);

// The picture cached under `key`, if any. Any thread.
std::optional<Thumbnail> cached(const QString &key);

// Decodes picture bytes, turned upright and scaled down (aspect kept) to fit `bound`; nothing
// when the bytes are no picture or too large to decode. Reads nothing. Any thread.
std::optional<Thumbnail> decode(const QByteArray &bytes, QSize bound);

// The clip's picture at `bound`: from the cache, else its bytes (ThemeClipCardLogic's image
// loader) decoded on a pool thread and cached. `done` runs later on the thread of `context`,
// never from inside this call, and not at all once `context` is gone. Loads of one key that
// overlap share a single read and decode. Main thread.
void load(const ClipRecord &clip, QSize bound, QObject *context, std::function<void(const Result &)> done);

// Empties the cache (the pictures views still hold stay with them).
void clear();
// Takes the pictures of these clips out of the cache, at every size: the strip let go of them.
void forget(const QStringList &uuids);

} // namespace ClipThumbnails
