#pragma once

#include "core/Database/DatabasePool.h"

#include <QDateTime>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <optional>

// The program's one clip store: "quellbox.db" in the program folder, opened as a pool,
// brought up to date by the named migrations, plus the images folder beside it and the
// once-per-process sweep of image files that no row names any more.
class AppDatabase {
public:
    static constexpr const char *kDatabaseFileName = "quellbox.db";
    static constexpr const char *kImagesFolderName = "images";
    static constexpr int kOrphanGraceSeconds = 60;

    // The single instance. The first call opens and migrates the store on the calling thread
    // (other first callers wait) and starts the orphan sweep in the background; when that
    // fails the program stops with "Failed to open database: " and the error.
    static AppDatabase &shared();

    // Opens and migrates the store at `databasePath`, without the sweep. Throws QuellboxError.
    static std::unique_ptr<AppDatabase> open(const QString &databasePath);

    db::DatabasePool &pool() { return *m_pool; }

    // Program folder / "images", created when missing. Throws QuellboxError.
    static QString imagesDirectory();
    // Program folder / `relativePath` (as stored in clip_images.file_path). Refuses an empty
    // or absolute path or one with a ".." component, so a tampered row cannot name a file
    // outside the program folder. Throws QuellboxError.
    static QString resolveImagePath(const QString &relativePath);

    // Removes the image files named by stored relative paths (as clip_images.file_path holds
    // them) once their rows are gone. A path the store would refuse to read (absolute, or
    // leading out of the program folder) is left alone, and so is anything but a regular
    // file. Returns how many files went. Never throws.
    static int removeImageFiles(const QStringList &relativePaths);

    // Registers the five migrations and applies the missing ones, with their log lines.
    static void migrate(db::DatabasePool &pool);

    struct SweepReport {
        bool ran = false; // false: stopped before reading the store (no PNG, no folder, or the read failed)
        int removed = 0;
        int kept = 0;
    };
    using CreationDateSource = std::function<std::optional<QDateTime>(const QFileInfo &)>;
    // Removes ".png" files in `imagesFolder` that no clip_images row with a file path names
    // and that were created before `now` minus kOrphanGraceSeconds. Never throws.
    static SweepReport cleanOrphanedImageFiles(db::DatabasePool &pool, const QString &imagesFolder,
                                               const QDateTime &now, const CreationDateSource &creationDate);

private:
    explicit AppDatabase(std::unique_ptr<db::DatabasePool> pool) : m_pool(std::move(pool)) {}
    static QString databaseURL();

    std::unique_ptr<db::DatabasePool> m_pool;
};
