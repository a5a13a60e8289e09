#include "core/ByteCountFormatter.h"

#include <array>

namespace ByteCountFormatter {

namespace {

struct Unit {
    const char *name;
    quint64 size;
    int decimals;
};

constexpr std::array<Unit, 6> kUnits{{
    {"KB", 1000ull, 0},
    {"MB", 1000ull * 1000, 1},
    {"GB", 1000ull * 1000 * 1000, 2},
    {"TB", 1000ull * 1000 * 1000 * 1000, 2},
    {"PB", 1000ull * 1000 * 1000 * 1000 * 1000, 2},
    {"EB", 1000ull * 1000 * 1000 * 1000 * 1000 * 1000, 2},
}};

quint64 powerOfTen(int exponent)
{
    quint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// `magnitude` in the largest unit it reaches, rounded half up to the unit's decimals; a value
// that rounds up to 1000 of one unit is shown as 1 of the next ("1 MB", not "1000 KB").
QString formatMagnitude(quint64 magnitude)
{
    if (magnitude == 1)
        return QStringLiteral("1 byte");
    if (magnitude < kUnits.front().size)
        return QStringLiteral("%1 bytes").arg(magnitude);

    std::size_t index = 0;
    while (index + 1 < kUnits.size() && magnitude >= kUnits[index + 1].size)
        ++index;
    quint64 scaled = 0;
    for (;;) {
        const Unit &unit = kUnits[index];
        const quint64 step = unit.size / powerOfTen(unit.decimals);
        // Integer rounding: no floating-point error at the half-way points.
        scaled = magnitude / step + (magnitude % step >= step - step / 2 ? 1 : 0);
        if (scaled < 1000 * powerOfTen(unit.decimals) || index + 1 == kUnits.size())
            break;
        ++index;
    }

    const Unit &unit = kUnits[index];
    const quint64 divisor = powerOfTen(unit.decimals);
    QString number = QString::number(scaled / divisor);
    QString fraction = QStringLiteral("%1").arg(scaled % divisor, unit.decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    return number + QLatin1Char(' ') + QLatin1String(unit.name);
}

} // namespace

QString fileString(qint64 byteCount)
{
    if (byteCount == 0)
        return QStringLiteral("Zero KB");
    if (byteCount < 0)
        return QLatin1Char('-') + formatMagnitude(0ull - quint64(byteCount));
    return formatMagnitude(quint64(byteCount));
}

qint64 kilobytes(qint64 byteCount)
{
    if (byteCount <= 0)
        return 0;
    return byteCount / 1000 + (byteCount % 1000 >= 500 ? 1 : 0);
}

} // namespace ByteCountFormatter
