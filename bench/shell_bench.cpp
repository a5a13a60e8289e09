// The whole program as the user meets it, each run in a fresh process of its own (this
// benchmark starts itself again with --child and the program's launch sequence, on an empty
// data folder):
//  - how long the panel's draw at start, where nobody sees it, takes from the launch to its end,
//    and whether a drawn frame ended it before its time limit (WindowManager::kWarmUpLimitMs);
//  - the hot key (pressed through XTest) to the first frame of the panel, at the first showing
//    after the start and at a later one, and whether a second press during the first showing
//    leaves the panel up;
//  - the hot key while another application holds the clipboard and answers no request, and how
//    long after that copy the next one (made a second later) is stored;
//  - the resident memory before and after a 50 MiB text was captured (with the text still on
//    the first page);
//  - the program itself (build/quellbox, or the binary QUELLBOX_BENCH_PROGRAM names, an older
//    build say) with the showing probe loaded (probe/ShowingProbe.cpp): its proportional and
//    unique set sizes and its anonymous memory 8 s after the start, after 100 copies (texts and
//    now and then a picture) and after the showings, and per hot-key showing (the first after
//    the start apart) the frames drawn and textures uploaded and the longest stall of the GUI
//    thread within 1.5 s of the press, with the render thread's and the whole process's
//    processor time in that while (and, as showing_cpu_ms, less what the process spends in an
//    equal while at rest, the probe's own timer included) and the load average the run began at.
// Needs a display: run it through tests/tools/desktop-session --desktop.
#include "app/AppDelegate.h"
#include "app/QuellboxApp.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "platform/UserDefaults.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <malloc.h>
#include <sqlite3.h>

namespace {

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msSince(qint64 start)
{
    return double(steadyNow() - start) / 1e6;
}

using bench::waitFor;

void idle(int ms)
{
    waitFor([] { return false; }, ms);
}

QString buildPath(const QString &relative)
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(relative);
}

// The user's Ctrl+Shift+V through XTest, on a connection of its own.
void pressHotKey()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    const auto code = [symbols](xcb_keysym_t keysym) {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t found = codes ? codes[0] : 0;
        std::free(codes);
        return found;
    };
    const xcb_keycode_t keys[] = {code(0xffe3), code(0xffe1), code('v')};
    for (xcb_keycode_t key : keys)
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (int i = 2; i >= 0; --i)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, keys[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_key_symbols_free(symbols);
    xcb_disconnect(connection);
}

using bench::residentMegabytes;

// Counts the panel's frames; the render thread may be the one that reports them.
class FrameCounter {
public:
    explicit FrameCounter(PopupPanel *panel)
    {
        m_connection = QObject::connect(
            panel, &QQuickWindow::frameSwapped, panel, [this] { m_frames.fetch_add(1); }, Qt::DirectConnection);
    }
    ~FrameCounter() { QObject::disconnect(m_connection); }
    int frames() const { return m_frames.load(); }

private:
    std::atomic<int> m_frames{0};
    QMetaObject::Connection m_connection;
};

// The hot key, then the time until the panel has drawn a frame; -1 when it did not within
// `timeoutMs`.
double hotKeyToFirstFrameMs(int timeoutMs)
{
    PopupPanel *panel = WindowManager::shared().panel();
    FrameCounter counter(panel);
    const qint64 start = steadyNow();
    pressHotKey();
    if (!waitFor([&] { return panel->isVisible() && counter.frames() > 0; }, timeoutMs))
        return -1;
    return msSince(start);
}

bool hidePanel()
{
    pressHotKey();
    return waitFor([] { return !WindowManager::shared().panel()->isVisible(); }, 5000);
}

// A copy by another process; the process stays until `owners` is cleared.
bool copy(const QStringList &arguments, std::vector<std::unique_ptr<QProcess>> &owners)
{
    auto owner = std::make_unique<QProcess>();
    owner->start(buildPath(QStringLiteral("tests/tools/clipboard-owner")), arguments);
    const bool ready = waitFor([&] { return owner->canReadLine() || owner->state() == QProcess::NotRunning; }, 60000) &&
                       owner->readLine().startsWith("ready");
    owners.push_back(std::move(owner));
    return ready;
}

