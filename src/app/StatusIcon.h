#pragma once

#include <QColor>
#include <QIcon>

#include <optional>

// The tray icon: the program's monochrome glyph (a clipboard), the icon theme's where it has it,
// named as the theme's symbolic icon, so that a tray over D-Bus (StatusNotifier) can draw that
// in its own colours. Drawn here, it takes the colour an XEmbed tray asks its icons for
// (`trayForeground`); where no tray says, it is the scheme's label colour (dark on a light
// scheme, light on a dark one) inside a ring of the other, which reads on a light and on a dark
// tray alike: the tray's own colour need not follow the scheme.
class StatusIcon {
public:
    static QIcon icon(bool dark, const std::optional<QColor> &trayForeground);
    static QColor glyphColor(bool dark);
    static QColor outlineColor(bool dark);
};
