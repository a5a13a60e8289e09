// The search index over the clip previews, on a real store: it answers a literal search in any
// letter case exactly as reading every preview does, follows every write of the clips, is
// built for a store of an earlier version (taking the place of the previous version's larger
// index), and a missing or damaged index costs speed, never a clip.
#include "common/StoreFixtures.h"

#include "core/Database/CaseFolding.h"
#include "core/Database/ClipStore.h"
#include "core/Database/SearchIndex.h"
#include "core/Database/StoredDate.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtTest>
#include <limits>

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
    // The Kelvin sign, which Unicode folds to "k".
    {"KELVIN", QStringLiteral("\u212Aelvin scale")},
    {"GREEK", QStringLiteral("ΟΔΥΣΣΕΥΣ")},
    {"GREEK_SMALL", QStringLiteral("οδυσσευς")},
    {"CYRILLIC", QStringLiteral("ДОБРЫЙ ДЕНЬ")},
    {"TURKISH", QStringLiteral("İstanbul")},
    {"SHARP_S", QStringLiteral("Straße")},
    // A preview of two letters, and the only "q" of all.
    {"TWO_LETTERS", "Zq"},
    // A NUL, which ends a text for the index's trigram reader.
    {"NUL", QStringLiteral("header\0Secretword tail")},
};

// What the previous version kept beside the clips: a trigram index that copies each preview's
// trigrams with their positions (read through `clips`), and a second index of the content hash.
const char *const kPreviousIndexes = R"sql(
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
CREATE INDEX idx_clips_hash ON clips(content_hash);
)sql";

// The index as the version before kept it: each folded preview as it is.
const char *const kIndexWithoutEndMarks = R"sql(
CREATE VIRTUAL TABLE clips_search USING fts5(folded_preview, content='', detail=none, columnsize=0, tokenize='trigram case_sensitive 1');
CREATE TRIGGER clips_search_insert AFTER INSERT ON clips BEGIN
    INSERT INTO clips_search (rowid, folded_preview) VALUES (new.id, quellbox_fold(new.text_preview));
END;
CREATE TRIGGER clips_search_delete AFTER DELETE ON clips BEGIN
    INSERT INTO clips_search (clips_search, rowid, folded_preview) VALUES ('delete', old.id, quellbox_fold(old.text_preview));
END;
CREATE TRIGGER clips_search_update AFTER UPDATE OF id, text_preview ON clips
WHEN old.id IS NOT new.id OR old.text_preview IS NOT new.text_preview BEGIN
    INSERT INTO clips_search (clips_search, rowid, folded_preview) VALUES ('delete', old.id, quellbox_fold(old.text_preview));
    INSERT INTO clips_search (rowid, folded_preview) VALUES (new.id, quellbox_fold(new.text_preview));
END;
)sql";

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
                    {SearchIndex::matchExpression(CaseFolding::fold(text))}))
        uuids.append(row.value(0).toString());
    return uuids;
}

// The page read from the index's candidates alone, whatever their number.
QList<ClipRecord> indexedRead(Connection &c, const ClipStore::PageQuery &query)
{
    constexpr int kEvery = std::numeric_limits<int>::max();
    const std::optional<QString> expression =
        query.shortSearch.isEmpty() ? std::optional<QString>(SearchIndex::matchExpression(c, query.longSearch, kEvery))
                                    : SearchIndex::shortMatchExpression(c, query.shortSearch, kEvery);
    if (!expression) {
        qWarning("The index named too many clips for a short search");
        return {};
    }
    if (expression->isEmpty())
        return {};
    QVariantList arguments = query.indexedArguments;
    arguments[ClipStore::PageQuery::kCandidatesArgument] = *SearchIndex::candidates(c, *expression, kEvery);
    return fetch(c, query.indexedSql, arguments);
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

    void foldingIsTheSameInCppAndInSql_data();
    void foldingIsTheSameInCppAndInSql();
    void searchFindsWhatReadingEveryPreviewFinds_data();
    void searchFindsWhatReadingEveryPreviewFinds();
    void commonShortSearchReadsThePreviews_data();
    void commonShortSearchReadsThePreviews();
    void indexFollowsEveryWriteOfTheClips();
    void previousStoreGetsTheIndexOfItsClips();
    void previousVersionsIndexGivesWayKeepingEveryClip();
    void indexWithoutEndMarksIsBuiltAgain();
    void indexCutAtNulIsBuiltAgain_data();
    void indexCutAtNulIsBuiltAgain();
    void indexWithFourPlacesIsReadAsBuiltUntilBuiltAgain();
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
        const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, std::nullopt, 100);
        return uuidsOf(pool().read([&](Connection &c) { return ClipStore::readPage(c, query); }));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_store;
};

