// Thousands of folders against none, each figure taken in fresh processes on a private store
// holding that many folders (Google Benchmark's argument: 0 or 10,000):
//  - in the program's launch sequence (this benchmark started again with --child): the hot key
//    (pressed through XTest) to the panel's first frame at each of the first four showings, the
//    Folders settings tab to its first frame with its rows at each of two showings, and the
//    resident memory after the launch, after the showings and after the tab;
//  - the program itself (build/quellbox, or the binary QUELLBOX_BENCH_PROGRAM names): its
//    resident memory after four hot-key showings, and how long it takes to end after SIGTERM.
// Needs a display: run it through tests/tools/desktop-session --desktop.
#include "BenchSupport.h"
#include "features/Settings/SettingsWindowFixtures.h"

#include "app/AppDelegate.h"
#include "app/QuellboxApp.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/FolderRecord.h"
#include "platform/UserDefaults.h"
#include "windows/PopupPanel.h"
#include "windows/SettingsWindowManager.h"
#include "windows/WindowManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using bench::residentMegabytes;
using bench::waitFor;
using Results = std::map<QString, double>;

constexpr int kShowings = 4;
constexpr int kTabShowings = 2;

void idle(int ms)
{
    waitFor([] { return false; }, ms);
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

// `count` folders, stored as the Folders tab stores them, in the store of this process's
// data folder.
void storeFolders(int count)
{
    AppDatabase::shared().pool().write([count](db::Connection &db) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 1; i <= count; ++i) {
            FolderRecord folder;
            folder.name = QStringLiteral("Folder %1").arg(i);
            folder.orderIndex = i;
            folder.createdAt = now;
            folder.insert(db);
        }
    });
}

// Runs `start`, then waits until `ready` holds and the window has drawn a frame after that;
// the milliseconds from the start, or -1 after a minute.
double millisecondsToFrame(QQuickWindow *window, const std::function<void()> &start, const std::function<bool()> &ready)
{
    std::atomic<bool> isReady = false;
    std::atomic<bool> drawn = false;
    // frameSwapped comes from the render thread, straight to these flags.
    const QMetaObject::Connection connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (isReady)
                drawn = true;
        },
        Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    start();
    const bool ok = waitFor(
        [&] {
            if (!isReady && ready()) {
                isReady = true;
                window->update();
            }
            return drawn.load();
        },
        60000);
    QObject::disconnect(connection);
    return ok ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

// The launch sequence in this process over `folderCount` folders, then the showings.
Results runShowings(int folderCount, int argc, char **argv)
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    {
        const auto defaults = platform::UserDefaults::open();
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
        defaults->sync();
    }
    storeFolders(folderCount);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Results results;
    if (!waitFor([&] { return !WindowManager::shared().isWarmingUp() &&
                              delegate.appState().folders().size() == folderCount; },
                 120000))
        return results;
    idle(2000);
    results["rss_launched_MB"] = residentMegabytes();

    PopupPanel *panel = WindowManager::shared().panel();
    for (int i = 1; i <= kShowings; ++i) {
        results[QStringLiteral("showing_%1_ms").arg(i)] =
            millisecondsToFrame(panel, pressHotKey, [panel] { return panel->isVisible(); });
        idle(1000);
        pressHotKey();
        waitFor([panel] { return !panel->isVisible(); }, 20000);
        idle(1000);
    }
    results["rss_after_showings_MB"] = residentMegabytes();

    // The Folders tab, selected in a window opened on another tab, then the window closed and
    // opened again on it.
    SettingsWindowManager::shared().show();
    if (!waitFor([] { return settings_window::window() && settings_window::window()->isExposed(); }, 60000))
        return results;
    QQuickWindow *settings = settings_window::window();
    const auto tabShown = [folderCount] {
        QQuickItem *item = settings_window::find(folderCount > 0 ? "folderRow" : "noCustomFolders");
        return item && item->isVisible();
    };
    idle(1000);
    for (int i = 1; i <= kTabShowings; ++i) {
        results[QStringLiteral("folders_tab_%1_ms").arg(i)] = millisecondsToFrame(
            settings,
            [i] {
                if (i == 1)
                    settings_window::find("foldersTab")->setProperty("checked", true);
                else
                    SettingsWindowManager::shared().show();
            },
            tabShown);
        idle(1000);
        settings->close();
        idle(1000);
    }
    results["rss_after_folders_tab_MB"] = residentMegabytes();
    return results;
}

