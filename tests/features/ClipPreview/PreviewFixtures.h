#pragma once

#include "common/ClipFixtures.h"
#include "common/TestFiles.h"
#include "core/Database/ClipRecord.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace preview {

inline ClipRecord clipOfType(const QString &type)
{
    ClipRecord clip = testclips::clipOf(type);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

inline ClipRecord textClip(const QByteArray &content)
{
    ClipRecord clip = clipOfType(ClipRecord::kTypeText);
    clip.content = content;
    clip.textPreview = ClipRecord::previewOfText(QString::fromUtf8(content));
    clip.contentHash = ClipRecord::sha256(content + clip.uuid.toUtf8());
    return clip;
}

inline ClipRecord fileClip(const QList<ClipRecord::FileInfo> &files)
{
    QStringList paths;
    for (const ClipRecord::FileInfo &file : files)
        paths.append(file.path);
    ClipRecord clip = clipOfType(ClipRecord::kTypeFile);
    clip.content = ClipRecord::fileListContent(paths);
    clip.textPreview = ClipRecord::fileSummary(paths);
    clip.contentHash = ClipRecord::fileListHash(paths) + clip.uuid;
    clip.metadata = ClipRecord::fileListMetadata(files);
    return clip;
}

inline ClipRecord::FileInfo fileInfo(const QString &path, std::optional<QString> uti, std::optional<qint64> size = 2048)
{
    return {path, ClipRecord::lastPathComponent(path), size, uti};
}

// A PNG of `size`, at `dotsPerInch` when given.
inline QByteArray pngBytes(QSize size, QColor color = Qt::darkCyan, int dotsPerInch = 0)
{
    return testclips::pngBytes(size, color, dotsPerInch);
}

// A JPEG of `size` whose orientation tag says to turn it by 90 degrees.
inline QByteArray turnedJpegBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG whose header declares `width` × `height` RGBA pixels; its image data is a
// single empty row, so the file is tiny while decoding it would need gigabytes.
inline QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray length(4, '\0');
        qToBigEndian(quint32(data.size()), length.data());
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian(crc32(body), crc.data());
        return length + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    // qCompress gives a zlib stream after a four-byte length of its own.
    const QByteArray compressed = qCompress(QByteArray(1, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", {});
}

using testfiles::writeFile;

} // namespace preview
