#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ImageDataCache.h"
#include "platform/FileIcons.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// What every theme's card shares besides its look: the badge text, the image loader with its
// process-wide cache, and the rows of the file view. Functions only; no instances.
namespace ThemeClipCardLogic {

// Turns a number (kilobytes for an image, characters for a text) into a theme's badge.
using NumberFormatter = std::function<QString(qint64 number)>;

// Image: kilobytes (1024 bytes) of "size_bytes" in the metadata, else of the inline content,
// at least 1. File: the size of a single file ("1 file" when unknown or 0), else "N files".
// Anything else: the characters of the preview, else the bytes of the content.
QString badgeText(const ClipRecord &clip, const NumberFormatter &imageFormatter, const NumberFormatter &textFormatter);

// The process-wide image cache, keyed by clip uuid. Holds only bytes read from the store.
ImageDataCache &imageDataCache();

using ImageDataHandler = std::function<void(const std::optional<QByteArray> &bytes)>;

// The bytes of an image clip, or nothing (not an image, no stored image, unreadable file,
// store error). Inline bytes come back as they are and are not cached; bytes read from the
// store are cached. The store and file are read on a pool thread; `done` is called later on
// the thread of `context`, never from inside this call, and not at all once `context` is gone
// (a load already under way still fills the cache).
void fetchImageData(const ClipRecord &clip, QObject *context, ImageDataHandler done);
// The same on the calling thread, blocking while it reads: for pool threads only.
std::optional<QByteArray> fetchImageDataNow(const ClipRecord &clip);

// The file view shows at most this many files, then "+N more".
inline constexpr qsizetype kFileViewMaxRows = 4;

struct FileViewRow {
    QString path;
    QString name;
    QString sizeText; // empty when the size is unknown or 0
    QString iconName; // an icon-theme name
};

struct FileViewContent {
    QList<FileViewRow> rows; // the first kFileViewMaxRows files, in stored order
    qsizetype moreCount = 0; // files beyond the rows
    QString moreText;        // "+N more", empty when moreCount is 0
};

// `themeHasIcon` as for platform::FileIcons::iconName.
FileViewContent fileViewContent(const ClipRecord &clip, const platform::FileIcons::ThemeHasIcon &themeHasIcon = {});

} // namespace ThemeClipCardLogic
