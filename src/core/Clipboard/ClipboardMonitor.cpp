#include "core/Clipboard/ClipboardMonitor.h"

#include "core/AppNotifications.h"
#include "core/Clipboard/SaveHealth.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoreUpkeep.h"
#include "core/Database/StoredImageFiles.h"
#include "core/GraphemeText.h"
#include "core/Settings/SettingsManager.h"
#include "core/TimeMeasurer.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"
#include "platform/PrivateFiles.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <functional>

#include <sqlite3.h>

using db::Connection;
using platform::ClipboardOffer;

Q_LOGGING_CATEGORY(lcCapture, "me.kelmor.quellbox.Capture", QtInfoMsg)

namespace {

// A new clip, dated inside the write that stores it (ClipStore::captureDate()).
ClipRecord newClip(Connection &db, const QString &uuid, const QString &clipType, const QByteArray &content,
                   const QString &preview, const QString &hash, const std::optional<QString> &sourceApp,
                   const std::optional<QString> &sourceIcon, const std::optional<QString> &metadata)
{
    ClipRecord clip;
    clip.uuid = uuid;
    clip.clipType = clipType;
    clip.content = content;
    clip.textPreview = preview;
    clip.contentHash = hash;
    clip.sourceApp = sourceApp;
    clip.sourceIcon = sourceIcon;
    clip.metadata = metadata;
    clip.createdAt = ClipStore::captureDate(db);
    return clip;
}

// A save's own write trims one step's worth of clips, which is all there is to trim but after
// the limit was lowered; the rest goes on in slices after it (StoreUpkeep::afterTrim()), so no
// capture waits for it.
ClipRecord::RemovedRows trim(Connection &db, const AppSettings &settings)
{
    return ClipRecord::trimToLimit(db, settings.maxItems, settings.autoDeleteDays, QDeadlineTimer(0));
}

// One line for a copy left out for its size: its kind and size and who offered it, never its
// content.
void logOversized(const ClipboardOffer::Oversized &oversized, const QString &owner)
{
    using Kind = ClipboardOffer::Oversized::Kind;
    const QString kind = oversized.kind == Kind::Image      ? QStringLiteral("an image")
                         : oversized.kind == Kind::FileList ? QStringLiteral("a file list")
                                                            : QStringLiteral("a text");
    const QString size = oversized.isExact ? QStringLiteral("%1 bytes").arg(oversized.bytes)
                                           : QStringLiteral("at least %1 bytes").arg(oversized.bytes);
    const QString holder = oversized.kind == Kind::FileList ? QStringLiteral("a file list") : QStringLiteral("a clip");
    const QString offeredBy = owner.isEmpty() ? QString() : QStringLiteral(" (offered by %1)").arg(owner);
    qCWarning(lcCapture).noquote() << QStringLiteral(
                                          "A copy of %1 was not stored: %2, more than the %3 bytes %4 may hold%5")
                                          .arg(kind, size)
                                          .arg(oversized.limit)
                                          .arg(holder, offeredBy);
}

// Writes to a temporary file beside `path` that then replaces it. Throws QuellboxError.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!platform::PrivateFiles::write(path, bytes, &error))
        throw QuellboxError(QStringLiteral("cannot write %1: %2").arg(QFileInfo(path).fileName(), error));
}

constexpr qint64 kBusyRetryPauseMs = 250;

bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one save's write transaction and gives what its trim removed. A store busy with another
// writer is tried again until `limit` has passed since the first try; a save that fails
// otherwise is tried once more without the search index, whose triggers a damaged index would
// fail every save with. Throws the last error.
ClipRecord::RemovedRows writeSave(const std::function<ClipRecord::RemovedRows(Connection &)> &block,
                                  std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    bool searchIndexDropped = false;
    for (;;) {
        try {
            return AppDatabase::shared().pool().write(block);
        } catch (const db::DatabaseError &error) {
            if (!isBusy(error.code())) {
                if (searchIndexDropped ||
                    !SearchIndex::dropAfterFailedWrite(AppDatabase::shared().pool(), error.description()))
                    throw;
                searchIndexDropped = true;
                continue;
            }
            if (deadline.hasExpired())
                throw;
            qCDebug(lcCapture) << "The clip store is busy; the save is tried again";
            QThread::msleep(qBound<qint64>(1, deadline.remainingTime(), kBusyRetryPauseMs));
        }
    }
}

ClipboardMonitor::SaveFailure failureOf(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const db::DatabaseError *>(&error))
        return {database->code(), database->description()};
    return {0, describeError(error)};
}

