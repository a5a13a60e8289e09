#include "core/WholeNumber.h"

#include <QVariant>

#include <cmath>

namespace WholeNumber {

std::optional<qint64> fromDouble(double number)
{
    // 2^63 is exact as a double; every double below it converts exactly.
    if (!std::isfinite(number) || number != std::trunc(number) || number < -9223372036854775808.0 ||
        number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

std::optional<qint64> fromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    return fromDouble(number.toDouble());
}

} // namespace WholeNumber
