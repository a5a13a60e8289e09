// What each theme family costs in memory: the program started with the family chosen and 200
// clips in its history, the panel opened and drawn, then the process's memory and how far it lies
// above the default family's: its resident size (RSS: every page it has in memory, the same
// whatever else runs), its proportional set size (PSS: its own pages plus its share of shared
// ones, which moves as other programs using the same libraries start and end) and its own
// anonymous memory (the heap, textures). Each run is a fresh process of its own (this benchmark starts itself again with
// --child and the family's identifier) on an empty data folder, so no family inherits another's
// caches. Every family is measured twice: first on the bare display (BM_PanelMemory/…), then
// with a compositor that this benchmark starts (xcompmgr; BM_PanelMemoryComposited/…), since a
// translucent panel draws differently under one. Needs a display without a compositor: run it
// through tests/tools/desktop-session --desktop.
#include "app/AppDelegate.h"
#include "app/QuellboxApp.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "platform/ProcessMemory.h"
#include "platform/UserDefaults.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include "BenchSupport.h"
#include "common/ClipFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QSettings>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

namespace {

constexpr int kClips = 200;
// Processes per family, of which the median counts; QUELLBOX_BENCH_RUNS gives another number.
constexpr int kRuns = 3;

using bench::waitFor;

void idle(int ms)
{
    waitFor([] { return false; }, ms);
}

// 200 texts as a history holds them: short notes, sentences and long multi-line pastes from a
// few applications.
void fillStore()
{
    static const QStringList sources{"Firefox", "Terminal", "Mail", "Text Editor", ""};
    AppDatabase::shared().pool().write([](db::Connection &db) {
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kClips; ++i) {
            QString text;
            switch (i % 4) {
            case 0:
                text = QStringLiteral("Note %1").arg(i);
                break;
            case 1:
                text = QStringLiteral("Meeting moved to Thursday at ten, room %1; bring the draft report.").arg(i);
                break;
            default:
                for (int line = 0; line < 10 * (i % 4); ++line)
                    text += QStringLiteral("line %1 of paste %2: the quick brown fox jumps\n").arg(line).arg(i);
            }
            ClipRecord clip = testclips::textClip(text);
            clip.createdAt = start.addMSecs(-qint64(i) * 1000);
            const QString source = sources.at(i % sources.size());
            if (!source.isEmpty())
                clip.sourceApp = source;
            clip.insert(db);
        }
    });
}

// A figure of the process's memory summary in MB ("Pss", "Anonymous"); -1 when /proc cannot
// tell.
double rollupMegabytes(const QByteArray &name)
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The program's launch in this process with `identifier` as the theme and the store filled;
// the panel shown until it has drawn and settled; prints "result pss=… anonymous=… rss=…".
int runChild(const QString &identifier, int argc, char **argv)
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    {
        const auto defaults = platform::UserDefaults::open();
        defaults->setValue(QLatin1String(AppDelegate::kHasLaunchedBeforeKey), true);
        defaults->sync();
    }
    SettingsManager::shared().update([&](AppSettings &settings) { settings.uiTheme = identifier; });
    fillStore();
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
    // The cards' entrance and the strip's first page settle; the figure is what stays.
    idle(4000);
    platform::ProcessMemory::releaseFreeMemory();
    idle(500);
    std::printf("result pss=%f anonymous=%f rss=%f\n", rollupMegabytes("Pss"), rollupMegabytes("Anonymous"),
                rollupMegabytes("Rss"));
    std::fflush(stdout);
    return 0;
}

// One fresh process's figures while showing `identifier`: its PSS, the part of it that is its
// own anonymous memory (the heap, textures), and its RSS; other processes' sharing moves only
// the PSS.
struct Figures {
    double pss = 0;
    double anonymous = 0;
    double rss = 0;
};

