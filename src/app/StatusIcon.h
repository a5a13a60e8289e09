#pragma once

#include <QColor>
#include <QIcon>

// The tray icon: the program's monochrome glyph (a clipboard), the icon theme's where it has
// it. Like a template image it takes the scheme's label colour: dark on a light scheme, light on
// a dark one.
class StatusIcon {
public:
    static QIcon icon(bool dark);
    static QColor glyphColor(bool dark);
};
