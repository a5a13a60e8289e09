#include "core/Database/ClipTally.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/DatabaseConnection.h"
#include "core/Database/DatabasePool.h"

#include <QStringList>

namespace ClipTally {

namespace {

const QString kTable = QStringLiteral("clip_tally");
const QStringList kTriggers{QStringLiteral("clip_tally_insert"), QStringLiteral("clip_tally_delete"),
                            QStringLiteral("clip_tally_update")};

// A clip is live while `is_deleted` is 0; each trigger moves the count only when a write makes
// or ends a live clip, so soft deletes and restores count as well as inserts and deletes.
const char *const kCreate = R"sql(
CREATE TABLE clip_tally (id INTEGER PRIMARY KEY CHECK (id = 1), live INTEGER NOT NULL);
INSERT INTO clip_tally (id, live) VALUES (1, (SELECT count(*) FROM clips WHERE is_deleted = 0));
CREATE TRIGGER clip_tally_insert AFTER INSERT ON clips WHEN new.is_deleted = 0 BEGIN
    UPDATE clip_tally SET live = live + 1;
END;
CREATE TRIGGER clip_tally_delete AFTER DELETE ON clips WHEN old.is_deleted = 0 BEGIN
    UPDATE clip_tally SET live = live - 1;
END;
CREATE TRIGGER clip_tally_update AFTER UPDATE OF is_deleted ON clips
WHEN (old.is_deleted = 0) != (new.is_deleted = 0) BEGIN
    UPDATE clip_tally SET live = live + (new.is_deleted = 0) - (old.is_deleted = 0);
END;
)sql";

} // namespace

void build(db::Connection &db)
{
    for (const QString &trigger : kTriggers)
        db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
    db.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable));
    db.executeScript(QString::fromUtf8(kCreate));
}

bool isComplete(db::Connection &db)
{
    const QVariant found = db.fetchValue(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'clip_tally') OR (type = 'trigger' AND "
        "tbl_name = 'clips' AND name IN ('clip_tally_insert', 'clip_tally_delete', 'clip_tally_update'))"));
    return found.toInt() == 1 + kTriggers.size();
}

void ensure(db::DatabasePool &pool)
{
    try {
        pool.write([](db::Connection &db) {
            QString why;
            if (!isComplete(db))
                why = QStringLiteral("a part of it is missing");
            else if (!liveClips(db))
                why = QStringLiteral("its count is missing");
            if (why.isEmpty())
                return;
            qCWarning(lcAppDatabase).noquote() << QStringLiteral("The clip tally is made again: %1").arg(why);
            build(db);
        });
    } catch (const std::exception &error) {
        // The trim counts the clips itself while there is no tally to read.
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The clip tally could not be checked (%1)").arg(describeError(error));
    }
}

std::optional<qint64> liveClips(db::Connection &db)
{
    try {
        const QVariant live = db.fetchValue(QStringLiteral("SELECT live FROM clip_tally WHERE id = 1"));
        if (live.isValid())
            return live.toLongLong();
    } catch (const db::DatabaseError &) {
        // Taken out by hand: the trim counts the clips itself until the next start mends it.
    }
    return std::nullopt;
}

} // namespace ClipTally
