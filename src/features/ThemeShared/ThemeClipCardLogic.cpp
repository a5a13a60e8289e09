/*
 * Works out what the themes' clip cards show and do: the badge text, the image bytes, the
 * file-view rows, the context-menu entries and the AI action flow. Image bytes come from a clip's
 * complete inline content, else from the process-wide cache, else from the store, and each
 * successful store read fills the cache. runAI first loads a partial clip's whole text, then
 * builds the input, reports a loading result and calls the AI service. For a replacing action it
 * writes the answer through replaceClipContent before reporting it. Every later step checks a
 * QPointer to the AppState and stops once that state is gone.
 */
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include "core/AppState.h"
#include "core/ByteCountFormatter.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/Database/WholeClip.h"
#include "core/Errors.h"
#include "core/GraphemeText.h"
#include "core/Settings/SettingsManager.h"
#include "core/TimeMeasurer.h"
#include "core/WholeNumber.h"
#include "features/ThemeShared/ImageDataCache.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ThemeClipCardLogic {

namespace {

// "size_bytes" of an image's metadata when it is an integral JSON number in range.
std::optional<qint64> imageSizeFromMetadata(const std::optional<QString> &metadata)
{
    // With no metadata at all, the caller falls back to the size of the inline content.
    if (!metadata)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(metadata->toUtf8());
    // Malformed JSON, or a top level that is an array or a scalar, also gives nothing rather than
    // an error.
    if (!document.isObject())
        return std::nullopt;
    return WholeNumber::fromJson(document.object().value(QLatin1String("size_bytes")));
}

// The image bytes the store holds for a clip: the clip's own content when a page held it only
// in part, else the stored picture. A store error gives nothing (after the timing line).
std::optional<QByteArray> loadFromStore(const ClipRecord &clip)
{
    const QString uuid = clip.uuid;
    // The label names only the first eight characters of the uuid.
    const QString label = QStringLiteral("fetch image for display (%1)").arg(uuid.left(8));
    try {
        return TimeMeasurer::measure(label, [&clip, &uuid]() -> std::optional<QByteArray> {
            // A partial clip's inline bytes are only part of the clip, so the whole row is read;
            // an empty whole content still falls through to the stored picture.
            if (clip.isContentPartial) {
                const std::optional<ClipRecord> whole = AppDatabase::shared().pool().read(
                    [&uuid](db::Connection &connection) { return WholeClip::load(connection, uuid); });
                if (whole && !whole->content.isEmpty())
                    return whole->content;
            }
            return WholeClip::storedImageBytes(uuid);
        });
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// True when the text has more than `characters` grapheme clusters. Example: with a limit of 12, a
// 10-unit string returns false without counting, while a 200-unit string is counted in full.
bool longerThan(const QString &text, qsizetype characters)
{
    // A character is at least one UTF-16 unit: only a long text needs counting.
    return text.size() > characters && GraphemeText::count(text) > characters;
}

void setResult(AppState &appState, const QString &action, const QString &text, bool didReplace)
{
    // Each report replaces the whole AI result in AppState; didReplace tells the card whether the
    // clip's text was changed.
    appState.setAiResult(AIResultState(action, text, didReplace));
}

QString replaceFailure(const QString &reason)
{
    return QCoreApplication::translate("ThemeClipCardLogic", "The answer could not replace the clip's text: %1")
        .arg(reason);
}

// Writes the new text in place of the clip's text (content, preview, hash; nothing else) on a
// pool thread, then patches the loaded clip and calls `done` with nothing; on a failed write
// (the clip gone from the store included) `done` gets the error's description and the loaded
// clip stays as it was. `done` runs on the main thread, and not once `appState` is gone.
void replaceClipContent(const QString &clipUuid, const QString &newText, AppState &appState,
                        std::function<void(std::optional<QString> error)> done)
{
    // The bytes, hash, preview and count are all computed here, before the task starts, so the
    // store write and the main-thread patch use identical values.
    const QByteArray content = newText.toUtf8();
    const QString hash = ClipRecord::sha256(content);
    const QString preview = ClipRecord::previewOfText(newText);
    const qint64 characterCount = GraphemeText::count(newText);
    // Both lambdas capture the gate, which keeps it alive until the posted callback closes it.
    const std::shared_ptr<db::detail::DeliveryGate> gate = db::detail::DeliveryGate::open(&appState);
    QPointer<AppState> state(&appState);
    QThreadPool::globalInstance()->start([gate, state, clipUuid, content, hash, preview, characterCount,
                                          done = std::move(done)] {
        std::optional<QString> error;
        try {
            const bool replaced = AppDatabase::shared().pool().write([&](db::Connection &db) {
                return ClipStore::replaceText(db, clipUuid, content, preview, hash, characterCount);
            });
            if (!replaced)
                error = replaceFailure(QCoreApplication::translate("ThemeClipCardLogic",
                                                                   "the clip is no longer in the clipboard history."));
        } catch (const std::exception &failure) {
            // Any std::exception from the write becomes a described error instead of escaping the
            // pool thread.
            error = replaceFailure(describeError(failure));
        }
        gate->post([gate, state, clipUuid, content, hash, preview, characterCount, error, done] {
            // The gate is closed first, so it is released whether or not the AppState still
            // exists.
            gate->close();
            if (!state)
                return;
            if (!error) {
                // The clip is found again by uuid, not by a remembered row, because the list may
                // have changed while the write ran. A clip that is no longer loaded is left
                // unpatched, and `done` still gets no error.
                const QList<ClipRecord> &clips = state->clips();
                const auto found = std::find_if(clips.begin(), clips.end(),
                                                [&clipUuid](const ClipRecord &clip) { return clip.uuid == clipUuid; });
                if (found != clips.end()) {
                    const qsizetype row = found - clips.begin();
                    state->editClips([&](QList<ClipRecord> &list) {
                        ClipRecord &clip = list[row];
                        clip.content = content;
                        // The whole text is now held, so the clip is no longer partial.
                        clip.isContentPartial = false;
                        clip.textPreview = preview;
                        clip.contentHash = hash;
                        clip.characterCount = characterCount;
                        clip.boundContent();
                    });
                }
            }
            // Reached on success and on failure alike, so the caller always hears back while the
            // state lives.
            done(error);
        });
    });
}

// Only successful reads are cached; a failed read is tried again on the next fetch.
std::optional<QByteArray> loadAndCache(const ClipRecord &clip)
{
    std::optional<QByteArray> bytes = loadFromStore(clip);
    if (bytes)
        imageDataCache().insert(clip.uuid, *bytes);
    return bytes;
}

} // namespace

QString badgeText(const ClipRecord &clip, const NumberFormatter &imageFormatter, const NumberFormatter &textFormatter)
{
    if (clip.clipType == ClipRecord::kTypeImage) {
        const qint64 bytes = imageSizeFromMetadata(clip.metadata).value_or(qint64(clip.content.size()));
        // The max keeps the badge at 1 or more, for example for an empty image or one whose
        // kilobyte count comes out as 0.
        return imageFormatter(std::max<qint64>(ByteCountFormatter::kilobytes(bytes), 1));
    }
    if (clip.clipType == ClipRecord::kTypeFile) {
        const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
        // A clip with no file infos falls to the plural branch and reads "0 files".
        if (files.size() == 1) {
            const std::optional<qint64> size = files.front().size;
            if (!size || *size < 1)
                return QStringLiteral("1 file");
            return ByteCountFormatter::fileString(*size);
        }
        return QStringLiteral("%1 files").arg(files.size());
    }
    // Texts kept before the store counted them fall back to their preview's count.
    const qint64 count = clip.characterCount ? *clip.characterCount
                         : clip.textPreview  ? qint64(GraphemeText::count(*clip.textPreview))
                                             : qint64(clip.content.size());
    return textFormatter(count);
}

ImageDataCache &imageDataCache()
{
    // A function-local static: it is built on first use, and C++ makes that initialisation happen
    // once, even across threads.
    static ImageDataCache cache;
    return cache;
}

std::optional<QByteArray> fetchImageDataNow(const ClipRecord &clip)
{
    // The same order as fetchImageData: type, complete inline bytes, cache, then a blocking store
    // read.
    if (clip.clipType != ClipRecord::kTypeImage)
        return std::nullopt;
    // Inline bytes count only when they are complete; a partial clip's content is only part of the
    // image.
    if (!clip.content.isEmpty() && !clip.isContentPartial)
        return clip.content;
    if (std::optional<QByteArray> cached = imageDataCache().object(clip.uuid))
        return cached;
    return loadAndCache(clip);
}

void fetchImageData(const ClipRecord &clip, QObject *context, ImageDataHandler done)
{
    // Through the guard, both the pool thread and the queued call can see whether `context` has
    // been destroyed.
    QPointer<QObject> guard(context);
    auto deliver = [guard, done = std::move(done)](std::optional<QByteArray> bytes) {
        if (!guard)
            return;
        // The call is queued even when already on the right thread, so `done` never runs inside
        // fetchImageData. Invoking on guard.data() runs it on the context's thread, and the inner
        // check repeats the guard test at that point.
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
    if (!clip.content.isEmpty() && !clip.isContentPartial) {
        deliver(clip.content);
        return;
    }
    if (std::optional<QByteArray> cached = imageDataCache().object(clip.uuid)) {
        deliver(std::move(cached));
        return;
    }
    // The clip is copied into the task because the caller's reference may not outlive it.
    // loadAndCache fills the cache even when delivery is later dropped.
    QThreadPool::globalInstance()->start([clip, deliver = std::move(deliver)] { deliver(loadAndCache(clip)); });
}

FileViewContent fileViewContent(const ClipRecord &clip, const platform::FileIcons::ThemeHasIcon &themeHasIcon)
{
    const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
    FileViewContent content;
    // QList::first takes the first min(count, 4) files. Example: 6 files give 4 rows, moreCount 2
    // and "+2 more"; 3 files give 3 rows and no more text.
    for (const ClipRecord::FileInfo &file : files.first(std::min(files.size(), kFileViewMaxRows))) {
        FileViewRow row;
        row.path = file.path;
        row.name = file.name;
        if (file.size && *file.size >= 1)
            row.sizeText = ByteCountFormatter::fileString(*file.size);
        row.iconName = platform::FileIcons::iconName(file.path, themeHasIcon);
        content.rows.append(row);
    }
    // The max keeps the count at 0, not negative, when there are fewer files than rows.
    content.moreCount = std::max<qsizetype>(files.size() - kFileViewMaxRows, 0);
    if (content.moreCount > 0)
        content.moreText = QCoreApplication::translate("ThemeClipFileView", "+%1 more").arg(content.moreCount);
    return content;
}

QList<AIActionConfig> contextMenuAIActions()
{
    QList<AIActionConfig> enabled;
    for (const AIActionConfig &action : SettingsManager::shared().settings().aiActions) {
        if (action.isEnabled)
            enabled.append(action);
    }
    return enabled;
}

QList<ContextMenuEntry> contextMenuEntries(const ClipRecord &clip, const QList<AIActionConfig> &actions)
{
    QList<ContextMenuEntry> entries;
    if (clip.clipType == ClipRecord::kTypeText) {
        for (const AIActionConfig &action : actions) {
            ContextMenuEntry entry;
            entry.kind = ContextMenuEntry::Kind::AIAction;
            entry.title = action.title;
            entry.symbol = action.icon;
            entry.filledSymbol = action.replaceContent;
            entry.tint = action.replaceContent ? ContextMenuEntry::Tint::Orange : ContextMenuEntry::Tint::Primary;
            entry.action = action;
            entries.append(entry);
        }
        entries.append(ContextMenuEntry{});
    }
    ContextMenuEntry remove;
    remove.kind = ContextMenuEntry::Kind::Delete;
    remove.title = QCoreApplication::translate("ThemeClipCardLogic", "Delete");
    remove.isDestructive = true;
    entries.append(remove);
    return entries;
}

std::variant<QString, AIError> aiInputText(const AIActionConfig &action, const ClipRecord &clip)
{
    if (!action.replaceContent) {
        if (clip.textPreview)
            return *clip.textPreview;
        // Content that is not UTF-8 (without a preview) gives an empty input.
        return WholeClip::decodedText(clip).value_or(QString());
    }
    // Content that is not UTF-8 gives its preview as the input.
    QString text = WholeClip::decodedText(clip).value_or(clip.textPreview.value_or(QString()));
    // Only a replacing action is length-checked; its whole text goes to the AI and the answer
    // becomes the clip.
    if (longerThan(text, kMaxReplaceLength))
        return AIError{AIService::kErrorDomain, kTextTooLongErrorCode,
                       QCoreApplication::translate("ThemeClipCardLogic",
                                                   "The text is too long to replace: an action that replaces a "
                                                   "clip's text takes at most 100,000 characters.")};
    return text;
}

void runAI(const AIActionConfig &action, const ClipRecord &clip, AppState &appState, const QString &loadingMessage)
{
    // This title is not translated, unlike the messages shown under it.
    const QString errorTitle = QStringLiteral("Error");
    if (clip.isContentPartial) {
        // The action works on the clip's whole text, which the page holds only in part.
        QPointer<AppState> state(&appState);
        // Nothing is reported until the whole clip arrives, not even the loading message; the
        // callback then runs runAI again with that clip.
        WholeClip::loadWholeClip(
            clip.uuid, &appState, [state, action, loadingMessage, errorTitle](std::optional<ClipRecord> whole) {
                if (!state)
                    return;
                if (!whole)
                    setResult(*state, errorTitle,
                              QCoreApplication::translate("ThemeClipCardLogic",
                                                          "The clip is no longer in the clipboard history."),
                              false);
                else
                    runAI(action, *whole, *state, loadingMessage);
            });
        return;
    }
    std::variant<QString, AIError> input = aiInputText(action, clip);
    if (const AIError *refused = std::get_if<AIError>(&input)) {
        setResult(appState, errorTitle, refused->description, false);
        return;
    }
    // The loading message appears under the action's title before the request starts.
    setResult(appState, action.title, loadingMessage, false);

    QPointer<AppState> state(&appState);
    // The uuid is copied because the clip may no longer exist when the answer comes back.
    const QString uuid = clip.uuid;
    AIService::performAction(
        action, std::get<QString>(input), uuid, &appState, [state, action, uuid, errorTitle](const AIResult &result) {
            if (!state)
                return;
            if (!result.ok()) {
                setResult(*state, errorTitle, result.error.description, false);
                return;
            }
            const QString answer = *result.answer;
            if (!action.replaceContent) {
                setResult(*state, action.title, answer, false);
                return;
            }
            // The result says "replaced" only after the write and the patch; a failed write shows
            // its error instead of the answer.
            replaceClipContent(uuid, answer, *state, [state, action, answer, errorTitle](std::optional<QString> error) {
                if (!state)
                    return;
                if (error)
                    setResult(*state, errorTitle, *error, false);
                else
                    setResult(*state, action.title, answer, true);
            });
        });
}

} // namespace ThemeClipCardLogic
