// The search index over the clip previews, on a real store: it answers a literal search
// exactly as reading every preview does, follows every write of the clips, is built for a
// store of the previous version, and a missing or damaged index costs speed, never a clip.
#include "common/StoreFixtures.h"

#include "core/Database/ClipStore.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoredDate.h"

#include <QTemporaryDir>
#include <QtTest>

using db::Connection;

namespace {

const QString kSearchIndexLog = QStringLiteral("me.kelmor.quellbox.SearchIndex");

// uuid, preview; stored in this order a second apart, so a search lists them in reverse.
const QList<std::pair<QString, QString>> kPreviews = {
    {"PERCENT", "100% sure"},
    {"THOUSAND", "1000 apples"},
    {"SNAKE", "snake_case name"},
    {"EXCEPTION", "an exception"},
    {"MIXED", "Mixed Case TEXT"},
    {"UPPER", QStringLiteral("ÄRGER im Büro")},
    {"LOWER", QStringLiteral("ärger im büro")},
    {"PARTY", QStringLiteral("party 🎉🎉🎉 time")},
    {"TOKYO", QStringLiteral("東京都の天気は晴れ")},
    {"QUOTE", "say \"hi\" now"},
    {"BACKSLASH", "back\\slash"},
    {"SYNTAX", "a OR b NEAR(c) *d col:e"},
    // The Kelvin sign, which Unicode folds to "k" and LIKE leaves alone.
    {"KELVIN", QStringLiteral("\u212Aelvin scale")},
};

QStringList uuidsOf(const QList<ClipRecord> &clips)
{
    QStringList uuids;
    for (const ClipRecord &clip : clips)
        uuids.append(clip.uuid);
    return uuids;
}

QList<ClipRecord> fetch(Connection &c, const QString &sql, const QVariantList &arguments)
{
    QList<ClipRecord> rows;
    for (const db::Row &row : c.fetchAll(sql, arguments))
        rows.append(ClipRecord::fromRow(row));
    return rows;
}

// The uuids of the clips the index itself names for `text`, before any LIKE.
QStringList indexCandidates(Connection &c, const QString &text)
{
    QStringList uuids;
    for (const db::Row &row :
         c.fetchAll(QStringLiteral("SELECT c.uuid FROM clips_search s JOIN clips c ON c.id = s.rowid WHERE "
                                   "clips_search MATCH ? ORDER BY c.uuid"),
                    {SearchIndex::matchExpression(text)}))
        uuids.append(row.value(0).toString());
    return uuids;
}

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = AppDatabase::open(path());
    }
    void cleanup() { m_store.reset(); }

    void searchFindsWhatReadingEveryPreviewFinds_data();
    void searchFindsWhatReadingEveryPreviewFinds();
    void indexFollowsEveryWriteOfTheClips();
    void previousStoreGetsTheIndexOfItsClips();
    void missingIndexLosesNoClipAndComesBack();
    void damagedIndexIsPassedOver();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("quellbox.db")); }
    db::DatabasePool &pool() { return m_store->pool(); }
    void storePreviews()
    {
        const QDateTime start = fixtures::utc(2024, 3, 1, 9, 0);
        pool().write([&](Connection &c) {
            for (qsizetype i = 0; i < kPreviews.size(); ++i) {
                ClipRecord clip = fixtures::textClip(kPreviews[i].second, start.addSecs(i));
                clip.uuid = kPreviews[i].first;
                clip.insert(c);
            }
            // Neither a deleted clip nor one without a preview is ever found.
            ClipRecord deleted = fixtures::textClip(QStringLiteral("100% gone"), start, 1);
            deleted.uuid = QStringLiteral("DELETED");
            deleted.insert(c);
            ClipRecord bare = fixtures::textClip(QStringLiteral("100% hidden"), start);
            bare.uuid = QStringLiteral("BARE");
            bare.textPreview.reset();
            bare.insert(c);
        });
    }
    QStringList search(const QString &text)
    {
        const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, 0, 100);
        return uuidsOf(pool().read([&](Connection &c) { return ClipStore::readPage(c, query); }));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_store;
};

