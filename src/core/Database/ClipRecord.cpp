#include "core/Database/ClipRecord.h"

#include "core/Database/ClipTally.h"
#include "core/Database/ColumnValues.h"
#include "core/Database/StoredDate.h"
#include "core/GraphemeText.h"
#include "core/WholeNumber.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

using ColumnValues::optionalText;

std::optional<qint64> optionalInteger(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    return value.toLongLong();
}

QDateTime dateValue(const QVariant &value)
{
    return StoredDate::fromText(value.toString());
}

// Compact JSON with "/" escaped as "\/", as the original serializer wrote it; QJsonDocument
// never writes "\/" itself, and "/" can only occur inside strings, so the replacement is exact.
QByteArray compactJsonWithEscapedSlashes(const QJsonDocument &document)
{
    return document.toJson(QJsonDocument::Compact).replace('/', "\\/");
}

QString requiredDate(const QDateTime &date, const char *column)
{
    return StoredDate::requiredText(date, QStringLiteral("clip without a valid %1").arg(QLatin1String(column)));
}

QVariant optionalDate(const std::optional<QDateTime> &date)
{
    return date ? QVariant(requiredDate(*date, "last_pasted_at")) : QVariant();
}

} // namespace

ClipRecord ClipRecord::fromRow(const db::Row &row)
{
    ClipRecord clip;
    clip.id = optionalInteger(row.value(u"id"));
    clip.uuid = row.value(u"uuid").toString();
    clip.clipType = row.value(u"clip_type").toString();
    const QVariant content = row.value(u"content");
    clip.content = content.typeId() == QMetaType::QString ? content.toString().toUtf8() : content.toByteArray();
    clip.textPreview = optionalText(row.value(u"text_preview"));
    clip.contentHash = row.value(u"content_hash").toString();
    clip.folderId = optionalInteger(row.value(u"folder_id"));
    clip.isDeleted = row.value(u"is_deleted").toInt();
    clip.sourceApp = optionalText(row.value(u"source_app"));
    clip.sourceIcon = optionalText(row.value(u"source_icon"));
    clip.metadata = optionalText(row.value(u"metadata"));
    clip.createdAtText = row.value(u"created_at").toString();
    clip.createdAt = StoredDate::fromText(clip.createdAtText);
    const QVariant pasted = row.value(u"last_pasted_at");
    if (pasted.isValid())
        clip.lastPastedAt = dateValue(pasted);
    if (row.contains(u"character_count"))
        clip.characterCount = optionalInteger(row.value(u"character_count"));
    if (row.contains(u"content_is_partial"))
        clip.isContentPartial = row.value(u"content_is_partial").toLongLong() != 0;
    return clip;
}

const QString &ClipRecord::pagedColumns()
{
    // length() of a blob reads only its size, so a long content is never loaded here; one
    // without a preview keeps its first bytes for the card to draw.
    static const QString columns = QStringLiteral(
        "id, uuid, clip_type, "
        "CASE WHEN length(content) <= ?1 THEN content WHEN text_preview IS NULL THEN substr(content, 1, ?1) "
        "ELSE X'' END AS content, "
        "length(content) > ?1 AS content_is_partial, "
        "text_preview, content_hash, folder_id, is_deleted, source_app, source_icon, metadata, created_at, "
        "last_pasted_at, character_count");
    return columns;
}

void ClipRecord::boundContent()
{
    if (content.size() <= kPagedContentLimit)
        return;
    isContentPartial = true;
    content = textPreview ? QByteArray() : content.left(kPagedContentLimit);
}

const QStringList &ClipRecord::storedColumns()
{
    static const QStringList columns = {
        QStringLiteral("uuid"),           QStringLiteral("clip_type"),    QStringLiteral("content"),
        QStringLiteral("text_preview"),   QStringLiteral("content_hash"), QStringLiteral("folder_id"),
        QStringLiteral("is_deleted"),     QStringLiteral("source_app"),   QStringLiteral("source_icon"),
        QStringLiteral("metadata"),       QStringLiteral("created_at"),   QStringLiteral("last_pasted_at"),
        QStringLiteral("character_count")};
    return columns;
}

