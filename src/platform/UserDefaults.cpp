#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcUserDefaults, "me.kelmor.quellbox.UserDefaults", QtInfoMsg)

namespace platform {

namespace {

// The file holds a few short keys.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

} // namespace

QString UserDefaults::filePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QString::fromLatin1(AppPaths::kFolderName) + QStringLiteral("/defaults.conf"));
}

std::unique_ptr<QSettings> UserDefaults::open()
{
    const QString path = filePath();
    PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    // QSettings would open a pipe put there and wait for it for ever: what is no regular file
    // of a sensible size is moved out of the way, and a new file takes its place.
    SafeFile::Failure failure;
    if (!SafeFile::open(path, kMaxFileBytes, &failure) && failure.isRefusal()) {
        const QString aside = path + QStringLiteral(".refused-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const bool moved = QFile::rename(path, aside) || QDir().rename(path, aside);
        qCWarning(lcUserDefaults).noquote() << QStringLiteral("%1 is refused (%2); %3")
                                                   .arg(path, failure.reason,
                                                        moved ? QStringLiteral("it was moved to %1").arg(aside)
                                                              : QStringLiteral("nothing is kept until it goes"));
        if (!moved) {
            const QString standIn =
                QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                    .filePath(
                        QStringLiteral("me.kelmor.quellbox-defaults-%1.conf").arg(QCoreApplication::applicationPid()));
            // QSettings keeps the permissions of a file that is there.
            PrivateFiles::createFile(standIn);
            return std::make_unique<QSettings>(standIn, QSettings::IniFormat);
        }
    }
    PrivateFiles::createFile(path);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace platform
