#pragma once

#include "core/Database/DatabaseConnection.h"

#include <QStringList>

#include <vector>

// The clips the program wrote since the store's write-ahead log was last folded into the store
// file: what a store cut short, replaced, deleted or robbed of its log under the running
// program would lose, held in memory so that the store opened afresh gets it again. It is an
// in-memory database attached to the writer connection, kept by temporary triggers of that
// connection in the same transactions as the clips themselves (a write rolled back leaves it
// too): the clips added or changed and their image rows, and the uuids of the clips removed.
// A clip written before the last fold that only moves up (copied again) is held unless its
// content is large: that one stays out of memory, as it stays out of the capture's own write.
namespace ClipJournal {

// Attaches the journal to `writer` and starts keeping it. Run it outside a transaction once
// the store is migrated. Throws db::DatabaseError.
void install(db::Connection &writer);
// Forgets everything held: the log went into the store file. Never throws.
void clear(db::Connection &writer);

struct Entries {
    std::vector<db::Row> clips;  // the columns of `clips` but `id`, oldest first
    std::vector<db::Row> images; // the columns of `clip_images` but `created_at`
    QStringList removed;         // uuids
    bool isEmpty() const { return clips.empty() && images.empty() && removed.isEmpty(); }
};
// What the journal of `writer` holds; nothing when it cannot be read. Never throws.
Entries take(db::Connection &writer);

// Writes `entries` into the store, inside a write: a clip the store holds (by uuid) takes the
// state held; a live clip whose content the store holds as another live clip moves that one up
// to its date; any other is added, in its folder only when `keepFolders` and the store has that
// folder; image rows go with their clips, and the clips removed meanwhile go. Returns how many
// clips it added or changed. Throws db::DatabaseError.
int replay(db::Connection &db, const Entries &entries, bool keepFolders);

} // namespace ClipJournal