void TestSearchIndex::foldingIsTheSameInCppAndInSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ASCII") << "Mixed CASE 100%_"
                           << "mixed case 100%_";
    QTest::newRow("Latin") << QStringLiteral("ÄÖÜ Éé") << QStringLiteral("äöü éé");
    QTest::newRow("Greek sigmas") << QStringLiteral("Σσς") << QStringLiteral("σσσ");
    QTest::newRow("Cyrillic") << QStringLiteral("ДОБРЫЙ") << QStringLiteral("добрый");
    QTest::newRow("Kelvin and long s") << QStringLiteral("\u212A\u017F") << "ks";
    QTest::newRow("dotted and dotless I") << QStringLiteral("İIıi") << QStringLiteral("İiıi");
    QTest::newRow("sharp s") << QStringLiteral("ẞß") << QStringLiteral("ßß");
    QTest::newRow("Deseret, beyond the BMP") << QStringLiteral("\U00010400") << QStringLiteral("\U00010428");
    QTest::newRow("CJK and emoji") << QStringLiteral("東京🎉") << QStringLiteral("東京🎉");
}

void TestSearchIndex::foldingIsTheSameInCppAndInSql()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(CaseFolding::fold(text), folded);
    // Bytes that are no UTF-8 (a stray continuation, a cut sequence, a surrogate) stay as they are.
    const QByteArray broken = QByteArray("A\x80"
                                         "B\xC3") +
                              text.toUtf8() + QByteArray("\xED\xA0\x80Z\xE2\x82");
    pool().read([&](Connection &c) {
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT quellbox_fold(?)"), {text}).toString(), folded);
        QVERIFY(!c.fetchValue(QStringLiteral("SELECT quellbox_fold(NULL)")).isValid());
        // The search's check folds the text as quellbox_fold() does, and takes the part as it is.
        const QString check = QStringLiteral("SELECT quellbox_holds(?, ?)");
        QCOMPARE(c.fetchValue(check, {QStringLiteral("<") + text + QStringLiteral(">"), folded}).toInt(), 1);
        QCOMPARE(c.fetchValue(check, {broken, folded}).toInt(), 1);
        QCOMPARE(c.fetchValue(check, {text, folded + QStringLiteral("!")}).toInt(), 0);
        if (text != folded)
            QCOMPARE(c.fetchValue(check, {folded, text}).toInt(), 0);
        QVERIFY(!c.fetchValue(QStringLiteral("SELECT quellbox_holds(NULL, 'a')")).isValid());
        QVERIFY(!c.fetchValue(QStringLiteral("SELECT quellbox_holds('a', NULL)")).isValid());
    });
    QCOMPARE(CaseFolding::foldUtf8(broken.constData(), broken.size()), QByteArray("a\x80"
                                                                                  "b\xC3") +
                                                                           folded.toUtf8() +
                                                                           QByteArray("\xED\xA0\x80z\xE2\x82"));
}

