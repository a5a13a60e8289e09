#pragma once

#include "core/Database/ClipRecord.h"
#include "core/Database/FolderRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class QObject;

namespace db {
class Connection;
class DatabasePool;
} // namespace db

// What the views, the capture and the AI actions do to the clip store, one function per
// statement: the panel's page read with its search and folder filter, a card's soft delete, a
// drop on a folder pill, a replaced text, a clip's metadata, the capture's refresh of a copy it
// already holds and its image rows, and the folder writes. Each runs inside a read or write
// block the caller opens and throws what the store throws; only the folder delete runs off the
// calling thread by itself. Every value is bound: nothing a user types becomes SQL text.
namespace ClipStore {

// A clip's place in the list, which is ordered by the date as the store holds it (newest
// first), then by id: where a page read goes on from.
struct PageKey {
    QString createdAt;
    qint64 id = 0;
    bool operator==(const PageKey &) const = default;
};
// The place of a clip read from the store (ClipRecord::createdAtText).
PageKey keyOf(const ClipRecord &clip);

// Which way a page goes from its key.
enum class Toward {
    Older, // the clips after the key in the list
    Newer, // the clips before it, the nearest last
};

// One page of the clip list: its statement and its arguments in binding order, and for a
// search the same read made from the clips the search index names, with the index query that
// names them. A search too short for a trigram (SearchIndex::narrows()) has no index query
// yet: it is found from the index when the page is read, from `shortSearch`.
struct PageQuery {
    // Where the candidates' ids go in `indexedArguments`.
    static constexpr int kCandidatesArgument = 1;

    QString sql;
    QVariantList arguments;
    QString indexedSql;
    QVariantList indexedArguments;
    // The folded search text, of three characters or more (SearchIndex::matchExpression()) or
    // of fewer (SearchIndex::shortMatchExpression()), when the index narrows it.
    QString longSearch;
    QString shortSearch;
    int limit = 0;
    // The statements read the page from its far end (Toward::Newer): its rows are turned round.
    bool readBackwards = false;
};

// `limit` live clips from `from` on (from the newest without one), each clip's content bounded
// (ClipRecord::pagedColumns()), in the list's order whichever way it goes. With a search text:
// only clips whose preview holds it literally (not trimmed; "%", "_" and "\" match
// themselves), in any letter case of any script (CaseFolding). With a folder: only the clips in
// it. The text is put together from fixed pieces only. A page is read by its key, so a page
// deep in the list costs what the first does.
PageQuery pageQuery(const QString &search, std::optional<qint64> folderId, const std::optional<PageKey> &from,
                    int limit, Toward toward = Toward::Older);
// Reads the page from the clips the search index names when they are few for the history
// (SearchIndex::mostCandidates(), SearchIndex::shortMatchExpression()), else by reading the
// previews; both give the same rows. An index that cannot be read is passed over (and logged
// once).
QList<ClipRecord> readPage(db::Connection &db, const PageQuery &query);

// Marks the clip deleted; it stays in the table until the capture's trim purges it.
void softDelete(db::Connection &db, const QString &uuid);
// Moves the clips into `folderId` (none: out of every folder).
void moveToFolder(db::Connection &db, const QStringList &uuids, std::optional<qint64> folderId);
// Writes a new text in place of the clip's: content, preview, hash and character count,
// nothing else. False when no clip has the uuid.
bool replaceText(db::Connection &db, const QString &uuid, const QByteArray &content, const QString &preview,
                 const QString &hash, qint64 characterCount);

// A clip's row id with its metadata column as stored (invalid for NULL).
struct StoredMetadata {
    qint64 id = 0;
    QVariant metadata;
};
std::optional<StoredMetadata> storedMetadata(db::Connection &db, const QString &uuid);
// Writes only the metadata column of the clip with this row id.
void setMetadata(db::Connection &db, qint64 id, const QString &metadata);

// The date a capture takes: now, or just after the newest live clip (one step of the stored
// form, a millisecond) when that one is dated later, as after a clock that was ahead. What was
// copied last is then the newest by every order the history is shown, trimmed and cleaned up
// in, and no other clip is dated anew. Run it inside the capture's write.
QDateTime captureDate(db::Connection &db, const QDateTime &now = QDateTime::currentDateTimeUtc());

// The row id of the live clip with this content hash, if any.
std::optional<qint64> liveClipWithHash(db::Connection &db, const QString &hash);
// A copy of content the history already holds: the clip moves to the top (captureDate()) and
// takes the new source; everything else of it (uuid, content, folder, image) stays, so no
// other column is written and a large clip's content is neither read nor written again.
void moveToTop(db::Connection &db, qint64 id, const std::optional<QString> &sourceApp,
               const std::optional<QString> &sourceIcon);
// What keep() did with a clip.
enum class Kept {
    Added,   // a new row
    MovedUp, // the live clip with its content moved up to its date
    Newer,   // the live clip with its content is dated after it and stays as it is
};
// The one way a copy goes into the history, for a capture and for a clip the journal gives
// back: when `clip` is live and the store holds a live clip with its content, that one moves
// up to its date (never back) and takes its source, everything else of it (uuid, content,
// folder, image) staying; any other is written as a new row. `clip` holds the value of each of
// ClipRecord::storedColumns() by name (ClipRecord::storedValues(), or a row as the journal
// holds it).
Kept keep(db::Connection &db, const QVariantMap &clip);
// The image row of a new image clip: its PNG stored in the row, or in a file of the images
// folder (`relativePath`, as StoredImageFiles::resolveImagePath() reads it).
void insertImageBytes(db::Connection &db, const QString &uuid, const QByteArray &png);
void insertImageFile(db::Connection &db, const QString &uuid, const QString &relativePath, qint64 fileSize, int width,
                     int height);

// Mends the file clips whose paths end in NUL bytes (a file manager's end of list, once read
// as part of its last file): their content, hash, preview and file list are made anew from the
// paths without those bytes (a mended file's size and type read again); uuid, folder, dates and
// source stay. Returns how many clips it mended.
int repairFilePathsEndingInNul(db::Connection &db);

// Stores a folder named `name` as given, one above the highest order index (1 for the first
// folder). Throws what the store throws (a name in use among them).
FolderRecord insertFolder(db::Connection &db, const QString &name, const QDateTime &createdAt);
void renameFolder(db::Connection &db, qint64 id, const QString &name);
// Deletes the folder in one write off the calling thread, then hands whether it committed to
// `done` on the thread of `context`; nothing once `context` is gone. The schema sends the
// folder's clips back to no folder in the same statement. `pool` must outlive the write.
void deleteFolder(db::DatabasePool &pool, qint64 id, QObject *context, std::function<void(bool deleted)> done);

} // namespace ClipStore
