/*
 * Applies the registered schema migrations to a store through a DatabasePool, skipping those whose
 * identifiers are already recorded in the migrations table. Each pending migration runs inside its
 * own pool.write call with foreign keys deferred, and it records its identifier in that same call
 * only after the foreign-key check finds no violation.
 */
#include "core/Database/DatabaseMigrator.h"

#include <sqlite3.h>

namespace db {

namespace {
QString tableName()
{
    return QString::fromLatin1(DatabaseMigrator::kTableName);
}
} // namespace

void DatabaseMigrator::registerMigration(const QString &identifier, std::function<void(Connection &)> migration)
{
    m_migrations.push_back({identifier, std::move(migration)});
}

QStringList DatabaseMigrator::appliedIdentifiers(Connection &connection)
{
    // Looks in sqlite_master first, so that a store without the migrations table yields an empty
    // list instead of an error.
    const QVariant exists = connection.fetchValue(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {tableName()});
    if (!exists.isValid())
        return {};
    QStringList identifiers;
    // Rowid order is the order in which the identifiers were inserted.
    for (const Row &row :
         connection.fetchAll(QStringLiteral("SELECT identifier FROM %1 ORDER BY rowid").arg(tableName())))
        identifiers.append(row.value(0).toString());
    return identifiers;
}

void DatabaseMigrator::migrate(DatabasePool &pool) const
{
    pool.write([](Connection &connection) {
        connection.executeScript(
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (identifier TEXT NOT NULL PRIMARY KEY)").arg(tableName()));
    });
    // Read once before the loop; identifiers are matched as exact strings.
    const QStringList applied = pool.write([](Connection &connection) { return appliedIdentifiers(connection); });
    for (const Migration &migration : m_migrations) {
        if (applied.contains(migration.identifier))
            continue;
        pool.write([&](Connection &connection) {
            connection.executeScript(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            migration.apply(connection);
            // Every row here is a violation; any row at all fails the write.
            if (connection.fetchOne(QStringLiteral("PRAGMA foreign_key_check")))
                throw DatabaseError(
                    SQLITE_CONSTRAINT_FOREIGNKEY,
                    QStringLiteral("FOREIGN KEY constraint failed in migration %1").arg(migration.identifier));
            // Recorded in the same write as the migration, after the check has passed.
            connection.execute(QStringLiteral("INSERT INTO %1 (identifier) VALUES (?)").arg(tableName()),
                               {migration.identifier});
        });
    }
}

} // namespace db
