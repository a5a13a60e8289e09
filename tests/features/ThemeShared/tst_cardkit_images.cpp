/*
 * Checks how ThemeClipCardLogic gets the bytes of an image clip. fetchImageDataNow answers on the
 * calling thread; fetchImageData answers later, through the event loop, to a context object. Both
 * share imageDataCache, a byte-limited cache keyed by clip uuid. Inline content is returned and
 * not cached. Otherwise the clip's image row is read from the store, and any file path it names is
 * checked and read from disk, with failures logged under the image-load category and durations
 * under the timing category. Bytes read from the store are cached; misses and errors are not. init
 * restores the default byte limit before each test because one test lowers it.
 */
#include "common/CardKitFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/FinishesWithin.h"

#include "features/ThemeShared/ImageDataCache.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

using namespace cardkit;
using ThemeClipCardLogic::fetchImageData;
using ThemeClipCardLogic::fetchImageDataNow;
using ThemeClipCardLogic::imageDataCache;

namespace {

// Waits for fetchImageData's answer, checking it arrives later on this (the main) thread.
struct Fetched {
    // Set only by the callback; tests check it is still false straight after the call and true
    // after waiting.
    bool delivered = false;
    bool onMainThread = false;
    // The answer as delivered; nullopt means no image bytes were found.
    std::optional<QByteArray> bytes;
};

// Starts an asynchronous fetch and returns the state its callback fills in. The callback holds its
// own shared pointer, so the state outlives this function and the test can poll it.
std::shared_ptr<Fetched> startFetch(const ClipRecord &clip, QObject *context)
{
    auto fetched = std::make_shared<Fetched>();
    fetchImageData(clip, context, [fetched](const std::optional<QByteArray> &bytes) {
        fetched->delivered = true;
        // Compares the delivering thread with the application's main thread, the thread of every
        // context used here.
        fetched->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        fetched->bytes = bytes;
    });
    return fetched;
}

} // namespace

class CardKitImagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void inlineBytesAreReturnedAndNotCached();
    void fileBytesAreCachedAndServedFromTheCache();
    void missingFileLogsEveryTimeAndCachesNothing();
    void unreadableOrRefusedPathsGiveNothing();
    void rowsWithoutFilePathGiveTheirOwnBytes();
    void clipWithoutImageRowGivesNothing();
    void textAndFileClipsGiveNothing();
    void timingLines();
    void storeErrorGivesNothingAfterTheThrewLine();
    void cacheStaysUnderItsByteLimit();
    void deliveryIsLaterAndOnTheContextThread();
    void goneContextGetsNothingButTheCacheFills();
    void concurrentLoadsOfTheSameClip();

private:
    // Receiver for most fetches; it lives as long as the test object, so deliveries to it are not
    // dropped during a test.
    QObject m_context;
};

void CardKitImagesTest::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    AppDatabase::shared();
}

void CardKitImagesTest::init()
{
    // The cache is shared by every test and cacheStaysUnderItsByteLimit lowers its limit, so each
    // test starts from the default.
    imageDataCache().setMaxBytes(ImageDataCache::kDefaultMaxBytes);
}

void CardKitImagesTest::inlineBytesAreReturnedAndNotCached()
{
    // Not in the store at all: inline bytes need no store read.
    const QByteArray png = pictureBytes("png");
    const ClipRecord clip = imageClip(png);
    // The synchronous and the asynchronous path both return the inline bytes.
    QCOMPARE(fetchImageDataNow(clip), std::optional<QByteArray>(png));
    auto fetched = startFetch(clip, &m_context);
    QTRY_VERIFY(fetched->delivered);
    QCOMPARE(fetched->bytes, std::optional<QByteArray>(png));
    QVERIFY(!imageDataCache().contains(clip.uuid));

    // Inline bytes win even over a stored image of the same uuid.
    ClipRecord stored = storedImageWithFile(pictureBytes("png", Qt::blue));
    // After content is overwritten, the clip's stored row is ignored; the cache check below shows
    // nothing was read into the cache either.
    stored.content = png;
    QCOMPARE(fetchImageDataNow(stored), std::optional<QByteArray>(png));
    QVERIFY(!imageDataCache().contains(stored.uuid));
}

