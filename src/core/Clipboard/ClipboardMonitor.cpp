#include "core/Clipboard/ClipboardMonitor.h"

#include "core/AppNotifications.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "core/TimeMeasurer.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>

using db::Connection;

namespace {

const QString kInsertFileImageRow =
    QStringLiteral("    INSERT OR REPLACE INTO clip_images\n"
                   "        (clip_uuid, image_data, file_path, file_size, mime_type, width, height)\n"
                   "    VALUES (?, ?, ?, ?, 'image/png', ?, ?)");
const QString kInsertInlineImageRow = QStringLiteral(
    "INSERT OR REPLACE INTO clip_images (clip_uuid, image_data, file_size, mime_type) VALUES (?, ?, ?, 'image/png')");

// Runs a saver off the main thread, on a background thread of lowered priority: saving must
// never delay the interface.
template <typename Payload>
void startSave(void (*save)(const Payload &, const std::optional<QString> &, const std::optional<QString> &,
                            const AppSettings &),
               Payload payload, std::optional<QString> sourceApp, std::optional<QString> sourceIcon,
               AppSettings settings)
{
    platform::BackgroundTasks::start([=] { save(payload, sourceApp, sourceIcon, settings); });
}

// The live clip with this content, if any.
std::optional<ClipRecord> findLiveClip(Connection &db, const QString &hash)
{
    const auto row =
        db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE content_hash = ? AND is_deleted = 0"), {hash});
    if (!row)
        return std::nullopt;
    return ClipRecord::fromRow(*row);
}

// A copy of content the history already holds: the old clip moves to the top and takes the
// new source; everything else of it (uuid, content, folder, image) stays.
void moveToTop(Connection &db, ClipRecord clip, const std::optional<QString> &sourceApp,
               const std::optional<QString> &sourceIcon)
{
    clip.createdAt = QDateTime::currentDateTimeUtc();
    clip.sourceApp = sourceApp;
    clip.sourceIcon = sourceIcon;
    clip.update(db);
}

ClipRecord newClip(const QString &uuid, const QString &clipType, const QByteArray &content, const QString &preview,
                   const QString &hash, const std::optional<QString> &sourceApp,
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
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

void trim(Connection &db, const AppSettings &settings)
{
    ClipRecord::trimToLimit(db, settings.maxItems, settings.autoDeleteDays);
}

// Writes to a temporary file beside `path` that then replaces it. Throws QuellboxError.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuellboxError(QStringLiteral("cannot write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
}

} // namespace

ClipboardMonitor &ClipboardMonitor::shared()
{
    static ClipboardMonitor *instance = new ClipboardMonitor(platform::Pasteboard::general());
    return *instance;
}

ClipboardMonitor::ClipboardMonitor(platform::Pasteboard &pasteboard, std::chrono::milliseconds ignoreHashLifetime,
                                   QObject *parent)
    : QObject(parent), m_pasteboard(pasteboard), m_ignoreHashLifetime(ignoreHashLifetime),
      m_lastChangeCount(pasteboard.changeCount())
{
    m_pollingTimer.setTimerType(Qt::PreciseTimer);
    m_pollingTimer.setInterval(kPollInterval);
    connect(&m_pollingTimer, &QTimer::timeout, this, &ClipboardMonitor::checkForChanges);

    m_ignoreHashClearWork.setSingleShot(true);
    m_ignoreHashClearWork.setTimerType(Qt::PreciseTimer);
    connect(&m_ignoreHashClearWork, &QTimer::timeout, this, [this] { m_ignoreHash.reset(); });
}

void ClipboardMonitor::start()
{
    m_lastChangeCount = m_pasteboard.changeCount();
    m_pollingTimer.start();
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
    AppNotifications::shared().postClipboardDidChange();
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

    const AppSettings settings = SettingsManager::shared().settings();
    const std::optional<QString> sourceApp = SourceAppTracker::shared().lastAppName();
    const std::optional<QString> sourceIcon = SourceAppTracker::shared().lastAppIconBase64();

    if (sourceApp && isIgnored(*sourceApp, settings.ignoredApps))
        return;
    // A password manager's copy is treated like a copy from an ignored application.
    if (m_pasteboard.isConcealed())
        return;

    if (const std::optional<FileResult> files = readFileURLs()) {
        if (!isIgnoredHash(files->hash))
            startSave(&ClipboardMonitor::saveFiles, *files, sourceApp, sourceIcon, settings);
        return;
    }
    if (const std::optional<ImageResult> image = readImage()) {
        if (!isIgnoredHash(image->hash))
            startSave(&ClipboardMonitor::saveImage, *image, sourceApp, sourceIcon, settings);
        return;
    }
    const std::optional<TextResult> text = readText();
    if (!text)
        return;
    if (settings.ignoreGhostClips && isGhostText(text->text))
        return;
    if (!isIgnoredHash(text->hash))
        startSave(&ClipboardMonitor::saveText, *text, sourceApp, sourceIcon, settings);
}