void TestSearchIndex::searchFindsWhatReadingEveryPreviewFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("narrowed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("percent sign literal") << "100%" << true << QStringList{"PERCENT"};
    QTest::newRow("underscore literal") << "e_c" << true << QStringList{"SNAKE"};
    QTest::newRow("digits") << "100" << true << QStringList{"THOUSAND", "PERCENT"};
    QTest::newRow("mixed case") << "mIXED cASE" << true << QStringList{"MIXED"};
    QTest::newRow("upper case of lower") << "TEXT" << true << QStringList{"MIXED"};
    // LIKE folds ASCII letters only: Ä and ä, Ü and ü stay apart.
    QTest::newRow("non-ASCII lower") << QStringLiteral("ärger") << true << QStringList{"LOWER"};
    QTest::newRow("non-ASCII upper") << QStringLiteral("ÄRGER") << true << QStringList{"UPPER"};
    QTest::newRow("non-ASCII kept, ASCII folded") << QStringLiteral("BüRO") << true << QStringList{"LOWER", "UPPER"};
    QTest::newRow("non-ASCII case differs") << QStringLiteral("BÜRO") << true << QStringList{};
    QTest::newRow("Kelvin sign not folded") << "kelvin" << true << QStringList{};
    QTest::newRow("after the Kelvin sign") << "ELVIN" << true << QStringList{"KELVIN"};
    QTest::newRow("emoji") << QStringLiteral("🎉🎉🎉") << true << QStringList{"PARTY"};
    QTest::newRow("two emoji are two characters") << QStringLiteral("🎉🎉") << false << QStringList{"PARTY"};
    QTest::newRow("CJK") << QStringLiteral("東京都") << true << QStringList{"TOKYO"};
    QTest::newRow("two CJK characters") << QStringLiteral("天気") << false << QStringList{"TOKYO"};
    QTest::newRow("double quotes") << "\"hi\"" << true << QStringList{"QUOTE"};
    QTest::newRow("one double quote") << "y \"" << true << QStringList{"QUOTE"};
    QTest::newRow("backslash") << "k\\s" << true << QStringList{"BACKSLASH"};
    QTest::newRow("index query words") << "OR b NEAR(" << true << QStringList{"SYNTAX"};
    QTest::newRow("index query marks") << "*d col:" << true << QStringList{"SYNTAX"};
    QTest::newRow("nothing") << "qqq" << true << QStringList{};
    QTest::newRow("deleted and bare clips") << "gone" << true << QStringList{};
    QTest::newRow("short") << "e_" << false << QStringList{"SNAKE"};
}

void TestSearchIndex::searchFindsWhatReadingEveryPreviewFinds()
{
    QFETCH(QString, text);
    QFETCH(bool, narrowed);
    QFETCH(QStringList, found);
    storePreviews();
    const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, 0, 100);
    QCOMPARE(!query.indexedSql.isEmpty(), narrowed);
    pool().read([&](Connection &c) {
        QCOMPARE(uuidsOf(ClipStore::readPage(c, query)), found);
        QCOMPARE(uuidsOf(fetch(c, query.sql, query.arguments)), found);
        if (narrowed)
            QCOMPARE(uuidsOf(fetch(c, query.indexedSql, query.indexedArguments)), found);
    });
    // In a folder that holds every other clip, the same clips of it.
    const qint64 folder = fixtures::insertFolder(pool(), QStringLiteral("Work"), 1);
    QStringList filed;
    for (qsizetype i = 1; i < kPreviews.size(); i += 2)
        filed.append(kPreviews[i].first);
    pool().write([&](Connection &c) {
        for (const QString &uuid : std::as_const(filed))
            c.execute(QStringLiteral("UPDATE clips SET folder_id = ? WHERE uuid = ?"), {folder, uuid});
    });
    QStringList foundInFolder;
    for (const QString &uuid : std::as_const(found)) {
        if (filed.contains(uuid))
            foundInFolder.append(uuid);
    }
    const ClipStore::PageQuery inFolder = ClipStore::pageQuery(text, folder, 0, 100);
    pool().read([&](Connection &c) {
        QCOMPARE(uuidsOf(ClipStore::readPage(c, inFolder)), foundInFolder);
        QCOMPARE(uuidsOf(fetch(c, inFolder.sql, inFolder.arguments)), foundInFolder);
        if (narrowed)
            QCOMPARE(uuidsOf(fetch(c, inFolder.indexedSql, inFolder.indexedArguments)), foundInFolder);
    });
}

