/*
 * Gives callers the whole content of a clip whose record may hold only part of it, and the bytes
 * of a stored image. loadWholeClip() and withWholeClip() read the clips row through the pool's
 * asyncRead and hand the result to `done` with `context`; wholeNow() and storedImageBytes() read
 * on the calling thread. Each takes an optional pool and falls back to the shared app database's
 * pool when it is null.
 */
#include "core/Database/WholeClip.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/StoredImageFiles.h"
#include "core/Errors.h"
#include "core/TimeMeasurer.h"

#include <QStringDecoder>

namespace WholeClip {

namespace {

db::DatabasePool &storeOr(db::DatabasePool *pool)
{
    return pool ? *pool : AppDatabase::shared().pool();
}

// The stored image file, or nothing with its error line.
std::optional<QByteArray> readImageFile(const QString &relativePath)
{
    try {
        return TimeMeasurer::measure(QStringLiteral("load image from disk"),
                                     [&relativePath] { return StoredImageFiles::readImageFile(relativePath).bytes; });
    } catch (const QuellboxError &error) {
        // A repeated refusal stays silent, while a missing or unreadable file is logged every
        // time; in both cases the caller gets nothing.
        if (!StoredImageFiles::isRepeatedRefusal(error))
            qCCritical(lcImageLoad).noquote()
                << QStringLiteral("Image file missing or unreadable at %1: %2").arg(relativePath, error.description());
    }
    return std::nullopt;
}

} // namespace

std::optional<ClipRecord> load(db::Connection &db, const QString &uuid)
{
    // The row is selected by uuid with all its columns; an unknown uuid gives nothing rather than
    // an error.
    const std::optional<db::Row> row = db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid});
    if (!row)
        return std::nullopt;
    return ClipRecord::fromRow(*row);
}

void loadWholeClip(const QString &uuid, QObject *context, Done done, db::DatabasePool *pool)
{
    storeOr(pool).asyncRead(
        context, [uuid](db::Connection &db) { return load(db, uuid); },
        [done = std::move(done)](db::ReadResult<std::optional<ClipRecord>> result) {
            // A failed read and a missing row both reach `done` as nullopt.
            done(result.ok() ? *result.value : std::nullopt);
        });
}

void withWholeClip(const ClipRecord &clip, QObject *context, Done done, db::DatabasePool *pool)
{
    // A clip that is already whole goes to `done` at once, on the calling thread, without any
    // store read.
    if (!clip.isContentPartial) {
        done(clip);
        return;
    }
    loadWholeClip(clip.uuid, context, std::move(done), pool);
}

std::optional<ClipRecord> wholeNow(const ClipRecord &clip, db::DatabasePool *pool)
{
    if (!clip.isContentPartial)
        return clip;
    // Any exception thrown by the read becomes nullopt, the same result a missing row gives.
    try {
        return storeOr(pool).read([&clip](db::Connection &db) { return load(db, clip.uuid); });
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> storedImageBytes(const QString &uuid, db::DatabasePool *pool)
{
    const std::optional<ClipRecord::ImageRow> row =
        storeOr(pool).read([&uuid](db::Connection &db) { return ClipRecord::imageRow(db, uuid); });
    if (!row)
        return std::nullopt;
    // Bytes kept in the row itself are returned as they are; otherwise the file path is read from
    // disk, and a failed read gives nothing.
    if (!row->filePath)
        return row->imageData;
    return readImageFile(*row->filePath);
}

std::optional<QString> decodedText(const ClipRecord &clip)
{
    // Partial content may be cut in the middle of a character. The stateful default decoder keeps
    // those cut bytes pending instead of counting them as invalid, while a whole clip is decoded
    // statelessly, so any broken sequence in it, trailing ones included, gives nothing.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           clip.isContentPartial ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(clip.content);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace WholeClip
