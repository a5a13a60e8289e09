#include "platform/PrivateFiles.h"

#include "platform/AppPaths.h"
#include "platform/BackgroundTasks.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPrivateFiles, "me.kelmor.quellbox.PrivateFiles", QtInfoMsg)

namespace platform {

namespace {

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kOpenBits = S_IRWXG | S_IRWXO;
constexpr QFile::Permissions kFilePermissions = QFile::ReadOwner | QFile::WriteOwner;

// Narrows one entry of this user's that others may reach; true when it changed it.
bool narrowEntry(const char *path, const struct stat &status)
{
    if (S_ISLNK(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & kOpenBits) == 0)
        return false;
    return ::chmod(path, status.st_mode & 07777 & ~kOpenBits) == 0;
}

// nftw() takes a plain function: the count of the walk under way on this thread.
thread_local int t_narrowed = 0;

int narrowVisited(const char *path, const struct stat *status, int type, struct FTW *)
{
    if (type != FTW_NS && type != FTW_SL && type != FTW_SLN && narrowEntry(path, *status))
        ++t_narrowed;
    return 0;
}

} // namespace

bool PrivateFiles::makeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Down from the first missing folder; the XDG base directories ask for 0700 too.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder) && folder != QDir::rootPath();
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), kFolderMode) != 0 && errno != EEXIST)
            return false;
        // The umask may have taken the owner's own bits.
        ::chmod(native.constData(), kFolderMode);
    }
    return QFileInfo(absolute).isDir();
}

bool PrivateFiles::createFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const int file =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0) {
        ::close(file);
        return true;
    }
    return errno == EEXIST;
}

bool PrivateFiles::write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The temporary file is made private before a byte goes in; it keeps that when it replaces
    // the file, whatever the file allowed before. The bytes are flushed before the commit: Qt's
    // commit misses a write that fails only as the buffer is flushed (a full disk), and would
    // put an empty file in the place of the whole one.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(kFilePermissions) &&
                         file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool PrivateFiles::copy(const QString &from, const QString &to)
{
    return QFile::copy(from, to) && QFile::setPermissions(to, kFilePermissions);
}

int PrivateFiles::narrow(const QString &path)
{
    t_narrowed = 0;
    // What cannot be read or changed stays as it is; the walk goes on.
    ::nftw(QFile::encodeName(path).constData(), narrowVisited, 16, FTW_PHYS);
    return t_narrowed;
}

void PrivateFiles::narrowProgramFiles()
{
    QStringList roots;
    const QString data = AppPaths::programFolder();
    if (!data.isEmpty())
        roots.append(data);
    const QString config = QFileInfo(UserDefaults::filePath()).absolutePath();
    if (QFileInfo(config).isDir())
        roots.append(config);
    // Once the folders are private nothing in them can be reached by others: what they hold
    // (many pictures, maybe) is narrowed without holding up the start.
    int narrowed = 0;
    for (const QString &root : std::as_const(roots)) {
        struct stat status {};
        const QByteArray native = QFile::encodeName(root);
        if (::lstat(native.constData(), &status) == 0 && narrowEntry(native.constData(), status))
            ++narrowed;
    }
    BackgroundTasks::start([roots, narrowed] {
        int total = narrowed;
        for (const QString &root : roots)
            total += narrow(root);
        if (total > 0)
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("%1 of Quellbox's files and folders (in %2) could be read by other users; they "
                                  "are now the user's alone")
                       .arg(total)
                       .arg(roots.join(QStringLiteral(" and ")));
    });
}

} // namespace platform
