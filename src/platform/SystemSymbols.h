#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// Stands in for the named system symbols ("globe", "pencil.line", …) that action icons and
// views name: one table from a symbol name to an icon of the desktop's icon theme (Adwaita's
// symbolic icons where the desktop names none), tinted to the colour asked for. A name without
// an entry may be an icon name of the theme itself (what users type for their AI actions);
// a symbol whose icon the theme lacks is drawn as a close Unicode glyph, or as a generic one.
namespace SystemSymbols {

// The icon-theme name for a symbol: the table's entry, else, for a plain icon name (lower-case
// letters, digits and "-") that the icon theme has, that name (its "-symbolic" form first);
// empty otherwise. `filled` asks for the symbol's filled variant ("name.fill"), which falls
// back to the plain symbol.
QString iconName(const QString &symbol, bool filled = false);
// The untinted icon an iconName() stands for: an icon of the theme, or one of our own drawings
// (a resource path); null when the theme lacks it.
QIcon source(const QString &iconName);
// The glyph drawn for a symbol without an icon.
QString glyph(const QString &symbol);
// A monochrome picture drawn in `color`, its shape (alpha) kept.
QPixmap tinted(const QPixmap &source, const QColor &color);
// The symbol at 16 px (and 32 px for dense screens) in `color`. Needs a QGuiApplication.
QIcon icon(const QString &symbol, const QColor &color, bool filled = false);
// As icon(), drawn only when first painted or asked for a picture, and then kept: a menu of
// thousands of lines draws only the lines it shows. Main thread.
QIcon lazyIcon(const QString &symbol, const QColor &color, bool filled = false);

} // namespace SystemSymbols

// Makes the icon theme usable where the desktop sets none: Qt then looks only in "hicolor",
// which holds no MIME-type or symbolic icons, so "Adwaita" (always installed) is used instead.
// Call on the main thread before asking for theme icons; repeated calls cost nothing.
namespace IconTheme {
void ensureUsable();
}

} // namespace platform
