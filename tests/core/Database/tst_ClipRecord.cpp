/*
 * Tests ClipRecord's helpers and database operations, together with the clip tally that keeps
 * count of live clips. The helpers covered are hashing, uuids, previews, file-list JSON, image
 * metadata and the date text. The database operations covered are insert, update and fromRow round
 * trips, image rows, history size, trimToLimit and removeDuplicates. Each test gets a fresh store
 * opened by init in a new temporary directory, and cleanup closes it. Writes run in pool().write
 * lambdas and reads in pool().read lambdas; a write that throws takes all its changes back.
 * Data-driven tests pair a _data slot that declares columns and rows with a body that QFETCHes one
 * row at a time.
 */
#include "common/StoreFixtures.h"

#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/ClipTally.h"
#include "core/Database/StoredDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using db::Connection;
using FileInfo = ClipRecord::FileInfo;

// Declaring these optional types as metatypes lets QTest columns hold them and QFETCH read them
// back.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds the text by plain concatenation; a count of zero or less gives an empty string.
QString repeated(const QString &unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// fileInfos reads only clips of the file type, so tests of the file metadata wrap it in such a
// clip.
ClipRecord fileClip(const QString &metadata)
{
    ClipRecord clip;
    clip.clipType = ClipRecord::kTypeFile;
    clip.metadata = metadata;
    return clip;
}

} // namespace

// QtTest runs each private slot as a test in declaration order, feeding a slot from its _data slot
// one row at a time.
class TestClipRecord : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test.
    void initTestCase()
    {
        // Turns off the database log category's info messages for the whole run, so the output
        // holds only warnings and failures.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    }
    // init and cleanup run around every test function, and around every data row of a data-driven
    // one.
    void init();
    void cleanup();

    void sha256IsLowerCaseHex();
    void uuidIsUpperCaseText();
    void previewCountsUserPerceivedCharacters_data();
    void previewCountsUserPerceivedCharacters();
    void fileSummary_data();
    void fileSummary();
    void fileListContentEscapesSlashes();
    void fileListHashIgnoresOrder();
    void fileListMetadataReadsBack();
    void imageMetadataKeepsItsKeyOrder();
    void fileInfosOfMalformedMetadata_data();
    void fileInfosOfMalformedMetadata();
    void fileInfosReadsEachEntry_data();
    void fileInfosReadsEachEntry();

    // From here on the tests use the store that init opened.
    void storedDatesReadEveryFormSqliteReads_data();
    void storedDatesReadEveryFormSqliteReads();
    void storedDatesWriteTheOwnForm();
    void storedDatesIgnoreTheLocalTimeZone();
    void recordRoundTripsThroughTheStore();
    void insertRefusesADuplicateUuidAndAMissingDate();
    void imageRowOfEachKind();
    void historySizeCountsLiveClips();
    void trimKeepsTheNewestLiveClips();
    void trimPurgesOldDeletedClips();
    void trimNamesTheImageFilesOfBothSteps();
    void trimLimitsOfZeroChangeNothing_data();
    void trimLimitsOfZeroChangeNothing();
    void trimKeepsTheNewerOfTwoClipsOfOneDate_data();
    void trimKeepsTheNewerOfTwoClipsOfOneDate();
    void trimStopsAtItsBudgetHavingRemovedTheOldest_data();
    void trimStopsAtItsBudgetHavingRemovedTheOldest();
    void trimWithinOneStepIsCompleteWhateverItsBudget();
    void removeDuplicatesKeepsOneCopyPerFolder_data();
    void removeDuplicatesKeepsOneCopyPerFolder();
    void tallyFollowsEveryWriteOfTheClips();
    void startMendsADamagedTally_data();
    void startMendsADamagedTally();

private:
    // The directory is removed when this pointer is reset or destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_store;
};

void TestClipRecord::init()
{
    // A new directory for each test and each row means every test starts on an empty database.
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = AppDatabase::open(m_dir->filePath(QStringLiteral("quellbox.db")));
}

void TestClipRecord::cleanup()
{
    // The store is closed before the directory goes, so its file is no longer open when the
    // directory is removed.
    m_store.reset();
    m_dir.reset();
}

void TestClipRecord::sha256IsLowerCaseHex()
{
    // The digest is 64 lower-case hex characters, and an empty QByteArray is hashed like any other
    // input, not refused.
    QCOMPARE(ClipRecord::sha256("abc"),
             QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QCOMPARE(ClipRecord::sha256(QByteArray()),
             QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

void TestClipRecord::uuidIsUpperCaseText()
{
    // Five upper-case hex groups of 8-4-4-4-12 with no braces around them.
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString first = ClipRecord::makeUuid();
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    // A second call must give a different value.
    QVERIFY(ClipRecord::makeUuid() != first);
}

void TestClipRecord::previewCountsUserPerceivedCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preview");
    // The preview holds at most 300 user-perceived characters (grapheme clusters), not 300 UTF-16
    // units.
    const QString a300 = repeated(QStringLiteral("a"), 300);
    const QString family =
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one emoji of five code points
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");      // two regional indicators
    const QString marked = QStringLiteral("e\u0301\u0323");           // e with two combining marks
    QTest::newRow("1000 characters") << repeated(QStringLiteral("x"), 1000) << repeated(QStringLiteral("x"), 300);
    QTest::newRow("exactly 300") << a300 << a300;
    QTest::newRow("empty") << QString() << QString();
    // The family emoji is five code points and eight UTF-16 units but counts as one character. So
    // 299 a's plus the family make 300, and the trailing b, the 301st, is cut.
    QTest::newRow("family emoji at the edge") << repeated(QStringLiteral("a"), 299) + family + QStringLiteral("b")
                                              << repeated(QStringLiteral("a"), 299) + family;
    // Each flag is two regional indicators, four UTF-16 units in all, and counts once: 301 flags
    // give 300.
    QTest::newRow("flags") << repeated(flag, 301) << repeated(flag, 300);
    QTest::newRow("combining marks") << repeated(marked, 301) << repeated(marked, 300);
    QTest::newRow("surrogate pairs") << repeated(QStringLiteral("\U0001F600"), 400)
                                     << repeated(QStringLiteral("\U0001F600"), 300);
    // A CR LF pair is one cluster, so 301 pairs (602 units) keep 300 pairs (600 units).
    QTest::newRow("line breaks count once")
        << repeated(QStringLiteral("\r\n"), 301) << repeated(QStringLiteral("\r\n"), 300);
    // Long texts: the clusters are found in a leading part first, and in more when they run long.
    QTest::newRow("a million characters")
        << repeated(QStringLiteral("y"), 1000000) << repeated(QStringLiteral("y"), 300);
    // Each zalgo cluster is 5001 units, so the preview is 300 × 5001 = 1,500,300 units long. Any
    // short leading part must be widened many times to find it.
    const QString zalgo = QStringLiteral("z") + repeated(QStringLiteral("\u0336"), 5000); // one cluster
    QTest::newRow("clusters longer than the first look")
        << repeated(zalgo, 301) + repeated(QStringLiteral("t"), 100000) << repeated(zalgo, 300);
    // The 299 a's, the b and its 2100 marks end at unit 2400 as one cluster. The following "tail"
    // starts new clusters, so exactly that cluster is the 300th.
    QTest::newRow("cluster ending at the first look's end")
        << repeated(QStringLiteral("a"), 299) + QStringLiteral("b") + repeated(QStringLiteral("\u0301"), 2100) +
               QStringLiteral("tail")
        << repeated(QStringLiteral("a"), 299) + QStringLiteral("b") + repeated(QStringLiteral("\u0301"), 2100);
    // The long cluster is 2399 units, so the flags start at unit 2399 and a boundary at unit 2400
    // falls inside the first flag. The expected preview is that cluster plus 299 whole flags, 300
    // in all.
    const QString longCluster = QStringLiteral("x") + repeated(QStringLiteral("\u0301"), 2398);
    QTest::newRow("flags cut by the first look")
        << longCluster + repeated(flag, 400) << longCluster + repeated(flag, 299);
}

void TestClipRecord::previewCountsUserPerceivedCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, preview);
    // previewOfText is compared as a whole string, so a cut in the middle of a cluster would fail
    // every row.
    QCOMPARE(ClipRecord::previewOfText(text), preview);
}

