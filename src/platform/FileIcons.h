#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// The icon a file manager shows for a file: the icon-theme name of the file's MIME type,
// else its generic icon, else "text-x-generic"; "folder" for a directory.
namespace FileIcons {

using ThemeHasIcon = std::function<bool(const QString &name)>;

// `themeHasIcon` says whether the current icon theme has a name (QIcon::hasThemeIcon when
// empty). Needs a QGuiApplication when the icon theme is asked.
QString iconName(const QString &path, const ThemeHasIcon &themeHasIcon = {});
// The icon-theme name for a MIME type ("image/png"): its icon, else its generic icon, else
// "text-x-generic"; empty when the MIME database does not know the type.
QString iconNameForType(const QString &mimeType, const ThemeHasIcon &themeHasIcon = {});
QIcon icon(const QString &path);

// The picture of an icon given by its own file (a desktop entry's "Icon=/…"), drawn to fit
// side × side; null when the file is refused as SafeFile refuses files or holds no picture.
QImage imageOfIconFile(const QString &path, int side);

} // namespace FileIcons
} // namespace platform
