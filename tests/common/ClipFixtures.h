#pragma once

#include "core/Database/ClipRecord.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// Pictures and clips as capture leaves them, for the tests that store, show or paste them.
namespace testclips {

// A picture of one colour in `format` ("png", "bmp", ...), at `dotsPerInch` when given.
inline QByteArray pictureBytes(const char *format, QSize size, QColor colour, int dotsPerInch = 0,
                               QImage::Format pixels = QImage::Format_ARGB32)
{
    QImage image(size, pixels);
    image.fill(colour);
    if (dotsPerInch > 0) {
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray pngBytes(QSize size, QColor colour, int dotsPerInch = 0)
{
    return pictureBytes("png", size, colour, dotsPerInch);
}

// A clip of `type` holding `content` under a fresh uuid, and nothing more.
inline ClipRecord clipOf(const QString &type, const QByteArray &content = {})
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = type;
    clip.content = content;
    return clip;
}

// A text clip copied now; its hash is its own, so equal texts never merge in the store.
inline ClipRecord textClip(const QString &text)
{
    ClipRecord clip = clipOf(ClipRecord::kTypeText, text.toUtf8());
    clip.textPreview = ClipRecord::previewOfText(text);
    clip.contentHash = ClipRecord::sha256(clip.content + clip.uuid.toUtf8());
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// An image clip copied now: "[Image]", its picture inline when given (as older rows keep it).
inline ClipRecord imageClip(const QByteArray &inlineBytes = {})
{
    ClipRecord clip = clipOf(ClipRecord::kTypeImage, inlineBytes);
    clip.textPreview = ClipRecord::kImagePreview;
    clip.contentHash = ClipRecord::sha256(clip.uuid.toUtf8());
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// A file-list clip of `files` copied now.
inline ClipRecord fileClip(const QList<ClipRecord::FileInfo> &files)
{
    QStringList paths;
    for (const ClipRecord::FileInfo &file : files)
        paths.append(file.path);
    ClipRecord clip = clipOf(ClipRecord::kTypeFile, ClipRecord::fileListContent(paths));
    clip.textPreview = ClipRecord::fileSummary(paths);
    clip.contentHash = ClipRecord::fileListHash(paths);
    clip.metadata = ClipRecord::fileListMetadata(files);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// "/home/user/file1.txt" … "/home/user/fileN.txt", plain text of `size` bytes each.
inline QList<ClipRecord::FileInfo> numberedFiles(int count, std::optional<qint64> size)
{
    QList<ClipRecord::FileInfo> files;
    for (int i = 1; i <= count; ++i)
        files.append({QStringLiteral("/home/user/file%1.txt").arg(i), QStringLiteral("file%1.txt").arg(i), size,
                      QStringLiteral("text/plain")});
    return files;
}

} // namespace testclips
