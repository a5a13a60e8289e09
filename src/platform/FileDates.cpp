/*
 * Gives a file's creation date, re-reading its metadata from the path so that a cached QFileInfo
 * cannot supply stale times.
 */
#include "platform/FileDates.h"

namespace platform {

std::optional<QDateTime> FileDates::creationDate(const QFileInfo &file)
{
    QFileInfo fresh(file.absoluteFilePath());
    const QDateTime born = fresh.birthTime();
    if (born.isValid())
        return born;
    const QDateTime modified = fresh.lastModified();
    if (modified.isValid())
        return modified;
    return std::nullopt;
}

} // namespace platform
