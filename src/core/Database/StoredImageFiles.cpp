/*
 * Guards every path between a stored image row and the disk. imagesDirectory() makes and checks
 * the images folder, and resolveImagePath() turns a stored relative path into one that still lies
 * inside that folder once links are followed; readImageFile() and removeImageFiles() both go
 * through that check before touching a file. A refused read is thrown as a RefusedImageFile that
 * remembers whether the same refusal was given before, so isRepeatedRefusal() lets a caller log it
 * only once. cleanOrphanedImageFiles() loads every referenced clip_uuid in one store read and
 * removes the PNG files that none of them names and that are older than the grace period.
 */
#include "core/Database/StoredImageFiles.h"

#include "core/Database/AppDatabase.h"
#include "core/Errors.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <utility>

Q_LOGGING_CATEGORY(lcImageLoad, "me.kelmor.quellbox.ImageLoad", QtInfoMsg)

using db::Connection;
using db::DatabasePool;

namespace StoredImageFiles {

namespace {

// A stored image file that could not be read, and whether it was already said.
class RefusedImageFile : public QuellboxError {
public:
    RefusedImageFile(const QString &description, bool repeated) : QuellboxError(description), m_repeated(repeated) {}
    bool isRepeated() const { return m_repeated; }

private:
    bool m_repeated;
};

} // namespace

QString imagesDirectory()
{
    const QString folder = QDir(AppDatabase::programFolder()).filePath(QString::fromLatin1(kImagesFolderName));
    if (!platform::PrivateFiles::makeFolder(folder))
        throw QuellboxError(QStringLiteral("cannot create the images folder %1").arg(folder));
    // A link there would lead every write, read and the orphan sweep's removals elsewhere.
    if (!platform::SafeFile::isRealFolder(folder)) {
        const QString refusal = QStringLiteral("it is not a real folder but a link");
        // The warning is logged only the first time this refusal is reported for this folder, but
        // the exception is thrown on every call.
        if (platform::SafeFile::isFirstRefusal(folder, refusal))
            qCWarning(lcAppDatabase).noquote()
                << QStringLiteral("The images folder %1 is refused: %2").arg(folder, refusal);
        throw QuellboxError(QStringLiteral("the images folder %1 is refused: %2").arg(folder, refusal));
    }
    return folder;
}

QString resolveImagePath(const QString &relativePath)
{
    const auto refuse = [&relativePath](const char *why) {
        return QuellboxError(
            QStringLiteral("refusing the stored image path \"%1\": %2").arg(relativePath, QLatin1String(why)));
    };
    const QString imagesPrefix = QString::fromLatin1(kImagesFolderName) + QLatin1Char('/');
    // These are pure text checks, made before the file system is touched: "images/a/../b.png" is
    // refused for its ".." component even though cleanPath would fold it into "images/b.png".
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath) ||
        relativePath.split(QLatin1Char('/')).contains(QLatin1String("..")))
        throw refuse("it leaves the program folder");
    // cleanPath folds "./" and doubled slashes, so "./images/a.png" passes as "images/a.png".
    if (!QDir::cleanPath(relativePath).startsWith(imagesPrefix))
        throw refuse("it is not in the images folder");
    const QString folder = AppDatabase::programFolder();
    const QString path = folder + QLatin1Char('/') + relativePath;
    const QString imagesFolder = folder + QLatin1Char('/') + QLatin1String(kImagesFolderName);
    // This is checked before canonicalFilePath below: if the images folder were a link, `images`
    // would become the link's target and every path under that target would pass.
    if (QFileInfo(imagesFolder).isSymLink())
        throw refuse("the images folder is a link");

    // Where it really leads: a link is followed to its end, which must lie in the images folder.
    const QString images = QFileInfo(imagesFolder).canonicalFilePath();
    const auto inImages = [&images](const QString &real) {
        // An empty canonical path (the images folder is missing) makes every target fail. The
        // trailing slash keeps "/p/images2/x" from counting as inside "/p/images".
        return !images.isEmpty() && real.startsWith(images + QLatin1Char('/'));
    };
    const QFileInfo target(path);
    // isSymLink also catches a dangling link, which exists() reports as missing; its canonical
    // path is empty, so inImages refuses it.
    if (target.exists() || target.isSymLink()) {
        if (!inImages(target.canonicalFilePath()))
            throw refuse("it leads outside the images folder");
    } else {
        // For a file not yet written, its parent must be the images folder or lie inside it. A
        // parent that does not exist gives an empty canonical path and is let through.
        const QString parent = QFileInfo(target.path()).canonicalFilePath();
        if (!parent.isEmpty() && parent != images && !inImages(parent))
            throw refuse("it leads outside the images folder");
    }
    return path;
}

