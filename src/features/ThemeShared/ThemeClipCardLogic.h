#pragma once

#include "core/AI/AIActionConfig.h"
#include "core/AI/AIService.h"
#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ImageDataCache.h"
#include "platform/FileIcons.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class AppState;
class QObject;

// What every theme's card shares besides its look: the badge text, the image loader with its
// process-wide cache, the rows of the file view, the context menu's entries and the AI action
// runner. Functions only; no instances.
namespace ThemeClipCardLogic {

// Turns a number (kilobytes for an image, characters for a text) into a theme's badge.
using NumberFormatter = std::function<QString(qint64 number)>;

// Image: kilobytes (1024 bytes) of "size_bytes" in the metadata, else of the inline content,
// at least 1. File: the size of a single file ("1 file" when unknown or 0), else "N files".
// Anything else: the characters of the whole text as counted when it was kept, else of the
// preview, else the bytes of the content.
QString badgeText(const ClipRecord &clip, const NumberFormatter &imageFormatter, const NumberFormatter &textFormatter);

// The process-wide image cache, keyed by clip uuid. Holds only bytes read from the store.
ImageDataCache &imageDataCache();

using ImageDataHandler = std::function<void(const std::optional<QByteArray> &bytes)>;

// The bytes of an image clip, or nothing (not an image, no stored image, unreadable file,
// store error). Inline bytes come back as they are and are not cached; bytes read from the
// store are cached. The store and file are read on a pool thread; `done` is called later on
// the thread of `context`, never from inside this call, and not at all once `context` is gone
// (a load already under way still fills the cache).
void fetchImageData(const ClipRecord &clip, QObject *context, ImageDataHandler done);
// The same on the calling thread, blocking while it reads: for pool threads only.
std::optional<QByteArray> fetchImageDataNow(const ClipRecord &clip);

// The file view shows at most this many files, then "+N more".
inline constexpr qsizetype kFileViewMaxRows = 4;

struct FileViewRow {
    QString path;
    QString name;
    QString sizeText; // empty when the size is unknown or 0
    QString iconName; // an icon-theme name
};

struct FileViewContent {
    QList<FileViewRow> rows; // the first kFileViewMaxRows files, in stored order
    qsizetype moreCount = 0; // files beyond the rows
    QString moreText;        // "+N more", empty when moreCount is 0
};

// `themeHasIcon` as for platform::FileIcons::iconName.
FileViewContent fileViewContent(const ClipRecord &clip, const platform::FileIcons::ThemeHasIcon &themeHasIcon = {});

// The AI actions a text card's context menu offers: the enabled ones of the settings, in their
// stored order, read afresh on every call.
QList<AIActionConfig> contextMenuAIActions();

// One line of a card's context menu.
struct ContextMenuEntry {
    enum class Kind { AIAction, Separator, Delete };
    // How an action's symbol is drawn: a replacing action's filled and orange, any other plain
    // in the primary label colour.
    enum class Tint { Primary, Orange };

    Kind kind = Kind::Separator;
    QString title;  // shown verbatim; "Delete" for the delete line
    QString symbol; // the action's system symbol name
    bool filledSymbol = false;
    Tint tint = Tint::Primary;
    bool isDestructive = false;
    AIActionConfig action; // what choosing an AIAction line runs
};

// A text clip ("text" exactly): one line per action, a separator (also with no actions), then
// "Delete". Any other clip: "Delete" only.
QList<ContextMenuEntry> contextMenuEntries(const ClipRecord &clip, const QList<AIActionConfig> &actions);

// A replacing action sends at most this many characters, since its answer becomes the clip.
inline constexpr qsizetype kMaxReplaceLength = 100000;
// The "AIService" code of a replacing action refused for a text longer than that.
inline constexpr int kTextTooLongErrorCode = 5;

// What an action sends: a replacing action the clip's whole text (its answer replaces all of
// it), refused above kMaxReplaceLength characters; any other action the preview, else the
// content as UTF-8, else nothing.
std::variant<QString, AIError> aiInputText(const AIActionConfig &action, const ClipRecord &clip);

// Runs an AI action on a clip, on the main thread, and reports through `appState.aiResult`:
// at once (title, `loadingMessage`, false); then (title, answer, replaceContent), or ("Error",
// the description, false). A replacing action's answer is first written to the store in
// place of the clip's text and then to the loaded clip (content, preview, hash; nothing
// else); only after that does the result say "replaced". A failed write ends in "Error" and
// leaves the loaded clip as it was.
void runAI(const AIActionConfig &action, const ClipRecord &clip, AppState &appState, const QString &loadingMessage);

} // namespace ThemeClipCardLogic