void TestClipRecord::fileSummary_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("summary");
    // Up to three paths are shown by their last names, joined by ", " in the order given.
    QTest::newRow("one") << QStringList{"/home/u/a.txt"} << "a.txt";
    QTest::newRow("two, in pasteboard order") << QStringList{"/x/b.txt", "/y/a.txt"} << "b.txt, a.txt";
    QTest::newRow("three") << QStringList{"/c", "/x/a", "/b"} << "c, a, b";
    // From four paths on, only the first name is shown, followed by the number of the others. Five
    // paths give "a.txt + 4 more files".
    QTest::newRow("four") << QStringList{"/a.txt", "/b", "/c", "/d"} << "a.txt + 3 more files";
    QTest::newRow("five") << QStringList{"/a.txt", "/b", "/c", "/d", "/e"} << "a.txt + 4 more files";
    // A trailing slash is dropped and the folder's own name is shown.
    QTest::newRow("a folder") << QStringList{"/home/u/Pictures/"} << "Pictures";
    // A single name longer than 300 characters is cut to 300 as well.
    QTest::newRow("cut to 300") << QStringList{"/" + repeated("n", 400)} << repeated("n", 300);
}

void TestClipRecord::fileSummary()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, summary);
    QCOMPARE(ClipRecord::fileSummary(paths), summary);
}

void TestClipRecord::fileListContentEscapesSlashes()
{
    const QStringList paths{QStringLiteral("/tmp/a b.txt"), QStringLiteral("/home/\u00FC/say \"hi\"")};
    const QByteArray content = ClipRecord::fileListContent(paths);
    // The array is compact JSON in the paths' own order: "/" is written as "\/", quotes are
    // escaped, and the ü stays as its two raw UTF-8 bytes.
    QCOMPARE(content, QByteArray("[\"\\/tmp\\/a b.txt\",\"\\/home\\/\xC3\xBC\\/say \\\"hi\\\"\"]"));
    // The escaping changes only the form, so a standard JSON parser still reads the same two
    // paths.
    QCOMPARE(QJsonDocument::fromJson(content).array().toVariantList(), QVariantList({paths[0], paths[1]}));
}

void TestClipRecord::fileListHashIgnoresOrder()
{
    const QStringList paths{QStringLiteral("/b/z.txt"), QStringLiteral("/a/y.txt"), QStringLiteral("/a/x.txt")};
    const QStringList reversed{paths[2], paths[1], paths[0]};
    // The hash is sha256 of the paths sorted and joined by "\n" with no trailing newline, so any
    // order of one set of paths gives one hash.
    QCOMPARE(ClipRecord::fileListHash(paths), ClipRecord::sha256("/a/x.txt\n/a/y.txt\n/b/z.txt"));
    QCOMPARE(ClipRecord::fileListHash(reversed), ClipRecord::fileListHash(paths));
    // The content keeps each clip's own order.
    QVERIFY(ClipRecord::fileListContent(paths) != ClipRecord::fileListContent(reversed));
    // Sorted by characters, not by UTF-16 units: U+FF5E sorts before U+1F600.
    QCOMPARE(ClipRecord::fileListHash({QStringLiteral("/\U0001F600"), QStringLiteral("/\uFF5E")}),
             ClipRecord::sha256(QStringLiteral("/\uFF5E\n/\U0001F600").toUtf8()));
}

void TestClipRecord::fileListMetadataReadsBack()
{
    // The second entry has neither a size nor a type.
    const QList<FileInfo> files{
        {QStringLiteral("/home/u/a.txt"), QStringLiteral("a.txt"), 1200, QStringLiteral("text/plain")},
        {QStringLiteral("/home/u/gone"), QStringLiteral("gone"), std::nullopt, std::nullopt}};
    const QString metadata = ClipRecord::fileListMetadata(files);
    // The metadata escapes slashes like the content does, and it is compact, with no spaces
    // anywhere.
    QVERIFY2(metadata.contains(QLatin1String(R"("\/home\/u\/a.txt")")), qPrintable(metadata));
    QVERIFY(!metadata.contains(QLatin1Char(' ')));
    const QJsonObject object = QJsonDocument::fromJson(metadata.toUtf8()).object();
    // QJsonObject::keys() is sorted, so this checks which keys are present, not the order they
    // were written in.
    QCOMPARE(object.keys(), (QStringList{"file_count", "files", "total_size"}));
    QCOMPARE(object.value("file_count").toInteger(), 2);
    // The total adds only known sizes: 1200 + nothing = 1200.
    QCOMPARE(object.value("total_size").toInteger(), 1200);
    // A size or type that could not be read is written as 0 and "".
    const QList<FileInfo> expected{files[0], {QStringLiteral("/home/u/gone"), QStringLiteral("gone"), 0, QString()}};
    // Because the unknown size and type were written as 0 and "", they read back as values rather
    // than as nullopt. So the expected list differs from the input in its second entry.
    QCOMPARE(ClipRecord::fileInfos(fileClip(metadata)), expected);
}

void TestClipRecord::imageMetadataKeepsItsKeyOrder()
{
    // Compared as exact text because the keys must stay in this order, which a QJsonObject, with
    // its sorted keys, could not keep.
    QCOMPARE(ClipRecord::imageMetadata(640, 480, 12345),
             QStringLiteral(R"({"width":640,"height":480,"format":"png","size_bytes":12345})"));
}

