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
// The glyph in `color` inside a ring of `outline`, at the same sizes: it reads on a light and on
// a dark tray alike.
QIcon outlinedGlyph(const QColor &color, const QColor &outline);
// `icon` as it draws, carrying the icon name kGlyphIconName: a tray over D-Bus (StatusNotifier)
// draws the icon theme's symbolic icon of that name in its own colours where it has it, and
// these pictures where it does not.
QIcon namedGlyph(const QIcon &icon);

} // namespace platform::ProgramIcons
