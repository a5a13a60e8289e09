#include "core/Database/WholeClip.h"

#include "core/Database/AppDatabase.h"

namespace WholeClip {

namespace {

db::DatabasePool &storeOr(db::DatabasePool *pool)
{
    return pool ? *pool : AppDatabase::shared().pool();
}

} // namespace

std::optional<ClipRecord> load(db::Connection &db, const QString &uuid)
{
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
            done(result.ok() ? *result.value : std::nullopt);
        });
}

void withWholeClip(const ClipRecord &clip, QObject *context, Done done, db::DatabasePool *pool)
{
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
    try {
        return storeOr(pool).read([&clip](db::Connection &db) { return load(db, clip.uuid); });
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace WholeClip
