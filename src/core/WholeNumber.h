#pragma once

#include <QJsonValue>

#include <optional>

// Ids, sizes and dimensions arrive as JSON numbers or QML numbers, that is as doubles: they are
// taken only when whole and inside qint64 (2^63 itself is not).
namespace WholeNumber {

std::optional<qint64> fromDouble(double number);

// A JSON number that is whole and fits 64 bits (1 and 1.0 alike, large integers exactly);
// nothing for any other value.
std::optional<qint64> fromJson(const QJsonValue &value);

} // namespace WholeNumber
