#include "platform/FileIcons.h"

#include "platform/SystemSymbols.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform::FileIcons {

namespace {

QString iconNameOf(const QMimeType &type, const ThemeHasIcon &themeHasIcon)
{
    const auto hasIcon = [&themeHasIcon](const QString &name) {
        if (name.isEmpty())
            return false;
        if (themeHasIcon)
            return themeHasIcon(name);
        IconTheme::ensureUsable();
        return QIcon::hasThemeIcon(name);
    };
    if (hasIcon(type.iconName()))
        return type.iconName();
    if (hasIcon(type.genericIconName()))
        return type.genericIconName();
    return QStringLiteral("text-x-generic");
}

} // namespace

QString iconName(const QString &path, const ThemeHasIcon &themeHasIcon)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("folder");
    // By name first, then by content for a file that exists (the database's default order).
    return iconNameOf(QMimeDatabase().mimeTypeForFile(path), themeHasIcon);
}

QString iconNameForType(const QString &mimeType, const ThemeHasIcon &themeHasIcon)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid())
        return {};
    if (type.inherits(QStringLiteral("inode/directory")))
        return QStringLiteral("folder");
    return iconNameOf(type, themeHasIcon);
}

QIcon icon(const QString &path)
{
    IconTheme::ensureUsable();
    return QIcon::fromTheme(iconName(path));
}

} // namespace platform::FileIcons