void CardKitImagesTest::fileBytesAreCachedAndServedFromTheCache()
{
    const QByteArray png = pictureBytes("png", Qt::green);
    const ClipRecord clip = storedImageWithFile(png);
    auto fetched = startFetch(clip, &m_context);
    QTRY_VERIFY(fetched->delivered);
    QCOMPARE(fetched->bytes, std::optional<QByteArray>(png));
    // A read from the store fills the cache under the clip's uuid.
    QVERIFY(imageDataCache().contains(clip.uuid));

    // The file is gone now; the cache still answers, without a log line.
    QVERIFY(QFile::remove(imageFilePath(clip)));
    LogCapture log({kImageLoadCategory});
    QCOMPARE(fetchImageDataNow(clip), std::optional<QByteArray>(png));
    fetched = startFetch(clip, &m_context);
    QTRY_VERIFY(fetched->delivered);
    QCOMPARE(fetched->bytes, std::optional<QByteArray>(png));
    QVERIFY(log.texts(kImageLoadCategory).isEmpty());
}

void CardKitImagesTest::missingFileLogsEveryTimeAndCachesNothing()
{
    ClipRecord clip = imageClip();
    // The row names a file that is not on disk and also carries yellow bytes of its own; once a
    // path is set, those bytes are not used.
    storeImageClip(clip, relativeImagePath(clip), pictureBytes("png", Qt::yellow));
    LogCapture log({kImageLoadCategory, kTimingCategory});
    QCOMPARE(fetchImageDataNow(clip), std::nullopt);
    auto fetched = startFetch(clip, &m_context);
    QTRY_VERIFY(fetched->delivered);
    QCOMPARE(fetched->bytes, std::nullopt); // the row's own bytes are not tried
    QVERIFY(!imageDataCache().contains(clip.uuid));

    const QStringList lines = log.texts(kImageLoadCategory, QtCriticalMsg);
    // Two lines, one for each call, because a failure is not cached and the second call reads
    // again.
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines)
        QVERIFY2(
            line.startsWith(QStringLiteral("Image file missing or unreadable at %1: ").arg(relativeImagePath(clip))),
            qPrintable(line));

    // Nothing was cached, so the next call reads again and finds the file that came back.
    const QByteArray png = pictureBytes("png", Qt::cyan);
    // The file now appears at the same path; the next call reads and caches it without adding a
    // log line.
    QVERIFY(writeFile(imageFilePath(clip), png));
    QCOMPARE(fetchImageDataNow(clip), std::optional<QByteArray>(png));
    QVERIFY(imageDataCache().contains(clip.uuid));
    QCOMPARE(log.texts(kImageLoadCategory).size(), 2);
}

