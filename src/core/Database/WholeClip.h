#pragma once

#include "core/Database/ClipRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace db {
class DatabasePool;
}

// The whole of a clip, for everything that needs its content and not only what a card draws
// (paste, copy, drag, preview, AI actions): a page of the clip list may hold a clip's content
// only in part (ClipRecord::isContentPartial).
namespace WholeClip {

using Done = std::function<void(std::optional<ClipRecord>)>;

// The stored clip with this uuid, content and all; nothing when there is none. Runs inside a
// read or write block; throws db::DatabaseError.
std::optional<ClipRecord> load(db::Connection &db, const QString &uuid);

// Reads the clip with this uuid off the calling thread and hands it to `done` on the thread
// of `context` (nothing when it is gone or the store cannot be read). Nothing is delivered
// once `context` is gone. `pool`: the program's store when none is given.
void loadWholeClip(const QString &uuid, QObject *context, Done done, db::DatabasePool *pool = nullptr);

// `clip` itself, at once, when it is whole; otherwise as loadWholeClip().
void withWholeClip(const ClipRecord &clip, QObject *context, Done done, db::DatabasePool *pool = nullptr);

// A clip's content as text: strict UTF-8, or nothing when it is not. Content held only in
// part (ClipRecord::isContentPartial) may end inside a character: that tail is left unread.
// What a content that is not UTF-8 gives is each caller's to say, at the call.
std::optional<QString> decodedText(const ClipRecord &clip);

// The picture the store keeps for the image clip with this uuid: the file its clip_images row
// names, else the row's own bytes; nothing when there is no row or that file cannot be read.
// A file that cannot be read is said on the image log every time, one refused for what stands
// at its path only the first time. The row is read from `pool` (the program's store when none
// is given), the file after it; throws db::DatabaseError when the store cannot be read, as what
// that gives is each caller's to say. Any thread.
std::optional<QByteArray> storedImageBytes(const QString &uuid, db::DatabasePool *pool = nullptr);

// `clip` when whole, else the stored clip read now on the calling thread (off the main
// thread only); nothing when it is gone or the store cannot be read.
std::optional<ClipRecord> wholeNow(const ClipRecord &clip, db::DatabasePool *pool = nullptr);

} // namespace WholeClip
