#include "app/StatusIcon.h"

#include "features/LookKit/SystemColors.h"
#include "platform/ProgramIcons.h"

QColor StatusIcon::glyphColor(bool dark)
{
    // The label colour, opaque: a tray bar does not blend it with what lies behind.
    QColor color = SystemColors::color(SystemColors::Name::Label, dark);
    color.setAlpha(255);
    return color;
}

QIcon StatusIcon::icon(bool dark)
{
    return platform::ProgramIcons::glyph(glyphColor(dark));
}