// The end of every save: a failure is logged and reported, a success removes the image files
// the trim took (and hands on what is left of the trim), is reported, and announces the change.
std::optional<ClipboardMonitor::SaveFailure> concludeSave(const QString &kind,
                                                          const std::optional<ClipboardMonitor::SaveFailure> &failure,
                                                          const ClipRecord::RemovedRows &trimmed,
                                                          const AppSettings &settings)
{
    if (failure) {
        qCCritical(lcCapture).noquote() << QStringLiteral("A copied %1 could not be saved: %2 (%3)")
                                               .arg(kind, failure->reason(), failure->description);
        SaveHealth::shared().saveFailed(failure->reason());
        return failure;
    }
    StoredImageFiles::removeImageFiles(trimmed.imageFiles);
    AppDatabase::shared().upkeep().afterTrim(trimmed, settings.maxItems, settings.autoDeleteDays);
    SaveHealth::shared().saveSucceeded();
    ClipboardMonitor::notifyChange();
    return std::nullopt;
}

} // namespace

QString ClipboardMonitor::SaveFailure::reason() const
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QCoreApplication::translate("ClipboardMonitor", "the disk is full");
    case SQLITE_READONLY:
        return QCoreApplication::translate("ClipboardMonitor", "the clip store cannot be written to");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("ClipboardMonitor", "the clip store is damaged");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("ClipboardMonitor", "another program keeps the clip store locked");
    case SQLITE_IOERR:
        return QCoreApplication::translate("ClipboardMonitor", "the disk cannot be written to");
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("ClipboardMonitor", "the clip store cannot be opened");
    case SQLITE_CONSTRAINT:
        return QCoreApplication::translate("ClipboardMonitor", "the clip store refused the copy");
    default:
        return QCoreApplication::translate("ClipboardMonitor", "the clip store failed");
    }
}

ClipboardMonitor &ClipboardMonitor::shared()
{
    static ClipboardMonitor *instance = new ClipboardMonitor(platform::Pasteboard::general());
    return *instance;
}

// The changes noted and not yet done with, and the one thread that decodes and saves them in
// order. Shared with the reads under way, which may finish after the monitor is gone.
struct ClipboardMonitor::CaptureQueue {
    CaptureQueue()
    {
        thread.setMaxThreadCount(1);
        thread.setExpiryTimeout(-1);
    }
    ~CaptureQueue() { thread.waitForDone(); }

    void finishOne()
    {
        QMutexLocker locker(&mutex);
        --captures;
        idle.wakeAll();
    }

    QThreadPool thread;
    std::atomic<int> reads{0};
    mutable QMutex mutex;
    mutable QWaitCondition idle;
    int captures = 0; // under `mutex`
};

ClipboardMonitor::ClipboardMonitor(platform::Pasteboard &pasteboard, std::chrono::milliseconds ignoreHashLifetime,
                                   QObject *parent)
    : QObject(parent), m_pasteboard(pasteboard), m_ignoreHashLifetime(ignoreHashLifetime),
      m_lastChangeCount(pasteboard.changeCount()), m_queue(std::make_shared<CaptureQueue>())
{
    m_ignoreHashClearWork.setSingleShot(true);
    m_ignoreHashClearWork.setTimerType(Qt::PreciseTimer);
    connect(&m_ignoreHashClearWork, &QTimer::timeout, this, [this] { m_ignoreHash.reset(); });
}

ClipboardMonitor::~ClipboardMonitor()
{
    // A read waits at most its time-out; saving a large image takes a few seconds more.
    waitForCaptures(std::chrono::seconds(60));
}

void ClipboardMonitor::start()
{
    m_lastChangeCount = m_pasteboard.changeCount();
    if (!m_started) {
        m_started = true;
        connect(&m_pasteboard, &platform::Pasteboard::changed, this, &ClipboardMonitor::checkForChanges);
    }
}

int ClipboardMonitor::readsUnderWay() const
{
    return m_queue->reads.load();
}

int ClipboardMonitor::capturesUnderWay() const
{
    QMutexLocker locker(&m_queue->mutex);
    return m_queue->captures;
}

bool ClipboardMonitor::waitForCaptures(std::chrono::milliseconds timeout) const
{
    const QDeadlineTimer deadline(timeout);
    QMutexLocker locker(&m_queue->mutex);
    while (m_queue->captures > 0) {
        if (!m_queue->idle.wait(&m_queue->mutex, deadline))
            return false;
    }
    return true;
}

