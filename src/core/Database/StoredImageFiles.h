#pragma once

#include "core/Database/DatabasePool.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// "me.kelmor.quellbox.ImageLoad": a stored image file that cannot be read.
Q_DECLARE_LOGGING_CATEGORY(lcImageLoad)

// The image files of the clip store: the images folder beside it, where a stored relative path
// leads, reading and removing such files, and the once-per-process sweep of the files that no
// row names any more. Nothing here reads or writes a file outside the images folder.
namespace StoredImageFiles {

constexpr const char *kImagesFolderName = "images";
constexpr int kOrphanGraceSeconds = 60;
// A stored image file larger than this is not read: the largest picture a clip can hold
// (Qt's 128 MiB decoding limit) encodes to less.
constexpr qint64 kMaxImageFileBytes = 256 * 1024 * 1024;

// Program folder / "images", created when missing. Refused (once logged) when something
// else than a real folder stands there, such as a link to another folder: nothing is then
// written to, read from or removed in it. Throws QuellboxError.
QString imagesDirectory();
// Program folder / `relativePath` (as stored in clip_images.file_path). Refuses an empty
// or absolute path, one with a ".." component, one outside "images/", and one that leads
// outside the images folder once symbolic links are followed (a dangling link included),
// so neither a tampered row nor a link planted in the folder can name another file.
// Throws QuellboxError.
QString resolveImagePath(const QString &relativePath);

// A stored image file: where it is (resolveImagePath()) and its bytes, read as SafeFile
// reads (a regular file of at most kMaxImageFileBytes; a pipe or a device put in its place
// is refused at once). Throws QuellboxError with the reason.
struct ImageFile {
    QString path;
    QByteArray bytes;
};
ImageFile readImageFile(const QString &relativePath);
// Whether `error`, thrown by readImageFile(), repeats a refusal already thrown for the same
// file (what stands at its path is no regular file, or too large): such a refusal is logged
// once, a missing or unreadable file every time.
bool isRepeatedRefusal(const std::exception &error);

// Removes the image files named by stored relative paths (as clip_images.file_path holds
// them) once their rows are gone. A path the store would refuse to read (absolute, or
// leading out of the program folder) is left alone, and so is anything but a regular
// file. Returns how many files went. Never throws.
int removeImageFiles(const QStringList &relativePaths);

struct SweepReport {
    bool ran = false; // false: stopped before reading the store (no PNG, no folder, or the read failed)
    int removed = 0;
    int kept = 0;
};
using CreationDateSource = std::function<std::optional<QDateTime>(const QFileInfo &)>;
// Removes ".png" files in `imagesFolder` that no clip_images row with a file path names
// and that were created before `now` minus kOrphanGraceSeconds. Never throws.
SweepReport cleanOrphanedImageFiles(db::DatabasePool &pool, const QString &imagesFolder, const QDateTime &now,
                                    const CreationDateSource &creationDate);

} // namespace StoredImageFiles
