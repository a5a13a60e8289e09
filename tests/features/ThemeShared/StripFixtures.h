/*
 * Builds clip records with fixed times for strip tests, and gives each test its own database in a
 * temporary folder. makeClip fills the uuid, type, content, preview, hash and creation time, and
 * makeClips and insertNumbered build batches from it. TestStore::insert writes a batch in a single
 * pool write. isDeleted and deletedCount read back the is_deleted column. CountingPasteStrategy
 * stands in for real paste keystrokes so that pastes can be counted.
 */
#pragma once

#include "core/AppState.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "platform/BackgroundTasks.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace strip {

// Counts the paste keystrokes instead of sending them.
class CountingPasteStrategy final : public PasteStrategy {
public:
    void triggerPaste() override { ++count; }
    int count = 0;
};

// A clip as the strip sees it; `minutesAgo` orders the clips newest first.
inline ClipRecord makeClip(const QString &uuid, const QString &text = {}, int minutesAgo = 0,
                           const QString &type = ClipRecord::kTypeText)
{
    ClipRecord clip;
    clip.uuid = uuid;
    clip.clipType = type;
    const QString body = text.isEmpty() ? QStringLiteral("text of ") + uuid : text;
    clip.content = body.toUtf8();
    // Image clips get the fixed image preview instead of a preview cut from the text.
    clip.textPreview = type == ClipRecord::kTypeImage ? ClipRecord::kImagePreview : ClipRecord::previewOfText(body);
    // Adding the uuid keeps hashes distinct for equal texts, so two clips with the body "same" but
    // uuids A and B are still two rows.
    clip.contentHash = ClipRecord::sha256(clip.content + uuid.toUtf8());
    // Each minute of minutesAgo moves the clip 60 s before a fixed noon UTC, so 3 gives 11:57 and
    // a larger value is always older.
    clip.createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-60LL * minutesAgo);
    return clip;
}

inline QList<ClipRecord> makeClips(const QStringList &uuids)
{
    QList<ClipRecord> clips;
    for (const QString &uuid : uuids)
        clips.append(makeClip(uuid));
    return clips;
}

inline QStringList uuidsOf(const QList<ClipRecord> &clips)
{
    QStringList uuids;
    for (const ClipRecord &clip : clips)
        uuids.append(clip.uuid);
    return uuids;
}

// A clip store of its own in a temporary folder.
class TestStore {
public:
    // m_folder is declared before m_database, so the folder exists when the database opens inside
    // it and is removed only after the database is gone.
    TestStore() : m_database(AppDatabase::open(m_folder.filePath(QStringLiteral("quellbox.db")))) {}
    ~TestStore()
    {
        // Reads and deletes still running belong to this store.
        platform::BackgroundTasks::waitForDone();
        // Both pools are drained before the members are destroyed, so no task reaches the database
        // after it and its folder are gone.
        QThreadPool::globalInstance()->waitForDone();
    }

    db::DatabasePool &pool() { return m_database->pool(); }

    void insert(QList<ClipRecord> clips)
    {
        pool().write([&clips](db::Connection &db) {
            for (ClipRecord &clip : clips)
                clip.insert(db);
        });
    }

    // `count` text clips "C000", "C001", ...: the lower the number, the newer the clip.
    QStringList insertNumbered(int count, const QString &prefix = QStringLiteral("C"))
    {
        QList<ClipRecord> clips;
        QStringList uuids;
        for (int i = 0; i < count; ++i) {
            // Zero-padded to three digits: i = 7 gives "C007", so text order matches number order
            // up to 999.
            const QString uuid = prefix + QString::number(i).rightJustified(3, QLatin1Char('0'));
            clips.append(makeClip(uuid, {}, i));
            uuids.append(uuid);
        }
        insert(clips);
        return uuids;
    }

    int isDeleted(const QString &uuid)
    {
        return pool()
            .read([&uuid](db::Connection &db) {
                return db.fetchValue(QStringLiteral("SELECT is_deleted FROM clips WHERE uuid = ?"), {uuid});
            })
            .toInt();
    }

    qint64 deletedCount()
    {
        return pool()
            .read([](db::Connection &db) {
                return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 1"));
            })
            .toLongLong();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<AppDatabase> m_database;
};

} // namespace strip