void CardKitImagesTest::unreadableOrRefusedPathsGiveNothing()
{
    // A folder where the image file should be.
    ClipRecord folderInstead = imageClip();
    // mkpath creates a folder at exactly the path where the image file should be.
    QVERIFY(QDir().mkpath(imageFilePath(folderInstead)));
    storeImageClip(folderInstead, relativeImagePath(folderInstead));
    // A row that names a file outside the program folder.
    ClipRecord outside = imageClip();
    // The stored relative path climbs out of the images folder with ../ segments.
    storeImageClip(outside, QStringLiteral("images/../../outside.png"), pictureBytes("png"));
    // A link planted in the images folder, to a picture outside it.
    QTemporaryDir elsewhere;
    const QString picture = elsewhere.filePath(QStringLiteral("private.png"));
    QVERIFY(writeFile(picture, pictureBytes("png")));
    ClipRecord linked = imageClip();
    // A symbolic link in the images folder that points to a file outside it; the third log line
    // checked below names this reason.
    QVERIFY(QFile::link(picture, imageFilePath(linked)));
    storeImageClip(linked, relativeImagePath(linked));
    // Put in its place by another program: a pipe nobody writes to, and a 4 GB file.
    ClipRecord piped = imageClip();
    // makePipe puts a named pipe where the file should be. qScopeGuard runs the callable from
    // openingTheOtherEndOf when this function returns, on any exit path.
    QVERIFY(makePipe(imageFilePath(piped)));
    storeImageClip(piped, relativeImagePath(piped));
    const auto unblock = qScopeGuard(openingTheOtherEndOf(imageFilePath(piped)));
    ClipRecord huge = imageClip();
    {
        QFile file(imageFilePath(huge));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4LL keeps the product in 64 bits; 4 * 1024 * 1024 * 1024 as plain int would overflow.
        QVERIFY(file.resize(4LL * 1024 * 1024 * 1024));
    }
    storeImageClip(huge, relativeImagePath(huge));

    LogCapture log({kImageLoadCategory, kTimingCategory});
    QCOMPARE(fetchImageDataNow(folderInstead), std::nullopt);
    QCOMPARE(fetchImageDataNow(outside), std::nullopt);
    QCOMPARE(fetchImageDataNow(linked), std::nullopt);
    const std::optional<QByteArray> unset = QByteArray("not asked");
    std::optional<QByteArray> fromPipe = unset, fromHugeFile = unset, fromPipeAgain = unset;
    // A read that blocked on the pipe or pulled in all 4 GB would not finish inside the 10-second
    // bound.
    QVERIFY(finishesWithin(10s, [&] {
        fromPipe = fetchImageDataNow(piped);
        fromHugeFile = fetchImageDataNow(huge);
        // Asked again, a refused file is not said again.
        fromPipeAgain = fetchImageDataNow(piped);
    }));
    QCOMPARE(fromPipe, std::nullopt);
    QCOMPARE(fromHugeFile, std::nullopt);
    QCOMPARE(fromPipeAgain, std::nullopt);
    for (const ClipRecord &clip : {folderInstead, outside, linked, piped, huge})
        QVERIFY(!imageDataCache().contains(clip.uuid));
    const QStringList lines = log.texts(kImageLoadCategory, QtCriticalMsg);
    // One line per refused clip, in call order; the second pipe call adds nothing.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(
        QStringLiteral("Image file missing or unreadable at %1: ").arg(relativeImagePath(folderInstead))));
    QVERIFY(lines[1].startsWith(QStringLiteral("Image file missing or unreadable at images/../../outside.png: ")));
    QVERIFY2(lines[2].startsWith(
                 QStringLiteral("Image file missing or unreadable at %1: ").arg(relativeImagePath(linked))) &&
                 lines[2].contains(QLatin1String("outside the images folder")),
             qPrintable(lines[2]));
    // The pipe and the oversized file are refused by checks on the file itself, and each gets an
    // exact reason.
    QCOMPARE(lines[3], QStringLiteral("Image file missing or unreadable at %1: it is not a regular file")
                           .arg(relativeImagePath(piped)));
    QCOMPARE(lines[4], QStringLiteral("Image file missing or unreadable at %1: it is larger than 268435456 bytes")
                           .arg(relativeImagePath(huge)));
    // The 4 GB file is not inside a QTemporaryDir, so it is removed here by hand.
    QVERIFY(QFile::remove(imageFilePath(huge)));
}

void CardKitImagesTest::rowsWithoutFilePathGiveTheirOwnBytes()
{
    const QByteArray png = pictureBytes("png", Qt::magenta);
    ClipRecord withBytes = imageClip();
    // std::nullopt as the path means the row holds its bytes in the store itself; they are
    // returned and cached.
    storeImageClip(withBytes, std::nullopt, png);
    QCOMPARE(fetchImageDataNow(withBytes), std::optional<QByteArray>(png));
    QVERIFY(imageDataCache().contains(withBytes.uuid));

    // An empty blob is a value: returned and cached as empty bytes.
    ClipRecord empty = imageClip();
    storeImageClip(empty, std::nullopt, QByteArray(""));
    const std::optional<QByteArray> bytes = fetchImageDataNow(empty);
    QVERIFY(bytes.has_value());
    QVERIFY(bytes->isEmpty());
    QVERIFY(imageDataCache().contains(empty.uuid));
}

void CardKitImagesTest::clipWithoutImageRowGivesNothing()
{
    ClipRecord clip = imageClip();
    // Only the clips row is written and no image row, so the lookup finds nothing and logs
    // nothing.
    AppDatabase::shared().pool().write([&](db::Connection &connection) { clip.insert(connection); });
    LogCapture log({kImageLoadCategory});
    QCOMPARE(fetchImageDataNow(clip), std::nullopt);
    QVERIFY(!imageDataCache().contains(clip.uuid));
    QVERIFY(log.texts(kImageLoadCategory).isEmpty());
}

