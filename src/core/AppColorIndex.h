#pragma once

#include <QColor>
#include <QStringView>

// Gives a name one of fifteen palette colours, the same in every run, so a source
// application or a folder keeps its colour wherever it is shown.
namespace Color {

inline constexpr int kAppPaletteSize = 15;

// 0 to 14: the name's UTF-16 code units hashed as h = h * 31 + unit (wrapping at 32 bits),
// then the hash's magnitude modulo 15.
int appColorIndex(QStringView name);
// The palette colour of an index: hue index × 24°, saturation 1.0, brightness 0.9, opaque.
QColor appColor(int index);

} // namespace Color