void TestSearchIndex::searchFindsWhatReadingEveryPreviewFinds_data()
{
    QTest::addColumn<QString>("text");
    // Whether the index is asked for the trigrams of the text itself, or for those that begin
    // with a text too short to be one.
    QTest::addColumn<bool>("narrowed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("percent sign literal") << "100%" << true << QStringList{"PERCENT"};
    QTest::newRow("underscore literal") << "e_c" << true << QStringList{"SNAKE"};
    QTest::newRow("digits") << "100" << true << QStringList{"THOUSAND", "PERCENT"};
    QTest::newRow("mixed case") << "mIXED cASE" << true << QStringList{"MIXED"};
    QTest::newRow("upper case of lower") << "TEXT" << true << QStringList{"MIXED"};
    // Letter case is folded for every script, in the text and in the previews alike.
    QTest::newRow("umlaut, small") << QStringLiteral("ärger") << true << QStringList{"LOWER", "UPPER"};
    QTest::newRow("umlaut, capital") << QStringLiteral("ÄRGER") << true << QStringList{"LOWER", "UPPER"};
    QTest::newRow("umlaut, mixed") << QStringLiteral("BüRO") << true << QStringList{"LOWER", "UPPER"};
    QTest::newRow("umlaut, short") << QStringLiteral("Ä") << false << QStringList{"LOWER", "UPPER"};
    QTest::newRow("sigma, final") << QStringLiteral("ευς") << true << QStringList{"GREEK_SMALL", "GREEK"};
    QTest::newRow("sigma, capital") << QStringLiteral("ΣΣΕΥΣ") << true << QStringList{"GREEK_SMALL", "GREEK"};
    QTest::newRow("sigma, short") << QStringLiteral("σσ") << false << QStringList{"GREEK_SMALL", "GREEK"};
    QTest::newRow("Cyrillic") << QStringLiteral("добрый День") << true << QStringList{"CYRILLIC"};
    QTest::newRow("Cyrillic, short") << QStringLiteral("д") << false << QStringList{"CYRILLIC"};
    QTest::newRow("Kelvin sign is a k") << "kelvin" << true << QStringList{"KELVIN"};
    QTest::newRow("k is a Kelvin sign") << QStringLiteral("\u212AELVIN") << true << QStringList{"KELVIN"};
    // Simple folding keeps the dotted İ apart from i (only Turkish joins them), and ß from ss.
    QTest::newRow("dotted I, itself") << QStringLiteral("İSTANBUL") << true << QStringList{"TURKISH"};
    QTest::newRow("dotted I, not i") << "istanbul" << true << QStringList{};
    QTest::newRow("dotted I, short") << "is" << false << QStringList{};
    QTest::newRow("capital sharp s") << QStringLiteral("STRAẞE") << true << QStringList{"SHARP_S"};
    QTest::newRow("sharp s is no ss") << "strasse" << true << QStringList{};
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
    // A long text asks the index for a spread of its trigrams; the check finds the whole.
    QTest::newRow("long") << "NEAR(c) *d col:e" << true << QStringList{"SYNTAX"};
    QTest::newRow("long, one letter off") << "NEAR(c) *d col:f" << true << QStringList{};
    QTest::newRow("deleted and bare clips") << "gone" << true << QStringList{};
    QTest::newRow("short") << "e_" << false << QStringList{"SNAKE"};
    // Where a preview ends, and a preview shorter than a trigram.
    QTest::newRow("two letters that end a preview") << "RO" << false << QStringList{"LOWER", "UPPER"};
    QTest::newRow("a whole preview of two letters") << "zQ" << false << QStringList{"TWO_LETTERS"};
    QTest::newRow("one letter that ends a preview") << "Q" << false << QStringList{"TWO_LETTERS"};
    QTest::newRow("short, only in a deleted clip") << "go" << false << QStringList{};
    QTest::newRow("short, in no clip") << "xq" << false << QStringList{};
    QTest::newRow("short double quote") << "\"" << false << QStringList{"QUOTE"};
    QTest::newRow("the mark of a preview's end") << QStringLiteral("\u0001") << false << QStringList{};
    QTest::newRow("a letter and the mark") << QStringLiteral("q\u0001") << false << QStringList{};
    // Text past a NUL, and the NUL itself, which no space matches.
    QTest::newRow("a word after a NUL") << "SECRETWORD" << true << QStringList{"NUL"};
    QTest::newRow("the end after a NUL") << "tail" << true << QStringList{"NUL"};
    QTest::newRow("two letters after a NUL") << "il" << false << QStringList{"NUL"};
    QTest::newRow("across a NUL") << QStringLiteral("er\0se") << true << QStringList{"NUL"};
    QTest::newRow("a space where a NUL is") << "er se" << true << QStringList{};
    QTest::newRow("the NUL alone") << QStringLiteral("\0") << false << QStringList{"NUL"};
}

void TestSearchIndex::searchFindsWhatReadingEveryPreviewFinds()
{
    QFETCH(QString, text);
    QFETCH(bool, narrowed);
    QFETCH(QStringList, found);
    storePreviews();
    const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, std::nullopt, 100);
    QCOMPARE(!query.longSearch.isEmpty(), narrowed);
    QCOMPARE(query.shortSearch.isEmpty(), narrowed);
    pool().read([&](Connection &c) {
        QCOMPARE(uuidsOf(ClipStore::readPage(c, query)), found);
        QCOMPARE(uuidsOf(fetch(c, query.sql, query.arguments)), found);
        QCOMPARE(uuidsOf(indexedRead(c, query)), found);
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
    const ClipStore::PageQuery inFolder = ClipStore::pageQuery(text, folder, std::nullopt, 100);
    pool().read([&](Connection &c) {
        QCOMPARE(uuidsOf(ClipStore::readPage(c, inFolder)), foundInFolder);
        QCOMPARE(uuidsOf(fetch(c, inFolder.sql, inFolder.arguments)), foundInFolder);
        QCOMPARE(uuidsOf(indexedRead(c, inFolder)), foundInFolder);
    });
}

void TestSearchIndex::commonShortSearchReadsThePreviews_data()
{
    QTest::addColumn<QStringList>("previews");
    QTest::addColumn<QString>("text");
    // "a" followed by 270 different characters: as many trigrams begin with it, in a few clips.
    QStringList manyTrigrams;
    for (int i = 0; i < 27; ++i) {
        QString preview;
        for (int k = 0; k < 10; ++k)
            preview += QLatin1Char('a') + QChar(0x4E00 + i * 10 + k) + QLatin1Char(' ');
        manyTrigrams.append(preview);
    }
    QTest::newRow("many trigrams") << manyTrigrams << "a";
    // More clips than the index is asked for in a history of their number, at every place.
    QStringList manyClips;
    for (int i = 0; i < 1000; ++i)
        manyClips.append(QStringLiteral("note %1: ab").arg(i));
    QTest::newRow("many clips") << manyClips << "AB";
}

void TestSearchIndex::commonShortSearchReadsThePreviews()
{
    QFETCH(QStringList, previews);
    QFETCH(QString, text);
    const QDateTime start = fixtures::utc(2024, 3, 1, 9, 0);
    pool().write([&](Connection &c) {
        for (qsizetype i = 0; i < previews.size(); ++i)
            fixtures::textClip(previews[i], start.addSecs(i)).insert(c);
    });
    const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, std::nullopt, 30);
    pool().read([&](Connection &c) {
        QCOMPARE(SearchIndex::shortMatchExpression(c, CaseFolding::fold(text),
                                                   SearchIndex::mostCandidates(previews.size(), 30)),
                 std::nullopt);
        const QStringList page = uuidsOf(ClipStore::readPage(c, query));
        QCOMPARE(page.size(), std::min<qsizetype>(30, previews.size()));
        QCOMPARE(page, uuidsOf(fetch(c, query.sql, query.arguments)));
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
    pool().write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO clips_search (clips_search) VALUES ('integrity-check')"));
        // No trigram names a clip any more: every entry went with its clip.
        c.executeScript(
            QStringLiteral("CREATE VIRTUAL TABLE temp.search_terms USING fts5vocab(main, clips_search, 'row')"));
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT count(*) FROM temp.search_terms WHERE doc > 0")).toInt(), 0);
        c.executeScript(QStringLiteral("DROP TABLE temp.search_terms"));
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

void TestSearchIndex::previousVersionsIndexGivesWayKeepingEveryClip()
{
    // The store as the previous version left it, with clips kept through its index's triggers.
    pool().write([](Connection &c) {
        SearchIndex::drop(c);
        c.executeScript(QString::fromUtf8(kPreviousIndexes));
        c.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v10_folded_search_index'")
                      .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    });
    storePreviews();
    const auto everyClip = [this] {
        return pool().read([](Connection &c) {
            QStringList rows;
            for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT * FROM clips ORDER BY id"))) {
                QStringList values;
                for (int i = 0; i < row.count(); ++i)
                    values.append(row.value(i).toString());
                rows.append(values.join(QLatin1Char('|')));
            }
            return rows;
        });
    };
    const QStringList before = everyClip();
    QCOMPARE(before.size(), kPreviews.size() + 2);
    m_store.reset();

    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path());
    QVERIFY(log.texts().contains(QStringLiteral("Migration v10_folded_search_index: completed successfully")));
    QCOMPARE(fixtures::appliedMigrations(path()).last(), QStringLiteral("v10_folded_search_index"));
    QCOMPARE(everyClip(), before);
    pool().read([](Connection &c) {
        QVERIFY(SearchIndex::isComplete(c));
        const QString index =
            c.fetchValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'clips_search'")).toString();
        QVERIFY2(index.contains(QLatin1String("detail=none")), qPrintable(index));
        const QStringList hashIndexes = [&c] {
            QStringList names;
            for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                                "AND sql LIKE '%content_hash%' ORDER BY name")))
                names.append(row.value(0).toString());
            return names;
        }();
        QCOMPARE(hashIndexes, QStringList{"idx_clips_hash_live"});
    });
    // The clips kept before are found in any letter case, by the index and without it.
    for (const QString &text : {QStringLiteral("ärger"), QStringLiteral("ÄRGER im")}) {
        QVERIFY(ClipStore::pageQuery(text, std::nullopt, std::nullopt, 100).indexedSql.size() > 0);
        QCOMPARE(search(text), (QStringList{"LOWER", "UPPER"}));
    }
    QCOMPARE(search(QStringLiteral("ä")), (QStringList{"LOWER", "UPPER"}));
    QCOMPARE(search(QStringLiteral("100%")), QStringList{"PERCENT"});
    // And the index follows the clips from now on.
    pool().write([](Connection &c) { ClipStore::softDelete(c, QStringLiteral("PERCENT")); });
    pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips WHERE uuid = 'LOWER'")); });
    QCOMPARE(search(QStringLiteral("ärger")), QStringList{"UPPER"});
    QCOMPARE(search(QStringLiteral("100%")), QStringList{});
}

