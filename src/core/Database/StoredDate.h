#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates in the store are UTC text "yyyy-MM-dd HH:mm:ss.SSS"; SQLite's own CURRENT_TIMESTAMP
// writes "yyyy-MM-dd HH:mm:ss". Both sort as text in time order and both are read back.
namespace StoredDate {
// An empty text for an invalid date.
QString toText(const QDateTime &date);
// An invalid QDateTime when the text is in neither form.
QDateTime fromText(const QString &text);
} // namespace StoredDate
