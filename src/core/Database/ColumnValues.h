#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Conversions between optional record fields and the values the database layer binds and
// returns (an invalid QVariant is NULL).
namespace ColumnValues {

inline QVariant bindable(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

inline QVariant bindable(const std::optional<qint64> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Text of a text column; a blob in its place (written by another tool) is read as UTF-8.
inline std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace ColumnValues
