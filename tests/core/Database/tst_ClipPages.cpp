// Pages of the clip list read by key, on a real store: each page goes on from the place of the
// last clip read, so a page deep in the list costs what the first does. Read forwards they list
// exactly what pages read by offset list, clips of one date among them; read backwards from the
// end they give the same clips. So for all clips, one folder, and searches read from the index
// and from the previews.
#include "common/StoreFixtures.h"

#include "core/Database/CaseFolding.h"
#include "core/Database/ClipStore.h"

#include <QTemporaryDir>
#include <QtTest>

using db::Connection;

namespace {

constexpr int kClips = 230;

QStringList uuidsOf(const QList<ClipRecord> &clips)
{
    QStringList uuids;
    for (const ClipRecord &clip : clips)
        uuids.append(clip.uuid);
    return uuids;
}

} // namespace

class TestClipPages : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_store.reset(); }
    void pagesByKeyListWhatPagesByOffsetList_data();
    void pagesByKeyListWhatPagesByOffsetList();

private:
    // Every page of `limit` clips by offset, one after the other.
    QStringList byOffset(const QString &search, std::optional<qint64> folder, int limit);
    // Every page read by key from the newest on; and backwards, from the oldest clip on.
    QStringList byKey(const QString &search, std::optional<qint64> folder, int limit, ClipStore::Toward toward);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_store;
    qint64 m_folder = 0;
};

void TestClipPages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = AppDatabase::open(m_dir->filePath(QStringLiteral("quellbox.db")));
    m_folder = fixtures::insertFolder(m_store->pool(), QStringLiteral("Work"), 1);
    const QDateTime start = fixtures::utc(2024, 3, 1, 9, 0);
    m_store->pool().write([&](Connection &c) {
        for (int i = 0; i < kClips; ++i) {
            // Seven clips share each date; every 13th was copied again later (a higher date
            // than its id's place); every 11th is deleted; every third is filed.
            const QDateTime date = start.addSecs(i / 7 + (i % 13 == 5 ? 1000 : 0));
            ClipRecord clip =
                fixtures::textClip(QStringLiteral("note %1 %2").arg(i).arg(i % 4 ? "beta" : "alpha"), date,
                                   i % 11 == 3 ? 1 : 0, i % 3 ? std::nullopt : std::optional<qint64>(m_folder));
            clip.uuid = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            clip.insert(c);
        }
        // Dates in the other forms a store may hold sort as their text does.
        c.execute(QStringLiteral("UPDATE clips SET created_at = '2024-03-01 09:00:20' WHERE id IN (40, 41)"));
        c.execute(QStringLiteral("UPDATE clips SET created_at = '2024-03-01T09:00:20Z' WHERE id = 42"));
    });
}

QStringList TestClipPages::byOffset(const QString &search, std::optional<qint64> folder, int limit)
{
    return m_store->pool().read([&](Connection &c) {
        QStringList uuids;
        for (int offset = 0;; offset += limit) {
            const std::vector<db::Row> rows = c.fetchAll(
                QStringLiteral(
                    "SELECT uuid FROM clips WHERE is_deleted = 0 AND (? IS NULL OR folder_id = ?) AND (? = '' "
                    "OR quellbox_holds(text_preview, ?)) ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?"),
                {folder ? QVariant(*folder) : QVariant(), folder ? QVariant(*folder) : QVariant(),
                 CaseFolding::fold(search), CaseFolding::fold(search), limit, offset});
            for (const db::Row &row : rows)
                uuids.append(row.value(0).toString());
            if (int(rows.size()) < limit)
                return uuids;
        }
    });
}

QStringList TestClipPages::byKey(const QString &search, std::optional<qint64> folder, int limit,
                                 ClipStore::Toward toward)
{
    const bool backwards = toward == ClipStore::Toward::Newer;
    return m_store->pool().read([&](Connection &c) {
        std::optional<ClipStore::PageKey> from;
        QStringList uuids;
        if (backwards) {
            // From the oldest clip of the list.
            const QList<ClipRecord> all = ClipStore::readPage(c, ClipStore::pageQuery(search, folder, {}, kClips));
            if (all.isEmpty())
                return uuids;
            from = ClipStore::keyOf(all.last());
            uuids.append(all.last().uuid);
        }
        for (;;) {
            const QList<ClipRecord> page =
                ClipStore::readPage(c, ClipStore::pageQuery(search, folder, from, limit, toward));
            if (page.isEmpty())
                return uuids;
            if (backwards) {
                uuids = uuidsOf(page) + uuids;
                from = ClipStore::keyOf(page.first());
            } else {
                uuids += uuidsOf(page);
                from = ClipStore::keyOf(page.last());
            }
            if (page.size() < limit)
                return uuids;
        }
    });
}

void TestClipPages::pagesByKeyListWhatPagesByOffsetList_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<int>("limit");
    QTest::newRow("all clips, pages ending inside a date") << QString() << false << 5;
    QTest::newRow("all clips, the strip's pages") << QString() << false << 30;
    QTest::newRow("one folder") << QString() << true << 4;
    QTest::newRow("a search the index reads") << QStringLiteral("ALPHA") << false << 6;
    QTest::newRow("a search the previews answer") << QStringLiteral("beta") << false << 9;
    QTest::newRow("a short search") << QStringLiteral("lp") << true << 3;
    QTest::newRow("a search in no clip") << QStringLiteral("gamma") << false << 5;
}

void TestClipPages::pagesByKeyListWhatPagesByOffsetList()
{
    QFETCH(QString, search);
    QFETCH(bool, inFolder);
    QFETCH(int, limit);
    const std::optional<qint64> folder = inFolder ? std::optional<qint64>(m_folder) : std::nullopt;
    const QStringList expected = byOffset(search, folder, limit);
    QCOMPARE(byKey(search, folder, limit, ClipStore::Toward::Older), expected);
    QCOMPARE(byKey(search, folder, limit, ClipStore::Toward::Newer), expected);
    if (search.isEmpty() && !inFolder) {
        // Every live clip, the ones dated in other forms among them.
        int live = 0;
        for (int i = 0; i < kClips; ++i)
            live += i % 11 == 3 ? 0 : 1;
        QCOMPARE(expected.size(), live);
        QVERIFY(expected.contains(QStringLiteral("C042")));
    }
}

QTEST_GUILESS_MAIN(TestClipPages)
#include "tst_ClipPages.moc"
