/*
 * Finds the user's data directory and the program folder inside it, making each when missing. Any
 * failure gives an empty string, and programFolder passes that on.
 */
#include "platform/AppPaths.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString AppPaths::userDataDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    if (!PrivateFiles::makeFolder(base))
        return {};
    return base;
}

QString AppPaths::programFolder()
{
    const QString base = userDataDirectory();
    // An empty base would turn the folder into a relative path, so the failure is passed on
    // instead.
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QString::fromLatin1(kFolderName));
    if (!PrivateFiles::makeFolder(folder))
        return {};
    return folder;
}

} // namespace platform
