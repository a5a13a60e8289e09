#pragma once

#include "core/Database/DatabasePool.h"

#include <QLoggingCategory>

#include <functional>

namespace db {

// An ordered list of named schema migrations. Each is applied once, in its own transaction
// together with the record of its identifier, so a failed migration leaves neither its
// changes nor its record behind. Foreign-key checks are deferred to the end of a migration.
class DatabaseMigrator {
public:
    static constexpr const char *kTableName = "quellbox_migrations";

    void registerMigration(const QString &identifier, std::function<void(Connection &)> migration);

    // Applies every registered migration not yet applied, in registration order. Throws the
    // first error; the migrations before it stay applied.
    void migrate(DatabasePool &pool) const;

    static QStringList appliedIdentifiers(Connection &connection);

private:
    struct Migration {
        QString identifier;
        std::function<void(Connection &)> apply;
    };
    std::vector<Migration> m_migrations;
};

} // namespace db
