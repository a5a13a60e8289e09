// What a turning spinner costs while the panel shows: the program started with a family whose
// image placeholder is a spinner, a few texts and one image clip whose picture can be found
// nowhere (its card spins for as long as the panel shows) in its history, the panel opened and
// left alone, then the share of one core the process used over ten seconds, and the frames it
// drew meanwhile. Beside it the same panel without that clip: what the panel costs at rest.
// Each run is a fresh process of its own (this benchmark starts itself again with --child) on
// an empty data folder. Needs a display: run it through tests/tools/desktop-session --desktop.
// Each family runs on both drawing paths, named to the program as QUELLBOX_RENDERER would be,
// and each figure is labelled with the renderer the program drew with: Qt Quick's OpenGL
// renderer draws the whole window again for any change (with a software rasteriser that is
// costly), the software renderer only the pixels that changed.
#include "app/AppDelegate.h"
#include "app/QuellboxApp.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "platform/UserDefaults.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include "BenchSupport.h"
#include "common/ClipFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSGRendererInterface>
#include <QSettings>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The families whose image placeholder is a spinner.
const char *const kSpinnerFamilies[] = {"linear",       "liquidglass",  "glassmorphism",
                                        "frutigeraero", "skeuomorphic", "wabisabi"};
constexpr int kMeasuredMs = 10000;
// Processes per case, of which the median counts; QUELLBOX_BENCH_RUNS gives another number.
constexpr int kRuns = 3;

using bench::waitFor;

// Lets the program run on its own for `ms`: an event loop that sleeps between events, so the
// figure is the program's and not this wait's (waitFor() polls).
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Eight texts and, with `spinning`, the newest clip an image whose picture is gone: its card
// shows the spinner first in the strip.
void fillStore(bool spinning)
{
    AppDatabase::shared().pool().write([spinning](db::Connection &db) {
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 8; ++i) {
            ClipRecord clip = testclips::textClip(QStringLiteral("Meeting moved to Thursday at ten, room %1.").arg(i));
            clip.createdAt = start.addSecs(-60LL * (i + 1));
            clip.insert(db);
        }
        if (spinning) {
            ClipRecord missing = testclips::imageClip();
            missing.createdAt = start;
            missing.insert(db);
        }
    });
}

// The CPU time this process has used, user and system, in ms.
double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The program's launch in this process with `identifier` as the theme; the panel shown and left
// alone; prints "result cpu=… fps=… renderer=…": the share of one core in percent, the frames a
// second, and whether Qt Quick drew with OpenGL or in software.
int runChild(const QString &identifier, bool spinning, int argc, char **argv)
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    {
        const auto defaults = platform::UserDefaults::open();
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
        defaults->sync();
    }
    SettingsManager::shared().update([&](AppSettings &settings) { settings.uiTheme = identifier; });
    fillStore(spinning);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    waitFor([] { return !WindowManager::shared().isWarmingUp(); }, 60000);

    PopupPanel *panel = WindowManager::shared().panel();
    std::atomic<int> frames{0};
    QObject::connect(
        panel, &QQuickWindow::frameSwapped, panel, [&frames] { frames.fetch_add(1); }, Qt::DirectConnection);
    WindowManager::shared().show();
    if (!waitFor([&] { return panel->isVisible() && frames.load() > 0; }, 60000))
        return 1;
    // The cards' entrance and the selection settle; what goes on after is the panel at rest.
    idle(4000);
    const int framesBefore = frames.load();
    const double cpuBefore = cpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    idle(kMeasuredMs);
    const double elapsed = double(wall.elapsed());
    const bool software = panel->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("result cpu=%f fps=%f renderer=%s\n", 100.0 * (cpuMilliseconds() - cpuBefore) / elapsed,
                1000.0 * (frames.load() - framesBefore) / elapsed, software ? "software" : "opengl");
    std::fflush(stdout);
    return 0;
}

struct Figures {
    double cpu = 0;
    double fps = 0;
    QByteArray renderer;
};

std::optional<Figures> measure(const QString &identifier, bool spinning)
{
    const std::optional<QByteArray> printed =
        bench::runChild(identifier + (spinning ? QStringLiteral(":spinning") : QStringLiteral(":still")));
    if (!printed)
        return std::nullopt;
    for (const QByteArray &line : printed->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields[0] == "result" && fields[1].startsWith("cpu=") &&
            fields[2].startsWith("fps=") && fields[3].startsWith("renderer="))
            return Figures{fields[1].mid(4).toDouble(), fields[2].mid(4).toDouble(), fields[3].mid(9)};
    }
    return std::nullopt;
}

// The medians of kRuns processes.
std::optional<Figures> medianOf(const QString &identifier, bool spinning)
{
    const int runs = qEnvironmentVariableIntValue("QUELLBOX_BENCH_RUNS");
    std::vector<double> cpu;
    std::vector<double> fps;
    QByteArray renderer;
    for (int run = 0; run < (runs > 0 ? runs : kRuns); ++run) {
        const std::optional<Figures> figures = measure(identifier, spinning);
        if (!figures)
            return std::nullopt;
        renderer = figures->renderer;
        cpu.push_back(figures->cpu);
        fps.push_back(figures->fps);
    }
    const auto median = [](std::vector<double> &values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return Figures{median(cpu), median(fps), renderer};
}

void spinnerCost(benchmark::State &state, const QString &identifier, const QByteArray &renderer)
{
    // The children take this process's environment.
    qputenv("QUELLBOX_RENDERER", renderer);
    for (auto _ : state) {
        const std::optional<Figures> spinning = medianOf(identifier, true);
        const std::optional<Figures> still = medianOf(identifier, false);
        if (!spinning || !still) {
            state.SkipWithError("the panel did not show");
            return;
        }
        state.SetIterationTime(0.001);
        state.SetLabel(spinning->renderer.toStdString());
        state.counters["cpu_spinning_pct"] = spinning->cpu;
        state.counters["cpu_still_pct"] = still->cpu;
        state.counters["fps_spinning"] = spinning->fps;
        state.counters["fps_still"] = still->fps;
    }
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--child") {
            const QStringList what = QString::fromLocal8Bit(argv[i + 1]).split(QLatin1Char(':'));
            return runChild(what.value(0), what.value(1) == QLatin1String("spinning"), argc, argv);
        }
    }
    QCoreApplication application(argc, argv);
    for (const char *identifier : kSpinnerFamilies) {
        for (const char *renderer : {"opengl", "software"}) {
            benchmark::RegisterBenchmark((std::string("BM_SpinningPanel/") + identifier + "/" + renderer).c_str(),
                                         spinnerCost, QString::fromLatin1(identifier), QByteArray(renderer))
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return bench::runBenchmarks(argc, argv);
}
