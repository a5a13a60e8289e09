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
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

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

const QString kColumns = QStringLiteral(
    "uuid, clip_type, content, text_preview, content_hash, folder_id, is_deleted, source_app, source_icon, metadata, "
    "created_at, last_pasted_at, character_count");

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
    clip.createdAt = dateValue(row.value(u"created_at"));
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

void ClipRecord::insert(db::Connection &db)
{
    db.execute(
        QStringLiteral("INSERT INTO clips (id, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColumns),
        {ColumnValues::bindable(id), uuid, clipType, content, ColumnValues::bindable(textPreview), contentHash,
         ColumnValues::bindable(folderId), isDeleted, ColumnValues::bindable(sourceApp),
         ColumnValues::bindable(sourceIcon), ColumnValues::bindable(metadata), requiredDate(createdAt, "created_at"),
         optionalDate(lastPastedAt), ColumnValues::bindable(characterCount)});
    id = db.lastInsertRowId();
}

void ClipRecord::update(db::Connection &db) const
{
    if (!id)
        throw db::DatabaseError(0, QStringLiteral("cannot update a clip that was never inserted"));
    db.execute(
        QStringLiteral("UPDATE clips SET uuid = ?, clip_type = ?, content = ?, text_preview = ?, content_hash = ?, "
                       "folder_id = ?, is_deleted = ?, source_app = ?, source_icon = ?, metadata = ?, "
                       "created_at = ?, last_pasted_at = ?, character_count = ? WHERE id = ?"),
        {uuid, clipType, content, ColumnValues::bindable(textPreview), contentHash, ColumnValues::bindable(folderId),
         isDeleted, ColumnValues::bindable(sourceApp), ColumnValues::bindable(sourceIcon),
         ColumnValues::bindable(metadata), requiredDate(createdAt, "created_at"), optionalDate(lastPastedAt),
         ColumnValues::bindable(characterCount), *id});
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
    const QVariant count = db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 0"));
    return count.isValid() ? count.toLongLong() : 0;
}

namespace {

// The rows a duplicate removal takes: of each content hash, every row but the newest live copy,
// or the newest copy when none is live. "Newest" goes by the date the row was captured, read
// as a date whatever form it was written in, then by id; a row whose date cannot be read
// counts as the oldest.
const QString kSupersededCopies =
    QStringLiteral("SELECT id FROM ("
                   "SELECT id, ROW_NUMBER() OVER (PARTITION BY content_hash "
                   "ORDER BY is_deleted <> 0, julianday(created_at) DESC, id DESC) AS place FROM clips"
                   ") WHERE place > 1");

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
    db.execute(QStringLiteral("DELETE FROM clips WHERE id IN (SELECT value FROM json_each(?))"),
               {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
    removed.clips = db.changes();
    return removed;
}

} // namespace

ClipRecord::RemovedRows ClipRecord::removeDuplicates(db::Connection &db)
{
    return removeSelected(db, kSupersededCopies, {});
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

ClipRecord::RemovedRows ClipRecord::trimToLimit(db::Connection &db, int maxItems, int autoDeleteDays)
{
    RemovedRows removed;
    const auto add = [&removed](const RemovedRows &step) {
        removed.clips += step.clips;
        removed.imageFiles += step.imageFiles;
    };
    if (maxItems > 0) {
        // The tally says how many clips are over the limit, so the oldest are found from their
        // end of the date index without stepping over the ones kept; the newest win by date,
        // then by id.
        if (const std::optional<qint64> live = ClipTally::liveClips(db)) {
            if (*live > maxItems)
                add(removeSelected(db,
                                   QStringLiteral("SELECT id FROM clips WHERE is_deleted = 0 ORDER BY created_at ASC, "
                                                  "id ASC LIMIT ?"),
                                   {*live - maxItems}));
        } else {
            add(removeSelected(db,
                               QStringLiteral("SELECT id FROM clips WHERE is_deleted = 0 ORDER BY created_at DESC, "
                                              "id DESC LIMIT -1 OFFSET ?"),
                               {maxItems}));
        }
    }
    if (autoDeleteDays > 0)
        add(removeSelected(
            db, QStringLiteral("SELECT id FROM clips WHERE is_deleted = 1 AND created_at < datetime('now', ?)"),
            {QStringLiteral("-%1 days").arg(autoDeleteDays)}));
    return removed;
}
