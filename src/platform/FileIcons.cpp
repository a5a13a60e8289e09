#include "platform/FileIcons.h"

#include "platform/SystemSymbols.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform::FileIcons {

QString iconName(const QString &path, const ThemeHasIcon &themeHasIcon)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("folder");
    const auto hasIcon = [&themeHasIcon](const QString &name) {
        if (name.isEmpty())
            return false;
        if (themeHasIcon)
            return themeHasIcon(name);
        IconTheme::ensureUsable();
        return QIcon::hasThemeIcon(name);
    };
    // By name first, then by content for a file that exists (the database's default order).
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (hasIcon(type.iconName()))
        return type.iconName();
    if (hasIcon(type.genericIconName()))
        return type.genericIconName();
    return QStringLiteral("text-x-generic");
}

QIcon icon(const QString &path)
{
    IconTheme::ensureUsable();
    return QIcon::fromTheme(iconName(path));
}

} // namespace platform::FileIcons