std::optional<ClipboardMonitor::FileResult> ClipboardMonitor::readFileURLs() const
{
    const QList<QUrl> urls = TimeMeasurer::measure(QStringLiteral("read file URLs from pasteboard"),
                                                   [this] { return m_pasteboard.fileUrls(); });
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

std::optional<ClipboardMonitor::ImageResult> ClipboardMonitor::readImage() const
{
    const QImage image = m_pasteboard.image();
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

std::optional<ClipboardMonitor::TextResult> ClipboardMonitor::readText() const
{
    const QString text = m_pasteboard.text();
    if (text.isEmpty())
        return std::nullopt;
    TextResult result;
    result.text = text;
    result.content = text.toUtf8();
    result.hash = ClipRecord::sha256(result.content);
    return result;
}

void ClipboardMonitor::saveText(const TextResult &text, const std::optional<QString> &sourceApp,
                                const std::optional<QString> &sourceIcon, const AppSettings &settings)
{
    const QString uuid = ClipRecord::makeUuid();
    const QString preview = ClipRecord::previewOfText(text.text);
    try {
        AppDatabase::shared().pool().write([&](Connection &db) {
            if (std::optional<ClipRecord> existing = findLiveClip(db, text.hash)) {
                moveToTop(db, *existing, sourceApp, sourceIcon);
            } else {
                ClipRecord clip = newClip(uuid, ClipRecord::kTypeText, text.content, preview, text.hash, sourceApp,
                                          sourceIcon, std::nullopt);
                clip.insert(db);
            }
            trim(db, settings);
        });
    } catch (const std::exception &) {
        return;
    }
    notifyChange();
}

void ClipboardMonitor::saveImage(const ImageResult &image, const std::optional<QString> &sourceApp,
                                 const std::optional<QString> &sourceIcon, const AppSettings &settings)
{
    const QString uuid = ClipRecord::makeUuid();
    const QString metadata = ClipRecord::imageMetadata(image.width, image.height, image.pngData.size());
    const QString fileName = uuid + QStringLiteral(".png");
    const QString relativePath = QString::fromLatin1(AppDatabase::kImagesFolderName) + QLatin1Char('/') + fileName;

    // The file goes to disk before the row that names it; without a file the bytes go inline.
    std::optional<QString> savedPath;
    QString folder;
    try {
        folder = AppDatabase::imagesDirectory();
    } catch (const std::exception &) {
    }
    if (!folder.isEmpty()) {
        try {
            TimeMeasurer::measure(
                QString::asprintf("save image to disk (%.1f KB)", double(image.pngData.size()) / 1024.0),
                [&] { writeAtomically(QDir(folder).filePath(fileName), image.pngData); });
            savedPath = relativePath;
        } catch (const std::exception &) {
        }
    }

    try {
        AppDatabase::shared().pool().write([&](Connection &db) {
            if (std::optional<ClipRecord> existing = findLiveClip(db, image.hash)) {
                moveToTop(db, *existing, sourceApp, sourceIcon);
                if (savedPath) {
                    try {
                        QFile::remove(AppDatabase::resolveImagePath(*savedPath));
                    } catch (const std::exception &) {
                    }
                }
            } else {
                ClipRecord clip = newClip(uuid, ClipRecord::kTypeImage, QByteArray(), ClipRecord::kImagePreview,
                                          image.hash, sourceApp, sourceIcon, metadata);
                clip.insert(db);
                if (savedPath)
                    db.execute(kInsertFileImageRow, {uuid, QByteArray(), *savedPath, qint64(image.pngData.size()),
                                                     image.width, image.height});
                else
                    db.execute(kInsertInlineImageRow, {uuid, image.pngData, qint64(image.pngData.size())});
            }
            trim(db, settings);
        });
    } catch (const std::exception &) {
        return;
    }
    notifyChange();
}

void ClipboardMonitor::saveFiles(const FileResult &files, const std::optional<QString> &sourceApp,
                                 const std::optional<QString> &sourceIcon, const AppSettings &settings)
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

    try {
        TimeMeasurer::measure(QStringLiteral("save file clip to DB (%1 files)").arg(count), [&] {
            AppDatabase::shared().pool().write([&](Connection &db) {
                if (std::optional<ClipRecord> existing = findLiveClip(db, files.hash)) {
                    moveToTop(db, *existing, sourceApp, sourceIcon);
                } else {
                    ClipRecord clip = newClip(uuid, ClipRecord::kTypeFile, files.content, summary, files.hash,
                                              sourceApp, sourceIcon, metadata);
                    clip.insert(db);
                }
                trim(db, settings);
            });
        });
    } catch (const std::exception &) {
        return;
    }
    notifyChange();
}