// The figures of one fresh process showing `identifier`; nullopt when the run failed.
std::optional<Figures> measure(const QString &identifier)
{
    const std::optional<QByteArray> printed = bench::runChild(identifier);
    if (!printed)
        return std::nullopt;
    for (const QByteArray &line : printed->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields[0] == "result" && fields[1].startsWith("pss=") &&
            fields[2].startsWith("anonymous=") && fields[3].startsWith("rss="))
            return Figures{fields[1].mid(4).toDouble(), fields[2].mid(10).toDouble(), fields[3].mid(4).toDouble()};
    }
    return std::nullopt;
}

// The medians of kRuns processes showing `identifier`.
std::optional<Figures> medianOf(const QString &identifier)
{
    const int runs = qEnvironmentVariableIntValue("QUELLBOX_BENCH_RUNS");
    std::vector<double> pss;
    std::vector<double> anonymous;
    std::vector<double> rss;
    for (int run = 0; run < (runs > 0 ? runs : kRuns); ++run) {
        const std::optional<Figures> figures = measure(identifier);
        if (!figures)
            return std::nullopt;
        pss.push_back(figures->pss);
        anonymous.push_back(figures->anonymous);
        rss.push_back(figures->rss);
    }
    const auto median = [](std::vector<double> &values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return Figures{median(pss), median(anonymous), median(rss)};
}

// Whether a compositor holds the display's compositing selection now.
bool compositorRuns()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // Screen 0: the benchmark's display has one.
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    bool owned = false;
    if (atom) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return owned;
}

// The compositor of the second half: main() owns it, its first benchmark starts it.
QProcess *g_compositor = nullptr;

bool startCompositor()
{
    if (g_compositor->state() == QProcess::NotRunning) {
        g_compositor->setProgram(QStringLiteral("xcompmgr"));
        g_compositor->setStandardOutputFile(QProcess::nullDevice());
        g_compositor->setStandardErrorFile(QProcess::nullDevice());
        g_compositor->start();
    }
    return waitFor(compositorRuns, 10000);
}

// The default family's figures with or without a compositor, measured once, by the first
// benchmark of that half.
std::optional<Figures> defaultFigures(bool composited)
{
    static std::optional<Figures> figures[2];
    static bool measured[2] = {false, false};
    if (!measured[composited]) {
        figures[composited] = medianOf(QLatin1String(ThemeFamilies::kDefaultIdentifier));
        measured[composited] = true;
    }
    return figures[composited];
}

void themeMemory(benchmark::State &state, const QString &identifier, bool composited)
{
    if (composited ? !startCompositor() : compositorRuns()) {
        state.SkipWithError(composited ? "no compositor could be started (xcompmgr)"
                                       : "a compositor already runs on this display");
        return;
    }
    for (auto _ : state) {
        const std::optional<Figures> base = defaultFigures(composited);
        const std::optional<Figures> shown =
            identifier == QLatin1String(ThemeFamilies::kDefaultIdentifier) ? base : medianOf(identifier);
        if (!shown || !base) {
            state.SkipWithError("the panel did not show");
            return;
        }
        state.SetIterationTime(0.001);
        state.counters["pss_MB"] = shown->pss;
        state.counters["pss_over_default_MB"] = shown->pss - base->pss;
        state.counters["anonymous_over_default_MB"] = shown->anonymous - base->anonymous;
        state.counters["rss_over_default_MB"] = shown->rss - base->rss;
    }
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--child")
            return runChild(QString::fromLocal8Bit(argv[i + 1]), argc, argv);
    }
    QCoreApplication application(argc, argv);
    for (const bool composited : {false, true}) {
        const QString name = composited ? QStringLiteral("BM_PanelMemoryComposited/") : QStringLiteral("BM_PanelMemory/");
        for (const QString &identifier : ThemeFamilies::identifiers()) {
            benchmark::RegisterBenchmark((name + identifier).toStdString().c_str(), themeMemory, identifier, composited)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    QProcess compositor;
    g_compositor = &compositor;
    const int status = bench::runBenchmarks(argc, argv);
    compositor.terminate();
    compositor.waitForFinished(3000);
    return status;
}
