#pragma once

#include "core/Database/ClipRecord.h"
#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// Puts stored clips back on the clipboard: copy() writes one clip, paste() hides the panel,
// writes one clip and has the current paste strategy paste it, pasteMultiple() does the same
// for several clips at once. Every write tells the clipboard monitor that the new content is
// the program's own. Image bytes not held in the row, and the content of a clip a page holds
// only in part, are read off the main thread. All functions are called on the main thread
// and report nothing to the caller.
class ClipPasteboardService {
public:
    static constexpr std::chrono::milliseconds kPasteDelay{80};

    ClipPasteboardService() = delete;

    static void copy(const ClipRecord &clip);
    static void paste(const ClipRecord &clip);
    static void pasteMultiple(const QList<ClipRecord> &clips);

    // How the panel is hidden before a paste; the window layer installs it at start-up.
    static void setHidePanel(std::function<void()> hidePanel);

    // The image of an image clip from the store: inline bytes of its image row, else the
    // file the row names; nothing when neither is there. Logs a missing file and times the
    // lookup. Any thread.
    static std::optional<QByteArray> loadImageData(const ClipRecord &clip);
    // The stored paths of a file clip as file URLs; empty when the content is not a JSON
    // array of strings.
    static QList<QUrl> fileUrls(const ClipRecord &clip);

private:
    enum class Images { Inline, Load };
    enum class Purpose { Copy, Paste };

    static void hidePanel();
    static void pasteWhole(const ClipRecord &clip);
    // Writes a clip that needs no lookup; false when nothing was written.
    static bool writeDirectly(const ClipRecord &clip, Purpose purpose);
    static bool writeImageToPasteboard(const QByteArray &data);
    // `written` passed on; the first of a run of failed writes is logged and told to the user.
    static bool wrote(bool written, Purpose purpose);
    static void markOwnWrite(const QString &contentHash);
    // The batch items of the clips in order; an image without inline bytes is looked up only
    // with Images::Load (and left out when not found).
    static QList<platform::PasteboardItem> buildItems(const QList<ClipRecord> &clips, Images images);
    // False when there was nothing to write.
    static bool writePasteboardItems(const QList<platform::PasteboardItem> &items, const QList<ClipRecord> &clips);
    static void schedulePaste();
    static bool needsLookup(const ClipRecord &clip);
    // Runs `load` on a worker thread and `done` with its result on the main thread.
    template <typename Result> static void loadThen(std::function<Result()> load, std::function<void(Result)> done);
};