void TestClipRecord::fileInfosOfMalformedMetadata_data()
{
    QTest::addColumn<QString>("clipType");
    QTest::addColumn<std::optional<QString>>("metadata");
    // Well-formed file metadata: the first three rows show that the clip type alone is enough to
    // yield nothing.
    const QString good = QStringLiteral(R"({"files":[{"path":"\/a","name":"a","size":1,"uti":"x"}]})");
    QTest::newRow("a text clip with files") << "text" << std::optional<QString>(good);
    QTest::newRow("an image clip with files") << "image" << std::optional<QString>(good);
    // The type is compared case-sensitively.
    QTest::newRow("type differs in case") << "File" << std::optional<QString>(good);
    QTest::newRow("no metadata") << "file" << std::optional<QString>();
    QTest::newRow("not JSON") << "file" << std::optional<QString>("{files:");
    QTest::newRow("empty text") << "file" << std::optional<QString>("");
    QTest::newRow("top level is an array") << "file" << std::optional<QString>(R"([{"path":"\/a","name":"a"}])");
    QTest::newRow("no files key") << "file" << std::optional<QString>(R"({"file_count":1})");
    QTest::newRow("files is an object") << "file" << std::optional<QString>(R"({"files":{"path":"\/a","name":"a"}})");
    QTest::newRow("files is a text") << "file" << std::optional<QString>(R"({"files":"\/a"})");
    // An element that is not an object empties the whole result. An object lacking a name, by
    // contrast, is only skipped (see fileInfosReadsEachEntry).
    QTest::newRow("one element is not an object")
        << "file" << std::optional<QString>(R"({"files":[{"path":"\/a","name":"a"},"\/b"]})");
    QTest::newRow("one element is null") << "file"
                                         << std::optional<QString>(R"({"files":[null,{"path":"\/a","name":"a"}]})");
}

void TestClipRecord::fileInfosOfMalformedMetadata()
{
    QFETCH(QString, clipType);
    QFETCH(std::optional<QString>, metadata);
    ClipRecord clip;
    clip.clipType = clipType;
    clip.metadata = metadata;
    // Every malformed case yields an empty list rather than an error.
    QVERIFY(ClipRecord::fileInfos(clip).isEmpty());
}

void TestClipRecord::fileInfosReadsEachEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<std::optional<qint64>>("size");
    QTest::addColumn<std::optional<QString>>("uti");
    using Size = std::optional<qint64>;
    using Uti = std::optional<QString>;
    // path and name must be strings for an entry to be kept. size and uti are optional and taken
    // only when their JSON type fits.
    QTest::newRow("complete") << R"({"path":"\/a","name":"a","size":12,"uti":"public.text"})" << true << Size(12)
                              << Uti("public.text");
    QTest::newRow("no name") << R"({"path":"\/a","size":12})" << false << Size() << Uti();
    QTest::newRow("name not a text") << R"({"path":"\/a","name":5})" << false << Size() << Uti();
    QTest::newRow("path null") << R"({"path":null,"name":"a"})" << false << Size() << Uti();
    QTest::newRow("size a text") << R"({"path":"\/a","name":"a","size":"12"})" << true << Size() << Uti();
    QTest::newRow("size a fraction") << R"({"path":"\/a","name":"a","size":1.5})" << true << Size() << Uti();
    // A number with a zero fraction is taken as an integer.
    QTest::newRow("size integral in decimal form")
        << R"({"path":"\/a","name":"a","size":2.0})" << true << Size(2) << Uti();
    QTest::newRow("size true") << R"({"path":"\/a","name":"a","size":true})" << true << Size() << Uti();
    // 2^53 + 1 cannot be held by a double, so this exact result shows the size is read as an
    // integer, not through a double.
    QTest::newRow("size beyond 2^53") << R"({"path":"\/a","name":"a","size":9007199254740993})" << true
                                      << Size(Q_INT64_C(9007199254740993)) << Uti();
    // A value beyond the qint64 range gives no size rather than a clamped one.
    QTest::newRow("size beyond 64 bits") << R"({"path":"\/a","name":"a","size":1e300})" << true << Size() << Uti();
    // Negative sizes are kept as they are.
    QTest::newRow("size negative") << R"({"path":"\/a","name":"a","size":-4})" << true << Size(-4) << Uti();
    // An empty type string stays an empty string and is distinct from nullopt.
    QTest::newRow("uti empty") << R"({"path":"\/a","name":"a","uti":""})" << true << Size() << Uti(QString());
    QTest::newRow("uti a number") << R"({"path":"\/a","name":"a","uti":3})" << true << Size() << Uti();
}

void TestClipRecord::fileInfosReadsEachEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, kept);
    QFETCH(std::optional<qint64>, size);
    QFETCH(std::optional<QString>, uti);
    // The entry sits between two good ones, which must be read either way.
    const QString metadata =
        QStringLiteral(R"({"files":[{"path":"\/first","name":"first"},%1,{"path":"/last","name":"last"}]})").arg(entry);
    const QList<FileInfo> infos = ClipRecord::fileInfos(fileClip(metadata));
    // Three entries when the middle one is kept, two when it is skipped; the neighbours are always
    // there.
    QCOMPARE(infos.size(), kept ? 3 : 2);
    QCOMPARE(infos.first().path, QStringLiteral("/first"));
    QCOMPARE(infos.last().path, QStringLiteral("/last"));
    if (kept) {
        QCOMPARE(infos[1].path, QStringLiteral("/a"));
        QCOMPARE(infos[1].name, QStringLiteral("a"));
        QCOMPARE(infos[1].size, size);
        QCOMPARE(infos[1].uti, uti);
    }
}

void TestClipRecord::storedDatesReadEveryFormSqliteReads_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QDateTime in this column marks text that must be refused.
    QTest::addColumn<QDateTime>("date"); // invalid: no date
    QTest::newRow("own form") << "2024-03-05 14:07:09.123" << fixtures::utc(2024, 3, 5, 14, 7, 9, 123);
    QTest::newRow("SQL default form") << "2024-03-05 14:07:09" << fixtures::utc(2024, 3, 5, 14, 7, 9);
    QTest::newRow("ISO 8601 in UTC") << "2024-03-05T14:07:09Z" << fixtures::utc(2024, 3, 5, 14, 7, 9);
    // The +02:00 offset is taken off: 14:07:09.5 at +02:00 is 12:07:09.500 UTC.
    QTest::newRow("with a zone") << "2024-03-05T14:07:09.5+02:00" << fixtures::utc(2024, 3, 5, 12, 7, 9, 500);
    QTest::newRow("no seconds") << "2024-03-05 14:07" << fixtures::utc(2024, 3, 5, 14, 7);
    QTest::newRow("date only") << "2024-03-05" << fixtures::utc(2024, 3, 5, 0, 0);
    // A bare number is read as a Julian day, and this one is expected to be midnight UTC of
    // 2024-03-05.
    QTest::newRow("Julian day") << "2460374.5" << fixtures::utc(2024, 3, 5, 0, 0);
    // A time with no date takes 2000-01-01, as SQLite's date functions do.
    QTest::newRow("time only") << "14:07:09" << fixtures::utc(2000, 1, 1, 14, 7, 9);
    // Refused are empty text, words (even "now", which SQLite's functions accept), month 13, hour
    // 25 and stray characters in the fraction.
    for (const char *bad :
         {"", "yesterday", "now", "2024-13-05 14:07:09", "2024-03-05 25:00", "2024-03-05 14:07:09.12x"})
        QTest::newRow(bad[0] ? bad : "empty") << QString::fromLatin1(bad) << QDateTime();
}

