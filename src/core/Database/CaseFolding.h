#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// The letter case a search ignores: Unicode simple case folding, one character for one (Ä and
// ä match, Σ, σ and ς match, the Kelvin sign matches k; ß stays ß, and the Turkish İ stays apart
// from i, as only a Turkish locale would join them). The search folds what is typed and what
// is searched the same way, in C++ and, for the search index and the check after it, in SQL
// through the functions every connection of the store has.
namespace CaseFolding {

// quellbox_fold(text): the folded text; NULL for NULL. Deterministic and free of side effects,
// so the index's triggers may call it.
inline constexpr char kSqlFunction[] = "quellbox_fold";
// quellbox_fold_nul_as_space(text): the same with each NUL a space, which is how the search
// index holds a preview (SearchIndex): its trigram reader ends a text at a NUL.
inline constexpr char kSqlNulAsSpaceFunction[] = "quellbox_fold_nul_as_space";
// quellbox_holds(text, folded_part): 1 when the folded text holds `folded_part` (folded already)
// as it stands, every character literal; else 0; NULL when either is NULL. The same as
// instr(quellbox_fold(text), folded_part) > 0, at a fraction of its cost.
inline constexpr char kSqlHoldsFunction[] = "quellbox_holds";

QString fold(const QString &text);
// The same on UTF-8. Bytes that are no UTF-8 are kept as they are.
QByteArray foldUtf8(const char *text, qsizetype size);

// Makes both functions known to the connection. False when SQLite refuses one.
bool installSqlFunctions(sqlite3 *connection);

} // namespace CaseFolding
