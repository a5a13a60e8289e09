#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// The letter case a search ignores: Unicode simple case folding, one character for one (Ä and
// ä match, Σ, σ and ς match, the Kelvin sign matches k; ß stays ß, and the Turkish İ stays apart
// from i, as only a Turkish locale would join them). The search folds what is typed and what
// is searched the same way, in C++ and, for the search index and the check after it, in SQL
// through the function kSqlFunction that every connection of the store has.
namespace CaseFolding {

// quellbox_fold(text): the folded text; NULL for NULL. Deterministic and free of side effects,
// so the index's triggers may call it.
inline constexpr char kSqlFunction[] = "quellbox_fold";

QString fold(const QString &text);
// The same on UTF-8. Bytes that are no UTF-8 are kept as they are.
QByteArray foldUtf8(const char *text, qsizetype size);

// Makes kSqlFunction known to the connection. False when SQLite refuses it.
bool installSqlFunction(sqlite3 *connection);

} // namespace CaseFolding
