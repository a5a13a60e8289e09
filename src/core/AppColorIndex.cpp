#include "core/AppColorIndex.h"

namespace Color {

int appColorIndex(QStringView name)
{
    // Unsigned arithmetic wraps exactly as 32-bit two's complement does, without overflow.
    quint32 hash = 0;
    for (const QChar unit : name)
        hash = hash * 31u + unit.unicode();
    const bool negative = (hash & 0x80000000u) != 0;
    const quint32 magnitude = negative ? 0u - hash : hash;
    return int(magnitude % quint32(kAppPaletteSize));
}

QColor appColor(int index)
{
    const int position = ((index % kAppPaletteSize) + kAppPaletteSize) % kAppPaletteSize;
    return QColor::fromHsvF(float(position * 24) / 360.0f, 1.0f, 0.9f, 1.0f);
}

} // namespace Color