QVariantMap ClipRecord::storedValues() const
{
    return {{QStringLiteral("id"), ColumnValues::bindable(id)},
            {QStringLiteral("uuid"), uuid},
            {QStringLiteral("clip_type"), clipType},
            {QStringLiteral("content"), content},
            {QStringLiteral("text_preview"), ColumnValues::bindable(textPreview)},
            {QStringLiteral("content_hash"), contentHash},
            {QStringLiteral("folder_id"), ColumnValues::bindable(folderId)},
            {QStringLiteral("is_deleted"), isDeleted},
            {QStringLiteral("source_app"), ColumnValues::bindable(sourceApp)},
            {QStringLiteral("source_icon"), ColumnValues::bindable(sourceIcon)},
            {QStringLiteral("metadata"), ColumnValues::bindable(metadata)},
            {QStringLiteral("created_at"), requiredDate(createdAt, "created_at")},
            {QStringLiteral("last_pasted_at"), optionalDate(lastPastedAt)},
            {QStringLiteral("character_count"), ColumnValues::bindable(characterCount)}};
}

qint64 ClipRecord::insertStored(db::Connection &db, const QVariantMap &values)
{
    QVariantMap complete = values;
    for (const QString &column : storedColumns() + QStringList{QStringLiteral("id")})
        complete.insert(column, values.value(column));
    db.execute(QStringLiteral("INSERT INTO clips (id, %1) VALUES (:id, %2)")
                   .arg(storedColumns().join(QStringLiteral(", ")), db::namedValues(storedColumns())),
               complete);
    return db.lastInsertRowId();
}

void ClipRecord::insert(db::Connection &db)
{
    const QVariantMap values = storedValues();
    id = insertStored(db, values);
    createdAtText = values.value(QStringLiteral("created_at")).toString();
}

void ClipRecord::update(db::Connection &db) const
{
    if (!id)
        throw db::DatabaseError(0, QStringLiteral("cannot update a clip that was never inserted"));
    db.execute(QStringLiteral("UPDATE clips SET %1 WHERE id = :id").arg(db::namedAssignments(storedColumns())),
               storedValues());
}

QString ClipRecord::makeUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ClipRecord::sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString ClipRecord::previewOfText(const QString &text)
{
    return GraphemeText::prefix(text, kPreviewLength);
}

QString ClipRecord::lastPathComponent(const QString &path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ClipRecord::fileSummary(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(lastPathComponent(path));
    QString summary;
    if (names.size() >= 4)
        summary = QStringLiteral("%1 + %2 more files").arg(names.first()).arg(names.size() - 1);
    else
        summary = names.join(QStringLiteral(", "));
    return previewOfText(summary);
}

QByteArray ClipRecord::fileListContent(const QStringList &paths)
{
    return compactJsonWithEscapedSlashes(QJsonDocument(QJsonArray::fromStringList(paths)));
}

QString ClipRecord::fileListHash(const QStringList &paths)
{
    QList<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(paths.size());
    for (const QString &path : paths)
        keyed.append({path.normalized(QString::NormalizationForm_C).toUcs4(), path});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto &entry : std::as_const(keyed))
        sorted.append(entry.second);
    return sha256(sorted.join(QLatin1Char('\n')).toUtf8());
}

QString ClipRecord::fileListMetadata(const QList<FileInfo> &files)
{
    QJsonArray list;
    qint64 total = 0;
    for (const FileInfo &file : files) {
        const qint64 size = file.size.value_or(0);
        total += size;
        list.append(QJsonObject{{QStringLiteral("path"), file.path},
                                {QStringLiteral("name"), file.name},
                                {QStringLiteral("size"), size},
                                {QStringLiteral("uti"), file.uti.value_or(QString())}});
    }
    const QJsonObject object{{QStringLiteral("files"), list},
                             {QStringLiteral("file_count"), qint64(files.size())},
                             {QStringLiteral("total_size"), total}};
    return QString::fromUtf8(compactJsonWithEscapedSlashes(QJsonDocument(object)));
}

QString ClipRecord::imageMetadata(int width, int height, qint64 pngSize)
{
    return QStringLiteral("{\"width\":%1,\"height\":%2,\"format\":\"png\",\"size_bytes\":%3}")
        .arg(width)
        .arg(height)
        .arg(pngSize);
}

QList<ClipRecord::FileInfo> ClipRecord::fileInfos(const ClipRecord &clip)
{
    if (clip.clipType != kTypeFile || !clip.metadata)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(clip.metadata->toUtf8());
    if (!document.isObject())
        return {};
    const QJsonValue files = document.object().value(QLatin1String("files"));
    if (!files.isArray())
        return {};
    const QJsonArray array = files.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return {};
    }
    QList<FileInfo> infos;
    for (const QJsonValue &element : array) {
        const QJsonObject entry = element.toObject();
        const QJsonValue path = entry.value(QLatin1String("path"));
        const QJsonValue name = entry.value(QLatin1String("name"));
        if (!path.isString() || !name.isString())
            continue;
        FileInfo info{path.toString(), name.toString(), std::nullopt, std::nullopt};
        info.size = WholeNumber::fromJson(entry.value(QLatin1String("size")));
        const QJsonValue uti = entry.value(QLatin1String("uti"));
        if (uti.isString())
            info.uti = uti.toString();
        infos.append(info);
    }
    return infos;
}

