#include "core/Database/SearchIndex.h"

#include "core/Database/DatabaseConnection.h"
#include "core/Database/DatabasePool.h"

#include <QStringList>

#include <atomic>

Q_LOGGING_CATEGORY(lcSearchIndex, "me.kelmor.quellbox.SearchIndex", QtInfoMsg)

namespace SearchIndex {

namespace {

const QString kTable = QStringLiteral("clips_search");
const QStringList kTriggers{QStringLiteral("clips_search_insert"), QStringLiteral("clips_search_delete"),
                            QStringLiteral("clips_search_update")};

// External content: the index keeps only its trigrams and reads the text from `clips`. The
// triggers hand it each preview as it is written and as it was before a change or a delete,
// which is what it needs to take the old trigrams out.
const char *const kCreate = R"sql(
CREATE VIRTUAL TABLE clips_search USING fts5(text_preview, content='clips', content_rowid='id', tokenize='trigram');
CREATE TRIGGER clips_search_insert AFTER INSERT ON clips BEGIN
    INSERT INTO clips_search (rowid, text_preview) VALUES (new.id, new.text_preview);
END;
CREATE TRIGGER clips_search_delete AFTER DELETE ON clips BEGIN
    INSERT INTO clips_search (clips_search, rowid, text_preview) VALUES ('delete', old.id, old.text_preview);
END;
CREATE TRIGGER clips_search_update AFTER UPDATE OF id, text_preview ON clips BEGIN
    INSERT INTO clips_search (clips_search, rowid, text_preview) VALUES ('delete', old.id, old.text_preview);
    INSERT INTO clips_search (rowid, text_preview) VALUES (new.id, new.text_preview);
END;
INSERT INTO clips_search (clips_search) VALUES ('rebuild');
)sql";

std::atomic<bool> g_unreadableReported{false};

void dropTriggers(db::Connection &db)
{
    for (const QString &trigger : kTriggers)
        db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
}

} // namespace

bool narrows(const QString &text)
{
    qsizetype characters = 0;
    for (auto it = text.cbegin(); it != text.cend() && characters < kShortestQuery; ++it) {
        // A surrogate pair is one character.
        if (!it->isLowSurrogate())
            ++characters;
    }
    return characters >= kShortestQuery;
}

QString matchExpression(const QString &text)
{
    // Inside double quotes every character is literal but the quote itself, written twice.
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

int candidateCount(db::Connection &db, const QString &matchExpression, int limit)
{
    return db
        .fetchValue(QStringLiteral("SELECT count(*) FROM (SELECT rowid FROM clips_search WHERE clips_search MATCH ? "
                                   "LIMIT ?)"),
                    {matchExpression, limit})
        .toInt();
}

void reportUnreadable(const db::DatabaseError &error)
{
    if (!g_unreadableReported.exchange(true))
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index cannot be read (%1); searches read every clip instead")
                   .arg(error.description());
}

bool build(db::Connection &db)
{
    db.executeScript(QStringLiteral("SAVEPOINT search_index"));
    try {
        dropTriggers(db);
        db.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable));
        db.executeScript(QString::fromUtf8(kCreate));
        db.executeScript(QStringLiteral("RELEASE search_index"));
        return true;
    } catch (const db::DatabaseError &error) {
        db.executeScript(QStringLiteral("ROLLBACK TO search_index; RELEASE search_index"));
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be built (%1); searches read every clip")
                   .arg(error.description());
    }
    drop(db);
    return false;
}

bool isComplete(db::Connection &db)
{
    const QVariant count = db.fetchValue(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?) OR (type = 'trigger' "
                       "AND tbl_name = 'clips' AND name IN (?, ?, ?))"),
        {kTable, kTriggers.at(0), kTriggers.at(1), kTriggers.at(2)});
    return count.toInt() == 1 + kTriggers.size();
}

void drop(db::Connection &db)
{
    // The triggers first: without them no write of `clips` can fail on the index. A table
    // that SQLite cannot even drop cannot be searched either.
    try {
        dropTriggers(db);
        db.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable));
    } catch (const db::DatabaseError &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be taken out whole (%1)").arg(error.description());
    }
}

bool dropAfterFailedWrite(db::DatabasePool &pool, const QString &failure)
{
    try {
        return pool.write([&failure](db::Connection &db) {
            const QVariant parts =
                db.fetchValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ? OR name IN (?, ?, ?)"),
                              {kTable, kTriggers.at(0), kTriggers.at(1), kTriggers.at(2)});
            if (parts.toInt() == 0)
                return false;
            qCWarning(lcSearchIndex).noquote()
                << QStringLiteral("A write of the clip store failed (%1); the search index is taken out and the "
                                  "write tried again, and searches read every clip until the next start builds it")
                       .arg(failure);
            drop(db);
            return true;
        });
    } catch (const std::exception &) {
        return false;
    }
}

void ensure(db::DatabasePool &pool)
{
    try {
        pool.write([](db::Connection &db) {
            if (isComplete(db))
                return;
            qCWarning(lcSearchIndex) << "The search index is incomplete; it is built again";
            if (build(db))
                qCInfo(lcSearchIndex) << "The search index was built again";
        });
    } catch (const std::exception &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be checked (%1)").arg(QString::fromUtf8(error.what()));
    }
}

bool compactStep(db::Connection &db, qint64 clips)
{
    // Building it again reads these few previews; a merge step writes about this many pages.
    constexpr qint64 kMostClipsRebuilt = 5000;
    constexpr int kPagesPerMerge = 64;
    if (!isComplete(db))
        return false;
    if (clips <= kMostClipsRebuilt) {
        try {
            db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(kTable));
            return false;
        } catch (const db::DatabaseError &) {
            // An index that keeps no text of its own cannot be built again from it: it is
            // merged step by step as a large one is.
        }
    }
    // A negative amount merges every part of the index, step by step, into one, leaving out
    // what was deleted; a step that changes less than two rows found nothing left to merge.
    const qint64 before = db.totalChanges();
    db.execute(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('merge', ?)").arg(kTable), {-kPagesPerMerge});
    return db.totalChanges() - before >= 2;
}

} // namespace SearchIndex