void TestSearchIndex::indexWithoutEndMarksIsBuiltAgain()
{
    // The index as the previous version made it: each folded preview without its end marked.
    pool().write([](Connection &c) {
        SearchIndex::drop(c);
        c.executeScript(QString::fromUtf8(kIndexWithoutEndMarks));
        c.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v13_search_index_for_short_searches'")
                      .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    });
    storePreviews();
    m_store.reset();

    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path());
    QVERIFY(
        log.texts().contains(QStringLiteral("Migration v13_search_index_for_short_searches: completed successfully")));
    // A short search finds what ends a preview kept before, by the index.
    pool().read([](Connection &c) {
        QCOMPARE(SearchIndex::shortMatchExpression(c, QStringLiteral("zq"), 100), QStringLiteral("\"zq\u00010\""));
    });
    QCOMPARE(search(QStringLiteral("Zq")), QStringList{"TWO_LETTERS"});
    QCOMPARE(search(QStringLiteral("ro")), (QStringList{"LOWER", "UPPER"}));
    // The clips kept before leave the index whole as they go.
    pool().write([](Connection &c) { ClipRecord::deleteAll(c); });
    pool().write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO clips_search (clips_search) VALUES ('integrity-check')"));
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT count(*) FROM temp.clips_search_terms WHERE doc > 0")).toInt(), 0);
    });
}