void CardKitImagesTest::textAndFileClipsGiveNothing()
{
    // Even with a stored image under their uuid, only image clips are loaded.
    const QByteArray png = pictureBytes("png");
    ClipRecord text = imageClip(png);
    // A text clip with inline picture bytes and a file clip with a stored image row: both give
    // nullopt, because the clip type is checked before any bytes are looked at.
    text.clipType = ClipRecord::kTypeText;
    ClipRecord file = imageClip();
    file.clipType = ClipRecord::kTypeFile;
    storeImageClip(file, std::nullopt, png);

    LogCapture log({kImageLoadCategory, kTimingCategory});
    // Timing debug output is switched on here, with the database info category still off, so an
    // empty timing log shows that no load was even timed.
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Timing.debug=true\n"
                                                    "me.kelmor.quellbox.AppDatabase.info=false"));
    for (const ClipRecord &clip : {text, file}) {
        QCOMPARE(fetchImageDataNow(clip), std::nullopt);
        auto fetched = startFetch(clip, &m_context);
        QTRY_VERIFY(fetched->delivered);
        QCOMPARE(fetched->bytes, std::nullopt);
        QVERIFY(!imageDataCache().contains(clip.uuid));
    }
    // Restores the rules initTestCase set, before the log checks run.
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    QVERIFY(log.texts(kImageLoadCategory).isEmpty());
    QVERIFY(log.texts(kTimingCategory).isEmpty());
}

void CardKitImagesTest::timingLines()
{
    const ClipRecord found = storedImageWithFile(pictureBytes("png"));
    ClipRecord missing = imageClip();
    storeImageClip(missing, relativeImagePath(missing));

    LogCapture log({kTimingCategory, kImageLoadCategory});
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Timing.debug=true\n"
                                                    "me.kelmor.quellbox.AppDatabase.info=false"));
    // Three calls, three debug lines. The first store load logs a disk-load line and a fetch line,
    // the cached call logs nothing, and the missing file logs a fetch line plus one critical
    // "threw" line for the disk load.
    fetchImageDataNow(found);
    fetchImageDataNow(found); // from the cache: no timing
    fetchImageDataNow(missing);
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));

    // Durations are printed with exactly two decimals and end the line with " ms".
    const QString ms = QStringLiteral(R"( \d+\.\d\d ms$)");
    const QStringList debug = log.texts(kTimingCategory, QtDebugMsg);
    QCOMPARE(debug.size(), 3);
    QVERIFY2(QRegularExpression(QStringLiteral("^⏱ load image from disk took") + ms).match(debug[0]).hasMatch(),
             qPrintable(debug[0]));
    // The fetch line names the clip by the first eight characters of its uuid.
    QVERIFY2(QRegularExpression(QStringLiteral("^⏱ fetch image for display \\(%1\\) took").arg(found.uuid.left(8)) + ms)
                 .match(debug[1])
                 .hasMatch(),
             qPrintable(debug[1]));
    QVERIFY(debug[2].startsWith(QStringLiteral("⏱ fetch image for display (%1) took").arg(missing.uuid.left(8))));
    const QStringList errors = log.texts(kTimingCategory, QtCriticalMsg);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^⏱ load image from disk threw after") + ms).match(errors[0]).hasMatch(),
             qPrintable(errors[0]));
}

void CardKitImagesTest::storeErrorGivesNothingAfterTheThrewLine()
{
    const ClipRecord clip = imageClip();
    // A store whose image table is missing makes the read fail.
    AppDatabase::shared().pool().write([](db::Connection &connection) {
        // Renaming the image table makes the store read throw. It is renamed back straight after
        // the call, before any check can fail and leave the shared store broken for later tests.
        connection.execute(QStringLiteral("ALTER TABLE clip_images RENAME TO clip_images_away"));
    });
    LogCapture log({kImageLoadCategory, kTimingCategory});
    const std::optional<QByteArray> bytes = fetchImageDataNow(clip);
    AppDatabase::shared().pool().write([](db::Connection &connection) {
        connection.execute(QStringLiteral("ALTER TABLE clip_images_away RENAME TO clip_images"));
    });
    QCOMPARE(bytes, std::nullopt);
    QVERIFY(!imageDataCache().contains(clip.uuid));
    // A store error appears only as one critical timing line for the fetch, not as an image-load
    // line, and nothing is cached.
    const QStringList errors = log.texts(kTimingCategory, QtCriticalMsg);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QStringLiteral("⏱ fetch image for display (%1) threw after ").arg(clip.uuid.left(8))),
             qPrintable(errors[0]));
    QVERIFY(log.texts(kImageLoadCategory).isEmpty());
}