void TestSearchIndex::indexFollowsEveryWriteOfTheClips()
{
    ClipRecord clip = fixtures::textClip(QStringLiteral("alpha beta"), QDateTime::currentDateTimeUtc());
    pool().write([&](Connection &c) { clip.insert(c); });
    QCOMPARE(pool().read([](Connection &c) { return indexCandidates(c, QStringLiteral("alpha")); }),
             QStringList{clip.uuid});

    // A replaced text takes the old trigrams out and the new ones in.
    pool().write([&](Connection &c) {
        QVERIFY(ClipStore::replaceText(c, clip.uuid, "gamma delta", QStringLiteral("gamma delta"), QStringLiteral("h2"),
                                       11));
    });
    pool().read([&](Connection &c) {
        QCOMPARE(indexCandidates(c, QStringLiteral("alpha")), QStringList{});
        QCOMPARE(indexCandidates(c, QStringLiteral("gamma")), QStringList{clip.uuid});
    });
    // So does a whole update, and a write of other columns leaves the entry as it is.
    clip.id = pool().read([&](Connection &c) {
        return c.fetchValue(QStringLiteral("SELECT id FROM clips WHERE uuid = ?"), {clip.uuid}).toLongLong();
    });
    clip.textPreview = QStringLiteral("epsilon");
    pool().write([&](Connection &c) {
        clip.update(c);
        ClipStore::moveToTop(c, *clip.id, QStringLiteral("Editor"), std::nullopt);
        ClipStore::softDelete(c, clip.uuid);
    });
    pool().read([&](Connection &c) {
        QCOMPARE(indexCandidates(c, QStringLiteral("gamma")), QStringList{});
        QCOMPARE(indexCandidates(c, QStringLiteral("epsilon")), QStringList{clip.uuid});
    });
    QCOMPARE(search(QStringLiteral("epsilon")), QStringList{});

    // The trim's delete (of the deleted clip, once it is old) and the removal of every clip
    // take the entries out.
    ClipRecord other = fixtures::textClip(QStringLiteral("epsilon again"), QDateTime::currentDateTimeUtc());
    pool().write([&](Connection &c) {
        other.insert(c);
        c.execute(QStringLiteral("UPDATE clips SET created_at = ? WHERE uuid = ?"),
                  {StoredDate::toText(QDateTime::currentDateTimeUtc().addDays(-40)), clip.uuid});
        QCOMPARE(ClipRecord::trimToLimit(c, 0, 30).clips, 1);
    });
    QCOMPARE(pool().read([](Connection &c) { return indexCandidates(c, QStringLiteral("epsilon")); }),
             QStringList{other.uuid});
    pool().write([](Connection &c) { ClipRecord::deleteAll(c); });
    pool().read([](Connection &c) {
        QCOMPARE(indexCandidates(c, QStringLiteral("epsilon")), QStringList{});
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT count(*) FROM clips_search_docsize")).toInt(), 0);
    });
    pool().write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO clips_search (clips_search) VALUES ('integrity-check')"));
    });
}