void ClipboardMonitor::setIgnoreHash(const QString &hash)
{
    m_ignoreHash = hash;
    // Restarting cancels the pending clear: the hash lives until the lifetime after this call.
    m_ignoreHashClearWork.start(m_ignoreHashLifetime);
}

void ClipboardMonitor::syncChangeCount()
{
    m_lastChangeCount = m_pasteboard.changeCount();
}

void ClipboardMonitor::notifyChange()
{
    AppNotifications::shared().postClipboardDidChange(AppNotifications::StoreChange::ClipCaptured);
}

bool ClipboardMonitor::isIgnored(const QString &appName, const QStringList &ignoredApps)
{
    const QString name = appName.toLower();
    for (const QString &entry : ignoredApps) {
        if (entry.toLower() == name)
            return true;
    }
    return false;
}

bool ClipboardMonitor::isGhostText(const QString &text)
{
    // QChar::isSpace is exactly that set: U+0009..U+000D, U+0085 and the Z categories.
    return text.trimmed().isEmpty();
}

void ClipboardMonitor::checkForChanges()
{
    const qint64 changeCount = m_pasteboard.changeCount();
    if (changeCount == m_lastChangeCount)
        return;
    // Consumed before any test: a change dropped below is never looked at again.
    m_lastChangeCount = changeCount;

    Capture noted;
    noted.settings = SettingsManager::shared().settings();
    noted.sourceApp = SourceAppTracker::shared().lastAppName();
    noted.sourceIcon = SourceAppTracker::shared().lastAppIconBase64();
    if (noted.sourceApp && isIgnored(*noted.sourceApp, noted.settings.ignoredApps))
        return;
    noted.ignoreHash = m_ignoreHash;
    noted.busyRetryLimit = m_busyRetryLimit;

    const std::shared_ptr<CaptureQueue> queue = m_queue;
    {
        QMutexLocker locker(&queue->mutex);
        ++queue->captures;
    }
    ++queue->reads;
    m_pasteboard.readOffer([queue, noted = std::move(noted)](ClipboardOffer offer) {
        // On the reader's thread: hand the offer on at once, in order, and read the next.
        queue->thread.start([queue, noted, offer = std::move(offer)] {
            // Nobody waits at the screen for this: it never competes with the interface.
            platform::BackgroundTasks::lowerCurrentThreadPriority();
            capture(noted, offer);
            queue->finishOne();
        });
        --queue->reads;
    });
}

void ClipboardMonitor::capture(const Capture &noted, const ClipboardOffer &offer)
{
    // Given up: said at the default level, since a program that keeps doing this keeps copies
    // from being kept.
    if (offer.status == ClipboardOffer::Status::Failed)
        qCWarning(lcCapture).noquote() << QStringLiteral("A copy offered by %1 was given up: %2")
                                              .arg(offer.owner.isEmpty() ? QStringLiteral("an unknown owner")
                                                                         : offer.owner,
                                                   offer.failure);
    else if (offer.status == ClipboardOffer::Status::Superseded)
        qCDebug(lcCapture) << "A clipboard change was replaced by a newer one before it could be read";
    else if (offer.status == ClipboardOffer::Status::NoOwner)
        qCDebug(lcCapture) << "A clipboard change left the clipboard empty";
    if (offer.status == ClipboardOffer::Status::TooLarge && offer.oversized) {
        logOversized(*offer.oversized, offer.owner);
        return;
    }
    // A password manager's copy is treated like a copy from an ignored application.
    if (!offer.isRead() || offer.concealed)
        return;
    const auto ignored = [&noted](const QString &hash) { return noted.ignoreHash && *noted.ignoreHash == hash; };
    // Only this computer's files can be pasted or opened again; the rest of the list is kept.
    if (offer.remoteFileEntries > 0)
        qCWarning(lcCapture).noquote()
            << QStringLiteral("A file list offered by %1 named %2 file(s) on another computer; they were left out")
                   .arg(offer.owner)
                   .arg(offer.remoteFileEntries);

    if (const std::optional<FileResult> files = readFileURLs(offer)) {
        if (!ignored(files->hash))
            saveFiles(*files, noted.sourceApp, noted.sourceIcon, noted.settings, noted.busyRetryLimit);
        return;
    }
    if (const std::optional<ImageResult> image = readImage(offer)) {
        if (!ignored(image->hash))
            saveImage(*image, noted.sourceApp, noted.sourceIcon, noted.settings, noted.busyRetryLimit);
        return;
    }
    // The image beside it could not be decoded, and the text is too large to take its place.
    if (offer.oversized) {
        logOversized(*offer.oversized, offer.owner);
        return;
    }
    const std::optional<TextResult> text = readText(offer);
    if (!text) {
        if (!offer.refusedText.isEmpty())
            qCWarning(lcCapture).noquote()
                << QStringLiteral("A copy offered by %1 was not stored: %2")
                       .arg(offer.owner.isEmpty() ? QStringLiteral("an unknown owner") : offer.owner,
                            offer.refusedText);
        return;
    }
    // A Latin-1 text can grow past the bound on its way to UTF-8.
    if (text->content.size() > ClipboardOffer::kMaxPayloadBytes) {
        logOversized({ClipboardOffer::Oversized::Kind::Text, text->content.size(), true}, offer.owner);
        return;
    }
    if (noted.settings.ignoreGhostClips && isGhostText(text->text))
        return;
    if (!ignored(text->hash))
        saveText(*text, noted.sourceApp, noted.sourceIcon, noted.settings, noted.busyRetryLimit);
}

