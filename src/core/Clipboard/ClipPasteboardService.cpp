#include "core/Clipboard/ClipPasteboardService.h"

#include "core/AppNotifications.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/WholeClip.h"
#include "core/TimeMeasurer.h"

#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

using platform::Pasteboard;
using platform::PasteboardItem;

Q_LOGGING_CATEGORY(lcClipboardWrite, "me.kelmor.quellbox.Clipboard", QtInfoMsg)

namespace {

std::function<void()> &hidePanelHook()
{
    static std::function<void()> hook;
    return hook;
}

// A failure to take the clipboard has been told and no take has worked since.
bool &takeFailureTold()
{
    static bool told = false;
    return told;
}

} // namespace

void ClipPasteboardService::setHidePanel(std::function<void()> hidePanel)
{
    hidePanelHook() = std::move(hidePanel);
}

void ClipPasteboardService::hidePanel()
{
    if (hidePanelHook())
        hidePanelHook()();
}

template <typename Result>
void ClipPasteboardService::loadThen(std::function<Result()> load, std::function<void(Result)> done)
{
    // The result comes back through the notifications object, which lives on the main thread
    // until the process ends, so the hand-back is safe however late the load finishes; the
    // worker itself looks at nothing of the main thread's.
    QObject *mainThread = &AppNotifications::shared();
    QThreadPool::globalInstance()->start([mainThread, load = std::move(load), done = std::move(done)] {
        Result result = load();
        QMetaObject::invokeMethod(
            mainThread,
            [done, result = std::move(result)] {
                if (!QCoreApplication::closingDown())
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

bool ClipPasteboardService::needsLookup(const ClipRecord &clip)
{
    return clip.isContentPartial || (clip.clipType == ClipRecord::kTypeImage && clip.content.isEmpty());
}

QList<QUrl> ClipPasteboardService::fileUrls(const ClipRecord &clip)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(clip.content, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    const QJsonArray paths = document.array();
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QJsonValue &path : paths) {
        if (!path.isString())
            return {};
        const QString text = path.toString();
        urls.append(QUrl::fromLocalFile(QDir::isAbsolutePath(text) ? text : QDir::current().absoluteFilePath(text)));
    }
    return urls;
}

std::optional<QByteArray> ClipPasteboardService::loadImageData(const ClipRecord &clip)
{
    const QString label = QStringLiteral("load image (%1)").arg(clip.uuid.left(8));
    QElapsedTimer timer;
    timer.start();
    std::optional<QByteArray> image;
    try {
        image = WholeClip::storedImageBytes(clip.uuid);
    } catch (const std::exception &) {
        // A store that cannot be read has no image to give.
    }
    TimeMeasurer::writeLine(label, std::chrono::nanoseconds(timer.nsecsElapsed()), false);
    return image;
}

bool ClipPasteboardService::wrote(bool written, Purpose purpose)
{
    if (written) {
        takeFailureTold() = false;
        return true;
    }
    // Each copy or paste that could not take the clipboard does nothing more and the next one
    // tries again; the user and the log hear of it once, until a take works again.
    const QString reason = Pasteboard::general().lastWriteFailure();
    if (std::exchange(takeFailureTold(), true)) {
        qCDebug(lcClipboardWrite).noquote()
            << QStringLiteral("The clipboard still could not be taken (%1)").arg(reason);
        return false;
    }
    if (purpose == Purpose::Paste) {
        qCCritical(lcClipboardWrite).noquote()
            << QStringLiteral("The clipboard could not be taken (%1): nothing was pasted").arg(reason);
        platform::DesktopNotifications::show(
            QCoreApplication::translate("ClipPasteboardService", "Nothing was pasted"),
            QCoreApplication::translate("ClipPasteboardService",
                                        "Quellbox could not take the clipboard. The next paste tries again."));
    } else {
        qCCritical(lcClipboardWrite).noquote()
            << QStringLiteral("The clipboard could not be taken (%1): nothing was copied").arg(reason);
        platform::DesktopNotifications::show(
            QCoreApplication::translate("ClipPasteboardService", "Nothing was copied"),
            QCoreApplication::translate("ClipPasteboardService",
                                        "Quellbox could not take the clipboard. The next copy tries again."));
    }
    return false;
}

void ClipPasteboardService::markOwnWrite(const QString &contentHash)
{
    ClipboardMonitor::shared().setIgnoreHash(contentHash);
    ClipboardMonitor::shared().syncChangeCount();
}

bool ClipPasteboardService::writeImageToPasteboard(const QByteArray &data)
{
    return Pasteboard::general().writeImage(data);
}

bool ClipPasteboardService::writeDirectly(const ClipRecord &clip, Purpose purpose)
{
    Pasteboard &pasteboard = Pasteboard::general();
    if (clip.clipType == ClipRecord::kTypeText) {
        // Text that is not UTF-8 leaves the clipboard empty rather than holding something else.
        const std::optional<QString> text = WholeClip::decodedText(clip);
        if (!wrote(text ? pasteboard.writeText(*text) : pasteboard.clear(), purpose))
            return false;
        markOwnWrite(clip.contentHash);
        return true;
    }
    if (clip.clipType == ClipRecord::kTypeImage && !clip.content.isEmpty()) {
        if (!wrote(writeImageToPasteboard(clip.content), purpose))
            return false;
        markOwnWrite(clip.contentHash);
        return true;
    }
    if (clip.clipType == ClipRecord::kTypeFile) {
        const QList<QUrl> urls = fileUrls(clip);
        if (urls.isEmpty())
            return false;
        const bool written = TimeMeasurer::measure(QStringLiteral("write %1 file URLs to pasteboard").arg(urls.size()),
                                                   [&] { return pasteboard.writeFileUrls(urls); });
        if (!wrote(written, purpose))
            return false;
        markOwnWrite(clip.contentHash);
        return true;
    }
    return false;
}

void ClipPasteboardService::copy(const ClipRecord &clip)
{
    if (clip.isContentPartial) {
        loadThen<std::optional<ClipRecord>>([clip] { return WholeClip::wholeNow(clip); },
                                            [](std::optional<ClipRecord> whole) {
                                                if (whole)
                                                    copy(*whole);
                                            });
        return;
    }
    if (!needsLookup(clip)) {
        writeDirectly(clip, Purpose::Copy);
        return;
    }
    const QString hash = clip.contentHash;
    loadThen<std::optional<QByteArray>>([clip] { return loadImageData(clip); },
                                        [hash](std::optional<QByteArray> image) {
                                            if (!image || !wrote(writeImageToPasteboard(*image), Purpose::Copy))
                                                return;
                                            markOwnWrite(hash);
                                        });
}

void ClipPasteboardService::paste(const ClipRecord &clip)
{
    hidePanel();
    if (clip.isContentPartial) {
        loadThen<std::optional<ClipRecord>>([clip] { return WholeClip::wholeNow(clip); },
                                            [](std::optional<ClipRecord> whole) {
                                                if (whole)
                                                    pasteWhole(*whole);
                                            });
        return;
    }
    pasteWhole(clip);
}

void ClipPasteboardService::pasteWhole(const ClipRecord &clip)
{
    if (!needsLookup(clip)) {
        // Nothing written means the keystroke would paste whatever the clipboard held before.
        if (writeDirectly(clip, Purpose::Paste))
            schedulePaste();
        return;
    }
    const QString hash = clip.contentHash;
    loadThen<std::optional<QByteArray>>([clip] { return loadImageData(clip); },
                                        [hash](std::optional<QByteArray> image) {
                                            if (!image || !wrote(writeImageToPasteboard(*image), Purpose::Paste))
                                                return;
                                            markOwnWrite(hash);
                                            schedulePaste();
                                        });
}

QList<PasteboardItem> ClipPasteboardService::buildItems(const QList<ClipRecord> &clips, Images images)
{
    QList<PasteboardItem> items;
    for (const ClipRecord &loaded : clips) {
        // Only with Images::Load, off the main thread, is a clip held in part read whole.
        const std::optional<ClipRecord> whole =
            loaded.isContentPartial && images == Images::Load ? WholeClip::wholeNow(loaded) : loaded;
        if (!whole)
            continue;
        const ClipRecord &clip = *whole;
        if (clip.clipType == ClipRecord::kTypeImage) {
            if (!clip.content.isEmpty()) {
                items.append(PasteboardItem::fromImage(clip.content));
            } else if (images == Images::Load) {
                if (std::optional<QByteArray> image = loadImageData(clip))
                    items.append(PasteboardItem::fromImage(std::move(*image)));
            }
        } else if (clip.clipType == ClipRecord::kTypeFile) {
            const QList<QUrl> urls = fileUrls(clip);
            for (const QUrl &url : urls)
                items.append(PasteboardItem::fromFileUrl(url));
        } else {
            // Text that is not UTF-8 is an item without data.
            items.append(PasteboardItem::fromText(WholeClip::decodedText(clip)));
        }
    }
    return items;
}

bool ClipPasteboardService::writePasteboardItems(const QList<PasteboardItem> &items, const QList<ClipRecord> &clips)
{
    if (items.isEmpty() || !wrote(Pasteboard::general().writeItems(items), Purpose::Paste))
        return false;
    markOwnWrite(clips.first().contentHash);
    return true;
}

void ClipPasteboardService::pasteMultiple(const QList<ClipRecord> &clips)
{
    hidePanel();
    if (std::none_of(clips.cbegin(), clips.cend(), &ClipPasteboardService::needsLookup)) {
        if (writePasteboardItems(buildItems(clips, Images::Inline), clips))
            schedulePaste();
        return;
    }
    loadThen<QList<PasteboardItem>>([clips] { return buildItems(clips, Images::Load); },
                                    [clips](QList<PasteboardItem> items) {
                                        if (writePasteboardItems(items, clips))
                                            schedulePaste();
                                    });
}

void ClipPasteboardService::schedulePaste()
{
    QTimer::singleShot(kPasteDelay, QCoreApplication::instance(), [] {
        // The strategy in use when the delay ends, not when the clip was written.
        PasteStrategyProvider::current()->triggerPaste();
    });
}