void TestClipRecord::storedDatesReadEveryFormSqliteReads()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    QCOMPARE(StoredDate::fromText(text), date);
    if (date.isValid()) {
        // A clip row holding that form reads, and a whole-row update writes the same instant back.
        const qint64 id = m_store->pool().write([&](Connection &c) {
            ClipRecord clip = fixtures::textClip(QStringLiteral("dated"), date);
            clip.insert(c);
            c.execute(QStringLiteral("UPDATE clips SET created_at = ? WHERE id = ?"), {text, *clip.id});
            ClipRecord read =
                ClipRecord::fromRow(*c.fetchOne(QStringLiteral("SELECT * FROM clips WHERE id = ?"), {*clip.id}));
            read.update(c);
            return *clip.id;
        });
        const QString stored = m_store->pool().read([&](Connection &c) {
            return c.fetchValue(QStringLiteral("SELECT created_at FROM clips WHERE id = ?"), {id}).toString();
        });
        // Whatever form was read, the stored text is now the own form, so "2024-03-05T14:07:09Z"
        // ends up as "2024-03-05 14:07:09.000".
        QCOMPARE(stored, StoredDate::toText(date));
    }
}

void TestClipRecord::storedDatesWriteTheOwnForm()
{
    // The own form is UTC, "yyyy-MM-dd HH:mm:ss" followed by three digits of milliseconds.
    QCOMPARE(StoredDate::toText(fixtures::utc(2024, 3, 5, 14, 7, 9, 123)), QStringLiteral("2024-03-05 14:07:09.123"));
    // 15:07:09 at an offset of +3600 seconds is written as 14:07:09 UTC, with ".000" for the
    // missing milliseconds.
    QCOMPARE(StoredDate::toText(QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9), QTimeZone(3600))),
             QStringLiteral("2024-03-05 14:07:09.000"));
}

void TestClipRecord::storedDatesIgnoreTheLocalTimeZone()
{
    // 02:30 does not exist in Berlin on 31 March 2024; as UTC it is an ordinary time.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library take up the changed TZ.
    tzset();
    const QDateTime read = StoredDate::fromText(QStringLiteral("2024-03-31 02:30:00.000"));
    const QString written = StoredDate::toText(read);
    // TZ is restored before anything is compared, because a failing QCOMPARE returns at once and
    // would otherwise leave Berlin time for later tests.
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
    // Read as UTC, the time that falls in Berlin's spring-forward gap is kept unchanged, and it
    // writes back unchanged.
    QCOMPARE(read, fixtures::utc(2024, 3, 31, 2, 30));
    QCOMPARE(written, QStringLiteral("2024-03-31 02:30:00.000"));
}

void TestClipRecord::recordRoundTripsThroughTheStore()
{
    ClipRecord clip = fixtures::textClip(QStringLiteral("hello"), fixtures::utc(2024, 3, 5, 14, 7, 9, 123));
    clip.sourceApp = QStringLiteral("Editor");
    clip.sourceIcon = QStringLiteral("iVBORw0KGgo=");
    clip.metadata = QStringLiteral("{}");
    // A clip has no id until it is inserted.
    QVERIFY(!clip.id);
    const qint64 id = m_store->pool().write([&](Connection &c) {
        clip.insert(c);
        return c.lastInsertRowId();
    });
    // insert sets the clip's id to the new row id.
    QCOMPARE(clip.id, std::optional<qint64>(id));

    const auto raw = m_store->pool().read([&](Connection &c) {
        // typeof shows the storage classes: the content is a blob even for a text clip, and an
        // unset last_pasted_at is SQL NULL rather than empty text.
        return *c.fetchOne(
            QStringLiteral("SELECT typeof(content), created_at, typeof(last_pasted_at) FROM clips WHERE id = ?"), {id});
    });
    QCOMPARE(raw.value(0).toString(), QStringLiteral("blob"));
    QCOMPARE(raw.value(1).toString(), QStringLiteral("2024-03-05 14:07:09.123"));
    QCOMPARE(raw.value(2).toString(), QStringLiteral("null"));

    ClipRecord read = m_store->pool().read([&](Connection &c) {
        return ClipRecord::fromRow(*c.fetchOne(QStringLiteral("SELECT * FROM clips WHERE id = ?"), {id}));
    });
    QCOMPARE(read.id, clip.id);
    QCOMPARE(read.uuid, clip.uuid);
    QCOMPARE(read.clipType, clip.clipType);
    QCOMPARE(read.content, clip.content);
    QCOMPARE(read.textPreview, clip.textPreview);
    QCOMPARE(read.contentHash, clip.contentHash);
    // A clip without a folder reads back as nullopt.
    QCOMPARE(read.folderId, std::optional<qint64>());
    QCOMPARE(read.isDeleted, 0);
    QCOMPARE(read.sourceApp, clip.sourceApp);
    QCOMPARE(read.sourceIcon, clip.sourceIcon);
    QCOMPARE(read.metadata, clip.metadata);
    QCOMPARE(read.createdAt, clip.createdAt);
    QVERIFY(!read.lastPastedAt);

    // An update writes every column but id.
    read.content = QByteArray("bye");
    // Clearing the optional writes NULL.
    read.textPreview.reset();
    read.isDeleted = 1;
    read.createdAt = fixtures::utc(2024, 4, 1, 8, 0);
    // update finds the row by the clip's id and rewrites it.
    m_store->pool().write([&](Connection &c) { read.update(c); });
    const ClipRecord updated = m_store->pool().read([&](Connection &c) {
        return ClipRecord::fromRow(*c.fetchOne(QStringLiteral("SELECT * FROM clips WHERE id = ?"), {id}));
    });
    QCOMPARE(updated.content, QByteArray("bye"));
    QVERIFY(!updated.textPreview);
    QCOMPARE(updated.isDeleted, 1);
    QCOMPARE(updated.createdAt, fixtures::utc(2024, 4, 1, 8, 0));
}

void TestClipRecord::insertRefusesADuplicateUuidAndAMissingDate()
{
    ClipRecord first = fixtures::textClip(QStringLiteral("one"), fixtures::utc(2024, 1, 1, 9, 0));
    m_store->pool().write([&](Connection &c) { first.insert(c); });
    ClipRecord twin = fixtures::textClip(QStringLiteral("two"), fixtures::utc(2024, 1, 1, 9, 1));
    twin.uuid = first.uuid;
    // The duplicate uuid makes the insert fail with db::DatabaseError thrown out of write, and the
    // clip's id stays unset.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_store->pool().write([&](Connection &c) { twin.insert(c); }));
    QVERIFY(!twin.id);

    // An invalid date is refused in the same way.
    ClipRecord undated = fixtures::textClip(QStringLiteral("three"), QDateTime());
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_store->pool().write([&](Connection &c) { undated.insert(c); }));
    QVERIFY(!undated.id);
    // Only the first clip was stored.
    QCOMPARE(m_store->pool().read([](Connection &c) { return ClipRecord::getHistorySize(c); }), 1);
}