std::optional<ClipRecord::ImageRow> ClipRecord::imageRow(db::Connection &db, const QString &uuid)
{
    const auto row =
        db.fetchOne(QStringLiteral("SELECT image_data, file_path FROM clip_images WHERE clip_uuid = ?"), {uuid});
    if (!row)
        return std::nullopt;
    ImageRow image;
    const QVariant data = row->value(0);
    if (data.isValid())
        image.imageData = data.toByteArray();
    const QVariant path = row->value(1);
    if (path.isValid())
        image.filePath = path.toString();
    return image;
}

qint64 ClipRecord::getHistorySize(db::Connection &db)
{
    // The tally its triggers keep gives it without reading a clip; a store without one counts.
    if (const std::optional<qint64> live = ClipTally::liveClips(db))
        return *live;
    const QVariant count = db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 0"));
    return count.isValid() ? count.toLongLong() : 0;
}

namespace {

// The ids as one JSON array, bound as a single value.
QString idList(const QStringList &ids)
{
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Adds a stored image file path (clip_images.file_path) unless the row keeps its image inline.
void addImageFile(QStringList &files, const QVariant &path)
{
    if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
        files.append(path.toString());
}

QStringList imageFiles(db::Connection &db, const QString &sql)
{
    QStringList files;
    for (const db::Row &row : db.fetchAll(sql))
        addImageFile(files, row.value(0));
    return files;
}

// Deletes the clips `selection` (a statement giving their ids) names, finding them once: one
// read gives each clip's id with its image file, if any, and the delete names the ids. The
// image rows go with their clips (the schema cascades). Run it inside a write.
ClipRecord::RemovedRows removeSelected(db::Connection &db, const QString &selection, const QVariantList &arguments)
{
    ClipRecord::RemovedRows removed;
    QStringList ids;
    for (const db::Row &row :
         db.fetchAll(QStringLiteral("SELECT c.id, ci.file_path FROM clips c LEFT JOIN clip_images ci ON "
                                    "ci.clip_uuid = c.uuid WHERE c.id IN (") +
                         selection + QLatin1Char(')'),
                     arguments)) {
        ids.append(QString::number(row.value(0).toLongLong()));
        addImageFile(removed.imageFiles, row.value(1));
    }
    if (ids.isEmpty())
        return removed;
    db.execute(QStringLiteral("DELETE FROM clips WHERE id IN (SELECT value FROM json_each(?))"), {idList(ids)});
    removed.clips = db.changes();
    return removed;
}

// How many clips one step of a trim removes before it looks at its budget again: a few tens of
// milliseconds of work on a busy machine, which is what a capture may wait for.
constexpr int kTrimStep = 25;

// Removes, `kTrimStep` at a time (or all `excess` says at once, without a budget), what
// `selection` names: its arguments are `leading` and then the number of rows it gives. Stops
// when it names fewer or nothing is in excess any more, or, after its first step, when the
// budget has run out with more to remove (the removal is then not complete).
void removeInSteps(db::Connection &db, ClipRecord::RemovedRows &removed, const QString &selection,
                   const QVariantList &leading, const std::function<qint64()> &excess, const QDeadlineTimer &budget)
{
    for (bool first = true;; first = false) {
        const qint64 wanted = excess ? excess() : kTrimStep;
        if (wanted <= 0)
            return;
        if (!first && budget.hasExpired()) {
            removed.complete = false;
            return;
        }
        const qint64 step = budget.isForever() ? wanted : std::min<qint64>(wanted, kTrimStep);
        const ClipRecord::RemovedRows taken = removeSelected(db, selection, leading + QVariantList{step});
        removed.clips += taken.clips;
        removed.imageFiles += taken.imageFiles;
        if (taken.clips < step)
            return;
    }
}

} // namespace

QStringList ClipRecord::duplicatedHashes(db::Connection &db)
{
    QStringList hashes;
    for (const db::Row &row : db.fetchAll(QStringLiteral(
             "SELECT content_hash FROM clips GROUP BY content_hash HAVING count(*) > 1 ORDER BY min(id)")))
        hashes.append(row.value(0).toString());
    return hashes;
}

ClipRecord::RemovedRows ClipRecord::removeDuplicates(db::Connection &db)
{
    return removeDuplicates(db, duplicatedHashes(db));
}

ClipRecord::RemovedRows ClipRecord::removeDuplicates(db::Connection &db, const QStringList &hashes)
{
    if (hashes.isEmpty())
        return {};
    // Every copy of each of these contents, best first: live before deleted, then the newest by
    // the date read as a date, whatever form it was written in (a date that cannot be read
    // counts as the oldest), then by id.
    const std::vector<db::Row> copies = db.fetchAll(
        QStringLiteral("SELECT id, content_hash, folder_id, is_deleted <> 0 FROM clips WHERE content_hash IN (SELECT "
                       "value FROM json_each(?)) ORDER BY content_hash, is_deleted <> 0, julianday(created_at) DESC, "
                       "id DESC"),
        {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(hashes)).toJson(QJsonDocument::Compact))});
    QStringList superseded;
    std::vector<std::pair<qint64, qint64>> refiled; // clip, folder
    for (size_t first = 0; first < copies.size();) {
        const QString hash = copies[first].value(1).toString();
        size_t end = first;
        while (end < copies.size() && copies[end].value(1).toString() == hash)
            ++end;
        const auto folderOf = [&copies](size_t i) { return copies[i].value(2); };
        const auto isDeleted = [&copies](size_t i) { return copies[i].value(3).toLongLong() != 0; };
        // The copy kept, and the folders that hold a copy kept.
        QVariant keptFolder = folderOf(first);
        if (!isDeleted(first) && !keptFolder.isValid()) {
            for (size_t i = first + 1; i < end && !isDeleted(i); ++i) {
                if (folderOf(i).isValid()) {
                    keptFolder = folderOf(i);
                    refiled.emplace_back(copies[first].value(0).toLongLong(), keptFolder.toLongLong());
                    break;
                }
            }
        }
        QSet<qint64> filed;
        if (keptFolder.isValid())
            filed.insert(keptFolder.toLongLong());
        for (size_t i = first + 1; i < end; ++i) {
            // A live copy alone in a folder of its own stays; an unfiled one is a duplicate.
            const QVariant folder = folderOf(i);
            if (!isDeleted(first) && !isDeleted(i) && folder.isValid() && !filed.contains(folder.toLongLong())) {
                filed.insert(folder.toLongLong());
                continue;
            }
            superseded.append(QString::number(copies[i].value(0).toLongLong()));
        }
        first = end;
    }
    for (const auto &[clip, folder] : refiled)
        db.execute(QStringLiteral("UPDATE clips SET folder_id = ? WHERE id = ?"), {folder, clip});
    if (superseded.isEmpty())
        return {};
    return removeSelected(db, QStringLiteral("SELECT value FROM json_each(?)"), {idList(superseded)});
}