std::optional<ClipboardMonitor::FileResult> ClipboardMonitor::readFileURLs(const ClipboardOffer &offer)
{
    const QList<QUrl> urls =
        TimeMeasurer::measure(QStringLiteral("read file URLs from pasteboard"), [&offer] { return offer.fileUrls; });
    if (urls.isEmpty())
        return std::nullopt;
    FileResult result;
    result.urls = urls;
    for (const QUrl &url : urls)
        result.paths.append(url.toLocalFile());
    result.content = ClipRecord::fileListContent(result.paths);
    result.hash = ClipRecord::fileListHash(result.paths);
    return result;
}

std::optional<ClipboardMonitor::ImageResult> ClipboardMonitor::readImage(const ClipboardOffer &offer)
{
    if (offer.image.isEmpty())
        return std::nullopt;
    QByteArray bytes = offer.image;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is sniffed from the bytes; the offered type name is only a hint.
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QString label =
        QStringLiteral("encode clipboard image to PNG (%1\u00d7%2)").arg(image.width()).arg(image.height());
    QByteArray png = TimeMeasurer::measure(label, [&image] { return platform::Pasteboard::encodePng(image); });
    if (png.isEmpty())
        return std::nullopt;
    ImageResult result;
    result.hash = ClipRecord::sha256(png);
    result.pngData = std::move(png);
    result.width = image.width();
    result.height = image.height();
    return result;
}

std::optional<ClipboardMonitor::TextResult> ClipboardMonitor::readText(const ClipboardOffer &offer)
{
    const QString text = offer.decodedText();
    if (text.isEmpty())
        return std::nullopt;
    TextResult result;
    result.text = text;
    result.content = text.toUtf8();
    result.hash = ClipRecord::sha256(result.content);
    return result;
}

