/*
 * Builds and runs the clip store's statements on a connection the caller already holds inside a
 * read or write block. pageQuery assembles a keyset-paged read with an optional search and folder
 * filter. For a search it also assembles a variant that reads only the search index's candidates,
 * and readPage tries that variant first, falling back to the plain statement. keep and moveToTop
 * share moveUp, so a repeated copy moves its existing live row forward instead of adding a row,
 * and captureDate keeps each new date after every live clip. deleteFolder is the one function here
 * that starts its write on a background task, and it reports the outcome through a delivery gate.
 */
#include "core/Database/ClipStore.h"

#include "core/Database/CaseFolding.h"
#include "core/Database/ClipTally.h"
#include "core/Database/ColumnValues.h"
#include "core/Database/DatabasePool.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoredDate.h"
#include "platform/BackgroundTasks.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>

#include <algorithm>
#include <exception>

namespace ClipStore {

PageKey keyOf(const ClipRecord &clip)
{
    // A record that was never stored has no id and takes 0 in its key.
    return {clip.createdAtText, clip.id.value_or(0)};
}

PageQuery pageQuery(const QString &search, std::optional<qint64> folderId, const std::optional<PageKey> &from,
                    int limit, Toward toward)
{
    PageQuery query;
    query.limit = limit;
    // Toward::Newer reads ascending from the key so the LIMIT keeps the clips nearest to it;
    // rowsOf turns them round afterwards.
    query.readBackwards = toward == Toward::Newer;
    // A page holds each clip's content only up to a bound; the cards draw the preview.
    const QVariant contentLimit = QVariant::fromValue(qint64(ClipRecord::kPagedContentLimit));
    const QString select = QStringLiteral("SELECT ") + ClipRecord::pagedColumns();
    QString filter = QStringLiteral(" WHERE is_deleted = 0");
    QVariantList filterArguments;
    // The fold is computed once and shared by the preview filter and the index lookup, so both
    // test the same text.
    const QString folded = CaseFolding::fold(search);
    if (!search.isEmpty()) {
        // Found literally ("%" and "_" are no wildcards here), whatever the letter case.
        filter += QStringLiteral(" AND quellbox_holds(text_preview, ?)");
        filterArguments.append(folded);
    }
    if (folderId) {
        filter += QStringLiteral(" AND folder_id = ?");
        filterArguments.append(QVariant::fromValue(*folderId));
    }
    if (from) {
        // The date bounds the read of the date index; the id settles the clips of the key's date.
        filter += query.readBackwards ? QStringLiteral(" AND created_at >= ? AND (created_at > ? OR id > ?)")
                                      : QStringLiteral(" AND created_at <= ? AND (created_at < ? OR id < ?)");
        filterArguments += QVariantList{from->createdAt, from->createdAt, QVariant::fromValue(from->id)};
    }
    // The id settles clips of the same date, so pages neither repeat nor skip one and both
    // reads of a search list the same clips in the same order.
    const QString tail = query.readBackwards ? QStringLiteral(" ORDER BY created_at ASC, id ASC LIMIT ?")
                                             : QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT ?");
    // The limit binds last, matching the single placeholder at the end of the tail.
    const QVariantList tailArguments{limit};

    query.sql = select + QStringLiteral(" FROM clips") + filter + tail;
    // Argument order follows the placeholders in the text: content bound, then the filter's
    // values, then the limit.
    query.arguments = QVariantList{contentLimit} + filterArguments + tailArguments;
    if (!search.isEmpty()) {
        // The index's candidates lead: each is looked up by its id, the few that pass are
        // sorted, and no other clip is read. The index knows only trigrams and their places,
        // not where they lie: the check of the whole folded text decides.
        if (SearchIndex::narrows(search))
            query.longSearch = folded;
        else
            query.shortSearch = folded;
        // The page's clips are found first, by the columns the check and the order need; only
        // they are then read whole.
        query.indexedSql = select +
                           QStringLiteral(" FROM clips WHERE id IN (SELECT id FROM (SELECT value AS id FROM "
                                          "json_each(?)) AS candidates CROSS JOIN clips USING (id)") +
                           filter + tail + QLatin1Char(')') + tail.section(QLatin1String(" LIMIT"), 0, 0);
        // The empty string holds slot kCandidatesArgument (the json_each placeholder) until
        // readPage puts the candidate id list there. The outer ORDER BY adds no argument.
        query.indexedArguments = QVariantList{contentLimit, QString()} + filterArguments + tailArguments;
    }
    return query;
}

namespace {

QList<ClipRecord> rowsOf(db::Connection &db, const QString &sql, const QVariantList &arguments, bool backwards)
{
    // Every read passes through here, so callers always receive rows in list order whichever way
    // the statement ran.
    QList<ClipRecord> rows;
    for (const db::Row &row : db.fetchAll(sql, arguments))
        rows.append(ClipRecord::fromRow(row));
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// How many clips the history holds, as the tally keeps it; the highest id where it has none.
qint64 historySize(db::Connection &db)
{
    if (const std::optional<qint64> live = ClipTally::liveClips(db))
        return *live;
    // With no clips at all, max(id) is NULL, which reads as 0.
    return db.fetchValue(QStringLiteral("SELECT max(id) FROM clips")).toLongLong();
}

} // namespace

QList<ClipRecord> readPage(db::Connection &db, const PageQuery &query)
{
    // Only a search query has an indexed form; every other query goes straight to the plain read
    // below.
    if (!query.indexedSql.isEmpty()) {
        try {
            const qint64 live = historySize(db);
            const int most = SearchIndex::mostCandidates(live, query.limit);
            // A long search always yields an expression. A short one may yield none, and then the
            // preview read runs.
            const std::optional<QString> expression =
                query.shortSearch.isEmpty()
                    ? std::optional<QString>(SearchIndex::matchExpression(db, query.longSearch, live))
                    : SearchIndex::shortMatchExpression(db, query.shortSearch, most);
            // An empty expression means no clip can match, so the page is empty without any
            // preview being read.
            if (expression && expression->isEmpty())
                return {};
            if (expression) {
                // When no candidate list comes back, this falls through to the plain read.
                if (const std::optional<QString> ids = SearchIndex::candidates(db, *expression, most)) {
                    QVariantList arguments = query.indexedArguments;
                    // A copy of the arguments is made so the query itself stays reusable for the
                    // next page.
                    arguments[PageQuery::kCandidatesArgument] = *ids;
                    return rowsOf(db, query.indexedSql, arguments, query.readBackwards);
                }
            }
        } catch (const db::DatabaseError &error) {
            // A cancelled read is rethrown so it stops, rather than starting the slower preview
            // read.
            if (db::isCancelled(error))
                throw;
            SearchIndex::reportUnreadable(error);
        }
    }
    // The plain statement serves queries without a search and every fallback from the index.
    return rowsOf(db, query.sql, query.arguments, query.readBackwards);
}

void softDelete(db::Connection &db, const QString &uuid)
{
    // An unknown uuid updates nothing and raises no error.
    db.execute(QStringLiteral("UPDATE clips SET is_deleted = 1 WHERE uuid = ?"), {uuid});
}

void moveToFolder(db::Connection &db, const QStringList &uuids, std::optional<qint64> folderId)
{
    // nullopt binds NULL, which takes the clips out of every folder. Each uuid gets its own
    // statement, and unknown ones change nothing.
    const QVariant folder = ColumnValues::bindable(folderId);
    for (const QString &uuid : uuids)
        db.execute(QStringLiteral("UPDATE clips SET folder_id = ? WHERE uuid = ?"), {folder, uuid});
}

bool replaceText(db::Connection &db, const QString &uuid, const QByteArray &content, const QString &preview,
                 const QString &hash, qint64 characterCount)
{
    db.execute(QStringLiteral("UPDATE clips SET content = ?, text_preview = ?, content_hash = ?, "
                              "character_count = ? WHERE uuid = ?"),
               {content, preview, hash, characterCount, uuid});
    // changes() counts the rows this UPDATE matched, so it is 0 only when no clip has the uuid.
    return db.changes() > 0;
}

std::optional<StoredMetadata> storedMetadata(db::Connection &db, const QString &uuid)
{
    const std::optional<db::Row> row =
        db.fetchOne(QStringLiteral("SELECT id, metadata FROM clips WHERE uuid = ? LIMIT 1"), {uuid});
    if (!row)
        return std::nullopt;
    // Row::value throws for a missing column. Metadata stays a QVariant, so a NULL column arrives
    // invalid.
    return StoredMetadata{row->value(u"id").toLongLong(), row->value(u"metadata")};
}

void setMetadata(db::Connection &db, qint64 id, const QString &metadata)
{
    db.execute(QStringLiteral("UPDATE clips SET metadata = ? WHERE id = ?"), {metadata, id});
}

QDateTime captureDate(db::Connection &db, const QDateTime &now)
{
    // The current time is compared in UTC against the stored newest date.
    const QDateTime utcNow = now.toUTC();
    // The date index gives it at once; texts sort in time order in the stored forms.
    const QVariant newest = db.fetchValue(
        QStringLiteral("SELECT created_at FROM clips WHERE is_deleted = 0 ORDER BY created_at DESC LIMIT 1"));
    // An empty history, like an unparsable date, leaves newestDate invalid, and the capture takes
    // now.
    const QDateTime newestDate = newest.isValid() ? StoredDate::fromText(newest.toString()) : QDateTime();
    if (!newestDate.isValid() || newestDate < utcNow)
        return utcNow;
    // Example: newest at T and now also T gives T + 1 ms, so an equal date still sorts the new
    // capture after it. The result is capped at StoredDate::latest().
    return std::min(newestDate.addMSecs(1), StoredDate::latest());
}

std::optional<qint64> liveClipWithHash(db::Connection &db, const QString &hash)
{
    const QVariant id = db.fetchValue(ClipRecord::kDuplicateLookup, {hash});
    // fetchValue returns invalid both for no row and for a NULL id, and both mean no match.
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

namespace {

// The clip with row id `id` takes the date and source of `copy` (ClipRecord::storedColumns()
// by name) unless it is dated later. False when it is.
bool moveUp(db::Connection &db, qint64 id, const QVariantMap &copy)
{
    QVariantMap moved = copy;
    // The named execute binds only the names the statement uses: created_at, source_app,
    // source_icon and id. Any other column in `copy` is ignored.
    moved.insert(QStringLiteral("id"), id);
    db.execute(QStringLiteral("UPDATE clips SET created_at = :created_at, source_app = :source_app, "
                              "source_icon = :source_icon WHERE id = :id AND created_at <= :created_at"),
               moved);
    // A clip already dated exactly at the new date still counts as moved, because the condition is
    // `<=`.
    return db.changes() > 0;
}

} // namespace

void moveToTop(db::Connection &db, qint64 id, const std::optional<QString> &sourceApp,
               const std::optional<QString> &sourceIcon)
{
    // moveUp's result is dropped; the clip is left as it is when it is dated later.
    moveUp(db, id,
           {{QStringLiteral("created_at"), StoredDate::toText(captureDate(db))},
            {QStringLiteral("source_app"), ColumnValues::bindable(sourceApp)},
            {QStringLiteral("source_icon"), ColumnValues::bindable(sourceIcon)}});
}

Kept keep(db::Connection &db, const QVariantMap &clip)
{
    // A clip with no is_deleted value reads as 0 and counts as live. A deleted clip is never
    // merged into another and is always inserted.
    const bool isLive = clip.value(QStringLiteral("is_deleted")).toLongLong() == 0;
    const std::optional<qint64> existing =
        isLive ? liveClipWithHash(db, clip.value(QStringLiteral("content_hash")).toString()) : std::nullopt;
    if (!existing) {
        ClipRecord::insertStored(db, clip);
        return Kept::Added;
    }
    // Only the date and source of the existing row are written; the incoming clip's other columns
    // are dropped.
    return moveUp(db, *existing, clip) ? Kept::MovedUp : Kept::Newer;
}

namespace {

QString withoutTrailingNul(QString path)
{
    // Strips every trailing NUL, not just one: "a\0\0" becomes "a".
    while (path.endsWith(QChar(0)))
        path.chop(1);
    return path;
}

} // namespace

int repairFilePathsEndingInNul(db::Connection &db)
{
    const std::vector<db::Row> rows = db.fetchAll(
        QStringLiteral("SELECT id, content, metadata FROM clips WHERE clip_type = ?"), {ClipRecord::kTypeFile});
    int repaired = 0;
    for (const db::Row &row : rows) {
        const QJsonDocument document = QJsonDocument::fromJson(row.value(1).toByteArray());
        // Content that is not a JSON array is left untouched and not counted.
        if (!document.isArray())
            continue;
        QStringList paths;
        bool hadNul = false;
        for (const QJsonValue &value : document.array()) {
            // A non-string entry becomes an empty path.
            const QString stored = value.toString();
            const QString path = withoutTrailingNul(stored);
            hadNul = hadNul || path.size() != stored.size();
            paths.append(path);
        }
        // Only clips that had a NUL are rewritten, and only those count toward the result.
        if (!hadNul)
            continue;

        // A bare record carrying just the type and metadata lets fileInfos parse the stored file
        // list. NULL metadata stays at its default.
        ClipRecord stored;
        stored.clipType = ClipRecord::kTypeFile;
        if (row.value(2).isValid() && !row.value(2).isNull())
            stored.metadata = row.value(2).toString();
        QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(stored);
        // When the stored list does not pair one-to-one with the paths, it is rebuilt from the
        // paths with size and type unknown, so each entry is read again below.
        if (files.size() != paths.size()) {
            files.clear();
            for (const QString &path : std::as_const(paths))
                files.append({path, ClipRecord::lastPathComponent(path), std::nullopt, std::nullopt});
        }
        const QMimeDatabase types;
        for (ClipRecord::FileInfo &file : files) {
            const QString path = withoutTrailingNul(file.path);
            // An entry is kept as stored only when its path had no NUL and its size is known.
            if (path.size() == file.path.size() && file.size)
                continue;
            // The name with the NUL named no file: what the file is was never read.
            const QFileInfo info(path);
            file.path = path;
            file.name = ClipRecord::lastPathComponent(path);
            // A path that names no file gets size 0 and an empty type.
            file.size = info.exists() ? info.size() : 0;
            file.uti = info.exists() ? types.mimeTypeForFile(info).name() : QString();
        }
        db.execute(QStringLiteral("UPDATE clips SET content = ?, content_hash = ?, text_preview = ?, metadata = ? "
                                  "WHERE id = ?"),
                   {ClipRecord::fileListContent(paths), ClipRecord::fileListHash(paths), ClipRecord::fileSummary(paths),
                    ClipRecord::fileListMetadata(files), row.value(0)});
        ++repaired;
    }
    return repaired;
}

void insertImageBytes(db::Connection &db, const QString &uuid, const QByteArray &png)
{
    // OR REPLACE lets a row that conflicts on a unique key give way to the new one.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO clip_images (clip_uuid, image_data, file_size, mime_type) "
                              "VALUES (?, ?, ?, 'image/png')"),
               {uuid, png, qint64(png.size())});
}

void insertImageFile(db::Connection &db, const QString &uuid, const QString &relativePath, qint64 fileSize, int width,
                     int height)
{
    db.execute(QStringLiteral("INSERT OR REPLACE INTO clip_images "
                              "(clip_uuid, image_data, file_path, file_size, mime_type, width, height) "
                              "VALUES (?, ?, ?, ?, 'image/png', ?, ?)"),
               {uuid, QByteArray(), relativePath, fileSize, width, height});
}

FolderRecord insertFolder(db::Connection &db, const QString &name, const QDateTime &createdAt)
{
    // Example: order indexes 1, 2 and 5 give 6; no folders gives 1.
    const QVariant next = db.fetchValue(QStringLiteral("SELECT COALESCE(MAX(order_index), 0) + 1 FROM folders"));
    FolderRecord folder;
    folder.name = name;
    folder.orderIndex = next.isValid() ? next.toLongLong() : 1;
    folder.createdAt = createdAt;
    folder.insert(db);
    return folder;
}

void renameFolder(db::Connection &db, qint64 id, const QString &name)
{
    db.execute(QStringLiteral("UPDATE folders SET name = ? WHERE id = ?"), {name, id});
}

void deleteFolder(db::DatabasePool &pool, qint64 id, QObject *context, std::function<void(bool deleted)> done)
{
    // The gate is opened on the calling thread, tied to `context`, before the task starts.
    const std::shared_ptr<db::detail::DeliveryGate> gate = db::detail::DeliveryGate::open(context);
    // Only a raw pointer is captured, which is why the pool must outlive the task.
    db::DatabasePool *store = &pool;
    platform::BackgroundTasks::start([gate, store, id, done = std::move(done)] {
        bool deleted = true;
        try {
            // Any std::exception from the write, not just a database error, reports false.
            store->write(
                [id](db::Connection &db) { db.execute(QStringLiteral("DELETE FROM folders WHERE id = ?"), {id}); });
        } catch (const std::exception &) {
            // Rolled back: the folder and its clips stay as they were.
            deleted = false;
        }
        // The gate itself is captured so it stays alive until the posted call has run on the
        // context's thread.
        gate->post([gate, done, deleted] {
            gate->close();
            done(deleted);
        });
    });
}

} // namespace ClipStore
