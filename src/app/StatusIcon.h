#pragma once

#include <QIcon>

// The program's monochrome glyph (a clipboard) for the tray and the About window, drawn in
// the desktop's text colour so it reads on the tray the way symbolic icons do.
class StatusIcon {
public:
    static QIcon icon();
};
