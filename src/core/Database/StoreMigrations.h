#pragma once

namespace db {
class DatabasePool;
} // namespace db

// Every schema change the clip store has had, each under an identifier recorded in the store
// once applied, with the log lines of the one that runs.
namespace StoreMigrations {

// Registers the migrations and applies the missing ones, with their log lines, then builds
// the search index again should it be incomplete (SearchIndex::ensure()).
void apply(db::DatabasePool &pool);

} // namespace StoreMigrations