void TestSearchIndex::indexCutAtNulIsBuiltAgain_data()
{
    QTest::addColumn<bool>("previewWithNul");
    QTest::newRow("a preview holds a NUL") << true;
    QTest::newRow("no preview holds one") << false;
}

void TestSearchIndex::indexCutAtNulIsBuiltAgain()
{
    QFETCH(bool, previewWithNul);
    // The index as the previous version made it: each folded preview with its end marked, which
    // its trigram reader never reached past a NUL.
    const QString indexCutAtNul =
        QString::fromUtf8(kIndexWithoutEndMarks)
            .replace(QLatin1String(".text_preview)"), QLatin1String(".text_preview) || char(1, 1)"));
    pool().write([&](Connection &c) {
        SearchIndex::drop(c);
        c.executeScript(indexCutAtNul);
        c.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v14_search_index_past_nul'")
                      .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    });
    storePreviews();
    if (!previewWithNul)
        pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips WHERE uuid = 'NUL'")); });
    // That index reads each trigram alone, without its place.
    pool().read([](Connection &c) {
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT count(*) FROM clips_search WHERE clips_search MATCH ?"),
                              {QStringLiteral("\"tai\" AND \"ail\"")})
                     .toInt(),
                 0);
    });
    m_store.reset();

    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path());
    QVERIFY(log.texts().contains(QStringLiteral("Migration v14_search_index_past_nul: completed successfully")));
    const QStringList withNul = previewWithNul ? QStringList{"NUL"} : QStringList{};
    pool().read([&](Connection &c) { QCOMPARE(indexCandidates(c, QStringLiteral("tail")), withNul); });
    QCOMPARE(search(QStringLiteral("secretword")), withNul);
    // Clips written from now on are read past their NUL, and every clip leaves the index whole.
    ClipRecord clip = fixtures::textClip(QStringLiteral("new\0Clip"), QDateTime::currentDateTimeUtc());
    pool().write([&](Connection &c) { clip.insert(c); });
    QCOMPARE(search(QStringLiteral("clip")), QStringList{clip.uuid});
    pool().write([](Connection &c) { ClipRecord::deleteAll(c); });
    pool().write([](Connection &c) {
        c.execute(QStringLiteral("INSERT INTO clips_search (clips_search) VALUES ('integrity-check')"));
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT count(*) FROM temp.clips_search_terms WHERE doc > 0")).toInt(), 0);
    });
}

