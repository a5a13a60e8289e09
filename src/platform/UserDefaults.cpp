#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString UserDefaults::filePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QString::fromLatin1(AppPaths::kFolderName) + QStringLiteral("/defaults.conf"));
}

std::unique_ptr<QSettings> UserDefaults::open()
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace platform