std::optional<ClipboardMonitor::SaveFailure> ClipboardMonitor::saveText(const TextResult &text,
                                                                        const std::optional<QString> &sourceApp,
                                                                        const std::optional<QString> &sourceIcon,
                                                                        const AppSettings &settings,
                                                                        std::chrono::milliseconds busyRetryLimit)
{
    const QString uuid = ClipRecord::makeUuid();
    const QString preview = ClipRecord::previewOfText(text.text);
    const qint64 characterCount = GraphemeText::count(text.text);
    std::optional<SaveFailure> failure;
    ClipRecord::RemovedRows trimmed;
    try {
        trimmed = writeSave(
            [&](Connection &db) {
                ClipRecord clip = newClip(db, uuid, ClipRecord::kTypeText, text.content, preview, text.hash, sourceApp,
                                          sourceIcon, std::nullopt);
                clip.characterCount = characterCount;
                ClipStore::keep(db, clip.storedValues());
                return trim(db, settings);
            },
            busyRetryLimit);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    return concludeSave(QStringLiteral("text"), failure, trimmed, settings);
}

std::optional<ClipboardMonitor::SaveFailure> ClipboardMonitor::saveImage(const ImageResult &image,
                                                                         const std::optional<QString> &sourceApp,
                                                                         const std::optional<QString> &sourceIcon,
                                                                         const AppSettings &settings,
                                                                         std::chrono::milliseconds busyRetryLimit)
{
    const QString uuid = ClipRecord::makeUuid();
    const QString metadata = ClipRecord::imageMetadata(image.width, image.height, image.pngData.size());
    const QString fileName = uuid + QStringLiteral(".png");
    const QString relativePath = QString::fromLatin1(StoredImageFiles::kImagesFolderName) + QLatin1Char('/') + fileName;

    // The file goes to disk before the row that names it; without a file the bytes go inline.
    std::optional<QString> savedPath;
    QString folder;
    try {
        folder = StoredImageFiles::imagesDirectory();
    } catch (const std::exception &error) {
        qCWarning(lcCapture).noquote()
            << QStringLiteral("A copied image is kept in the clip store itself: %1").arg(failureOf(error).description);
    }
    if (!folder.isEmpty()) {
        try {
            TimeMeasurer::measure(
                QString::asprintf("save image to disk (%.1f KB)", double(image.pngData.size()) / 1024.0),
                [&] { writeAtomically(QDir(folder).filePath(fileName), image.pngData); });
            savedPath = relativePath;
        } catch (const std::exception &error) {
            qCWarning(lcCapture).noquote() << QStringLiteral("A copied image is kept in the clip store itself: %1")
                                                  .arg(failureOf(error).description);
        }
    }

    const auto removeSavedFile = [&savedPath] {
        if (!savedPath)
            return;
        try {
            QFile::remove(StoredImageFiles::resolveImagePath(*savedPath));
        } catch (const std::exception &error) {
            // Left for the sweep of unnamed image files at a later start.
            qCWarning(lcCapture).noquote()
                << QStringLiteral("An image file no clip names stays until a later start: %1")
                       .arg(failureOf(error).description);
        }
    };
    std::optional<SaveFailure> failure;
    ClipRecord::RemovedRows trimmed;
    try {
        trimmed = writeSave(
            [&](Connection &db) {
                const ClipRecord clip = newClip(db, uuid, ClipRecord::kTypeImage, QByteArray(),
                                                ClipRecord::kImagePreview, image.hash, sourceApp, sourceIcon, metadata);
                if (ClipStore::keep(db, clip.storedValues()) != ClipStore::Kept::Added)
                    removeSavedFile();
                else if (savedPath)
                    ClipStore::insertImageFile(db, uuid, *savedPath, qint64(image.pngData.size()), image.width,
                                               image.height);
                else
                    ClipStore::insertImageBytes(db, uuid, image.pngData);
                return trim(db, settings);
            },
            busyRetryLimit);
    } catch (const std::exception &error) {
        failure = failureOf(error);
        // No row names the file: it would only wait for the sweep of a later start.
        removeSavedFile();
    }
    return concludeSave(QStringLiteral("image"), failure, trimmed, settings);
}

std::optional<ClipboardMonitor::SaveFailure> ClipboardMonitor::saveFiles(const FileResult &files,
                                                                         const std::optional<QString> &sourceApp,
                                                                         const std::optional<QString> &sourceIcon,
                                                                         const AppSettings &settings,
                                                                         std::chrono::milliseconds busyRetryLimit)
{
    const QString uuid = ClipRecord::makeUuid();
    const qsizetype count = files.urls.size();

    const QList<ClipRecord::FileInfo> infos =
        TimeMeasurer::measure(QStringLiteral("collect file metadata (%1 files)").arg(count), [&files] {
            const QMimeDatabase mimeDatabase;
            QList<ClipRecord::FileInfo> collected;
            for (const QString &path : files.paths) {
                const QFileInfo info(path);
                const bool exists = info.exists();
                collected.append({path, ClipRecord::lastPathComponent(path), exists ? info.size() : 0,
                                  exists ? mimeDatabase.mimeTypeForFile(info).name() : QString()});
            }
            return collected;
        });
    const QString summary = ClipRecord::fileSummary(files.paths);
    const QString metadata = ClipRecord::fileListMetadata(infos);

    std::optional<SaveFailure> failure;
    ClipRecord::RemovedRows trimmed;
    try {
        trimmed = TimeMeasurer::measure(QStringLiteral("save file clip to DB (%1 files)").arg(count), [&] {
            return writeSave(
                [&](Connection &db) {
                    const ClipRecord clip = newClip(db, uuid, ClipRecord::kTypeFile, files.content, summary, files.hash,
                                                    sourceApp, sourceIcon, metadata);
                    ClipStore::keep(db, clip.storedValues());
                    return trim(db, settings);
                },
                busyRetryLimit);
        });
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    return concludeSave(QStringLiteral("file list"), failure, trimmed, settings);
}