void TestClipRecord::imageRowOfEachKind()
{
    m_store->pool().write([](Connection &c) {
        // Two image clips: FILE has its image in a file, INLINE has it in the row.
        for (const char *uuid : {"FILE", "INLINE"}) {
            ClipRecord image = fixtures::textClip(QString(), fixtures::utc(2024, 1, 1, 9, 0));
            image.uuid = QString::fromLatin1(uuid);
            image.clipType = ClipRecord::kTypeImage;
            image.textPreview = ClipRecord::kImagePreview;
            image.insert(c);
        }
        // The file-backed row holds an empty blob and the path of the file.
        c.execute(QStringLiteral(
                      "INSERT INTO clip_images (clip_uuid, image_data, file_size, mime_type, file_path, width, height) "
                      "VALUES (?, ?, ?, 'image/png', ?, 2, 3)"),
                  {QStringLiteral("FILE"), QByteArray(), 10, QStringLiteral("images/FILE.png")});
        // The inline row leaves file_path and the other columns to their defaults.
        c.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size) VALUES (?, ?, ?)"),
                  {QStringLiteral("INLINE"), QByteArray("\x89PNG"), 4});
    });
    m_store->pool().read([](Connection &c) {
        // An unknown uuid gives no row at all.
        QVERIFY(!ClipRecord::imageRow(c, QStringLiteral("UNKNOWN")));
        const auto file = ClipRecord::imageRow(c, QStringLiteral("FILE"));
        // An empty blob reads as present but empty, not as absent.
        QVERIFY(file && file->imageData && file->imageData->isEmpty());
        QCOMPARE(file->filePath, std::optional<QString>(QStringLiteral("images/FILE.png")));
        const auto inline_ = ClipRecord::imageRow(c, QStringLiteral("INLINE"));
        QVERIFY(inline_ && inline_->imageData);
        QCOMPARE(*inline_->imageData, QByteArray("\x89PNG"));
        // A NULL path reads as nullopt.
        QVERIFY(!inline_->filePath);
        // The row's date comes from the column default, in the SQL form.
        QVERIFY(StoredDate::fromText(
                    c.fetchValue(QStringLiteral("SELECT created_at FROM clip_images WHERE clip_uuid = 'INLINE'"))
                        .toString())
                    .isValid());
    });
}

void TestClipRecord::historySizeCountsLiveClips()
{
    // An empty store has no clips in its history.
    QCOMPARE(m_store->pool().read([](Connection &c) { return ClipRecord::getHistorySize(c); }), 0);
    m_store->pool().write([](Connection &c) {
        const qint64 folder = fixtures::insertFolder(c, QStringLiteral("Work"));
        // Counted are a (unfiled), b (in a folder) and c (of the file type). d and e are
        // soft-deleted and not counted, whatever their folder, which leaves 3.
        fixtures::textClip(QStringLiteral("a"), fixtures::utc(2024, 1, 1, 9, 0)).insert(c);
        fixtures::textClip(QStringLiteral("b"), fixtures::utc(2024, 1, 1, 9, 1), 0, folder).insert(c);
        ClipRecord file = fixtures::textClip(QStringLiteral("c"), fixtures::utc(2024, 1, 1, 9, 2));
        file.clipType = ClipRecord::kTypeFile;
        file.insert(c);
        fixtures::textClip(QStringLiteral("d"), fixtures::utc(2024, 1, 1, 9, 3), 1).insert(c);
        fixtures::textClip(QStringLiteral("e"), fixtures::utc(2024, 1, 1, 9, 4), 1, folder).insert(c);
    });
    QCOMPARE(m_store->pool().read([](Connection &c) { return ClipRecord::getHistorySize(c); }), 3);
}

void TestClipRecord::trimKeepsTheNewestLiveClips()
{
    // The dates sit 10 days back, so the soft-deleted clips stay younger than the 30-day purge.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
    m_store->pool().write([&](Connection &c) {
        const qint64 folder = fixtures::insertFolder(c, QStringLiteral("Work"));
        // 150 live clips a minute apart, the oldest ten in a folder; 20 soft-deleted ones older still.
        for (int i = 0; i < 20; ++i)
            fixtures::textClip(QStringLiteral("deleted %1").arg(i), start.addSecs(-3600 + i), 1).insert(c);
        // Live clip i is created at start + 60·i seconds.
        for (int i = 0; i < 150; ++i)
            fixtures::textClip(QStringLiteral("live %1").arg(i), start.addSecs(60 * i), 0,
                               i < 10 ? std::optional<qint64>(folder) : std::nullopt)
                .insert(c);
        // An image clip among the oldest: its image row goes with it.
        ClipRecord image = fixtures::textClip(QString(), start.addSecs(-30));
        image.uuid = QStringLiteral("OLDIMAGE");
        image.clipType = ClipRecord::kTypeImage;
        // The image clip is live as well, giving 151 live clips in all.
        image.insert(c);
        fixtures::insertImageFileRow(c, QStringLiteral("OLDIMAGE"), QStringLiteral("images/OLDIMAGE.png"));
    });
    // 151 live clips against a limit of 100 means 51 go: the image clip and live 0 to 49. Being in
    // a folder does not protect a clip. The deleted clips are younger than 30 days, so they stay.
    const ClipRecord::RemovedRows removed =
        m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 100, 30); });
    // The image file of a removed row is named, for removal once the write has committed.
    QCOMPARE(removed.imageFiles, QStringList{QStringLiteral("images/OLDIMAGE.png")});
    QCOMPARE(removed.clips, 51);
    m_store->pool().read([&](Connection &c) {
        QCOMPARE(ClipRecord::getHistorySize(c), 100);
        // The oldest live clip left is live 50, at start + 3000 seconds.
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT MIN(created_at) FROM clips WHERE is_deleted = 0")).toString(),
                 StoredDate::toText(start.addSecs(60 * 50)));
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE folder_id IS NOT NULL")).toInt(), 0);
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 1")).toInt(), 20);
        // The image row of the removed image clip is gone too.
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clip_images")).toInt(), 0);
    });
    // At the limit, one more clip pushes out exactly the oldest.
    m_store->pool().write([&](Connection &c) {
        fixtures::textClip(QStringLiteral("newest"), QDateTime::currentDateTimeUtc()).insert(c);
        // With autoDeleteDays 0 the purge step is skipped. 101 live clips against a limit of 100
        // remove live 50 only, so live 51 becomes the oldest.
        ClipRecord::trimToLimit(c, 100, 0);
    });
    m_store->pool().read([&](Connection &c) {
        QCOMPARE(ClipRecord::getHistorySize(c), 100);
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT MIN(created_at) FROM clips WHERE is_deleted = 0")).toString(),
                 StoredDate::toText(start.addSecs(60 * 51)));
    });
}

