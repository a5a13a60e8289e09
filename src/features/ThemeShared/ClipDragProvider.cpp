/*
 * Builds the QMimeData a card drag carries: forClip picks a provider by clip type, and each
 * provider's result is tagged with the clip's uuid. Text and file clips fill their data at once.
 * Images, and texts held only in part, use PendingClipMimeData. Its constructor starts the value's
 * work on the global thread pool, and its retrieveData waits on a mutex and wait condition, shared
 * with that work through a Job, until the value is ready or the wait limit passes. The Job sits in
 * a shared_ptr, so the pool task and the mime data can each outlive the other.
 */
#include "features/ThemeShared/ClipDragProvider.h"

#include "core/Database/WholeClip.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QThreadPool>
#include <QUrl>
#include <QWaitCondition>

namespace {

const QString kPngMimeType = QStringLiteral("image/png");
const QString kPlainTextMimeType = QStringLiteral("text/plain");

// Adds a uuid list holding only this clip and returns the same object, so each makeMimeData can
// end with it in its return.
QMimeData *withClipUuid(QMimeData *mimeData, const ClipRecord &clip)
{
    mimeData->setData(ClipDragProvider::kClipUuidsMimeType, ClipDragProvider::encodeClipUuids({clip.uuid}));
    return mimeData;
}

} // namespace

// Only the exact image and file type values are told apart; every other type, unknown ones
// included, gets the text provider.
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
    // Joins with newlines, so {"a", "b"} becomes "a\nb"; an empty list gives an empty array, which
    // decodes back to an empty list.
    return uuids.join(QLatin1Char('\n')).toUtf8();
}

QStringList ClipDragProvider::decodeClipUuids(const QByteArray &data)
{
    QStringList uuids;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    // Splitting "a\n\n b \n" gives "a", "", " b ", ""; trimming each line and skipping empty ones
    // leaves {"a", "b"}.
    for (const QString &line : lines) {
        const QString uuid = line.trimmed();
        if (!uuid.isEmpty())
            uuids.append(uuid);
    }
    return uuids;
}

QMimeData *TextClipDragProvider::makeMimeData() const
{
    // A clip held only in part has its whole text read on a pool thread when the format is asked
    // for; any other clip is decoded here and now.
    if (clip.isContentPartial)
        return new TextClipMimeData(clip);
    // With neither decodable content nor a preview, the dragged text is empty.
    auto *mimeData = new QMimeData;
    // Content that is not UTF-8 is dragged as its preview.
    mimeData->setText(WholeClip::decodedText(clip).value_or(clip.textPreview.value_or(QString())));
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
    // With exactly one file no text format is set, only the URL.
    if (files.size() == 1) {
        // The file itself, or an empty drag once it is gone.
        if (QFileInfo::exists(files.front().path))
            mimeData->setUrls({QUrl::fromLocalFile(files.front().path)});
        return withClipUuid(mimeData, clip);
    }
    // Zero files also lands here: the URLs and text are empty, but the uuid is still attached.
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

// Shared by the mime data and its pool task; `done` and `value` are guarded by `mutex`, and
// `finished` is woken once the value is stored.
struct PendingClipMimeData::Job {
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    QVariant value;
};

PendingClipMimeData::PendingClipMimeData(const ClipRecord &clip, QString mimeType, std::chrono::milliseconds waitLimit,
                                         std::function<QVariant()> makeValue, const std::optional<QString> &plainText)
    : m_mimeType(std::move(mimeType)), m_job(std::make_shared<Job>()), m_waitLimit(waitLimit)
{
    // The text and the uuid are set synchronously, so a drop can read them while the pending
    // format is still being made.
    if (plainText)
        setText(*plainText);
    withClipUuid(this, clip);
    // The work holds its own reference: the drag may end (and delete this) before it finishes.
    QThreadPool::globalInstance()->start([job = m_job, makeValue = std::move(makeValue)] {
        // makeValue runs outside the lock; holding it here would make retrieveData block on the
        // lock itself, where its deadline does not apply.
        QVariant value = makeValue();
        QMutexLocker locker(&job->mutex);
        job->value = std::move(value);
        job->done = true;
        // wakeAll releases every waiting retrieveData; `done` covers calls that arrive after the
        // wake.
        job->finished.wakeAll();
    });
}

// Dropping the mime data does not stop the pool task, which keeps the Job alive through its own
// copy.
PendingClipMimeData::~PendingClipMimeData() = default;

QStringList PendingClipMimeData::formats() const
{
    // The pending format is listed first, before the base's text and uuid formats, even while its
    // value does not yet exist.
    return QStringList{m_mimeType} + QMimeData::formats();
}

bool PendingClipMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == m_mimeType || QMimeData::hasFormat(mimeType);
}

QVariant PendingClipMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    // Other formats are answered by the base at once, with no waiting.
    if (mimeType != m_mimeType)
        return QMimeData::retrieveData(mimeType, type);
    QMutexLocker locker(&m_job->mutex);
    // The deadline is fixed once per call, so wakes that still find `done` false do not stretch
    // the total wait past m_waitLimit.
    QDeadlineTimer deadline(m_waitLimit);
    while (!m_job->done) {
        // wait releases the mutex while blocked; false means the deadline passed, and an empty
        // QVariant gives the drop no data for this format.
        if (!m_job->finished.wait(&m_job->mutex, deadline))
            return {};
    }
    // An empty value from makeValue also means no data.
    return m_job->value;
}

ImageClipMimeData::ImageClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit)
    : PendingClipMimeData(
          clip, kPngMimeType, waitLimit,
          [clip]() -> QVariant {
              // No bytes found gives an empty value, so there is no PNG; the text offered is the
              // preview, else the uuid.
              if (std::optional<QByteArray> bytes = ThemeClipCardLogic::fetchImageDataNow(clip))
                  return pngFrom(*bytes);
              return {};
          },
          clip.textPreview.value_or(clip.uuid))
{
}

TextClipMimeData::TextClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit)
    : PendingClipMimeData(clip, kPlainTextMimeType, waitLimit, [clip]() -> QVariant {
          // Content that is not UTF-8 (or no longer stored) is dragged as its preview.
          const std::optional<ClipRecord> whole = WholeClip::wholeNow(clip);
          // decodedText is tried only on a clip that wholeNow found.
          const std::optional<QString> text = whole ? WholeClip::decodedText(*whole) : std::nullopt;
          return text.value_or(clip.textPreview.value_or(QString()));
      })
{
}

QByteArray ImageClipMimeData::pngFrom(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return bytes;
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into `png`, so after a successful write that array holds the
    // encoded file.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return bytes;
    return png;
}
