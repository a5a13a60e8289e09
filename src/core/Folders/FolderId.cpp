/*
 * Converts folder ids between QML values and an optional qint64, using a two-level optional so
 * that a refused value can be told apart from an explicit null.
 */
#include "core/Folders/FolderId.h"

#include "core/ViewWiring.h"
#include "core/WholeNumber.h"

#include <QDebug>

#include <limits>

std::optional<std::optional<qint64>> FolderId::fromQml(const QVariant &value, const char *owner, const char *property)
{
    // Undefined and null both mean no folder: the outer optional is set and the inner one is
    // empty.
    if (!value.isValid() || value.isNull())
        return std::optional<qint64>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return std::optional<qint64>(value.toLongLong());
    case QMetaType::ULongLong:
        // An unsigned value above the qint64 maximum falls through to the warning rather than
        // turning negative.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return std::optional<qint64>(value.toLongLong());
        break;
    case QMetaType::Double:
        if (const std::optional<qint64> number = WholeNumber::fromDouble(value.toDouble()))
            return std::optional<qint64>(number);
        break;
    default:
        break;
    }
    qCWarning(lcViewWiring).nospace() << owner << ": ignoring a " << value.metaType().name() << " written to "
                                      << property << "; a folder id is an integer or null";
    return std::nullopt;
}

QVariant FolderId::toQml(std::optional<qint64> id)
{
    return id ? QVariant::fromValue(*id) : QVariant::fromValue(nullptr);
}