ImageFile readImageFile(const QString &relativePath)
{
    const QString path = resolveImagePath(relativePath);
    platform::SafeFile::Failure failure;
    std::optional<QByteArray> bytes = platform::SafeFile::read(path, kMaxImageFileBytes, &failure);
    if (!bytes) {
        // Only a SafeFile refusal can be marked repeated, and only after an earlier refusal of
        // this path for the same reason. A missing or unreadable file is never marked repeated.
        const bool repeated = failure.isRefusal() && !platform::SafeFile::isFirstRefusal(path, failure.reason);
        throw RefusedImageFile(failure.reason, repeated);
    }
    return {path, std::move(*bytes)};
}

bool isRepeatedRefusal(const std::exception &error)
{
    // The cast reaches the RefusedImageFile behind a caught std::exception; any other error type
    // counts as not repeated.
    const auto *refused = dynamic_cast<const RefusedImageFile *>(&error);
    return refused && refused->isRepeated();
}

int removeImageFiles(const QStringList &relativePaths)
{
    int removed = 0;
    for (const QString &relativePath : relativePaths) {
        QString path;
        try {
            // A refused path is logged and skipped, so one bad row never stops the removal of the
            // others and nothing is thrown from here.
            path = resolveImagePath(relativePath);
        } catch (const QuellboxError &error) {
            qCWarning(lcAppDatabase).noquote() << error.description();
            continue;
        }
        // A path that is already gone, or that is not a file, is skipped without a warning; only a
        // failed remove is logged.
        if (!QFileInfo(path).isFile())
            continue;
        if (QFile::remove(path))
            ++removed;
        else
            qCWarning(lcAppDatabase).noquote() << QStringLiteral("Could not remove the image file %1").arg(path);
    }
    return removed;
}

SweepReport cleanOrphanedImageFiles(DatabasePool &pool, const QString &imagesFolder, const QDateTime &now,
                                    const CreationDateSource &creationDate)
{
    SweepReport report;
    const QDir folder(imagesFolder);
    if (!folder.exists())
        return report;
    QFileInfoList pngFiles;
    // Hidden and system entries are listed as well, and the suffix test ignores case, so "A.PNG"
    // counts as a PNG file.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix().toLower() == QLatin1String("png"))
            pngFiles.append(entry);
    }
    // With no PNG file the function returns with ran still false, and the store is never read.
    if (pngFiles.isEmpty())
        return report;

    // For example, with now at 12:00:00 the cutoff is 11:59:00, so a file created at 11:59:30
    // survives this sweep.
    const QDateTime cutoff = now.addSecs(-kOrphanGraceSeconds);
    QSet<QString> referenced;
    try {
        // All referenced uuids are read into a set once, so each file is then checked without a
        // query.
        referenced = pool.read([](Connection &connection) {
            QSet<QString> uuids;
            for (const db::Row &row :
                 connection.fetchAll(QStringLiteral("SELECT clip_uuid FROM clip_images WHERE file_path IS NOT NULL")))
                uuids.insert(row.value(0).toString());
            return uuids;
        });
    } catch (const QuellboxError &error) {
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("Image orphan cleanup failed: %1").arg(error.description());
        return report;
    }

    report.ran = true;
    for (const QFileInfo &file : std::as_const(pngFiles)) {
        // completeBaseName keeps inner dots; only the final ".png" is the extension.
        const QString name = file.fileName().left(file.fileName().size() - file.suffix().size() - 1);
        if (referenced.contains(name))
            continue;
        const std::optional<QDateTime> created = creationDate(file);
        // A file whose creation date is unknown or invalid is kept, and so is one created at or
        // after the cutoff.
        if (created && created->isValid() && *created < cutoff) {
            QFile::remove(file.absoluteFilePath());
            ++report.removed;
        }
    }
    // kept counts the referenced files together with those too new or without a usable date.
    report.kept = int(pngFiles.size()) - report.removed;
    qCInfo(lcAppDatabase).noquote()
        << QStringLiteral("Image orphan cleanup: %1 removed, %2 kept").arg(report.removed).arg(report.kept);
    return report;
}

} // namespace StoredImageFiles
