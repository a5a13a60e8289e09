#include "platform/ProgramIcons.h"

#include "platform/SystemSymbols.h"

namespace platform::ProgramIcons {

bool themeHasApplicationIcon()
{
    IconTheme::ensureUsable();
    return QIcon::hasThemeIcon(kApplicationIconName);
}

QIcon applicationIcon()
{
    return themeHasApplicationIcon() ? QIcon::fromTheme(kApplicationIconName) : QIcon(kBuiltInApplicationIcon);
}

QIcon glyph(const QColor &color)
{
    IconTheme::ensureUsable();
    const QIcon source = QIcon::hasThemeIcon(kGlyphIconName) ? QIcon::fromTheme(kGlyphIconName) : QIcon(kBuiltInGlyph);
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(SystemSymbols::tinted(source.pixmap(size, size), color));
    return icon;
}

} // namespace platform::ProgramIcons
