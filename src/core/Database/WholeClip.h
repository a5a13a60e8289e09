#pragma once

#include "core/Database/ClipRecord.h"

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

// `clip` when whole, else the stored clip read now on the calling thread (off the main
// thread only); nothing when it is gone or the store cannot be read.
std::optional<ClipRecord> wholeNow(const ClipRecord &clip, db::DatabasePool *pool = nullptr);

} // namespace WholeClip