void stopOwners(std::vector<std::unique_ptr<QProcess>> &owners)
{
    for (auto &owner : owners) {
        owner->terminate();
        owner->waitForFinished(3000);
    }
    owners.clear();
}

using Results = std::map<QString, double>;

Results runFirstShow(qint64 launchedAt)
{
    Results results;
    // Its limit runs from a moment after the launch: ended sooner, a frame ended it.
    waitFor([] { return !WindowManager::shared().isWarmingUp(); }, 60000);
    results["warm_up_ms"] = msSince(launchedAt);
    results["warm_up_ended_by_a_frame"] = results["warm_up_ms"] < WindowManager::kWarmUpLimitMs ? 1 : 0;
    idle(3000);
    results["first_ms"] = hotKeyToFirstFrameMs(20000);
    idle(1000);
    hidePanel();
    idle(1000);
    results["later_ms"] = hotKeyToFirstFrameMs(20000);
    idle(500);
    hidePanel();
    return results;
}

Results runSecondPressDuringFirstShow()
{
    Results results;
    idle(3000);
    pressHotKey();
    idle(20);
    pressHotKey();
    idle(3000);
    results["panel_up_after_two_presses"] = WindowManager::shared().panel()->isVisible() ? 1 : 0;
    return results;
}

Results runStuckOwner()
{
    Results results;
    std::vector<std::unique_ptr<QProcess>> owners;
    idle(2000);
    // Shown once before, so only the stuck owner can make this showing slow.
    hotKeyToFirstFrameMs(20000);
    idle(500);
    hidePanel();
    idle(1000);

    int stored = 0;
    QObject receiver;
    QObject::connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, &receiver,
                     [&stored] { ++stored; });
    const qint64 stuckAt = steadyNow();
    if (!copy({QStringLiteral("--text"), QStringLiteral("never answered"), QStringLiteral("--hang"),
               QStringLiteral("60")},
              owners))
        return {};
    idle(300);
    results["hotkey_to_frame_ms"] = hotKeyToFirstFrameMs(60000);
    // The next copy, a second after the stuck one.
    waitFor([&] { return msSince(stuckAt) >= 1000; }, 60000);
    std::vector<std::unique_ptr<QProcess>> next;
    copy({QStringLiteral("--text"), QStringLiteral("answered")}, next);
    if (waitFor([&] { return stored > 0; }, 120000))
        results["next_copy_stored_ms_after_stuck"] = msSince(stuckAt);
    stopOwners(next);
    stopOwners(owners);
    hidePanel();
    return results;
}

Results runMemoryAfterLargeText()
{
    Results results;
    std::vector<std::unique_ptr<QProcess>> owners;
    idle(3000);
    int stored = 0;
    QObject receiver;
    QObject::connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, &receiver,
                     [&stored] { ++stored; });
    // A small copy first, so whatever the first capture sets up is in the figure before.
    copy({QStringLiteral("--text"), QStringLiteral("warm-up")}, owners);
    waitFor([&] { return stored >= 1; }, 30000);
    idle(3000);
    stopOwners(owners);
    idle(1000);
    results["rss_before_MB"] = residentMegabytes();

    copy({QStringLiteral("--text-size"), QString::number(50 * 1024 * 1024)}, owners);
    waitFor([&] { return stored >= 2; }, 120000);
    idle(3000);
    stopOwners(owners);
    // Another copy: the large text stays on the first page, second from the left.
    copy({QStringLiteral("--text"), QStringLiteral("after the large one")}, owners);
    waitFor([&] { return stored >= 3; }, 30000);
    idle(5000);
    results["rss_after_MB"] = residentMegabytes();
    results["rss_added_MB"] = results["rss_after_MB"] - results["rss_before_MB"];
    // What of that the allocator merely keeps for reuse.
    malloc_trim(0);
    results["rss_added_after_trim_MB"] = residentMegabytes() - results["rss_before_MB"];
    stopOwners(owners);
    return results;
}

// What the probe loaded into the program reported (see probe/ShowingProbe.cpp).
struct ProbeEvents {
    std::vector<qint64> frames;
    std::vector<qint64> uploads;
    // (end, length) of each stall of the GUI thread.
    std::vector<std::pair<qint64, qint64>> gaps;
};

