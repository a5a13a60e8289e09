/*
 * Turns rows of the folders table into FolderRecord and FolderWithCount values, and writes folders
 * back with bound statements. Columns are looked up by name, and integer columns must really hold
 * integers, or a db::DatabaseError is thrown. created_at is stored as text through StoredDate, and
 * a write refuses a date that has no valid text.
 */
#include "core/Database/FolderRecord.h"

#include "core/Database/ColumnValues.h"
#include "core/Database/StoredDate.h"

namespace {

using ColumnValues::optionalText;

QString textValue(const QVariant &value)
{
    return optionalText(value).value_or(QString());
}

// An integer column; a stored value of another type (a tampered file) is refused rather
// than read as 0.
qint64 integerValue(const db::Row &row, QStringView column)
{
    const QVariant value = row.value(column);
    // Only a value typed LongLong passes; text such as "3" is refused rather than converted.
    if (value.typeId() != QMetaType::LongLong)
        throw db::DatabaseError(0, QStringLiteral("column %1 does not hold an integer").arg(column));
    return value.toLongLong();
}

QString requiredDate(const QDateTime &date)
{
    return StoredDate::requiredText(date, QStringLiteral("folder without a valid created_at"));
}

} // namespace

// The deleted-flag test sits in the ON clause, so a folder with no live clips still appears, and
// COUNT(c.id) gives it 0.
const QString FolderWithCount::kFoldersWithCountsSql =
    QStringLiteral("    SELECT f.*, COUNT(c.id) AS clip_count\n"
                   "    FROM folders f\n"
                   "    LEFT JOIN clips c ON c.folder_id = f.id AND c.is_deleted = 0\n"
                   "    GROUP BY f.id\n"
                   "    ORDER BY f.order_index ASC, f.id ASC");

FolderRecord FolderRecord::fromRow(const db::Row &row)
{
    FolderRecord folder;
    const QVariant id = row.value(u"id");
    // An invalid id value leaves id unset instead of failing the integer check.
    if (id.isValid())
        folder.id = integerValue(row, u"id");
    folder.name = textValue(row.value(u"name"));
    folder.icon = optionalText(row.value(u"icon"));
    folder.color = optionalText(row.value(u"color"));
    folder.orderIndex = integerValue(row, u"order_index");
    folder.createdAt = StoredDate::fromText(textValue(row.value(u"created_at")));
    return folder;
}

void FolderRecord::insert(db::Connection &db)
{
    db.execute(QStringLiteral(
                   "INSERT INTO folders (id, name, icon, color, order_index, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
               {ColumnValues::bindable(id), name, ColumnValues::bindable(icon), ColumnValues::bindable(color),
                orderIndex, requiredDate(createdAt)});
    // The id is replaced by the row id SQLite gave, so an id bound as NULL comes back filled.
    id = db.lastInsertRowId();
}

void FolderRecord::update(db::Connection &db) const
{
    // Without an id there is no row to match, so the update is refused before any SQL runs.
    if (!id)
        throw db::DatabaseError(0, QStringLiteral("cannot update a folder that was never inserted"));
    db.execute(
        QStringLiteral(
            "UPDATE folders SET name = ?, icon = ?, color = ?, order_index = ?, created_at = ? WHERE id = ?"),
        {name, ColumnValues::bindable(icon), ColumnValues::bindable(color), orderIndex, requiredDate(createdAt), *id});
}

void FolderRecord::updateOrder(db::Connection &db, const QList<qint64> &orderedFolderIds)
{
    // Ids [7, 3] set folder 7 to order_index 1 and folder 3 to 2.
    for (qsizetype index = 0; index < orderedFolderIds.size(); ++index)
        db.execute(QStringLiteral("UPDATE folders SET order_index = ? WHERE id = ?"),
                   {qint64(index + 1), orderedFolderIds.at(index)});
}

FolderWithCount FolderWithCount::fromRow(const db::Row &row)
{
    return FolderWithCount{FolderRecord::fromRow(row), integerValue(row, u"clip_count")};
}

QList<FolderWithCount> FolderWithCount::fetchAll(db::Connection &db)
{
    QList<FolderWithCount> folders;
    for (const db::Row &row : db.fetchAll(kFoldersWithCountsSql))
        folders.append(fromRow(row));
    return folders;
}
