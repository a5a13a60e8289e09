#pragma once

#include "common/ClipFixtures.h"
#include "common/TestFiles.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/StoredDate.h"
#include "core/Database/StoredImageFiles.h"

#include "common/LogCapture.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cardkit {

inline const QString kImageLoadCategory = QStringLiteral("me.kelmor.quellbox.ImageLoad");
inline const QString kTimingCategory = QStringLiteral("me.kelmor.quellbox.Timing");

// A small picture of one colour in the given format ("png", "bmp", ...).
inline QByteArray pictureBytes(const char *format, QColor colour = Qt::red, QSize size = QSize(8, 6))
{
    return testclips::pictureBytes(format, size, colour);
}

// An image clip as capture leaves it: no inline bytes, the preview "[Image]".
using testclips::imageClip;

inline QString imageFilePath(const ClipRecord &clip)
{
    return QDir(StoredImageFiles::imagesDirectory()).filePath(clip.uuid + QStringLiteral(".png"));
}

inline QString relativeImagePath(const ClipRecord &clip)
{
    return QStringLiteral("images/") + clip.uuid + QStringLiteral(".png");
}

// Stores the clip with its clip_images row: `filePath` (relative, or none) and `imageData`.
inline void storeImageClip(ClipRecord &clip, const std::optional<QString> &filePath, const QByteArray &imageData = {})
{
    AppDatabase::shared().pool().write([&](db::Connection &connection) {
        clip.insert(connection);
        connection.execute(
            QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                           "VALUES (?, ?, ?, ?)"),
            {clip.uuid, imageData, qint64(imageData.size()), filePath ? QVariant(*filePath) : QVariant()});
    });
}

using testfiles::writeFile;

// An image clip whose bytes live in its file under the images folder, as capture saves it.
inline ClipRecord storedImageWithFile(const QByteArray &bytes)
{
    ClipRecord clip = imageClip();
    if (!writeFile(imageFilePath(clip), bytes))
        qFatal("cannot write the test image file");
    storeImageClip(clip, relativeImagePath(clip));
    return clip;
}

} // namespace cardkit
