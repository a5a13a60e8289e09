/*
 * Turns a path or a MIME type into an icon-theme name, and loads an icon file into an image.
 * iconName() and iconNameForType() both classify their input with the MIME database. They pass the
 * type to iconNameOf(), which asks the supplied predicate, or else the real icon theme, about the
 * specific name and then the generic one. imageOfIconFile() reads the file through SafeFile under
 * a size cap and decodes it already scaled.
 */
#include "platform/FileIcons.h"

#include "platform/SafeFile.h"
#include "platform/SystemSymbols.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMimeDatabase>

Q_LOGGING_CATEGORY(lcFileIcons, "me.kelmor.quellbox.Icons", QtInfoMsg)

namespace platform::FileIcons {

namespace {

// An icon file larger than this is no icon.
constexpr qint64 kMaxIconFileBytes = 4 * 1024 * 1024;

QString iconNameOf(const QMimeType &type, const ThemeHasIcon &themeHasIcon)
{
    // An empty name is never asked about, so a type without an icon name goes straight on to the
    // next choice.
    const auto hasIcon = [&themeHasIcon](const QString &name) {
        if (name.isEmpty())
            return false;
        if (themeHasIcon)
            return themeHasIcon(name);
        // Only the real-theme path touches IconTheme and QIcon; a supplied predicate bypasses
        // both.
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
    // A directory is decided by the file system, before any MIME lookup.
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
    // inherits catches any type derived from inode/directory, not just that exact name.
    if (type.inherits(QStringLiteral("inode/directory")))
        return QStringLiteral("folder");
    return iconNameOf(type, themeHasIcon);
}

QIcon icon(const QString &path)
{
    IconTheme::ensureUsable();
    return QIcon::fromTheme(iconName(path));
}

QImage imageOfIconFile(const QString &path, int side)
{
    SafeFile::Failure failure;
    std::optional<QByteArray> bytes = SafeFile::read(path, kMaxIconFileBytes, &failure);
    if (!bytes) {
        // Logged at debug level only when isFirstRefusal says this path and reason are new, so an
        // icon drawn again and again does not repeat the line.
        if (SafeFile::isFirstRefusal(path, failure.reason))
            qCDebug(lcFileIcons).noquote()
                << QStringLiteral("The icon file %1 is not read: %2").arg(path, failure.reason);
        return {};
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the header. For example, a 512×256 picture asked for at side 32 is decoded
    // as 32×16, and expandedTo keeps a very thin picture from scaling to zero pixels.
    const QSize size = reader.size();
    // Drawn at the size asked for: a vector icon stays sharp, a huge picture is never decoded whole.
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace platform::FileIcons
