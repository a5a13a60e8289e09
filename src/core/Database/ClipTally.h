#pragma once

#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
class DatabasePool;
} // namespace db

// The number of live clips, kept in a one-row table ("clip_tally") by triggers on `clips`, so
// the history trim learns how far the store is over its limit without counting every clip.
// The store's start mends a tally that is missing a part. The triggers see every write, so the
// count is only made again then: counting at every start would read every clip.
namespace ClipTally {

// Makes the table and its triggers afresh, counting the live clips once. Run it inside a write.
void build(db::Connection &db);
// Whether the table and its three triggers are all there.
bool isComplete(db::Connection &db);
// Builds the tally again when a part of it or its count is missing, and logs why. Never throws.
void ensure(db::DatabasePool &pool);
// The live clips as the tally counts them; none when it cannot be read.
std::optional<qint64> liveClips(db::Connection &db);

} // namespace ClipTally