void TestSearchIndex::indexWithFourPlacesIsReadAsBuiltUntilBuiltAgain()
{
    // The index as the previous version made it: each trigram's start counted in four places.
    const QString indexWithFourPlaces =
        QString::fromUtf8(kIndexWithoutEndMarks)
            .replace(QLatin1String("tokenize='trigram case_sensitive 1'"), QLatin1String("tokenize='quellbox_trigram'"))
            .replace(QRegularExpression(QStringLiteral("quellbox_fold\\((\\w+)\\.text_preview\\)")),
                     QStringLiteral("quellbox_fold_nul_as_space(\\1.text_preview) || char(1, 1)"));
    pool().write([&](Connection &c) {
        SearchIndex::drop(c);
        c.executeScript(indexWithFourPlaces);
        c.execute(QStringLiteral("DELETE FROM %1 WHERE identifier = 'v16_search_index_with_more_places'")
                      .arg(QLatin1String(db::DatabaseMigrator::kTableName)));
    });
    storePreviews();
    const QStringList texts = {QStringLiteral("100"),   QStringLiteral("NEAR(c) *d col:e"),
                               QStringLiteral("ärger"), QStringLiteral("🎉🎉🎉"),
                               QStringLiteral("zQ"),    QStringLiteral("er\0se")};
    const auto indexFindsWhatTheScanFinds = [&] {
        pool().read([&](Connection &c) {
            for (const QString &text : texts) {
                const ClipStore::PageQuery query = ClipStore::pageQuery(text, std::nullopt, std::nullopt, 100);
                const QStringList scanned = uuidsOf(fetch(c, query.sql, query.arguments));
                QVERIFY2(!scanned.isEmpty(), qPrintable(text));
                QCOMPARE(uuidsOf(indexedRead(c, query)), scanned);
                QCOMPARE(uuidsOf(ClipStore::readPage(c, query)), scanned);
            }
        });
    };
    // Read with its own places while the update has yet to build it again.
    QVERIFY(!pool().read([](Connection &c) { return SearchIndex::isCurrent(c); }));
    indexFindsWhatTheScanFinds();
    m_store.reset();

    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path());
    QVERIFY(
        log.texts().contains(QStringLiteral("Migration v16_search_index_with_more_places: completed successfully")));
    QVERIFY(pool().read([](Connection &c) { return SearchIndex::isCurrent(c); }));
    indexFindsWhatTheScanFinds();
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
        return SearchIndex::candidates(c, SearchIndex::matchExpression(QStringLiteral("100")), 10);
    }));
    QCOMPARE(search(QStringLiteral("100")), (QStringList{"THOUSAND", "PERCENT"}));
    QCOMPARE(search(QStringLiteral("🎉🎉🎉")), QStringList{"PARTY"});
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_SearchIndex.moc"
