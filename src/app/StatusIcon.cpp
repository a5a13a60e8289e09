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

QColor StatusIcon::outlineColor(bool dark)
{
    return glyphColor(!dark);
}

QIcon StatusIcon::icon(bool dark, const std::optional<QColor> &trayForeground)
{
    if (trayForeground)
        return platform::ProgramIcons::namedGlyph(platform::ProgramIcons::glyph(*trayForeground));
    return platform::ProgramIcons::namedGlyph(
        platform::ProgramIcons::outlinedGlyph(glyphColor(dark), outlineColor(dark)));
}
