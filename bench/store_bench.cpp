// Clip store figures on a store of 100,000 text clips of about 230 bytes (or as many as
// "--clips=N" asks for; "--clips=1000000" is the largest history a user reaches): its size on
// disk per clip, one page of the clip list (all clips, one folder, a search, a page deep in the
// list), one save with the history trim, as the capture road does it, the captures and disk
// space after the limit is lowered from 100,000 to 50, and, on a copy of the store opened as the
// program opens its own, the start, the first capture, Clear History and Remove Duplicates with
// a user copying meanwhile. "--store_cache=DIR" keeps each filled store in DIR for the next run
// (a store of a million clips takes minutes to fill); a change of the schema fills it anew.
#include "core/AppNotifications.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/CaseFolding.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/StoreUpkeep.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"
#include "common/ClipFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <thread>

#include <sqlite3.h>

namespace {

constexpr int kClipCount = 100000;
// The store the page and search figures are taken on, and where filled stores are kept.
int g_storeClips = kClipCount;
QString g_storeCache;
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

// What a kept store must have been filled in: the schema a store made now has.
QString schemaKey()
{
    QTemporaryDir dir;
    const std::unique_ptr<AppDatabase> made = AppDatabase::open(dir.filePath(QStringLiteral("schema.db")));
    const QByteArray schema = made->pool().read([](db::Connection &c) {
        QByteArray sql;
        for (const db::Row &row :
             c.fetchAll(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name")))
            sql += row.value(0).toString().toUtf8();
        return sql;
    });
    return QString::fromLatin1(QCryptographicHash::hash(schema, QCryptographicHash::Sha256).toHex().left(12));
}

// Where a store of `clips` clips is kept between runs; empty without "--store_cache".
QString keptStorePath(int clips)
{
    if (g_storeCache.isEmpty())
        return {};
    static const QString key = schemaKey();
    QDir().mkpath(g_storeCache);
    return QDir(g_storeCache).filePath(QStringLiteral("store-%1-%2.db").arg(clips).arg(key));
}

// A store of `clips` text clips a second apart, ending now: one in four in one of ten folders,
// one in twenty soft-deleted. Copied from the kept store when there is one.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    int serial = kClipCount;

    explicit Store(int clips = kClipCount) : serial(clips)
    {
        const QString path = dir.filePath(QStringLiteral("quellbox.db"));
        const QString kept = keptStorePath(clips);
        if (!kept.isEmpty() && QFileInfo::exists(kept)) {
            QFile::copy(kept, path);
            database = AppDatabase::open(path);
            std::fprintf(stderr, "copied a store of %d clips from %s\n", clips, qPrintable(kept));
            return;
        }
        database = AppDatabase::open(path);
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
        if (!kept.isEmpty()) {
            saveCopy(kept + QStringLiteral(".part"));
            QFile::rename(kept + QStringLiteral(".part"), kept);
        }
    }

    db::DatabasePool &pool() { return database->pool(); }

    // Writes the store, its log folded in, to `copy`.
    void saveCopy(const QString &copy)
    {
        // A read or a fold under way may keep a part of the log a moment longer.
        while (!pool().checkpoint())
            QThread::msleep(50);
        QFile::remove(copy);
        QFile::copy(dir.filePath(QStringLiteral("quellbox.db")), copy);
    }
};

// The store's file per stored clip once its log is written back, and what each table and
// index of it takes.
void reportDiskUse(Store &store)
{
    const QString path = store.dir.filePath(QStringLiteral("quellbox.db"));
    // All of the log in the file: a fold under way may keep a part of it a moment longer.
    while (!store.pool().checkpoint())
        QThread::msleep(50);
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
    static Store store(g_storeClips);
    static const bool reported = (reportDiskUse(store), true);
    if (qEnvironmentVariableIsSet("QUELLBOX_BENCH_OPTIMIZE"))
        store.pool().write([](db::Connection &c) {
            c.execute(QStringLiteral("INSERT INTO clips_search(clips_search) VALUES('optimize')"));
        });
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
        const ClipStore::PageQuery query = ClipStore::pageQuery(search, std::nullopt, std::nullopt, limit);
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
    if (matches != read(g_storeClips, false) || matches != read(g_storeClips, true)) {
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
// Common words in an order few clips or none have: every trigram of them is in most clips.
SEARCH_ROW(common_words, QStringLiteral("kare mito"));
SEARCH_ROW(common_words_none, QStringLiteral("su su ne st"));
SEARCH_ROW(common_words_none_2, QStringLiteral("lo su ch on"));

// A page deep in the list: the one before the last of all clips, and of one folder.
void BM_DeepPage(benchmark::State &state)
{
    const bool inFolder = state.range(0) != 0;
    Store &store = pageStore();
    const std::optional<qint64> folder = inFolder ? std::optional<qint64>(3) : std::nullopt;
    const qint64 live = store.pool().read([&folder](db::Connection &c) {
        return c
            .fetchValue(
                QStringLiteral("SELECT count(*) FROM clips WHERE is_deleted = 0 AND (? IS NULL OR folder_id = ?)"),
                {folder ? QVariant(*folder) : QVariant(), folder ? QVariant(*folder) : QVariant()})
            .toLongLong();
    });
    const qsizetype offset = live - 2 * kPageSize;
    // The page goes on from the clip before it.
    const ClipStore::PageKey key = store.pool().read([&](db::Connection &c) {
        const db::Row row =
            *c.fetchOne(QStringLiteral("SELECT created_at, id FROM clips WHERE is_deleted = 0 AND (? IS NULL OR "
                                       "folder_id = ?) ORDER BY created_at DESC, id DESC LIMIT 1 OFFSET ?"),
                        {folder ? QVariant(*folder) : QVariant(), folder ? QVariant(*folder) : QVariant(), offset - 1});
        return ClipStore::PageKey{row.value(0).toString(), row.value(1).toLongLong()};
    });
    const ClipStore::PageQuery query = ClipStore::pageQuery(QString(), folder, key, kPageSize);
    for (auto _ : state) {
        const QList<ClipRecord> page =
            store.pool().read([&query](db::Connection &c) { return ClipStore::readPage(c, query); });
        if (page.size() != kPageSize)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel(QStringLiteral("clip %1 of %2").arg(offset).arg(live).toStdString());
}
BENCHMARK(BM_DeepPage)->Arg(0)->Arg(1)->ArgName("inFolder")->Unit(benchmark::kMicrosecond);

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
        if (reachedMs >= 0 && AppDatabase::shared().upkeep().waitForUpkeep(std::chrono::milliseconds(0)))
            break;
        QThread::msleep(250);
    }
    const qint64 afterMinute = onDisk();
    // The upkeep ends before its folder goes.
    AppDatabase::shared().upkeep().waitForUpkeep(std::chrono::milliseconds(kMinuteMs));
    for (auto _ : state) {
    }
    state.counters["first_capture_ms"] = double(firstMs);
    state.counters["longest_capture_ms"] = double(longestMs);
    state.counters["seconds_to_5MB"] = reachedMs < 0 ? -1.0 : double(reachedMs) / 1000.0;
    state.counters["MB_before"] = double(before) / (1024.0 * 1024.0);
    state.counters["MB_after"] = double(afterMinute) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TrimOfALoweredLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

// The store a child process opens as the program's own: the page store, its log folded in.
QString storeTemplate()
{
    static const QString path = [] {
        static QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("template.db"));
        pageStore().saveCopy(copy);
        return copy;
    }();
    return path;
}

// The program's store at the start of a child: a copy of the page store in its data folder.
QString installStoreCopy()
{
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("me.kelmor.quellbox"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/quellbox.db");
    QFile::copy(qEnvironmentVariable("QUELLBOX_BENCH_STORE"), path);
    return path;
}

double processCpuMs()
{
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1000.0 + double(spent.tv_nsec) / 1e6;
}

// A copy the user makes, through the program's capture road with an unlimited history; its time.
double copyText(const QString &text)
{
    AppSettings settings;
    settings.maxItems = 0;
    QElapsedTimer save;
    save.start();
    ClipboardMonitor::saveText({text, text.toUtf8(), ClipRecord::sha256(text.toUtf8())}, QStringLiteral("Editor"),
                               std::nullopt, settings);
    return double(save.nsecsElapsed()) / 1e6;
}

// Runs `child` in a fresh process on a copy of the page store and hands its figures ("name
// value" lines) to the benchmark's counters.
void runOnStoreCopy(benchmark::State &state, const QString &child)
{
    qputenv("QUELLBOX_BENCH_STORE", storeTemplate().toUtf8());
    const std::optional<QByteArray> printed = bench::runChild(child + QLatin1Char(' ') + QString::number(g_storeClips));
    for (auto _ : state) {
    }
    if (!printed) {
        state.SkipWithError("the child did not end");
        return;
    }
    for (const QByteArray &line : printed->split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            state.counters[parts.at(0).toStdString()] = parts.at(1).toDouble();
    }
    state.SetLabel(QStringLiteral("%1 clips").arg(g_storeClips).toStdString());
}

// From the start (the store opened and brought up to date, as the program does first) to ready,
// and the first copies after it.
void childStart()
{
    installStoreCopy();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = processCpuMs();
    AppDatabase::openShared();
    std::printf("ready_ms %.1f\nready_cpu_ms %.1f\n", double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuBefore);
    std::printf("first_capture_ms %.1f\n", copyText(QStringLiteral("the first copy after the start")));
    std::printf("second_capture_ms %.1f\n", copyText(QStringLiteral("the second copy after the start")));
    AppDatabase::shared().upkeep().waitForUpkeep(std::chrono::minutes(5));
}

void BM_StartToReady(benchmark::State &state)
{
    runOnStoreCopy(state, QStringLiteral("start"));
}
BENCHMARK(BM_StartToReady)->Iterations(1)->Unit(benchmark::kMillisecond);

// Clear History or Remove Duplicates (a tenth of the clips made copies of their neighbours
// first) while the user copies a text every 20 ms: how long until it was done, the longest any
// copy waited, whether every copy made after it began is still there, and when the upkeep that
// gives the space back was over, with the store's size then.
void childRemoval(const QString &removal)
{
    const QString path = installStoreCopy();
    const bool duplicates = removal == QLatin1String("duplicates");
    if (duplicates) {
        db::Connection store(path, db::Connection::Access::ReadWrite);
        store.execute(QStringLiteral("UPDATE clips SET content_hash = (SELECT content_hash FROM clips AS neighbour "
                                     "WHERE neighbour.id = clips.id - 1) WHERE id % 10 = 0 AND id > 1"));
    }
    const auto onDisk = [&path] {
        qint64 bytes = 0;
        for (const char *suffix : {"", "-wal", "-shm"})
            bytes += QFileInfo(path + QLatin1String(suffix)).size();
        return bytes;
    };
    AppDatabase::openShared();
    AppDatabase::shared().upkeep().waitForUpkeep(std::chrono::minutes(5));
    // Its announcements go to this thread.
    AppNotifications::shared();
    const qint64 before = onDisk();

    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    std::atomic<qint64> longestUs{0};
    QStringList copiedAfterStart;
    QMutex copiedMutex;
    std::thread copier([&] {
        for (int n = 0; !stop; ++n) {
            const bool after = started;
            const QString text = QStringLiteral("copied during the clean-up, %1").arg(n);
            const double ms = copyText(text);
            longestUs = std::max<qint64>(longestUs, qint64(ms * 1000));
            if (after) {
                QMutexLocker locker(&copiedMutex);
                copiedAfterStart.append(text);
            }
            QThread::msleep(20);
        }
    });
    QThread::msleep(300);

    QObject context;
    bool done = false;
    double doneMs = -1;
    int removed = 0;
    QElapsedTimer timer;
    timer.start();
    started = true;
    const StoreUpkeep::RemovalDone finished = [&](db::AsyncResult<ClipRecord::RemovedRows> result) {
        done = true;
        doneMs = double(timer.nsecsElapsed()) / 1e6;
        removed = result.ok() ? result.value->clips : -1;
    };
    if (duplicates)
        AppDatabase::shared().upkeep().removeDuplicateClips(&context, finished);
    else
        AppDatabase::shared().upkeep().removeAllClips(&context, finished);
    bench::waitFor([&done] { return done; }, 600000);
    // Copying goes on until the upkeep has given the space back, or for a minute.
    double spaceBackMs = -1;
    bench::waitFor(
        [&] {
            if (spaceBackMs < 0 && AppDatabase::shared().upkeep().waitForUpkeep(std::chrono::milliseconds(0)))
                spaceBackMs = double(timer.nsecsElapsed()) / 1e6;
            return spaceBackMs >= 0 || timer.elapsed() > 60000;
        },
        600000);
    stop = true;
    copier.join();
    const qint64 after = onDisk();
    const QStringList kept = AppDatabase::shared().pool().read([](db::Connection &c) {
        QStringList previews;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT text_preview FROM clips WHERE text_preview LIKE "
                                                            "'copied during the clean-up, %' AND is_deleted = 0")))
            previews.append(row.value(0).toString());
        return previews;
    });
    int lost = 0;
    for (const QString &text : std::as_const(copiedAfterStart))
        lost += kept.contains(text) ? 0 : 1;
    std::printf("done_ms %.1f\nclips_removed %d\nlongest_capture_ms %.1f\ncopies_after_start %d\ncopies_lost %d\n"
                "seconds_to_upkeep_end %.1f\nMB_before %.1f\nMB_after %.1f\n",
                doneMs, removed, double(longestUs) / 1000.0, int(copiedAfterStart.size()), lost, spaceBackMs / 1000.0,
                double(before) / 1048576.0, double(after) / 1048576.0);
}

void BM_ClearHistory(benchmark::State &state)
{
    runOnStoreCopy(state, QStringLiteral("clear"));
}
BENCHMARK(BM_ClearHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RemoveDuplicates(benchmark::State &state)
{
    runOnStoreCopy(state, QStringLiteral("duplicates"));
}
BENCHMARK(BM_RemoveDuplicates)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    // The store's options, before Google's own.
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--clips=")))
            g_storeClips = argument.mid(8).toInt();
        else if (argument.startsWith(QLatin1String("--store_cache=")))
            g_storeCache = argument.mid(14);
        else
            arguments.push_back(argv[i]);
    }
    QCoreApplication application(argc, argv);
    if (arguments.size() == 3 && QLatin1String(arguments[1]) == QLatin1String("--child")) {
        const QStringList child = QString::fromLocal8Bit(arguments[2]).split(QLatin1Char(' '));
        g_storeClips = child.value(1).toInt();
        if (child.first() == QLatin1String("start"))
            childStart();
        else
            childRemoval(child.first());
        std::fflush(stdout);
        return 0;
    }
    int count = int(arguments.size());
    return bench::runBenchmarks(count, arguments.data());
}