ProbeEvents readProbe(const QString &path)
{
    ProbeEvents events;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const qint64 at = fields[1].toLongLong();
        if (fields[0] == "frame" && fields[2] == "PopupPanel")
            events.frames.push_back(at);
        else if (fields[0] == "upload")
            events.uploads.push_back(at);
        else if (fields[0] == "gap")
            events.gaps.emplace_back(at, fields[2].toLongLong());
    }
    return events;
}

// The proportional set size (shared pages divided among the processes that map them), the
// unique set size (pages of this process alone) and the anonymous memory (heap, stacks, the
// drawing's buffers: what no file backs) from /proc/<pid>/smaps_rollup, in MiB.
struct SetSizes {
    double proportional = -1;
    double unique = -1;
    double anonymous = -1;
};

SetSizes setSizes(qint64 pid)
{
    SetSizes sizes;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return sizes;
    const auto megabytes = [](const QByteArray &line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    };
    sizes.unique = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            sizes.proportional = megabytes(line);
        else if (line.startsWith("Anonymous:"))
            sizes.anonymous = megabytes(line);
        else if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            sizes.unique += megabytes(line);
    }
    return sizes;
}

void recordSetSizes(Results &results, const QString &when, qint64 pid)
{
    const SetSizes sizes = setSizes(pid);
    results["pss_" + when + "_MB"] = sizes.proportional;
    results["uss_" + when + "_MB"] = sizes.unique;
    results["anon_" + when + "_MB"] = sizes.anonymous;
}

// Processor time of the process's threads whose name starts with `prefix` (all for an empty
// one), in nanoseconds.
qint64 threadProcessorNs(qint64 pid, const QByteArray &prefix)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        QFile schedule(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!name.open(QIODevice::ReadOnly) || !schedule.open(QIODevice::ReadOnly))
            continue;
        if (name.readAll().startsWith(prefix))
            total += schedule.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

double loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').value(0).toDouble() : -1;
}

// How many clips the program has stored so far, the trimmed ones too (the newest row's id; its
// store read from here, read-only).
int storedClipCount(const QString &databasePath)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT coalesce(max(rowid), 0) FROM clips", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int kCopies = 100;
constexpr int kShowings = 6;
constexpr qint64 kShowingWindowNs = 1'500'000'000;

// One hot-key showing, from the press to 1.5 s later, as the probe and /proc saw it; the panel
// is hidden again afterwards.
Results measureShowing(qint64 pid, const QString &probePath)
{
    Results results;
    const qint64 renderBefore = threadProcessorNs(pid, "QSGRenderThread");
    const qint64 processBefore = threadProcessorNs(pid, QByteArray());
    const qint64 pressedAt = steadyNow();
    pressHotKey();
    idle(int(kShowingWindowNs / 1'000'000));
    const qint64 until = pressedAt + kShowingWindowNs;
    results["render_thread_cpu_ms"] = double(threadProcessorNs(pid, "QSGRenderThread") - renderBefore) / 1e6;
    results["process_cpu_ms"] = double(threadProcessorNs(pid, QByteArray()) - processBefore) / 1e6;
    // Let the probe's last lines reach the file before reading it.
    idle(200);
    const ProbeEvents events = readProbe(probePath);
    const auto inWindow = [&](qint64 at) { return at >= pressedAt && at <= until; };
    results["frames"] = double(std::count_if(events.frames.begin(), events.frames.end(), inWindow));
    results["textures"] = double(std::count_if(events.uploads.begin(), events.uploads.end(), inWindow));
    qint64 longest = 0;
    for (const auto &[end, length] : events.gaps) {
        // A stall that overlaps the while counts.
        if (end >= pressedAt && end - length <= until)
            longest = std::max(longest, length);
    }
    results["stall_ms"] = double(longest) / 1e6;
    const auto firstFrame = std::find_if(events.frames.begin(), events.frames.end(), inWindow);
    results["to_first_frame_ms"] = firstFrame == events.frames.end() ? -1 : double(*firstFrame - pressedAt) / 1e6;
    pressHotKey();
    idle(1500);
    return results;
}

