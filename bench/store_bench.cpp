// Clip store figures on a store of 100,000 text clips: one page of the clip list (all clips,
// one folder, a search) and one save with the history trim, as the capture road does it.
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "common/ClipFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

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

ClipRecord textClip(int n, const QDateTime &createdAt)
{
    QString text =
        QStringLiteral("Clip number %1: some copied text of ordinary length, a sentence or two long.").arg(n);
    if (n % 10000 == 1234)
        text += QLatin1Char(' ') + kRareWord;
    ClipRecord clip = testclips::textClip(text);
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

Store &pageStore()
{
    static Store store;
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

// The first page of a search, as the panel reads it, against the same read by a scan of every
// preview. Before timing, both read every match of the search and must agree.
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
    const QStringList matches = read(kClipCount, false);
    if (matches != read(kClipCount, true)) {
        state.SkipWithError("the two reads differ");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read(kPageSize, scanOnly));
    state.SetLabel(QStringLiteral("%1 matches%2").arg(matches.size()).arg(scanOnly ? ", scan" : "").toStdString());
}
BENCHMARK_CAPTURE(BM_Search, rare, kRareWord.toLower(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, rare_scan, kRareWord.toLower(), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, none, QStringLiteral("qqq"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, none_scan, QStringLiteral("qqq"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, one_in_100, QStringLiteral("25: "), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, one_in_100_scan, QStringLiteral("25: "), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, every_clip, QStringLiteral("TEXT"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, every_clip_scan, QStringLiteral("TEXT"), true)->Unit(benchmark::kMicrosecond);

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

} // namespace

int main(int argc, char **argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    return bench::runBenchmarks(argc, argv);
}