// The resident size of another process in MB; -1 when /proc cannot tell.
double residentMegabytesOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The program itself over `folderCount` folders: four showings, then SIGTERM.
Results runProgram(int folderCount)
{
    Results results;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    {
        // The store, made and filled by this benchmark in a process of its own.
        QProcess fill;
        fill.setProcessEnvironment(environment);
        fill.setProcessChannelMode(QProcess::ForwardedChannels);
        fill.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--fill"), QString::number(folderCount)});
        if (!fill.waitForFinished(120000) || fill.exitCode() != 0)
            return results;
        // Launched before: no first-launch showing.
        QSettings defaults(home.filePath(QStringLiteral("config/me.kelmor.quellbox/defaults.conf")),
                           QSettings::IniFormat);
        defaults.setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
    }
    QString programPath = qEnvironmentVariable("QUELLBOX_BENCH_PROGRAM");
    if (programPath.isEmpty())
        programPath = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath("quellbox");

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(programPath, {});
    if (!program.waitForStarted(30000))
        return results;
    const qint64 pid = program.processId();
    // Its start, its folders and its panel's warm-up, on a busy machine.
    idle(10000);
    for (int i = 0; i < 2 * kShowings; ++i) {
        pressHotKey();
        idle(2000);
    }
    results["rss_after_showings_MB"] = residentMegabytesOf(pid);

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished(5000);
        return results;
    }
    results["sigterm_to_exit_ms"] = double(clock.nsecsElapsed()) / 1e6;
    results["exit_code"] = program.exitCode();
    return results;
}

void printResults(const Results &results)
{
    QByteArray line("result");
    for (const auto &[key, value] : results)
        line += ' ' + key.toUtf8() + '=' + QByteArray::number(value);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

std::optional<Results> readResults(const std::optional<QByteArray> &printed)
{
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

void report(benchmark::State &state, const std::map<QString, std::vector<double>> &figures)
{
    for (auto [key, values] : figures) {
        std::sort(values.begin(), values.end());
        state.counters[key.toStdString()] = values[values.size() / 2];
        if (values.size() > 1)
            state.counters[key.toStdString() + "_max"] = values.back();
    }
}

void BM_ShowingsWithFolders(benchmark::State &state)
{
    std::map<QString, std::vector<double>> figures;
    for (auto _ : state) {
        const std::optional<Results> results =
            readResults(bench::runChild(QStringLiteral("showings:%1").arg(state.range(0))));
        if (!results || results->empty()) {
            state.SkipWithError("the run gave no result");
            return;
        }
        for (const auto &[key, value] : *results)
            figures[key].push_back(value);
        state.SetIterationTime(results->count("showing_1_ms") ? results->at("showing_1_ms") / 1000.0 : 0);
    }
    report(state, figures);
}
BENCHMARK(BM_ShowingsWithFolders)->Arg(0)->Arg(10000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ProgramEndsAfterSigtermWithFolders(benchmark::State &state)
{
    std::map<QString, std::vector<double>> figures;
    for (auto _ : state) {
        const Results results = runProgram(int(state.range(0)));
        if (!results.count("sigterm_to_exit_ms")) {
            state.SkipWithError("the program did not end after SIGTERM within two minutes");
            return;
        }
        for (const auto &[key, value] : results)
            figures[key].push_back(value);
        state.SetIterationTime(results.at("sigterm_to_exit_ms") / 1000.0);
    }
    report(state, figures);
}
BENCHMARK(BM_ProgramEndsAfterSigtermWithFolders)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--fill") {
            QuellboxApp::prepareProcess();
            QCoreApplication application(argc, argv);
            storeFolders(QByteArray(argv[i + 1]).toInt());
            return 0;
        }
        if (argument == "--child") {
            const QByteArray scenario(argv[i + 1]);
            if (scenario.startsWith("showings:")) {
                printResults(runShowings(scenario.mid(9).toInt(), argc, argv));
                return 0;
            }
        }
    }
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
