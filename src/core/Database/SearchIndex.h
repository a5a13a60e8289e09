#pragma once

#include <QLoggingCategory>
#include <QString>

#include <optional>

namespace db {
class Connection;
class DatabaseError;
class DatabasePool;
} // namespace db

// "me.kelmor.quellbox.SearchIndex": building, repairing and falling back from the search index.
Q_DECLARE_LOGGING_CATEGORY(lcSearchIndex)

// A trigram index over the clips' previews with their letter case folded (CaseFolding),
// kept current by triggers on `clips`. It keeps only which clips hold each trigram, neither
// the text nor where in it: a search asks it for the clips that hold every trigram of the
// folded search text, and the check that the folded preview holds the whole text decides.
// Losing it costs speed, never clips: a store without it, or with one that cannot be read, is
// searched by reading every preview.
namespace SearchIndex {

// A trigram needs three characters: shorter searches are narrowed by the trigrams that begin
// with them (shortMatchExpression()).
constexpr qsizetype kShortestQuery = 3;
// Above this many candidates the search is common enough that reading the previews newest
// first fills a page sooner than fetching and sorting every candidate.
constexpr int kMostCandidates = 1000;

// Whether the index can narrow a search for `text` (three or more Unicode characters).
bool narrows(const QString &text);
// The folded search text `folded` as an index query: the clips that hold its trigrams (a
// spread of them for a long text). Each is quoted, so it is taken literally.
QString matchExpression(const QString &folded);
// Makes the connection's own list of the index's trigrams, which shortMatchExpression() reads;
// it follows the index as it is built again or dropped. It is a temporary table: a connection
// makes it as it opens, before it is made read-only. Logs a failure; never throws.
void addTermList(db::Connection &db);
// For a folded search text of one or two characters: the index query for the clips that hold
// a trigram beginning with it, which are all the clips whose folded preview holds it. Empty
// when no clip does; nullopt when so many trigrams or clips do that reading the previews newest
// first is quicker. Throws db::DatabaseError when the index cannot be read.
std::optional<QString> shortMatchExpression(db::Connection &db, const QString &folded);
// How many clips the index names for `matchExpression`, counting no further than `limit`.
// Throws db::DatabaseError when the index cannot be read.
int candidateCount(db::Connection &db, const QString &matchExpression, int limit);
// Logs, once per process, that a search read every preview because the index failed.
void reportUnreadable(const db::DatabaseError &error);

// Makes the index and its triggers afresh from the clips, in place of any part of one
// already there. On failure nothing of it is left that could fail a write of `clips` or
// answer a search; logs why and returns false. Run it inside a write.
bool build(db::Connection &db);
// Brings an index made when a NUL ended what it read of a preview to one that reads past it.
// Does nothing without a whole index (ensure() builds one). Run it inside a write; throws
// db::DatabaseError.
void readPastNul(db::Connection &db);
// Whether the table and its three triggers are all there.
bool isComplete(db::Connection &db);
// Takes the index and its triggers out, as far as the store lets it. Never throws.
void drop(db::Connection &db);
// After a write that failed: takes out whatever there is of the index, whose triggers may be
// what failed it, so the write can be tried again without them (the next start builds it
// again). False, with nothing done, when the store has no part of an index. Never throws.
bool dropAfterFailedWrite(db::DatabasePool &pool, const QString &failure);
// Builds the index when a part of it is missing (one taken out after a failed write, or by
// hand). Never throws.
void ensure(db::DatabasePool &pool);

// Takes out of the index what the clips deleted left in it (their trigrams stay, marked
// deleted, until the index is merged), so that their space can go back: at once by emptying
// it and filling it again from the clips when `clips` (the rows of `clips`) are few, else a
// step of a merge.
// True while steps remain. Run each inside a write of its own; throws db::DatabaseError.
bool compactStep(db::Connection &db, qint64 clips);

} // namespace SearchIndex
