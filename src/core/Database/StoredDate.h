#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates in the store are UTC text "yyyy-MM-dd HH:mm:ss.SSS"; SQLite's own CURRENT_TIMESTAMP
// writes "yyyy-MM-dd HH:mm:ss". Both sort as text in time order. A file written by other
// tools may hold any other form SQLite's date functions read ("2024-03-05T14:07:09Z", a time
// zone, fewer fields, a Julian day number); those are read as SQLite reads them.
namespace StoredDate {
// An empty text for an invalid date.
QString toText(const QDateTime &date);
// The text of a date that a row must have; throws db::DatabaseError (a NOT NULL constraint)
// for an invalid one, rather than storing an empty text that would sort before every real
// date. `what` names the row and column in the message, as in "clip without a valid created_at".
QString requiredText(const QDateTime &date, const QString &what);
// The latest date the stored form holds: 9999-12-31 23:59:59.999 UTC.
QDateTime latest();
// An invalid QDateTime when SQLite reads no date in the text ("now" is no stored date either).
QDateTime fromText(const QString &text);
} // namespace StoredDate
