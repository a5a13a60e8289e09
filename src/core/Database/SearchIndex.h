#pragma once

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QString>

#include <optional>

struct sqlite3;

namespace db {
class Connection;
class DatabaseError;
class DatabasePool;
} // namespace db

// "me.kelmor.quellbox.SearchIndex": building, repairing and falling back from the search index.
Q_DECLARE_LOGGING_CATEGORY(lcSearchIndex)

// A trigram index over the clips' previews with their letter case folded (CaseFolding),
// kept current by triggers on `clips`. It keeps which clips hold each trigram and, for each,
// where in the preview it starts counted modulo kPlaces (its place), neither the text nor the
// whole position: a search asks it for the clips that hold the few trigrams of the folded search
// text that clips hold least, each at the place the text's order gives it, and the check that the folded
// preview holds the whole text decides. Common words in an order few previews have are narrowed
// as well as rare words. Losing it costs speed, never clips: a store without it, or with one
// that cannot be read, is searched by reading every preview.
namespace SearchIndex {

// A trigram needs three characters: shorter searches are narrowed by the trigrams that begin
// with them (shortMatchExpression()).
constexpr qsizetype kShortestQuery = 3;
// How many places a trigram's start is counted in, in an index built now: each more takes a few
// bytes a clip more on disk and makes a text's trigrams meet by chance in fewer previews. With
// four, common words in an order no clip has still left thousands of candidates in a history of
// a million clips, each a lookup. An index built with fewer (kFormerPlaces) is read as it is
// until it is built again.
constexpr int kPlaces = 16;
constexpr int kFormerPlaces = 4;

// Makes the index's reader of a text known to the connection (see kPlaces). False when SQLite
// refuses it; the index then cannot be read or written on that connection.
bool installTokenizer(sqlite3 *connection);
// Whether the index can narrow a search for `text` (three or more Unicode characters).
bool narrows(const QString &text);
// The folded search text `folded` as an index query: the clips that hold a spread of its
// trigrams, each at its place for one of the places the text may start at. Each term is quoted,
// so it is taken literally. For an index that counts `places` places.
QString matchExpression(const QString &folded, int places = kPlaces);
// The same for a history of `liveClips` clips, asking for the trigrams of the text that the
// newest clips hold least, and for no more of them than narrow the candidates by more than
// reading their lists of clips costs: common words read a few short lists, not many long ones.
// Throws db::DatabaseError when the index cannot be read.
QString matchExpression(db::Connection &db, const QString &folded, qint64 liveClips);
// Makes the connection's own list of the index's trigrams, which shortMatchExpression() reads;
// it follows the index as it is built again or dropped. It is a temporary table: a connection
// makes it as it opens, before it is made read-only. Logs a failure; never throws.
void addTermList(db::Connection &db);
// The most candidates a page of `pageSize` clips of a history of `liveClips` is read from.
// Beyond it the search is common enough that reading the previews newest first fills the page
// sooner: that read looks at about pageSize × liveClips / matches previews, the other at every
// candidate, so the bound grows with the history (as the square root of both).
int mostCandidates(qint64 liveClips, int pageSize);
// For a folded search text of one or two characters: the index query for the clips that hold
// a trigram beginning with it, which are all the clips whose folded preview holds it. Empty
// when no clip does; nullopt when so many trigrams, or more than `mostCandidates` clips, do that
// reading the previews newest first is quicker. Throws db::DatabaseError when the index cannot
// be read.
std::optional<QString> shortMatchExpression(db::Connection &db, const QString &folded, int mostCandidates);
// The ids of the clips the index names for `matchExpression`, as a JSON array; nullopt when it
// names more than `limit`. Throws db::DatabaseError when the index cannot be read.
std::optional<QString> candidates(db::Connection &db, const QString &matchExpression, int limit);
// Logs, once per process, that a search read every preview because the index failed.
void reportUnreadable(const db::DatabaseError &error);

// Makes the index and its triggers afresh from the clips, in place of any part of one
// already there. On failure nothing of it is left that could fail a write of `clips` or
// answer a search; logs why and returns false. Run it inside a write.
bool build(db::Connection &db);
// Whether the table and its three triggers are all there.
bool isComplete(db::Connection &db);
// Whether the index is complete and in the form build() makes now, so that a migration that
// would build it again may leave it.
bool isCurrent(db::Connection &db);
// Takes the index and its triggers out, as far as the store lets it. Never throws.
void drop(db::Connection &db);
// After a write that failed: takes out whatever there is of the index, whose triggers may be
// what failed it, so the write can be tried again without them (the next start builds it
// again). False, with nothing done, when the store has no part of an index. Never throws.
bool dropAfterFailedWrite(db::DatabasePool &pool, const QString &failure);
// Builds the index when a part of it is missing (one taken out after a failed write, or by
// hand), and turns its merging on again when a removal left it off. Never throws.
void ensure(db::DatabasePool &pool);

// Takes out of the index what the clips deleted left in it (their trigrams stay, marked
// deleted, until the index is merged), so that their space can go back: at once by emptying
// it and filling it again from the clips when `clips` (the rows of `clips`) are few, else a
// step of a merge.
// True while steps remain. Run each inside a write of its own; throws db::DatabaseError.
bool compactStep(db::Connection &db, qint64 clips);

// FTS5 merges the index's parts inside the write that makes one part too many, and in a large
// history such a merge, or a part of it, takes longer than a capture may wait. A removal of many
// clips turns that off while it runs and merges in short writes of its own (mergeStep()) in its
// place. The setting is kept in the store: a quit in the midst leaves it for the next start to
// turn on again (ensure()). Run them inside a write; they do nothing to a store without an index.
void pauseMerging(db::Connection &db);
void resumeMerging(db::Connection &db);
// Merges parts of the index as FTS5 would once a level of it holds too many, until `budget`
// has run out. True while more is left to merge. Run it inside a write; throws db::DatabaseError.
bool mergeStep(db::Connection &db, const QDeadlineTimer &budget);

} // namespace SearchIndex