void TestClipRecord::trimPurgesOldDeletedClips()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_store->pool().write([&](Connection &c) {
        // With maxItems 0 only the purge runs. The 31-day deleted clip goes, the 29-day one stays,
        // and the 31-day live clip stays because live clips are never purged.
        fixtures::textClip(QStringLiteral("deleted 31"), now.addDays(-31), 1).insert(c);
        fixtures::textClip(QStringLiteral("deleted 29"), now.addDays(-29), 1).insert(c);
        fixtures::textClip(QStringLiteral("live 31"), now.addDays(-31), 0).insert(c);
        // The SQL default's form, without milliseconds, compares the same way.
        c.execute(QStringLiteral("INSERT INTO clips (uuid, clip_type, content, content_hash, is_deleted, created_at) "
                                 "VALUES ('SQLFORM', 'text', x'', 'h', 1, ?)"),
                  {now.addDays(-40).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // SQLFORM gets an image row in a file, which the purge must name.
        fixtures::insertImageFileRow(c, QStringLiteral("SQLFORM"), QStringLiteral("images/SQLFORM.png"));
    });
    const ClipRecord::RemovedRows removed =
        m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 0, 30); });
    QCOMPARE(removed.imageFiles, QStringList{QStringLiteral("images/SQLFORM.png")});
    // The two removed are "deleted 31" and SQLFORM. SQLFORM's date has no milliseconds but still
    // compares older than the cutoff.
    QCOMPARE(removed.clips, 2);
    const auto left = m_store->pool().read([](Connection &c) {
        QStringList previews;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT text_preview FROM clips ORDER BY created_at")))
            previews.append(row.value(0).toString());
        return previews;
    });
    // Ordered by date, "live 31" (31 days back) comes before "deleted 29".
    QCOMPARE(left, (QStringList{"live 31", "deleted 29"}));
}

void TestClipRecord::trimNamesTheImageFilesOfBothSteps()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Ten live clips (the oldest four beyond a limit of six) and two soft-deleted ones: each of
    // the oldest three live clips and both deleted ones is an image, kept in a file, inline or
    // in a folder; the removed files are named once each, whichever step took their clip.
    QStringList kept;
    m_store->pool().write([&](Connection &c) {
        const qint64 folder = fixtures::insertFolder(c, QStringLiteral("Work"));
        // Inserts an image clip and its image row with a one-byte blob. An invalid QVariant for
        // the file gives a NULL path, meaning an inline image.
        const auto image = [&](const QString &uuid, const QDateTime &at, int deleted, const QVariant &file,
                               std::optional<qint64> in = std::nullopt) {
            ClipRecord clip = fixtures::textClip(ClipRecord::kImagePreview, at, deleted, in);
            clip.uuid = uuid;
            clip.clipType = ClipRecord::kTypeImage;
            clip.insert(c);
            c.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                                     "VALUES (?, x'00', 1, ?)"),
                      {uuid, file});
        };
        // Live clips: three old images, one old text and six new texts, ten in all. With a limit
        // of six, the four old ones go.
        image(QStringLiteral("OLD-FILE"), now.addDays(-3), 0, QStringLiteral("images/OLD-FILE.png"));
        image(QStringLiteral("OLD-INLINE"), now.addDays(-3).addSecs(1), 0, QVariant());
        image(QStringLiteral("OLD-FILED"), now.addDays(-3).addSecs(2), 0, QStringLiteral("images/OLD-FILED.png"),
              folder);
        fixtures::textClip(QStringLiteral("old text"), now.addDays(-3).addSecs(3)).insert(c);
        // Of the deleted clips, the 40-day one is purged and the 1-day one stays, making 5
        // removals in all.
        image(QStringLiteral("GONE-DELETED"), now.addDays(-40), 1, QStringLiteral("images/GONE-DELETED.png"));
        image(QStringLiteral("RECENT-DELETED"), now.addDays(-1), 1, QStringLiteral("images/RECENT-DELETED.png"));
        for (int i = 0; i < 6; ++i) {
            ClipRecord clip = fixtures::textClip(QStringLiteral("new %1").arg(i), now.addSecs(-60 + i));
            clip.insert(c);
            kept.append(clip.uuid);
        }
    });
    const ClipRecord::RemovedRows removed =
        m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 6, 30); });
    // Four over the limit plus one purged.
    QCOMPARE(removed.clips, 5);
    QStringList files = removed.imageFiles;
    // Sorted because the test does not fix the order in which the two steps name their files.
    files.sort();
    // OLD-INLINE has no file to name and the old text has no image, so three names remain: one
    // from the purge and two from the limit step, one of them in a folder.
    QCOMPARE(files, (QStringList{"images/GONE-DELETED.png", "images/OLD-FILE.png", "images/OLD-FILED.png"}));
    // What stays is the six new clips and the recent deleted one.
    kept.append(QStringLiteral("RECENT-DELETED"));
    kept.sort();
    m_store->pool().read([&](Connection &c) {
        QStringList left;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT uuid FROM clips ORDER BY uuid")))
            left.append(row.value(0).toString());
        QCOMPARE(left, kept);
        // Only RECENT-DELETED's image row is left.
        QCOMPARE(c.fetchValue(QStringLiteral("SELECT group_concat(clip_uuid) FROM clip_images")).toString(),
                 QStringLiteral("RECENT-DELETED"));
    });
}

void TestClipRecord::trimLimitsOfZeroChangeNothing_data()
{
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<int>("autoDeleteDays");
    // Zero and negative values both turn off both steps.
    QTest::newRow("both 0") << 0 << 0;
    QTest::newRow("both negative") << -1 << -30;
}

void TestClipRecord::trimLimitsOfZeroChangeNothing()
{
    QFETCH(int, maxItems);
    QFETCH(int, autoDeleteDays);
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-400);
    m_store->pool().write([&](Connection &c) {
        for (int i = 0; i < 5; ++i)
            fixtures::textClip(QStringLiteral("clip %1").arg(i), old.addSecs(i), i % 2).insert(c);
        ClipRecord::trimToLimit(c, maxItems, autoDeleteDays);
    });
    // Nothing was removed.
    QCOMPARE(m_store->pool().read(
                 [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toInt(); }),
             5);
}

void TestClipRecord::trimKeepsTheNewerOfTwoClipsOfOneDate_data()
{
    QTest::addColumn<bool>("withTally");
    QTest::newRow("counted by the tally") << true;
    // A store whose tally was taken out by hand: the trim counts the clips itself.
    QTest::newRow("counted by the trim") << false;
}

void TestClipRecord::trimKeepsTheNewerOfTwoClipsOfOneDate()
{
    QFETCH(bool, withTally);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    // Four live clips, the middle two of one date: a limit of two keeps the newest and, of the
    // two of one date, the one stored later.
    QStringList uuids;
    m_store->pool().write([&](Connection &c) {
        // The triggers and the table are dropped in the same write, before any insert, so no stale
        // tally is left behind.
        if (!withTally)
            c.executeScript(QStringLiteral("DROP TRIGGER clip_tally_insert; DROP TRIGGER clip_tally_delete; "
                                           "DROP TRIGGER clip_tally_update; DROP TABLE clip_tally;"));
        // Created at seconds 0, 5, 5 and 9: the second and third clips share one date.
        for (const int second : {0, 5, 5, 9}) {
            ClipRecord clip = fixtures::textClip(QStringLiteral("clip %1").arg(uuids.size()), start.addSecs(second));
            clip.insert(c);
            uuids.append(clip.uuid);
        }
        // Four live clips against a limit of two remove two: the oldest, and of the tied pair the
        // one with the lower id. That leaves the third and fourth clips.
        QCOMPARE(ClipRecord::trimToLimit(c, 2, 0).clips, 2);
    });
    QStringList left = m_store->pool().read([](Connection &c) {
        QStringList found;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT uuid FROM clips ORDER BY id")))
            found.append(row.value(0).toString());
        return found;
    });
    QCOMPARE(left, (QStringList{uuids[2], uuids[3]}));
}