// The program as the user runs it, with the probe: memory at rest and after copies, then the
// showings.
Results runProgramWithProbe()
{
    Results results;
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    QDir().mkpath(config + QStringLiteral("/me.kelmor.quellbox"));
    {
        // Launched before: no first-launch showing.
        QSettings defaults(config + QStringLiteral("/me.kelmor.quellbox/defaults.conf"), QSettings::IniFormat);
        defaults.setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
    }
    const QString probePath = home.filePath(QStringLiteral("probe.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUELLBOX_SHOWING_PROBE));
    environment.insert(QStringLiteral("QUELLBOX_PROBE_OUT"), probePath);
    QString programPath = qEnvironmentVariable("QUELLBOX_BENCH_PROGRAM");
    if (programPath.isEmpty())
        programPath = buildPath(QStringLiteral("quellbox"));

    results["load_at_start"] = loadAverage();
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    const qint64 startedAt = steadyNow();
    program.start(programPath, {});
    if (!program.waitForStarted(30000))
        return {};
    const qint64 pid = program.processId();

    waitFor([&] { return msSince(startedAt) >= 8000; }, 60000);
    recordSetSizes(results, QStringLiteral("8s"), pid);

    const QString databasePath = data + QStringLiteral("/me.kelmor.quellbox/quellbox.db");
    std::vector<std::unique_ptr<QProcess>> owners;
    for (int i = 0; i < kCopies; ++i) {
        // Texts of a line to a few pages, and now and then a picture.
        QStringList arguments;
        if (i % 10 == 9)
            arguments << QStringLiteral("--image") << QStringLiteral("800x600") << QStringLiteral("--seed")
                      << QString::number(i);
        else
            arguments << QStringLiteral("--text-size") << QString::number(40 + (i * 997) % 20000)
                      << QStringLiteral("--seed") << QString::number(i);
        if (!copy(arguments, owners) || !waitFor([&] { return storedClipCount(databasePath) >= i + 1; }, 30000)) {
            std::fprintf(stderr, "copy %d was not stored (%d clips in the store)\n", i + 1,
                         storedClipCount(databasePath));
            return {};
        }
        // Owners that lost the clipboard have gone.
        std::erase_if(owners, [](const auto &owner) { return owner->state() == QProcess::NotRunning; });
    }
    idle(3000);
    stopOwners(owners);
    idle(2000);
    recordSetSizes(results, QStringLiteral("after_copies"), pid);

    // The same while with no showing: what the process (and the probe's own millisecond timer)
    // costs at rest, which every showing's figure includes.
    std::vector<double> idleCpu;
    for (int i = 0; i < 3; ++i) {
        const qint64 before = threadProcessorNs(pid, QByteArray());
        idle(int(kShowingWindowNs / 1'000'000));
        idleCpu.push_back(double(threadProcessorNs(pid, QByteArray()) - before) / 1e6);
    }
    results["idle_process_cpu_ms"] = median(idleCpu);

    std::map<QString, std::vector<double>> later;
    for (int i = 0; i < kShowings; ++i) {
        const Results showing = measureShowing(pid, probePath);
        for (const auto &[key, value] : showing) {
            if (i == 0)
                results["first_" + key] = value;
            else
                later[key].push_back(value);
        }
    }
    for (const auto &[key, values] : later)
        results[key] = median(values);
    // A showing's own processor time: the while's, less the same while at rest.
    results["showing_cpu_ms"] = results["process_cpu_ms"] - results["idle_process_cpu_ms"];
    results["first_showing_cpu_ms"] = results["first_process_cpu_ms"] - results["idle_process_cpu_ms"];
    recordSetSizes(results, QStringLiteral("after_showings"), pid);

    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    return results;
}

// Prints "result key=value ..." for runScenario() to read.
void printResults(const Results &results)
{
    QByteArray line("result");
    for (const auto &[key, value] : results)
        line += ' ' + key.toUtf8() + '=' + QByteArray::number(value);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// The program's launch in this process, then one scenario; prints "result key=value ...".
int runChild(const QString &scenario, int argc, char **argv)
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    {
        const auto defaults = platform::UserDefaults::open();
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
        defaults->sync();
    }
    AppDatabase::shared();
    AppDelegate delegate;
    const qint64 launchedAt = steadyNow();
    delegate.applicationDidFinishLaunching();

    Results results;
    if (scenario == QLatin1String("first-show"))
        results = runFirstShow(launchedAt);
    else if (scenario == QLatin1String("second-press"))
        results = runSecondPressDuringFirstShow();
    else if (scenario == QLatin1String("stuck-owner"))
        results = runStuckOwner();
    else if (scenario == QLatin1String("memory"))
        results = runMemoryAfterLargeText();
    printResults(results);
    return 0;
}

// Runs the scenario in a fresh process with empty data and settings folders.
std::optional<Results> runScenario(const QString &scenario)
{
    const std::optional<QByteArray> printed = bench::runChild(scenario);
    if (!printed)
        return std::nullopt;
    for (const QByteArray &line : printed->split('\n')) {
        if (!line.startsWith("result"))
            continue;
        Results results;
        for (const QByteArray &pair : line.mid(7).split(' ')) {
            const QList<QByteArray> parts = pair.split('=');
            if (parts.size() == 2)
                results[QString::fromUtf8(parts[0])] = parts[1].toDouble();
        }
        return results;
    }
    return std::nullopt;
}

// Runs the scenario once per iteration and reports the median and the largest of every figure.
void runScenarioBenchmark(benchmark::State &state, const QString &scenario, const QString &timed)
{
    std::map<QString, std::vector<double>> figures;
    for (auto _ : state) {
        const std::optional<Results> results = runScenario(scenario);
        if (!results || results->empty()) {
            state.SkipWithError("the scenario gave no result");
            return;
        }
        for (const auto &[key, value] : *results)
            figures[key].push_back(value);
        state.SetIterationTime(std::max(0.0, results->count(timed) ? results->at(timed) / 1000.0 : 0.0));
    }
    for (auto &[key, values] : figures) {
        std::sort(values.begin(), values.end());
        state.counters[key.toStdString()] = values[values.size() / 2];
        if (values.size() > 1)
            state.counters[key.toStdString() + "_max"] = values.back();
    }
}

void BM_HotKeyToFirstFrame(benchmark::State &state)
{
    runScenarioBenchmark(state, QStringLiteral("first-show"), QStringLiteral("first_ms"));
    if (state.counters.count("first_ms") && state.counters.count("later_ms") && state.counters["later_ms"] > 0)
        state.counters["first_over_later"] = state.counters["first_ms"] / state.counters["later_ms"];
}
BENCHMARK(BM_HotKeyToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SecondHotKeyPressDuringFirstShow(benchmark::State &state)
{
    runScenarioBenchmark(state, QStringLiteral("second-press"), QString());
}
BENCHMARK(BM_SecondHotKeyPressDuringFirstShow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HotKeyWhileOwnerNeverAnswers(benchmark::State &state)
{
    runScenarioBenchmark(state, QStringLiteral("stuck-owner"), QStringLiteral("hotkey_to_frame_ms"));
}
BENCHMARK(BM_HotKeyWhileOwnerNeverAnswers)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MemoryAfter50MiBText(benchmark::State &state)
{
    runScenarioBenchmark(state, QStringLiteral("memory"), QString());
}
BENCHMARK(BM_MemoryAfter50MiBText)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The program itself: PSS at rest and after copies, and what each hot-key showing costs.
void BM_ProgramMemoryAndShowings(benchmark::State &state)
{
    runScenarioBenchmark(state, QStringLiteral("program-with-probe"), QStringLiteral("stall_ms"));
}
BENCHMARK(BM_ProgramMemoryAndShowings)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--child" && QByteArrayView(argv[i + 1]) == "program-with-probe") {
            // The program runs in a process of its own here; this one only drives and watches it.
            QCoreApplication application(argc, argv);
            printResults(runProgramWithProbe());
            return 0;
        }
        if (QByteArrayView(argv[i]) == "--child")
            return runChild(QString::fromLocal8Bit(argv[i + 1]), argc, argv);
    }
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