ClipRecord::RemovedRows ClipRecord::deleteAll(db::Connection &db)
{
    RemovedRows removed;
    removed.imageFiles =
        imageFiles(db, QStringLiteral("SELECT file_path FROM clip_images WHERE file_path IS NOT NULL"));
    db.execute(QStringLiteral("DELETE FROM clips"));
    removed.clips = db.changes();
    db.execute(QStringLiteral("DELETE FROM clip_images"));
    return removed;
}

ClipRecord::RemovedRows ClipRecord::trimToLimit(db::Connection &db, int maxItems, int autoDeleteDays,
                                                QDeadlineTimer budget)
{
    RemovedRows removed;
    if (maxItems > 0) {
        // How many clips are over the limit: the tally says so without reading the clips (a
        // store whose tally was taken out counts them), so the oldest are found from their end
        // of the date index without stepping over the ones kept. The newest win by date, then id.
        const auto excess = [&db, maxItems] {
            const std::optional<qint64> live = ClipTally::liveClips(db);
            return (live ? *live : getHistorySize(db)) - maxItems;
        };
        removeInSteps(
            db, removed,
            QStringLiteral("SELECT id FROM clips WHERE is_deleted = 0 ORDER BY created_at ASC, id ASC LIMIT ?"), {},
            excess, budget);
    }
    if (autoDeleteDays > 0 && removed.complete)
        removeInSteps(
            db, removed,
            QStringLiteral("SELECT id FROM clips WHERE is_deleted = 1 AND created_at < datetime('now', ?) LIMIT ?"),
            {QStringLiteral("-%1 days").arg(autoDeleteDays)}, {}, budget);
    return removed;
}
