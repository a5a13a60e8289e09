#pragma once

#include <QVariant>

#include <optional>

// A folder id as QML writes and reads it: null (or undefined) for no folder, else an integral
// number.
namespace FolderId {

// The id QML wrote. Any other value (a string, a fraction, a number out of range) is refused
// with a warning that names `owner` and `property`: the outer optional is then empty and the
// caller keeps the value it has.
std::optional<std::optional<qint64>> fromQml(const QVariant &value, const char *owner, const char *property);
// Null for no folder.
QVariant toQml(std::optional<qint64> id);

} // namespace FolderId