void CardKitImagesTest::cacheStaysUnderItsByteLimit()
{
    // Three 4096-byte units, 12288 bytes. Each of the six entries is 4000 bytes, so three fit
    // (12000) and a fourth (16000) would not.
    const qsizetype limit = 3 * 4096;
    imageDataCache().setMaxBytes(limit);
    QVERIFY(imageDataCache().totalBytes() <= limit);

    QList<ClipRecord> clips;
    for (int i = 0; i < 6; ++i) {
        ClipRecord clip = imageClip();
        // Each clip's bytes repeat a different letter and are stored in the row with no file path.
        storeImageClip(clip, std::nullopt, QByteArray(4000, char('a' + i)));
        clips.append(clip);
    }
    for (const ClipRecord &clip : std::as_const(clips)) {
        QCOMPARE(fetchImageDataNow(clip)->size(), 4000);
        QVERIFY(imageDataCache().totalBytes() <= limit);
    }
    // The most recent ones stay, the oldest went first.
    QVERIFY(imageDataCache().contains(clips.last().uuid));
    QVERIFY(!imageDataCache().contains(clips.first().uuid));

    // Bytes larger than the whole limit are returned but never kept.
    ClipRecord large = imageClip();
    // limit + 1 bytes cannot fit even in an empty cache; they are still returned, and the recent
    // entries are not pushed out for them.
    storeImageClip(large, std::nullopt, QByteArray(limit + 1, 'z'));
    QCOMPARE(fetchImageDataNow(large)->size(), limit + 1);
    QVERIFY(!imageDataCache().contains(large.uuid));
    QVERIFY(imageDataCache().totalBytes() <= limit);
    QVERIFY(imageDataCache().contains(clips.last().uuid));

    // A lower limit drops entries at once.
    imageDataCache().setMaxBytes(4096);
    QVERIFY(imageDataCache().totalBytes() <= 4096);
}

void CardKitImagesTest::deliveryIsLaterAndOnTheContextThread()
{
    const QByteArray png = pictureBytes("png");
    // Fetching once caches this clip. The second stored clip stays uncached, so the loop covers
    // inline bytes, a cache hit and a store read.
    const ClipRecord cached = storedImageWithFile(png);
    QVERIFY(fetchImageDataNow(cached).has_value());
    const ClipRecord uncached = storedImageWithFile(png);

    for (const ClipRecord &clip : {imageClip(png), cached, uncached}) {
        auto fetched = startFetch(clip, &m_context);
        QVERIFY(!fetched->delivered); // even inline bytes and cache hits come through the event loop
        QTRY_VERIFY(fetched->delivered);
        QVERIFY(fetched->onMainThread);
        QCOMPARE(fetched->bytes, std::optional<QByteArray>(png));
    }
}

void CardKitImagesTest::goneContextGetsNothingButTheCacheFills()
{
    const ClipRecord clip = storedImageWithFile(pictureBytes("png"));
    // Owned here so it can be destroyed while the load is still running.
    auto context = std::make_unique<QObject>();
    auto fetched = startFetch(clip, context.get());
    // The context is deleted before the event loop runs, so the callback must not be called, while
    // the background load still fills the cache.
    context.reset();
    QTRY_VERIFY(imageDataCache().contains(clip.uuid));
    // waitUntilIdle lets any queued delivery run; delivered staying false then shows the answer
    // was dropped, not just late.
    QVERIFY(waitUntilIdle());
    QVERIFY(!fetched->delivered);
}

void CardKitImagesTest::concurrentLoadsOfTheSameClip()
{
    const QByteArray png = pictureBytes("png", Qt::darkGreen, QSize(64, 64));
    const ClipRecord clip = storedImageWithFile(png);
    QList<std::shared_ptr<Fetched>> all;
    // Eight fetches of one uncached clip all start before any finishes. Each must still get the
    // full bytes, and the cache ends up holding that same value.
    for (int i = 0; i < 8; ++i)
        all.append(startFetch(clip, &m_context));
    for (const auto &fetched : std::as_const(all)) {
        QTRY_VERIFY(fetched->delivered);
        QCOMPARE(fetched->bytes, std::optional<QByteArray>(png));
    }
    QCOMPARE(imageDataCache().object(clip.uuid), std::optional<QByteArray>(png));
}

QTEST_MAIN(CardKitImagesTest)
#include "tst_cardkit_images.moc"
