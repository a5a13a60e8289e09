// Clip store figures on a store of 100,000 text clips of about 230 bytes: its size on disk per
// clip, one page of the clip list (all clips, one folder, a search), one save with the history
// trim, as the capture road does it, and the captures and disk space after the limit is lowered
// from 100,000 to 50.
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/CaseFolding.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "common/ClipFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include <sqlite3.h>

namespace {

constexpr int kClipCount = 100000;
constexpr int kFolderCount = 10;
constexpr int kPageSize = 30;
// The settings' defaults.
constexpr int kDefaultMaxItems = 50;
constexpr int kDefaultAutoDeleteDays = 30;
// The limit the store is measured at: close to the 100,000 clips of the store.
constexpr int kLargestLimit = 95000;

const QString kPageQuery =
    QStringLiteral("SELECT * FROM clips WHERE is_deleted = 0 ORDER BY created_at DESC LIMIT ? OFFSET 0");
const QString kFolderPageQuery = QStringLiteral(
    "SELECT * FROM clips WHERE is_deleted = 0 AND folder_id = ? ORDER BY created_at DESC LIMIT ? OFFSET 0");

// One clip in 10,000 holds this word, in this letter case.
const QString kRareWord = QStringLiteral("Zqx");
// The length of the clips' texts in UTF-8 bytes, about.
constexpr int kTextBytes = 230;

// Words in other scripts and letter cases, each in one clip of so many: what a search must
// find in any letter case.
const QList<std::pair<int, QString>> kWordsElsewhere = {
    {50, QStringLiteral("Ärger über Öl")}, {70, QStringLiteral("ΟΔΥΣΣΕΥΣ")},  {80, QStringLiteral("οδυσσευς")},
    {90, QStringLiteral("ДОБРЫЙ ДЕНЬ")},   {110, QStringLiteral("İstanbul")}, {130, QStringLiteral("東京都の天気")},
    {150, QStringLiteral("🎉🎉🎉")},
};

// A made-up word of one to four syllables, drawn by `random`.
QString word(std::mt19937 &random)
{
    static const char *const syllables[] = {"ka", "re", "to", "mi", "su", "ne", "lo", "pa", "ri", "de", "an", "er",
                                            "in", "on", "st", "th", "ch", "sh", "ou", "ea", "ve", "gu", "bo", "ly"};
    QString made;
    const int count = 1 + int(random() % 4);
    for (int i = 0; i < count; ++i)
        made += QLatin1String(syllables[random() % std::size(syllables)]);
    if (random() % 8 == 0)
        made[0] = made[0].toUpper();
    return made;
}

// Clip number n's text: "Clip number n: ", made-up words up to about kTextBytes, now and then
// a word of kWordsElsewhere or kRareWord. The same n always gives the same text.
QString clipText(int n)
{
    std::mt19937 random(quint32(n) * 2654435761u);
    QString text = QStringLiteral("Clip number %1: ").arg(n);
    for (const auto &[every, elsewhere] : kWordsElsewhere) {
        if (n % every == 3)
            text += elsewhere + QLatin1Char(' ');
    }
    if (n % 10000 == 1234)
        text += kRareWord + QLatin1Char(' ');
    while (text.toUtf8().size() < kTextBytes)
        text += word(random) + QLatin1Char(' ');
    return text;
}

ClipRecord textClip(int n, const QDateTime &createdAt)
{
    ClipRecord clip = testclips::textClip(clipText(n));
    clip.sourceApp = QStringLiteral("Editor");
    clip.createdAt = createdAt;
    return clip;
}

// A store of kClipCount text clips a second apart, ending now: one in four in one of ten
// folders, one in twenty soft-deleted.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    int serial = kClipCount;

    explicit Store(int clips = kClipCount) : serial(clips)
    {
        database = AppDatabase::open(dir.filePath(QStringLiteral("quellbox.db")));
        QElapsedTimer timer;
        timer.start();
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-clips);
        database->pool().write([&](db::Connection &c) {
            for (int f = 1; f <= kFolderCount; ++f)
                c.execute(QStringLiteral("INSERT INTO folders (name, created_at, order_index) VALUES (?, ?, ?)"),
                          {QStringLiteral("Folder %1").arg(f), QStringLiteral("2024-01-01 09:00:00.000"), f});
        });
        constexpr int kBatch = 10000;
        for (int first = 0; first < clips; first += kBatch) {
            database->pool().write([&](db::Connection &c) {
                for (int i = first; i < std::min(first + kBatch, clips); ++i) {
                    ClipRecord clip = textClip(i, start.addSecs(i));
                    if (i % 4 == 0)
                        clip.folderId = 1 + (i / 4) % kFolderCount;
                    clip.isDeleted = i % 20 == 7 ? 1 : 0;
                    clip.insert(c);
                }
            });
        }
        std::fprintf(stderr, "filled a store with %d clips in %lld ms\n", clips, qint64(timer.elapsed()));
    }

    db::DatabasePool &pool() { return database->pool(); }
};

