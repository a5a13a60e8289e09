#include "features/ThemeShared/ThemeClipCardLogic.h"

#include "core/ByteCountFormatter.h"
#include "core/Database/AppDatabase.h"
#include "core/GraphemeText.h"
#include "core/TimeMeasurer.h"
#include "features/ThemeShared/ImageDataCache.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

namespace ThemeClipCardLogic {

namespace {

// "size_bytes" of an image's metadata when it is an integral JSON number in range.
std::optional<qint64> imageSizeFromMetadata(const std::optional<QString> &metadata)
{
    if (!metadata)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(metadata->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue value = document.object().value(QLatin1String("size_bytes"));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (number != std::trunc(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

// The stored image file, or nothing with the error line when it cannot be read.
std::optional<QByteArray> readImageFile(const QString &relativePath)
{
    try {
        return TimeMeasurer::measure(QStringLiteral("load image from disk"), [&relativePath] {
            QFile file(AppDatabase::resolveImagePath(relativePath));
            if (!file.open(QIODevice::ReadOnly))
                throw QuellboxError(file.errorString());
            QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                throw QuellboxError(file.errorString());
            return bytes;
        });
    } catch (const QuellboxError &error) {
        qCCritical(lcImageLoad).noquote()
            << QStringLiteral("Image file missing or unreadable at %1: %2").arg(relativePath, error.description());
    }
    return std::nullopt;
}

// The image bytes the store holds for a clip: the file its clip_images row names, else the
// row's own bytes. A store error gives nothing (after the timing line).
std::optional<QByteArray> loadFromStore(const QString &uuid)
{
    const QString label = QStringLiteral("fetch image for display (%1)").arg(uuid.left(8));
    try {
        return TimeMeasurer::measure(label, [&uuid]() -> std::optional<QByteArray> {
            const std::optional<ClipRecord::ImageRow> row = AppDatabase::shared().pool().read(
                [&uuid](db::Connection &connection) { return ClipRecord::imageRow(connection, uuid); });
            if (!row)
                return std::nullopt;
            if (!row->filePath)
                return row->imageData;
            return readImageFile(*row->filePath);
        });
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> loadAndCache(const QString &uuid)
{
    std::optional<QByteArray> bytes = loadFromStore(uuid);
    if (bytes)
        imageDataCache().insert(uuid, *bytes);
    return bytes;
}

} // namespace

QString badgeText(const ClipRecord &clip, const NumberFormatter &imageFormatter, const NumberFormatter &textFormatter)
{
    if (clip.clipType == ClipRecord::kTypeImage) {
        const qint64 bytes = imageSizeFromMetadata(clip.metadata).value_or(qint64(clip.content.size()));
        return imageFormatter(std::max<qint64>(bytes / 1024, 1));
    }
    if (clip.clipType == ClipRecord::kTypeFile) {
        const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
        if (files.size() == 1) {
            const std::optional<qint64> size = files.front().size;
            if (!size || *size < 1)
                return QStringLiteral("1 file");
            return ByteCountFormatter::fileString(*size);
        }
        return QStringLiteral("%1 files").arg(files.size());
    }
    const qint64 count =
        clip.textPreview ? qint64(GraphemeText::count(*clip.textPreview)) : qint64(clip.content.size());
    return textFormatter(count);
}

ImageDataCache &imageDataCache()
{
    static ImageDataCache cache;
    return cache;
}

std::optional<QByteArray> fetchImageDataNow(const ClipRecord &clip)
{
    if (clip.clipType != ClipRecord::kTypeImage)
        return std::nullopt;
    if (!clip.content.isEmpty())
        return clip.content;
    if (std::optional<QByteArray> cached = imageDataCache().object(clip.uuid))
        return cached;
    return loadAndCache(clip.uuid);
}

void fetchImageData(const ClipRecord &clip, QObject *context, ImageDataHandler done)
{
    QPointer<QObject> guard(context);
    auto deliver = [guard, done = std::move(done)](std::optional<QByteArray> bytes) {
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, done, bytes = std::move(bytes)] {
                if (guard)
                    done(bytes);
            },
            Qt::QueuedConnection);
    };

    if (clip.clipType != ClipRecord::kTypeImage) {
        deliver(std::nullopt);
        return;
    }
    if (!clip.content.isEmpty()) {
        deliver(clip.content);
        return;
    }
    if (std::optional<QByteArray> cached = imageDataCache().object(clip.uuid)) {
        deliver(std::move(cached));
        return;
    }
    QThreadPool::globalInstance()->start(
        [uuid = clip.uuid, deliver = std::move(deliver)] { deliver(loadAndCache(uuid)); });
}

FileViewContent fileViewContent(const ClipRecord &clip, const platform::FileIcons::ThemeHasIcon &themeHasIcon)
{
    const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
    FileViewContent content;
    for (const ClipRecord::FileInfo &file : files.first(std::min(files.size(), kFileViewMaxRows))) {
        FileViewRow row;
        row.path = file.path;
        row.name = file.name;
        if (file.size && *file.size >= 1)
            row.sizeText = ByteCountFormatter::fileString(*file.size);
        row.iconName = platform::FileIcons::iconName(file.path, themeHasIcon);
        content.rows.append(row);
    }
    content.moreCount = std::max<qsizetype>(files.size() - kFileViewMaxRows, 0);
    if (content.moreCount > 0)
        content.moreText = QCoreApplication::translate("ThemeClipFileView", "+%1 more").arg(content.moreCount);
    return content;
}

} // namespace ThemeClipCardLogic