void TestClipRecord::trimStopsAtItsBudgetHavingRemovedTheOldest_data()
{
    QTest::addColumn<bool>("withTally");
    QTest::newRow("counted by the tally") << true;
    QTest::newRow("counted by the trim") << false;
}

void TestClipRecord::trimStopsAtItsBudgetHavingRemovedTheOldest()
{
    QFETCH(bool, withTally);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    m_store->pool().write([&](Connection &c) {
        if (!withTally)
            c.executeScript(QStringLiteral("DROP TRIGGER clip_tally_insert; DROP TRIGGER clip_tally_delete; "
                                           "DROP TRIGGER clip_tally_update; DROP TABLE clip_tally;"));
        // 1000 live clips a second apart; against a limit of 10, 990 are over it.
        for (int i = 0; i < 1000; ++i)
            fixtures::textClip(QStringLiteral("clip %1").arg(i), start.addSecs(i)).insert(c);
        // Soft-deleted clips old enough to be purged wait for the limit's step.
        for (int i = 0; i < 5; ++i)
            fixtures::textClip(QStringLiteral("deleted %1").arg(i), start.addDays(-40), 1).insert(c);
    });
    // Sums up the live clips and the deleted ones as one line of text, so one comparison checks
    // the count, the oldest date and the deleted count together.
    const auto liveRange = [this] {
        return m_store->pool().read([](Connection &c) {
            const db::Row row = *c.fetchOne(QStringLiteral(
                "SELECT count(*), min(created_at), (SELECT count(*) FROM clips WHERE is_deleted = 1) FROM clips "
                "WHERE is_deleted = 0"));
            return QStringLiteral("%1 from %2, %3 deleted")
                .arg(row.value(0).toLongLong())
                .arg(row.value(1).toString())
                .arg(row.value(2).toLongLong());
        });
    };
    // A budget already spent still lets one step through: the oldest clips go, never the newest.
    const ClipRecord::RemovedRows slice =
        m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 10, 30, QDeadlineTimer(0)); });
    QVERIFY(!slice.complete);
    // Some clips went in the one step allowed, but not all 990.
    QVERIFY2(slice.clips > 0 && slice.clips < 990, qPrintable(QString::number(slice.clips)));
    // After k removals the oldest live clip is the one at start + k seconds, so the removals took
    // the oldest first. The five purgeable deleted clips are still there.
    QCOMPARE(liveRange(), QStringLiteral("%1 from %2, 5 deleted")
                              .arg(1000 - slice.clips)
                              .arg(StoredDate::toText(start.addSecs(slice.clips))));
    // Slices until it is complete.
    int removed = slice.clips;
    // Each call gets an expired budget too; the loop ends only because every slice makes progress
    // until one reports complete.
    for (bool complete = false; !complete;) {
        const ClipRecord::RemovedRows next =
            m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 10, 30, QDeadlineTimer(0)); });
        removed += next.clips;
        complete = next.complete;
    }
    // 990 over the limit plus the 5 purged.
    QCOMPARE(removed, 995);
    // The ten left start at clip 990.
    QCOMPARE(liveRange(), QStringLiteral("10 from %1, 0 deleted").arg(StoredDate::toText(start.addSecs(990))));
}

void TestClipRecord::trimWithinOneStepIsCompleteWhateverItsBudget()
{
    // A save's own trim (a clip or a few over the limit, a few deleted clips to purge) is done
    // in its write even with its budget spent: nothing is handed on to the upkeep.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    m_store->pool().write([&](Connection &c) {
        // 53 live clips against a limit of 50 is 3 over, and 3 deleted clips are 40 days old: 6 to
        // remove.
        for (int i = 0; i < 53; ++i)
            fixtures::textClip(QStringLiteral("clip %1").arg(i), start.addSecs(i)).insert(c);
        for (int i = 0; i < 3; ++i)
            fixtures::textClip(QStringLiteral("deleted %1").arg(i), start.addDays(-40), 1).insert(c);
    });
    const ClipRecord::RemovedRows trimmed =
        m_store->pool().write([](Connection &c) { return ClipRecord::trimToLimit(c, 50, 30, QDeadlineTimer(0)); });
    // Even with its budget spent, a trim this small finishes in one call.
    QVERIFY(trimmed.complete);
    QCOMPARE(trimmed.clips, 6);
    QCOMPARE(m_store->pool().read(
                 [](Connection &c) { return c.fetchValue(QStringLiteral("SELECT count(*) FROM clips")).toInt(); }),
             50);
}

void TestClipRecord::removeDuplicatesKeepsOneCopyPerFolder_data()
{
    // Each copy: "id:folder" of one content, a folder of "-" for none and a "!" after a
    // deleted copy; ids follow the dates. What stays: "id:folder".
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("kept");
    // The newest copy is unfiled and takes the folder of the older filed copy, which then goes.
    QTest::newRow("the newest takes the folder of an older copy")
        << QStringList{"1:Work", "2:-"} << QStringList{"2:Work"};
    // The newest unfiled copy 3 takes Home from copy 2, the newest filed one, and copy 2 goes.
    // Copy 1 stays because Work has no other copy.
    QTest::newRow("the folder of the newest filed copy")
        << QStringList{"1:Work", "2:Home", "3:-"} << QStringList{"1:Work", "3:Home"};
    QTest::newRow("copies in different folders stay")
        << QStringList{"1:Work", "2:Home"} << QStringList{"1:Work", "2:Home"};
    // In Work the older copy 1 goes and copy 2 stays. Copy 4 takes Home from copy 3.
    QTest::newRow("older copies in one folder go")
        << QStringList{"1:Work", "2:Work", "3:Home", "4:-"} << QStringList{"2:Work", "4:Home"};
    QTest::newRow("unfiled copies beside a filed newest go")
        << QStringList{"1:-", "2:-", "3:Work"} << QStringList{"3:Work"};
    // A deleted copy goes, but its folder is not passed on.
    QTest::newRow("a deleted copy's folder is not taken") << QStringList{"1:Work!", "2:-"} << QStringList{"2:-"};
    QTest::newRow("a deleted copy in another folder goes") << QStringList{"1:Home!", "2:Work"} << QStringList{"2:Work"};
    // When every copy is deleted, only the newest stays, in its own place.
    QTest::newRow("all deleted: the newest") << QStringList{"1:Work!", "2:Home!", "3:-!"} << QStringList{"3:-"};
}