// The store's file per stored clip once its log is written back, and what each table and
// index of it takes.
void reportDiskUse(Store &store)
{
    const QString path = store.dir.filePath(QStringLiteral("quellbox.db"));
    {
        // Outside any transaction of the pool's, which the log cannot be written back inside.
        db::Connection writer(path, db::Connection::Access::ReadWrite);
        writer.fetchAll(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const qint64 clips = store.pool().read(
        [](db::Connection &c) { return c.fetchValue(QStringLiteral("SELECT count(*) FROM clips")).toLongLong(); });
    std::fprintf(stderr, "on disk: %.0f bytes per stored clip (%lld clips, %lld bytes)\n",
                 double(QFileInfo(path).size()) / double(clips), clips, qint64(QFileInfo(path).size()));
    // Per table and index: its bytes per clip and how full its pages are; then the free pages.
    store.pool().read([clips](db::Connection &c) {
        for (const db::Row &row :
             c.fetchAll(QStringLiteral("SELECT name, sum(pgsize) AS bytes, 1.0 - 1.0 * sum(unused) / sum(pgsize) FROM "
                                       "dbstat GROUP BY name HAVING bytes > 4096 ORDER BY bytes DESC")))
            std::fprintf(stderr, "  %-34s %6.0f  (pages %2.0f%% full)\n", qPrintable(row.value(0).toString()),
                         row.value(1).toDouble() / double(clips), 100 * row.value(2).toDouble());
        const double freeBytes = c.fetchValue(QStringLiteral("PRAGMA freelist_count")).toDouble() *
                                 c.fetchValue(QStringLiteral("PRAGMA page_size")).toDouble();
        std::fprintf(stderr, "  %-34s %6.0f\n", "free pages", freeBytes / double(clips));
    });
}

Store &pageStore()
{
    static Store store;
    static const bool reported = (reportDiskUse(store), true);
    (void)reported;
    return store;
}

void BM_PageOfAllClips(benchmark::State &state)
{
    Store &store = pageStore();
    for (auto _ : state) {
        auto clips = store.pool().read([](db::Connection &c) {
            QList<ClipRecord> page;
            for (const db::Row &row : c.fetchAll(kPageQuery, {kPageSize}))
                page.append(ClipRecord::fromRow(row));
            return page;
        });
        if (clips.size() != kPageSize)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(BM_PageOfAllClips)->Unit(benchmark::kMicrosecond);

void BM_PageOfOneFolder(benchmark::State &state)
{
    Store &store = pageStore();
    for (auto _ : state) {
        auto clips = store.pool().read([](db::Connection &c) {
            QList<ClipRecord> page;
            for (const db::Row &row : c.fetchAll(kFolderPageQuery, {3, kPageSize}))
                page.append(ClipRecord::fromRow(row));
            return page;
        });
        if (clips.size() != kPageSize)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(BM_PageOfOneFolder)->Unit(benchmark::kMicrosecond);

// Every live clip whose preview holds `search` in any letter case, newest first: the
// reference both reads of a search must match, folded and compared here in C++.
QStringList expectedMatches(Store &store, const QString &search)
{
    const QString folded = CaseFolding::fold(search);
    return store.pool().read([&folded](db::Connection &c) {
        QStringList uuids;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT uuid, text_preview FROM clips WHERE is_deleted = 0 "
                                                            "ORDER BY created_at DESC, id DESC"))) {
            if (CaseFolding::fold(row.value(1).toString()).contains(folded))
                uuids.append(row.value(0).toString());
        }
        return uuids;
    });
}

// The first page of a search, as the panel reads it, against the same read by a scan of every
// preview. Before timing, both read every match of the search and must agree with the
// reference.
void BM_Search(benchmark::State &state, const QString &search, bool scanOnly)
{
    Store &store = pageStore();
    const auto read = [&store, &search](int limit, bool scan) {
        const ClipStore::PageQuery query = ClipStore::pageQuery(search, std::nullopt, 0, limit);
        ClipStore::PageQuery scanQuery;
        scanQuery.sql = query.sql;
        scanQuery.arguments = query.arguments;
        QStringList uuids;
        for (const ClipRecord &clip :
             store.pool().read([&](db::Connection &c) { return ClipStore::readPage(c, scan ? scanQuery : query); }))
            uuids.append(clip.uuid);
        return uuids;
    };
    const QStringList matches = expectedMatches(store, search);
    if (matches != read(kClipCount, false) || matches != read(kClipCount, true)) {
        state.SkipWithError("a read differs from the reference");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read(kPageSize, scanOnly));
    state.SetLabel(QStringLiteral("%1 matches%2").arg(matches.size()).arg(scanOnly ? ", scan" : "").toStdString());
}
// The query table: a search and how it is read (the page the panel reads, or the scan alone).
#define SEARCH_ROW(name, text)                                                                                         \
    BENCHMARK_CAPTURE(BM_Search, name, text, false)->Unit(benchmark::kMicrosecond);                                    \
    BENCHMARK_CAPTURE(BM_Search, name##_scan, text, true)->Unit(benchmark::kMicrosecond)
SEARCH_ROW(rare, kRareWord.toLower());
SEARCH_ROW(none, QStringLiteral("qqq"));
SEARCH_ROW(one_in_100, QStringLiteral("25: "));
SEARCH_ROW(every_clip, QStringLiteral("CLIP"));
SEARCH_ROW(common_word, QStringLiteral("kare"));
SEARCH_ROW(long_text, QStringLiteral("Clip number 4321: "));
SEARCH_ROW(umlaut_small, QStringLiteral("ärger"));
SEARCH_ROW(umlaut_capital, QStringLiteral("ÜBER ÖL"));
SEARCH_ROW(sigma_final, QStringLiteral("σσευς"));
SEARCH_ROW(sigma_capital, QStringLiteral("ΟΔΥΣ"));
SEARCH_ROW(cyrillic, QStringLiteral("добрый"));
SEARCH_ROW(dotted_capital_i, QStringLiteral("İstan"));
SEARCH_ROW(small_i_not_dotted, QStringLiteral("istan"));
SEARCH_ROW(cjk, QStringLiteral("東京都"));
SEARCH_ROW(emoji, QStringLiteral("🎉🎉🎉"));
SEARCH_ROW(short_umlaut, QStringLiteral("Ä"));
SEARCH_ROW(short_rare, QStringLiteral("qx"));
SEARCH_ROW(short_none, QStringLiteral("xq"));
SEARCH_ROW(short_cjk, QStringLiteral("気"));

// One capture's write: insert a new clip, then trim to the limit, in one transaction. Each
// case gets its own store of 100,000 clips (or none), trimmed once before timing starts, so the
// figure is the steady state in which each save pushes out the oldest clip. A limit of 0 is
// "Unlimited": the store keeps growing from 100,000. The empty store at the largest limit is
// the save with nothing to trim, which the others are measured against.
void BM_InsertWithTrim(benchmark::State &state)
{
    const int maxItems = int(state.range(0));
    const int clips = int(state.range(1));
    static std::map<std::pair<int, int>, std::unique_ptr<Store>> stores;
    auto &slot = stores[{maxItems, clips}];
    if (!slot) {
        slot = std::make_unique<Store>(clips);
        slot->pool().write([&](db::Connection &c) { ClipRecord::trimToLimit(c, maxItems, kDefaultAutoDeleteDays); });
    }
    Store &store = *slot;
    for (auto _ : state) {
        ClipRecord clip = textClip(++store.serial, QDateTime::currentDateTimeUtc());
        store.pool().write([&](db::Connection &c) {
            clip.insert(c);
            ClipRecord::trimToLimit(c, maxItems, kDefaultAutoDeleteDays);
        });
    }
    state.SetLabel(clips == 0                     ? "empty store"
                   : maxItems == kDefaultMaxItems ? "default limit"
                   : maxItems == 0                ? "unlimited"
                                                  : "");
}
BENCHMARK(BM_InsertWithTrim)
    ->Args({kLargestLimit, 0})
    ->Args({kDefaultMaxItems, kClipCount})
    ->Args({1000, kClipCount})
    ->Args({kLargestLimit, kClipCount})
    ->Args({0, kClipCount})
    ->Unit(benchmark::kMicrosecond);

// The limit lowered from 100,000 to the default 50 on a store of 100,000 clips of about the
// size users have (a text of ~230 bytes and its application's icon), made as earlier versions
// made stores: a copy every quarter of a second, as a user copying steadily, for a minute or
// until the store's files (with its log) take at most 5 MB and the upkeep is over. Reports the first capture's time,
// the longest any capture took, and when and how far the store shrank. The saves go through the
// program's own store (its data folder made temporary).
void BM_TrimOfALoweredLimit(benchmark::State &state)
{
    constexpr int kStoreClips = 100000;
    constexpr qint64 kTargetBytes = 5 * 1024 * 1024;
    constexpr int kMinuteMs = 60000;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString folder = home.filePath(QStringLiteral("me.kelmor.quellbox"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/quellbox.db");
    const auto onDisk = [&path] {
        qint64 bytes = 0;
        for (const char *suffix : {"", "-wal", "-shm"})
            bytes += QFileInfo(path + QLatin1String(suffix)).size();
        return bytes;
    };
    {
        sqlite3 *handle = nullptr;
        sqlite3_open(path.toUtf8().constData(), &handle);
        sqlite3_exec(handle, "PRAGMA auto_vacuum = NONE; CREATE TABLE made (x); DROP TABLE made", nullptr, nullptr,
                     nullptr);
        sqlite3_close(handle);
        std::unique_ptr<AppDatabase> store = AppDatabase::open(path);
        const QString icon = QString(1000, QLatin1Char('A'));
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-kStoreClips);
        for (int first = 0; first < kStoreClips; first += 10000) {
            store->pool().write([&](db::Connection &c) {
                for (int i = first; i < first + 10000; ++i) {
                    ClipRecord clip = testclips::textClip(QStringLiteral("Clip %1: ").arg(i) +
                                                          QString(220, QLatin1Char('a' + i % 26)));
                    clip.sourceApp = QStringLiteral("Editor");
                    clip.sourceIcon = icon;
                    clip.createdAt = start.addSecs(i);
                    clip.insert(c);
                }
            });
        }
    }
    {
        // Folded in and closed, as a quit leaves it.
        sqlite3 *handle = nullptr;
        sqlite3_open(path.toUtf8().constData(), &handle);
        sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    const qint64 before = onDisk();

    AppDatabase::openShared();
    AppSettings settings;
    settings.maxItems = kDefaultMaxItems;
    qint64 firstMs = -1;
    qint64 longestMs = 0;
    qint64 reachedMs = -1;
    QElapsedTimer sinceLowered;
    sinceLowered.start();
    for (int copy = 0; sinceLowered.elapsed() < kMinuteMs; ++copy) {
        const QString text = QStringLiteral("copied after the limit was lowered, %1").arg(copy);
        QElapsedTimer save;
        save.start();
        ClipboardMonitor::saveText({text, text.toUtf8(), ClipRecord::sha256(text.toUtf8())}, QStringLiteral("Editor"),
                                   std::nullopt, settings);
        const qint64 took = save.elapsed();
        if (firstMs < 0)
            firstMs = took;
        longestMs = std::max(longestMs, took);
        if (reachedMs < 0 && onDisk() <= kTargetBytes)
            reachedMs = sinceLowered.elapsed();
        // Copying goes on until the upkeep is over, so a capture held by its last steps counts too.
        if (reachedMs >= 0 && AppDatabase::shared().waitForUpkeep(std::chrono::milliseconds(0)))
            break;
        QThread::msleep(250);
    }
    const qint64 afterMinute = onDisk();
    // The upkeep ends before its folder goes.
    AppDatabase::shared().waitForUpkeep(std::chrono::milliseconds(kMinuteMs));
    for (auto _ : state) {
    }
    state.counters["first_capture_ms"] = double(firstMs);
    state.counters["longest_capture_ms"] = double(longestMs);
    state.counters["seconds_to_5MB"] = reachedMs < 0 ? -1.0 : double(reachedMs) / 1000.0;
    state.counters["MB_before"] = double(before) / (1024.0 * 1024.0);
    state.counters["MB_after"] = double(afterMinute) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TrimOfALoweredLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    return bench::runBenchmarks(argc, argv);
}
