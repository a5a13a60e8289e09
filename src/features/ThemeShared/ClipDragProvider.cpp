#include "features/ThemeShared/ClipDragProvider.h"

#include "core/Database/WholeClip.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QStringDecoder>
#include <QThreadPool>
#include <QUrl>
#include <QWaitCondition>

namespace {

const QString kPngMimeType = QStringLiteral("image/png");
const QString kPlainTextMimeType = QStringLiteral("text/plain");

QMimeData *withClipUuid(QMimeData *mimeData, const ClipRecord &clip)
{
    mimeData->setData(ClipDragProvider::kClipUuidsMimeType, ClipDragProvider::encodeClipUuids({clip.uuid}));
    return mimeData;
}

} // namespace

std::unique_ptr<ClipDragProvider> ClipDragProvider::forClip(const ClipRecord &clip)
{
    if (clip.clipType == ClipRecord::kTypeImage)
        return std::make_unique<ImageClipDragProvider>(clip);
    if (clip.clipType == ClipRecord::kTypeFile)
        return std::make_unique<FileClipDragProvider>(clip);
    return std::make_unique<TextClipDragProvider>(clip);
}

QByteArray ClipDragProvider::encodeClipUuids(const QStringList &uuids)
{
    return uuids.join(QLatin1Char('\n')).toUtf8();
}

QStringList ClipDragProvider::decodeClipUuids(const QByteArray &data)
{
    QStringList uuids;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString uuid = line.trimmed();
        if (!uuid.isEmpty())
            uuids.append(uuid);
    }
    return uuids;
}

QMimeData *TextClipDragProvider::makeMimeData() const
{
    if (clip.isContentPartial)
        return new TextClipMimeData(clip);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(clip.content);
    if (decoder.hasError())
        text = clip.textPreview.value_or(QString());
    auto *mimeData = new QMimeData;
    mimeData->setText(text);
    return withClipUuid(mimeData, clip);
}

QMimeData *ImageClipDragProvider::makeMimeData() const
{
    return new ImageClipMimeData(clip);
}

QMimeData *FileClipDragProvider::makeMimeData() const
{
    const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
    auto *mimeData = new QMimeData;
    if (files.size() == 1) {
        // The file itself, or an empty drag once it is gone.
        if (QFileInfo::exists(files.front().path))
            mimeData->setUrls({QUrl::fromLocalFile(files.front().path)});
        return withClipUuid(mimeData, clip);
    }
    QList<QUrl> urls;
    QStringList paths;
    for (const ClipRecord::FileInfo &file : files) {
        urls.append(QUrl::fromLocalFile(file.path));
        paths.append(file.path);
    }
    mimeData->setUrls(urls);
    mimeData->setText(paths.join(QLatin1Char('\n')));
    return withClipUuid(mimeData, clip);
}

struct ImageClipMimeData::PngJob {
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    std::optional<QByteArray> png;
};

ImageClipMimeData::ImageClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit)
    : m_job(std::make_shared<PngJob>()), m_waitLimit(waitLimit)
{
    setText(clip.textPreview.value_or(clip.uuid));
    withClipUuid(this, clip);
    // The job holds its own reference: the drag may end (and delete this) before it finishes.
    QThreadPool::globalInstance()->start([job = m_job, clip] {
        std::optional<QByteArray> png;
        if (std::optional<QByteArray> bytes = ThemeClipCardLogic::fetchImageDataNow(clip))
            png = pngFrom(*bytes);
        QMutexLocker locker(&job->mutex);
        job->png = std::move(png);
        job->done = true;
        job->finished.wakeAll();
    });
}

ImageClipMimeData::~ImageClipMimeData() = default;

QStringList ImageClipMimeData::formats() const
{
    return QStringList{kPngMimeType} + QMimeData::formats();
}

bool ImageClipMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == kPngMimeType || QMimeData::hasFormat(mimeType);
}

QVariant ImageClipMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != kPngMimeType)
        return QMimeData::retrieveData(mimeType, type);
    QMutexLocker locker(&m_job->mutex);
    QDeadlineTimer deadline(m_waitLimit);
    while (!m_job->done) {
        if (!m_job->finished.wait(&m_job->mutex, deadline))
            return {};
    }
    if (!m_job->png)
        return {};
    return *m_job->png;
}

struct TextClipMimeData::TextJob {
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    QString text;
};

TextClipMimeData::TextClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit)
    : m_job(std::make_shared<TextJob>()), m_waitLimit(waitLimit)
{
    withClipUuid(this, clip);
    QThreadPool::globalInstance()->start([job = m_job, clip] {
        QString text = clip.textPreview.value_or(QString());
        if (const std::optional<ClipRecord> whole = WholeClip::wholeNow(clip)) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString decoded = decoder.decode(whole->content);
            if (!decoder.hasError())
                text = decoded;
        }
        QMutexLocker locker(&job->mutex);
        job->text = std::move(text);
        job->done = true;
        job->finished.wakeAll();
    });
}

TextClipMimeData::~TextClipMimeData() = default;

QStringList TextClipMimeData::formats() const
{
    return QStringList{kPlainTextMimeType} + QMimeData::formats();
}

bool TextClipMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == kPlainTextMimeType || QMimeData::hasFormat(mimeType);
}

QVariant TextClipMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != kPlainTextMimeType)
        return QMimeData::retrieveData(mimeType, type);
    QMutexLocker locker(&m_job->mutex);
    QDeadlineTimer deadline(m_waitLimit);
    while (!m_job->done) {
        if (!m_job->finished.wait(&m_job->mutex, deadline))
            return {};
    }
    return m_job->text;
}

QByteArray ImageClipMimeData::pngFrom(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return bytes;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return bytes;
    return png;
}
