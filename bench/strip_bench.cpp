// The clip strip over a store of 100,000 clips: the time from showing the panel (right after
// a capture reset the list, and at the first showing after the start) to the first frame that
// draws the first page, from one search keystroke to the frame that draws its results, and the
// resident memory a scroll from the first clip to the last leaves. Needs a display: run it
// through tests/tools/desktop-session --desktop.
#include "app/AppStateForeign.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QThread>

#include <functional>

#include <malloc.h>
#include <sqlite3.h>

namespace {

constexpr int kClips = 100000;
const QUrl kHistoryView(QStringLiteral("qrc:/quellbox-tests/PlainClipHistoryView.qml"));

AppState *g_state = nullptr;

using bench::waitFor;

// Texts of a few words from a small vocabulary, so searches find some clips but not all.
void fillStore()
{
    static const QStringList words{"meeting", "invoice", "draft",    "https://example.org/",
                                   "lorem",   "ipsum",   "deploy",   "build",
                                   "report",  "coffee",  "Thursday", "room",
                                   "fix",     "ticket",  "password", "address",
                                   "phone",   "recipe",  "todo",     "note"};
    QRandomGenerator random(42);
    AppDatabase::shared().pool().write([&](db::Connection &db) {
        db.execute(QStringLiteral("DELETE FROM clips"));
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kClips; ++i) {
            QStringList text;
            for (int w = 0, n = 3 + int(random.bounded(20)); w < n; ++w)
                text.append(words.at(int(random.bounded(words.size()))));
            text.append(QString::number(i));
            ClipRecord clip;
            clip.uuid = ClipRecord::makeUuid();
            clip.clipType = ClipRecord::kTypeText;
            clip.content = text.join(QLatin1Char(' ')).toUtf8();
            clip.textPreview = ClipRecord::previewOfText(QString::fromUtf8(clip.content));
            clip.contentHash = ClipRecord::sha256(clip.content);
            clip.createdAt = start.addMSecs(-qint64(i) * 1000);
            clip.insert(db);
        }
    });
}

PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

// How long the last millisecondsToFrame() waited for the rows alone.
double g_rowsMs = 0;

// Runs `start` and waits for the first frame drawn after the list has its rows again.
double millisecondsToFrame(const std::function<void()> &start, const std::function<bool()> &rowsReady)
{
    bool ready = false;
    bool drawn = false;
    // frameSwapped comes from the render thread: the call is queued to a receiver that goes
    // with this scope, so one still queued when it ends is dropped.
    QObject receiver;
    QObject::connect(panel(), &QQuickWindow::frameSwapped, &receiver, [&] {
        if (ready)
            drawn = true;
    });
    QElapsedTimer timer;
    timer.start();
    start();
    const bool ok = waitFor([&] {
        if (!ready && rowsReady()) {
            ready = true;
            g_rowsMs = double(timer.nsecsElapsed()) / 1e6;
            // The rows are in; the next frame is the one that draws them.
            panel()->update();
        }
        return drawn;
    });
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    return ok ? elapsed : -1;
}

// The heap's blocks in use, small and mapped, in MB.
double heapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

bool firstPageLoaded()
{
    return !g_state->isLoading() && g_state->clips().size() == 30;
}

void hidePanel()
{
    WindowManager::shared().hide();
    waitFor([] { return !panel()->isVisible(); });
    // Let the lost keyboard be reported before the next showing.
    waitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 1000);
}

void BM_ShowToFirstPageDrawn(benchmark::State &state)
{
    double rowsMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hidePanel();
        g_state->setSearchQuery(QString());
        state.ResumeTiming();
        const double ms = millisecondsToFrame(
            [] {
                // A capture just reset the list (the notification as it arrives on the main
                // thread); the user opens the panel.
                emit AppNotifications::shared().clipboardDidChange(AppNotifications::StoreChange::ClipCaptured);
                WindowManager::shared().show();
            },
            [] { return panel()->isVisible() && firstPageLoaded(); });
        if (ms < 0) {
            state.SkipWithError("the first page was not drawn");
            break;
        }
        state.SetIterationTime(ms / 1000);
        rowsMs += g_rowsMs;
    }
    state.counters["rows_in_ms"] = rowsMs / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_ShowToFirstPageDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The first showing after the start: the panel's content is made, the host reads its first page
// as it appears, and the panel is shown.
void BM_FirstShowAfterStart(benchmark::State &state)
{
    double rowsMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hidePanel();
        g_state->setSearchQuery(QString());
        g_state->setClips({});
        state.ResumeTiming();
        const double ms = millisecondsToFrame(
            [] {
                WindowManager::shared().setUp(kHistoryView);
                WindowManager::shared().show();
            },
            [] { return panel()->isVisible() && firstPageLoaded(); });
        if (ms < 0) {
            state.SkipWithError("the first page was not drawn");
            break;
        }
        state.SetIterationTime(ms / 1000);
        rowsMs += g_rowsMs;
    }
    state.counters["rows_in_ms"] = rowsMs / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_FirstShowAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// `query` typed as the last keystroke of a search; the arguments pick a term found in many
