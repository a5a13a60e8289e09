// The store's upkeep after large removals: a trim beyond one save's share goes on in slices to
// the limit, and the space that a trim, Clear History or Remove Duplicates frees goes back to
// the system, the log emptied, in stores that free pages bit by bit and in older ones.
#include "common/StoreFixtures.h"

#include "core/AppNotifications.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoreUpkeep.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <utility>

using namespace std::chrono_literals;
using db::Connection;

namespace {

// A store as versions before this one made it: its pages are never given back by themselves.
void makeOlderStore(const QString &path)
{
    sqlite3 *handle = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    QCOMPARE(sqlite3_exec(handle, "PRAGMA auto_vacuum = NONE; PRAGMA journal_mode = WAL; CREATE TABLE made (x)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(handle);
}

// Clips of about 2 KB each, a second apart, all different unless `copies` makes each twice.
void fill(db::DatabasePool &pool, int count, int copies = 1)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    pool.write([&](Connection &c) {
        for (int i = 0; i < count; ++i) {
            for (int copy = 0; copy < copies; ++copy)
                fixtures::textClip(QStringLiteral("clip %1 ").arg(i) + QString(2000, QLatin1Char('x')),
                                   start.addSecs(2 * i + copy))
                    .insert(c);
        }
    });
}

struct Space {
    qint64 free = 0;
    qint64 autoVacuum = 0;
    qint64 live = 0;
};

Space space(db::DatabasePool &pool)
{
    return pool.read([](Connection &c) {
        Space measured;
        measured.free = c.fetchValue(QStringLiteral("PRAGMA main.freelist_count")).toLongLong();
        measured.autoVacuum = c.fetchValue(QStringLiteral("PRAGMA main.auto_vacuum")).toLongLong();
        measured.live = ClipRecord::getHistorySize(c);
        return measured;
    });
}

} // namespace

class StoreUpkeepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void aTrimBeyondOneSaveGoesOnToTheLimit()
    {
        m_store = AppDatabase::open(path());
        fill(m_store->pool(), 3000);
        QSignalSpy changed(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        // What a save hands on when its own share of the trim did not reach the limit.
        ClipRecord::RemovedRows begun;
        begun.complete = false;
        m_store->upkeep().afterTrim(begun, 50, 30);
        QVERIFY(m_store->upkeep().waitForUpkeep(120s));
        QCOMPARE(space(m_store->pool()).live, qint64(50));
        // The newest stay.
        QCOMPARE(m_store->pool().read([](Connection &c) {
            return c.fetchValue(QStringLiteral("SELECT min(text_preview) FROM clips")).toString().left(10);
        }),
                 QStringLiteral("clip 2950 "));
        // The history's count follows.
        QTRY_COMPARE(changed.count(), 1);
    }

    void freedSpaceGoesBack_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<QString>("removal");
        QTest::newRow("trim") << false << QStringLiteral("trim");
        QTest::newRow("trim, older store") << true << QStringLiteral("trim");
        QTest::newRow("clear history, older store") << true << QStringLiteral("clear");
        QTest::newRow("remove duplicates") << false << QStringLiteral("duplicates");
    }

