#pragma once

#include <QColor>
#include <QIcon>

// The program's monochrome glyph (a clipboard) for the tray and the About window. Like a
// template image it takes the scheme's label colour: dark on a light scheme, light on a dark
// one.
class StatusIcon {
public:
    static QIcon icon(bool dark);
    static QColor glyphColor(bool dark);
};