// clips (the page fills from the newest rows) or in none (the whole table is scanned).
void BM_SearchKeystrokeToResults(benchmark::State &state)
{
    const bool common = state.range(0) == 0;
    int round = 0;
    double rowsMs = 0;
    // Shown for the user: the draw ahead at the start also makes the panel visible, and ends.
    if (!WindowManager::shared().isShown())
        WindowManager::shared().show();
    for (auto _ : state) {
        state.PauseTiming();
        g_state->setSearchQuery(QString());
        waitFor(firstPageLoaded);
        // Alternate two texts so every keystroke changes the search.
        const QString query = common ? (round % 2 ? QStringLiteral("meeting") : QStringLiteral("invoice"))
                                     : (round % 2 ? QStringLiteral("zebra") : QStringLiteral("quokka"));
        ++round;
        state.ResumeTiming();
        const double ms = millisecondsToFrame(
            [&query] { g_state->setSearchQuery(query); },
            [common] {
                return !g_state->isLoading() && (common ? g_state->clips().size() == 30 : g_state->clips().isEmpty());
            });
        if (ms < 0) {
            state.SkipWithError("the results were not drawn");
            break;
        }
        state.SetIterationTime(ms / 1000);
        rowsMs += g_rowsMs;
    }
    state.counters["rows_in_ms"] = rowsMs / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_SearchKeystrokeToResults)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("noMatch")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Scrolls the strip from its first card to the last of all 100,000 clips, a strip's width each
// frame, as a user flinging it along would: the resident memory once the first page is drawn
// and at the end, when every page has been read and every card made once. Cards and pages out of
// view must not stay.
void BM_ScrollEndToEnd(benchmark::State &state)
{
    // Shown for the user: the draw ahead at the start also makes the panel visible, and ends.
    if (!WindowManager::shared().isShown())
        WindowManager::shared().show();
    g_state->setSearchQuery(QString());
    emit AppNotifications::shared().clipboardDidChange(AppNotifications::StoreChange::Other);
    // Drawn once it is shown: a frame asked for before that is never drawn.
    waitFor([] { return WindowManager::shared().isShown() && panel()->isExposed() && firstPageLoaded(); });
    auto *list = panel()->contentItem()->findChild<QQuickItem *>(QStringLiteral("PlainClipItem"));
    if (!list) {
        state.SkipWithError("no strip");
        return;
    }
    int frames = 0;
    QObject receiver;
    QObject::connect(panel(), &QQuickWindow::frameSwapped, &receiver, [&frames] { ++frames; });
    const auto nextFrame = [&frames] {
        const int before = frames;
        return waitFor([&] {
            // Asked for again while none came: a request made as the window was hidden is lost.
            if (frames == before)
                panel()->update();
            return frames > before;
        });
    };
    nextFrame();
    const double startMB = bench::residentMegabytes();
    const double startHeapMB = heapInUseMegabytes();
    const double startSqliteMB = double(sqlite3_memory_used()) / (1024 * 1024);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        for (;;) {
            const qreal width = list->width();
            const qreal end = list->property("contentWidth").toReal() + list->property("originX").toReal() - width;
            const qreal x = list->property("contentX").toReal();
            if (x >= end - 1 && !g_state->hasMore() && !g_state->isLoading())
                break;
            list->setProperty("contentX", std::min(x + width, std::max(x, end)));
            if (!nextFrame()) {
                state.SkipWithError("no frame was drawn");
                return;
            }
        }
    }
    // What the end leaves: the events of the last page handled, the deleted cards gone, the
    // strip settled.
    waitFor([] { return false; }, ThemeClipCollectionCoordinator::kSettleMs + 500);
    const double endMB = bench::residentMegabytes();
    const QString oldest = AppDatabase::shared().pool().read([](db::Connection &c) {
        return c.fetchValue(QStringLiteral("SELECT uuid FROM clips ORDER BY created_at ASC, id ASC LIMIT 1"))
            .toString();
    });
    if (g_state->clips().isEmpty() || g_state->clips().last().uuid != oldest)
        state.SkipWithError("the strip did not reach the oldest clip");
    state.counters["MB_start"] = startMB;
    state.counters["MB_end"] = endMB;
    state.counters["MB_growth"] = endMB - startMB;
    // Where it went: blocks the heap still hands out (of them, SQLite's page caches), those
    // still out once the script engine has collected what nothing reaches, and the resident
    // memory left once the heap has given back what it merely keeps free.
    state.counters["heap_growth_MB"] = heapInUseMegabytes() - startHeapMB;
    state.counters["sqlite_growth_MB"] = double(sqlite3_memory_used()) / (1024 * 1024) - startSqliteMB;
    qmlEngine(list)->collectGarbage();
    waitFor([] { return false; }, 200);
    state.counters["heap_growth_after_gc_MB"] = heapInUseMegabytes() - startHeapMB;
    malloc_trim(0);
    state.counters["MB_growth_after_trim"] = bench::residentMegabytes() - startMB;
    state.counters["seconds"] = double(timer.elapsed()) / 1000.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ScrollEndToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // One thread renders and runs the events, so "the frame after the rows" is well defined.
    qputenv("QSG_RENDER_LOOP", "basic");
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QElapsedTimer timer;
    timer.start();
    fillStore();
    qInfo("strip_bench: %d clips stored in %.1f s", kClips, double(timer.elapsed()) / 1000);

    AppState state;
    g_state = &state;
    AppStateForeign::setInstance(&state);
    WindowManager::shared().configure(&state);
    WindowManager::shared().setUp(kHistoryView);
    waitFor(firstPageLoaded);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