    void freedSpaceGoesBack()
    {
        QFETCH(bool, older);
        QFETCH(QString, removal);
        if (older)
            makeOlderStore(path());
        m_store = AppDatabase::open(path());
        QCOMPARE(space(m_store->pool()).autoVacuum, older ? 0 : 2);
        fill(m_store->pool(), 2000, removal == QLatin1String("duplicates") ? 2 : 1);
        QVERIFY(m_store->pool().checkpoint());
        const qint64 filled = onDisk();

        if (removal == QLatin1String("trim")) {
            const ClipRecord::RemovedRows trimmed =
                m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 50, 30); });
            m_store->upkeep().afterTrim(trimmed, 50, 30);
        } else {
            QObject context;
            bool done = false;
            const StoreUpkeep::RemovalDone finished = [&done](db::AsyncResult<ClipRecord::RemovedRows> result) {
                QVERIFY(result.ok());
                done = true;
            };
            if (removal == QLatin1String("clear"))
                m_store->upkeep().removeAllClips(&context, finished);
            else
                m_store->upkeep().removeDuplicateClips(&context, finished);
            QTRY_VERIFY(done);
        }
        QVERIFY(m_store->upkeep().waitForUpkeep(120s));

        // No page left unused, the log empty, and from now on freed pages go back bit by bit.
        const Space after = space(m_store->pool());
        QCOMPARE(after.free, qint64(0));
        QCOMPARE(after.autoVacuum, qint64(2));
        QCOMPARE(QFileInfo(m_store->pool().logPath()).size(), qint64(0));
        const qint64 kept = removal == QLatin1String("duplicates") ? 2000 : removal == QLatin1String("trim") ? 50 : 0;
        QCOMPARE(after.live, kept);
        // The search index, emptied of what the removed clips left in it, finds what a scan
        // of the clips kept finds.
        const auto [indexed, scanned] = foundThroughIndexAndByScan(QStringLiteral("clip 19"));
        QCOMPARE(indexed, scanned);
        QCOMPARE(indexed.size(), kept == 0 ? 0 : kept == 50 ? 50 : 111);
        // The store's size follows what it holds: half of it, or almost nothing.
        QVERIFY2(onDisk() < (kept > 50 ? filled * 3 / 4 : filled / 10),
                 qPrintable(QStringLiteral("%1 of %2 bytes").arg(onDisk()).arg(filled)));
    }

    // Remove Duplicates turns the search index's own merging off while it runs, and merges the
    // index itself in short writes: merging is on again once it is done, and a quit in its midst
    // leaves it off only until the next start. Meanwhile the index, in ever more parts, finds
    // what reading every preview finds.
    void searchIndexMergingIsOnAgainAfterRemoveDuplicates()
    {
        m_store = AppDatabase::open(path());
        fill(m_store->pool(), 200, 2);
        const auto automerge = [this] {
            return m_store->pool().read([](Connection &c) {
                return c.fetchValue(QStringLiteral("SELECT v FROM clips_search_config WHERE k = 'automerge'"));
            });
        };
        QObject context;
        bool done = false;
        m_store->upkeep().removeDuplicateClips(&context, [&done](db::AsyncResult<ClipRecord::RemovedRows> result) {
            QVERIFY(result.ok());
            QCOMPARE(result.value->clips, 200);
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(automerge().toInt() != 0);

        // A quit in the midst of one: captures go on writing parts of the index that nothing
        // merges until the next start.
        m_store->pool().write(&SearchIndex::pauseMerging);
        for (int i = 0; i < 40; ++i)
            m_store->pool().write([i](Connection &c) {
                fixtures::textClip(QStringLiteral("clip 19%1 copied while merging was off").arg(i),
                                   QDateTime::currentDateTimeUtc())
                    .insert(c);
            });
        const auto [indexed, scanned] = foundThroughIndexAndByScan(QStringLiteral("clip 19"));
        QCOMPARE(indexed, scanned);
        QCOMPARE(indexed.size(), 11 + 40);
        QCOMPARE(automerge().toInt(), 0);
        m_store.reset();
        m_store = AppDatabase::open(path());
        QVERIFY(automerge().toInt() != 0);
        const auto [indexedAfterStart, scannedAfterStart] = foundThroughIndexAndByScan(QStringLiteral("clip 19"));
        QCOMPARE(indexedAfterStart, scannedAfterStart);
    }

    // Clear History puts an empty store of the same schema in place of the file: the folders
    // stay, and so does every clip written after it was asked for (while the empty store was
    // made, or held until it had taken the file's place). Ids go on from the old ones, the
    // search index finds what came along, and the old file's space is back at once.
    void clearHistoryKeepsWhatIsCopiedMeanwhile()
    {
        m_store = AppDatabase::open(path());
        m_store->keepWhole();
        const qint64 folder = fixtures::insertFolder(m_store->pool(), QStringLiteral("Work"), 1);
        fill(m_store->pool(), 2000);
        const qint64 lastId = m_store->pool().read(
            [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT max(id) FROM clips")).toLongLong(); });
        QVERIFY(m_store->pool().checkpoint());
        const qint64 filled = onDisk();

        QStringList written;
        const auto copy = [this, folder, &written](int n) {
            ClipRecord clip = fixtures::textClip(QStringLiteral("copied meanwhile %1").arg(n),
                                                 QDateTime::currentDateTimeUtc(), 0, folder);
            m_store->pool().write([&clip](Connection &c) { clip.insert(c); });
            written.append(clip.uuid);
        };
        QObject context;
        std::atomic<bool> done{false};
        int removed = -1;
        m_store->upkeep().removeAllClips(&context, [&](db::AsyncResult<ClipRecord::RemovedRows> result) {
            QVERIFY2(result.ok(), qPrintable(result.error));
            removed = result.value->clips;
            done = true;
        });
        // One copy at once, and more for as long as the clear goes on: at most a few hundred,
        // so that on a slow machine what they take on disk stays far below the history cleared.
        copy(0);
        std::thread copier([&] {
            for (int n = 1; !done && n < 300; ++n)
                copy(n);
        });
        QTRY_VERIFY(done);
        copier.join();
        QVERIFY(m_store->upkeep().waitForUpkeep(120s));

        QCOMPARE(removed, 2000);
        m_store->pool().read([&](Connection &c) {
            QStringList kept;
            for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT uuid, id, folder_id FROM clips ORDER BY id"))) {
                kept.append(row.value(0).toString());
                QVERIFY(row.value(1).toLongLong() > lastId);
                QCOMPARE(row.value(2).toLongLong(), folder);
            }
            QCOMPARE(kept, written);
            QCOMPARE(c.fetchValue(QStringLiteral("SELECT name FROM folders")).toString(), QStringLiteral("Work"));
            QCOMPARE(ClipRecord::getHistorySize(c), qint64(written.size()));
        });
        // Found through the index as by reading every preview.
        const ClipStore::PageQuery query =
            ClipStore::pageQuery(QStringLiteral("meanwhile"), std::nullopt, std::nullopt, 100000);
        ClipStore::PageQuery scan;
        scan.sql = query.sql;
        scan.arguments = query.arguments;
        m_store->pool().read([&](Connection &c) {
            QCOMPARE(ClipStore::readPage(c, query).size(), written.size());
            QCOMPARE(ClipStore::readPage(c, scan).size(), written.size());
        });
        m_store->pool().write([](Connection &c) {
            c.execute(QStringLiteral("INSERT INTO clips_search (clips_search) VALUES ('integrity-check')"));
        });
        // The copies' own log, folded in first: on a busy machine it outgrows a tenth of the
        // history cleared, and only the store's file tells whether that space came back.
        QVERIFY(m_store->pool().checkpoint());
        QVERIFY2(onDisk() < filled / 10, qPrintable(QStringLiteral("%1 of %2 bytes").arg(onDisk()).arg(filled)));
        QVERIFY(!QFileInfo::exists(path() + QLatin1String(StoreUpkeep::kFreshStoreSuffix)));
        // The store goes on as before: a copy now is kept too.
        copy(-1);
        QCOMPARE(space(m_store->pool()).live, qint64(written.size()));
    }

private:
    QString path() const { return m_dir->filePath(QStringLiteral("quellbox.db")); }

    // The clips `search` finds through the search index, and those reading every preview finds.
    std::pair<QStringList, QStringList> foundThroughIndexAndByScan(const QString &search)
    {
        const ClipStore::PageQuery indexed = ClipStore::pageQuery(search, std::nullopt, std::nullopt, 5000);
        if (indexed.longSearch.isEmpty())
            return {{QStringLiteral("(the search does not go through the index)")}, {}};
        ClipStore::PageQuery scan;
        scan.sql = indexed.sql;
        scan.arguments = indexed.arguments;
        const auto uuids = [this](const ClipStore::PageQuery &query) {
            QStringList found;
            for (const ClipRecord &clip :
                 m_store->pool().read([&query](Connection &c) { return ClipStore::readPage(c, query); }))
                found.append(clip.uuid);
            return found;
        };
        return {uuids(indexed), uuids(scan)};
    }
    qint64 onDisk() const { return QFileInfo(path()).size() + QFileInfo(m_store->pool().logPath()).size(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_store;
};

QTEST_GUILESS_MAIN(StoreUpkeepTest)
#include "tst_StoreUpkeep.moc"
