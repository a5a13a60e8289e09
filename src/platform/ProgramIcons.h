#pragma once

#include <QIcon>
#include <QString>

// The program's own icons: its application icon (the menu entry, the About windows) and the
// monochrome glyph of its tray icon. Each is the icon theme's icon of that name where the theme
// has it (an installed Quellbox puts both into hicolor, and an icon theme may restyle them),
// else the copy built into the program. Main thread.
namespace platform::ProgramIcons {

inline const QString kApplicationIconName = QStringLiteral("me.kelmor.quellbox");
inline const QString kGlyphIconName = QStringLiteral("me.kelmor.quellbox-symbolic");
inline const QString kBuiltInApplicationIcon = QStringLiteral(":/quellbox/icons/me.kelmor.quellbox.svg");
inline const QString kBuiltInGlyph = QStringLiteral(":/quellbox/icons/me.kelmor.quellbox-symbolic.svg");

// Whether the icon theme holds the application icon.
bool themeHasApplicationIcon();
QIcon applicationIcon();
// The glyph in `color` at the tray's usual sizes.
QIcon glyph(const QColor &color);

} // namespace platform::ProgramIcons
