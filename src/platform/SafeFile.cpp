#include "platform/SafeFile.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A refusal is remembered this many times at most; then the memory starts again.
constexpr qsizetype kMaxRememberedRefusals = 4096;
// A file that grows while it is read is read on in pieces of this size, never past its bound.
constexpr qint64 kReadPieceBytes = 4 * 1024 * 1024;

using Failure = SafeFile::Failure;

Failure systemFailure(int error)
{
    return {error == ENOENT || error == ENOTDIR ? Failure::Kind::Missing : Failure::Kind::Unreadable,
            QString::fromLocal8Bit(std::strerror(error))};
}

Failure tooLarge(qint64 maxBytes)
{
    return {Failure::Kind::TooLarge, QStringLiteral("it is larger than %1 bytes").arg(maxBytes)};
}

// Why a file of this status is not opened; nothing when it may be.
std::optional<Failure> refusalOf(const struct stat &status, qint64 maxBytes)
{
    if (!S_ISREG(status.st_mode))
        return Failure{Failure::Kind::NotRegular, QStringLiteral("it is not a regular file")};
    if (status.st_size > maxBytes)
        return tooLarge(maxBytes);
    return std::nullopt;
}

void report(Failure *failure, const Failure &what)
{
    if (failure)
        *failure = what;
}

} // namespace

std::unique_ptr<QFile> SafeFile::open(const QString &path, qint64 maxBytes, Failure *failure)
{
    if (path.isEmpty()) {
        report(failure, {Failure::Kind::Missing, QStringLiteral("no file is named")});
        return nullptr;
    }
    const QByteArray native = QFile::encodeName(path);
    // Told apart before opening: opening a device can have effects of its own.
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        report(failure, systemFailure(errno));
        return nullptr;
    }
    if (const std::optional<Failure> why = refusalOf(status, maxBytes)) {
        report(failure, *why);
        return nullptr;
    }
    // Without waiting: a pipe put in its place since is opened at once, and refused below.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        report(failure, systemFailure(errno));
        return nullptr;
    }
    if (::fstat(descriptor, &status) != 0) {
        report(failure, systemFailure(errno));
        ::close(descriptor);
        return nullptr;
    }
    if (const std::optional<Failure> why = refusalOf(status, maxBytes)) {
        report(failure, *why);
        ::close(descriptor);
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        report(failure, {Failure::Kind::Unreadable, file->errorString()});
        ::close(descriptor);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> SafeFile::read(const QString &path, qint64 maxBytes, Failure *failure)
{
    const std::unique_ptr<QFile> file = open(path, maxBytes, failure);
    if (!file)
        return std::nullopt;
    // Room for the size the file has now and one byte more, which tells a file that grew past
    // its bound from one that just fits.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes(qsizetype(std::min(file->size() + 1, limit)), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= limit) {
                report(failure, tooLarge(maxBytes));
                return std::nullopt;
            }
            bytes.resize(qsizetype(std::min(qint64(bytes.size()) + kReadPieceBytes, limit)));
        }
        const qint64 got = file->read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            report(failure, {Failure::Kind::Unreadable, file->errorString()});
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    bytes.truncate(filled);
    return bytes;
}

bool SafeFile::isFirstRefusal(const QString &path, const QString &refusal)
{
    static QMutex mutex;
    static QSet<QString> seen;
    const QString key = path + QLatin1Char('\n') + refusal;
    QMutexLocker locker(&mutex);
    if (seen.contains(key))
        return false;
    if (seen.size() >= kMaxRememberedRefusals)
        seen.clear();
    seen.insert(key);
    return true;
}

bool SafeFile::isRealFolder(const QString &path)
{
    struct stat status {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace platform