void TestClipRecord::removeDuplicatesKeepsOneCopyPerFolder()
{
    QFETCH(QStringList, copies);
    QFETCH(QStringList, kept);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    m_store->pool().write([&](Connection &c) {
        QHash<QString, qint64> folders;
        for (const QString &name : {QStringLiteral("Work"), QStringLiteral("Home")})
            folders.insert(name, fixtures::insertFolder(c, name));
        // Another content, once, in a folder: untouched.
        fixtures::textClip(QStringLiteral("other"), start, 0, folders.value(QStringLiteral("Work"))).insert(c);
        for (const QString &copy : copies) {
            // The number gives the copy's date, in seconds after start. It is also stored in
            // metadata so the check below can name each copy that survives.
            const QStringList parts = copy.split(QLatin1Char(':'));
            const bool deleted = parts[1].endsWith(QLatin1Char('!'));
            const QString folder = deleted ? parts[1].chopped(1) : parts[1];
            // A folder of "-" matches neither folder, so the copy is unfiled.
            ClipRecord clip =
                fixtures::textClip(QStringLiteral("same"), start.addSecs(parts[0].toInt()), deleted,
                                   folders.contains(folder) ? std::optional(folders.value(folder)) : std::nullopt);
            clip.metadata = parts[0];
            clip.insert(c);
        }
        // removeDuplicates runs in the same write as the inserts.
        ClipRecord::removeDuplicates(c);
    });
    const QStringList left = m_store->pool().read([](Connection &c) {
        QStringList found;
        // Content is stored as a blob, so the text is cast to a blob to match it.
        for (const db::Row &row : c.fetchAll(QStringLiteral(
                 "SELECT c.metadata, coalesce(f.name, '-') FROM clips c LEFT JOIN folders f ON f.id = c.folder_id "
                 "WHERE c.content = CAST('same' AS BLOB) ORDER BY c.id")))
            found.append(row.value(0).toString() + QLatin1Char(':') + row.value(1).toString());
        return found;
    });
    QCOMPARE(left, kept);
    // The single clip of another content is left alone.
    QCOMPARE(m_store->pool().read([](Connection &c) {
        return c.fetchValue(QStringLiteral("SELECT count(*) FROM clips WHERE content = CAST('other' AS BLOB)")).toInt();
    }),
             1);
}

void TestClipRecord::tallyFollowsEveryWriteOfTheClips()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Reads the tally and also counts the live clips directly, warning when they differ. It
    // returns the tally, or -1 when there is none, so the warning explains a failed comparison.
    const auto tallied = [this] {
        return m_store->pool().read([](Connection &c) {
            const qint64 counted = ClipRecord::getHistorySize(c);
            const std::optional<qint64> live = ClipTally::liveClips(c);
            if (live != counted)
                qWarning("the tally says %lld where there are %lld live clips", live.value_or(-1), counted);
            return live.value_or(-1);
        });
    };
    QCOMPARE(tallied(), 0);
    ClipRecord kept = fixtures::textClip(QStringLiteral("kept"), now.addSecs(-10));
    m_store->pool().write([&](Connection &c) {
        kept.insert(c);
        fixtures::textClip(QStringLiteral("twice"), now.addSecs(-9)).insert(c);
        fixtures::textClip(QStringLiteral("twice"), now.addSecs(-8)).insert(c);
        fixtures::textClip(QStringLiteral("deleted"), now.addDays(-40), 1).insert(c);
    });
    // Three live clips; the deleted one is not counted.
    QCOMPARE(tallied(), 3);

    // A soft delete, a restore, and writes that leave a clip live or deleted.
    m_store->pool().write([&](Connection &c) { ClipStore::softDelete(c, kept.uuid); });
    QCOMPARE(tallied(), 2);
    // Soft-deleting the same clip again does not take the tally down twice.
    m_store->pool().write([&](Connection &c) { ClipStore::softDelete(c, kept.uuid); });
    QCOMPARE(tallied(), 2);
    // Restoring through update, updating twice more and moving the clip to the top raise the tally
    // by one only.
    m_store->pool().write([&](Connection &c) {
        kept.isDeleted = 0;
        kept.update(c);
        kept.update(c);
        ClipStore::moveToTop(c, *kept.id, std::nullopt, std::nullopt);
    });
    QCOMPARE(tallied(), 3);
    m_store->pool().write(
        [&](Connection &c) { c.execute(QStringLiteral("UPDATE clips SET is_deleted = 2 WHERE is_deleted = 1")); });
    QCOMPARE(tallied(), 3);

    // The removals of whole rows: a copy of the same text, an old deleted clip, the oldest
    // beyond the limit, then every clip.
    QCOMPARE(m_store->pool().write([](Connection &c) { return ClipRecord::removeDuplicates(c); }).clips, 1);
    QCOMPARE(tallied(), 2);
    m_store->pool().write([](Connection &c) {
        c.execute(QStringLiteral("UPDATE clips SET is_deleted = 1 WHERE is_deleted = 2"));
        // One live clip over the limit of 1, plus the 40-day deleted clip that is purged.
        QCOMPARE(ClipRecord::trimToLimit(c, 1, 30).clips, 2);
    });
    QCOMPARE(tallied(), 1);
    // Removing every clip brings the tally to 0.
    m_store->pool().write([](Connection &c) { ClipRecord::deleteAll(c); });
    QCOMPARE(tallied(), 0);
    // A write that fails takes its change of the tally back with it.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_store->pool().write([&](Connection &c) {
        fixtures::textClip(QStringLiteral("lost"), now).insert(c);
        c.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
    }));
    QCOMPARE(tallied(), 0);
}

void TestClipRecord::startMendsADamagedTally_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("why");
    // Each row holds the statements that damage the tally and the reason the warning should give.
    QTest::newRow("row gone") << "DELETE FROM clip_tally"
                              << "its count is missing";
    QTest::newRow("trigger gone") << "DROP TRIGGER clip_tally_update"
                                  << "a part of it is missing";
    QTest::newRow("all gone") << "DROP TRIGGER clip_tally_insert; DROP TRIGGER clip_tally_delete; "
                                 "DROP TRIGGER clip_tally_update; DROP TABLE clip_tally"
                              << "a part of it is missing";
}

void TestClipRecord::startMendsADamagedTally()
{
    QFETCH(QString, damage);
    QFETCH(QString, why);
    // The same file is reopened below.
    const QString path = m_dir->filePath(QStringLiteral("quellbox.db"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_store->pool().write([&](Connection &c) {
        for (int i = 0; i < 4; ++i)
            fixtures::textClip(QStringLiteral("clip %1").arg(i), now.addSecs(i), i == 0 ? 1 : 0).insert(c);
        c.executeScript(damage);
    });
    // The store is closed so that the next open finds the damage.
    m_store.reset();
    {
        // The capture is scoped to the open, so only the open's database messages are checked.
        LogCapture log({kDatabaseLog});
        m_store = AppDatabase::open(path);
        // Exactly one warning, giving the reason for the rebuild.
        QCOMPARE(log.texts(QtWarningMsg), QStringList{QStringLiteral("The clip tally is made again: ") + why});
    }
    m_store->pool().read([](Connection &c) {
        QVERIFY(ClipTally::isComplete(c));
        // The rebuilt tally counts the three live clips.
        QCOMPARE(ClipTally::liveClips(c), std::optional<qint64>(3));
    });
    // It follows the clips again, and a mended store opens without a word.
    m_store->pool().write([&](Connection &c) { fixtures::textClip(QStringLiteral("new"), now).insert(c); });
    m_store.reset();
    LogCapture log({kDatabaseLog});
    m_store = AppDatabase::open(path);
    QCOMPARE(log.texts(QtWarningMsg), QStringList{});
    QCOMPARE(m_store->pool().read([](Connection &c) { return ClipTally::liveClips(c); }), std::optional<qint64>(4));
}

// Builds a main that runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestClipRecord)
#include "tst_ClipRecord.moc"