void TestSearchIndex::previousStoreGetsTheIndexOfItsClips()
{
    // The previous version's store: no index, no record of it, clips kept before.
    pool().write([](Connection &c) {
        c.executeScript(QStringLiteral("DROP TRIGGER clips_search_insert; DROP TRIGGER clips_search_delete; "
                                       "DROP TRIGGER clips_search_update; DROP TABLE clips_search;"));
        c.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v8_text_search_index'")
                      .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    });
    storePreviews();
    m_store.reset();

    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path());
    QVERIFY(log.texts().contains(
        QStringLiteral("Migration v8_text_search_index: building the search index of the clip previews")));
    QVERIFY(log.texts().contains(QStringLiteral("Migration v8_text_search_index: completed successfully")));
    QCOMPARE(fixtures::appliedMigrations(path()).last(), QStringLiteral("v8_text_search_index"));
    pool().read([](Connection &c) {
        QVERIFY(SearchIndex::isComplete(c));
        QCOMPARE(indexCandidates(c, QStringLiteral("100")), (QStringList{"DELETED", "PERCENT", "THOUSAND"}));
    });
    QCOMPARE(search(QStringLiteral("100%")), QStringList{"PERCENT"});
    // And it follows the clips kept from now on.
    ClipRecord clip = fixtures::textClip(QStringLiteral("100% new"), QDateTime::currentDateTimeUtc());
    pool().write([&](Connection &c) { clip.insert(c); });
    QCOMPARE(search(QStringLiteral("100%")), (QStringList{clip.uuid, "PERCENT"}));
}

void TestSearchIndex::missingIndexLosesNoClipAndComesBack()
{
    storePreviews();
    // Its table gone by hand: the triggers that remain would fail every new clip.
    pool().write([](Connection &c) { c.executeScript(QStringLiteral("DROP TABLE clips_search")); });
    {
        LogCapture log({kSearchIndexLog});
        QCOMPARE(search(QStringLiteral("100%")), QStringList{"PERCENT"});
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
        QVERIFY2(log.texts().first().contains(QLatin1String("searches read every clip")),
                 qPrintable(log.texts().first()));
    }
    ClipRecord clip = fixtures::textClip(QStringLiteral("100% kept"), QDateTime::currentDateTimeUtc());
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().write([&](Connection &c) { clip.insert(c); }));
    // What a failed save does before it tries again.
    {
        LogCapture log({kSearchIndexLog});
        QVERIFY(SearchIndex::dropAfterFailedWrite(pool(), QStringLiteral("no such table")));
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
    }
    pool().write([&](Connection &c) { clip.insert(c); });
    QVERIFY(!SearchIndex::dropAfterFailedWrite(pool(), QStringLiteral("an unrelated failure")));
    QCOMPARE(search(QStringLiteral("100%")), (QStringList{clip.uuid, "PERCENT"}));

    // The next start builds it again, with every clip in it.
    m_store.reset();
    LogCapture log({kSearchIndexLog});
    m_store = AppDatabase::open(path());
    QCOMPARE(log.texts(),
             (QStringList{"The search index is incomplete; it is built again", "The search index was built again"}));
    pool().read([&](Connection &c) {
        QVERIFY(SearchIndex::isComplete(c));
        QCOMPARE(indexCandidates(c, QStringLiteral("kept")), QStringList{clip.uuid});
    });
}

void TestSearchIndex::damagedIndexIsPassedOver()
{
    storePreviews();
    // Every block of the index overwritten: it still has all its parts, but none can be read.
    pool().write(
        [](Connection &c) { c.execute(QStringLiteral("UPDATE clips_search_data SET block = x'ffffffffffffffff'")); });
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().read([](Connection &c) {
        return SearchIndex::candidateCount(c, SearchIndex::matchExpression(QStringLiteral("100")), 10);
    }));
    QCOMPARE(search(QStringLiteral("100")), (QStringList{"THOUSAND", "PERCENT"}));
    QCOMPARE(search(QStringLiteral("🎉🎉🎉")), QStringList{"PARTY"});
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_SearchIndex.moc"
