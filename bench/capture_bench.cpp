// Capture-to-stored latency (another process copies; the row is committed and announced) for
// a short text on an empty store and on one of 100,000 clips, a 4000 x 3000 image, a
// 12-megapixel noise image and a 50 MiB text, with the longest time the main thread was kept
// from its events meanwhile (a 10 ms ping); 50 copies 100 ms apart by xclip; the program's
// idle CPU and main-thread and clipboard-reader wake-ups with the monitor running, and the
// reader thread's wake-ups over 5 idle seconds (none where XFixes reports every new owner,
// so no look at the owner and no X round trip either); and the memory a copy over the
// size bound costs while it is turned away and once it is (a 100 MB text as Qt sends it, one
// whose owner announces 1000 bytes and sends 100 MB, and a 10 MB text that is stored).
// Needs a display: run it through tests/tools/desktop-session --desktop.
#include "core/AppNotifications.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "platform/Pasteboard.h"
#include "platform/ProcessMemory.h"
#include "platform/X11ClipboardReader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString buildPath(const QString &relative)
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(relative);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// A 10 ms timer on the main thread: its longest gap, less the 10 ms, is the longest time the
// main thread was kept from its events (the hot key, the panel) while it ran.
class MainThreadPing {
public:
    MainThreadPing()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = steadyNow();
            m_longestGap = std::max(m_longestGap, now - m_last);
            m_last = now;
        });
        m_last = steadyNow();
        m_timer.start();
    }
    double longestStallMs()
    {
        m_longestGap = std::max(m_longestGap, steadyNow() - m_last);
        return std::max(0.0, double(m_longestGap) / 1e6 - 10.0);
    }

private:
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longestGap = 0;
};

ClipboardMonitor &monitor()
{
    static ClipboardMonitor *instance = [] {
        AppDatabase::shared();
        // Unlimited history, so a store of 100,000 clips stays that size.
        SettingsManager::shared().update([](AppSettings &settings) { settings.maxItems = 0; });
        auto *created = new ClipboardMonitor(platform::Pasteboard::general());
        created->start();
        return created;
    }();
    return *instance;
}

// One copy by another process; the time from its copy until our store announced the clip.
std::optional<double> captureLatencySeconds(const QStringList &arguments,
                                            std::vector<std::unique_ptr<QProcess>> &owners)
{
    qint64 doneAt = 0;
    QObject receiver;
    QObject::connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, &receiver,
                     [&doneAt] { doneAt = steadyNow(); });
    auto owner = std::make_unique<QProcess>();
    owner->start(buildPath(QStringLiteral("tests/tools/clipboard-owner")),
                 arguments + QStringList{QStringLiteral("--print-time")});
    if (!waitFor([&] { return owner->canReadLine() || owner->state() == QProcess::NotRunning; }, 60000))
        return std::nullopt;
    const QList<QByteArray> ready = owner->readLine().trimmed().split(' ');
    owners.push_back(std::move(owner));
    if (ready.size() != 2 || ready[0] != "ready")
        return std::nullopt;
    const qint64 copiedAt = ready[1].toLongLong();
    if (!waitFor([&] { return doneAt != 0; }, 30000))
        return std::nullopt;
    return double(doneAt - copiedAt) / 1e9;
}

void runCapture(benchmark::State &state, const std::function<QStringList(int)> &copy)
{
    monitor();
    std::vector<std::unique_ptr<QProcess>> owners;
    std::vector<double> latencies;
    std::vector<double> stalls;
    int index = 0;
    for (auto _ : state) {
        // Copies start at a random phase of the 250 ms poll, as a user's copies do.
        state.PauseTiming();
        const int phase = int(QRandomGenerator::global()->bounded(250));
        waitFor([phase, since = steadyNow()] { return steadyNow() - since > qint64(phase) * 1000000; }, 1000);
        state.ResumeTiming();
        MainThreadPing ping;
        const std::optional<double> seconds = captureLatencySeconds(copy(index++), owners);
        if (!seconds) {
            state.SkipWithError("the copy was not captured (is the clipboard-owner tool built and a display there?)");
            break;
        }
        // The monitor may still be busy after the announcement; let the ping see the end of it.
        waitFor([] { return false; }, 100);
        stalls.push_back(ping.longestStallMs());
        state.SetIterationTime(*seconds);
        latencies.push_back(*seconds * 1000.0);
        for (auto &owner : owners) {
            owner->terminate();
            owner->waitForFinished(3000);
        }
        owners.clear();
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["min_ms"] = latencies.front();
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["max_ms"] = latencies.back();
        state.counters["longest_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
    }
    for (auto &owner : owners) {
        owner->terminate();
        owner->waitForFinished(3000);
    }
}

void BM_CaptureShortText(benchmark::State &state)
{
    const QString run = QString::number(steadyNow());
    runCapture(state, [&run](int i) {
        return QStringList{QStringLiteral("--text"), QStringLiteral("short text %1 %2").arg(run).arg(i)};
    });
}

void BM_CaptureImage4000x3000(benchmark::State &state)
{
    const int seed = int(steadyNow() % 100000);
    runCapture(state, [seed](int i) {
        return QStringList{QStringLiteral("--image"), QStringLiteral("4000x3000"), QStringLiteral("--seed"),
                           QString::number(seed + i)};
    });
    const QVariant bytes = AppDatabase::shared().pool().read(
        [](db::Connection &c) { return c.fetchValue(QStringLiteral("SELECT MAX(file_size) FROM clip_images")); });
    state.counters["png_MB"] = bytes.toDouble() / 1e6;
}

void BM_CaptureNoiseImage12MP(benchmark::State &state)
{
    const int seed = int(steadyNow() % 100000);
    runCapture(state, [seed](int i) {
        return QStringList{QStringLiteral("--image"), QStringLiteral("4000x3000"), QStringLiteral("--noise"),
                           QStringLiteral("--seed"), QString::number(seed + i)};
    });
    const QVariant bytes = AppDatabase::shared().pool().read(
        [](db::Connection &c) { return c.fetchValue(QStringLiteral("SELECT MAX(file_size) FROM clip_images")); });
    state.counters["png_MB"] = bytes.toDouble() / 1e6;
}

void BM_CaptureText50MiB(benchmark::State &state)
{
    const int seed = int(steadyNow() % 100000);
    runCapture(state, [seed](int i) {
        return QStringList{QStringLiteral("--text-size"), QString::number(50 * 1024 * 1024), QStringLiteral("--seed"),
                           QString::number(seed + i)};
    });
}

// 100,000 text clips a second apart, ending an hour ago, so new captures go on top.
void fillStore(int count)
{
    AppDatabase::shared().pool().write([count](db::Connection &db) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (int i = 0; i < count; ++i) {
            ClipRecord clip;
            clip.uuid = ClipRecord::makeUuid();
            clip.clipType = ClipRecord::kTypeText;
            clip.content = QStringLiteral("stored clip %1 with a sentence of ordinary length").arg(i).toUtf8();
            clip.textPreview = QString::fromUtf8(clip.content);
            clip.contentHash = ClipRecord::sha256(clip.content);
            clip.createdAt = start.addSecs(-i);
            clip.insert(db);
        }
    });
}

void BM_CaptureShortTextAt100kClips(benchmark::State &state)
{
    monitor();
    const qint64 live = AppDatabase::shared()
                            .pool()
                            .read([](db::Connection &c) {
                                return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 0"));
                            })
                            .toLongLong();
    if (live < 100000)
        fillStore(int(100000 - live));
    BM_CaptureShortText(state);
}

// 50 copies by xclip, 100 ms apart: how many arrive in the store, and whether in copy order.
void BM_FiftyCopies100msApart(benchmark::State &state)
{
    constexpr int kCopies = 50;
    monitor();
    for (auto _ : state) {
        const QString run = QString::number(steadyNow());
        std::vector<std::unique_ptr<QProcess>> copiers;
        const qint64 start = steadyNow();
        for (int i = 0; i < kCopies; ++i) {
            waitFor([&] { return steadyNow() - start >= qint64(i) * 100000000; }, 2000);
            auto copier = std::make_unique<QProcess>();
            copier->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                    QStringLiteral("-quiet")});
            copier->write(QStringLiteral("fifty %1 %2").arg(run).arg(i, 2, 10, QLatin1Char('0')).toUtf8());
            copier->closeWriteChannel();
            copiers.push_back(std::move(copier));
        }
        waitFor([] { return false; }, 3000);
        const QList<QString> stored = AppDatabase::shared().pool().read([&run](db::Connection &c) {
            QList<QString> texts;
            for (const db::Row &row :
                 c.fetchAll(QStringLiteral("SELECT content FROM clips WHERE CAST(content AS TEXT) LIKE ? "
                                           "ORDER BY created_at ASC, id ASC"),
                            {QStringLiteral("fifty %1 %").arg(run)}))
                texts.append(QString::fromUtf8(row.value(0).toByteArray()));
            return texts;
        });
        bool inOrder = true;
        for (qsizetype i = 1; i < stored.size(); ++i)
            inOrder = inOrder && stored[i - 1] < stored[i];
        state.SetIterationTime(double(steadyNow() - start) / 1e9);
        state.counters["stored"] = double(stored.size());
        state.counters["in_order"] = inOrder ? 1 : 0;
        for (auto &copier : copiers) {
            copier->terminate();
            copier->waitForFinished(3000);
        }
    }
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak (VmHWM) over from the present size.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// One copy by `tool`; the memory the program holds before it, at its peak while the copy was
// taken (or turned away) and once it was, in MiB.
void runCopyMemory(benchmark::State &state, const QString &tool, const QStringList &arguments)
{
    ClipboardMonitor &capture = monitor();
    std::vector<double> rises;
    std::vector<double> peaks;
    for (auto _ : state) {
        capture.waitForCaptures(std::chrono::seconds(60));
        waitFor([] { return false; }, 300);
        const qint64 before = statusKiB("VmRSS");
        if (before < 0 || !resetPeakMemory()) {
            state.SkipWithError("cannot read or reset the process's memory figures");
            break;
        }
        const qint64 count = platform::Pasteboard::general().changeCount();
        QProcess owner;
        owner.start(buildPath(QStringLiteral("tests/tools/") + tool), arguments);
        const qint64 start = steadyNow();
        if (!waitFor([&] { return platform::Pasteboard::general().changeCount() > count; }, 60000) ||
            !waitFor([&] { return capture.lastChangeCount() == platform::Pasteboard::general().changeCount(); }, 10000) ||
            !capture.waitForCaptures(std::chrono::seconds(60))) {
            state.SkipWithError("the copy was not taken (is the tool built and a display there?)");
            break;
        }
        state.SetIterationTime(double(steadyNow() - start) / 1e9);
        waitFor([] { return false; }, 300);
        const qint64 after = statusKiB("VmRSS");
        const qint64 peak = statusKiB("VmHWM");
        rises.push_back(double(after - before) / 1024.0);
        peaks.push_back(double(peak - before) / 1024.0);
        owner.terminate();
        owner.waitForFinished(3000);
    }
    if (!rises.empty()) {
        state.counters["held_after_MiB"] = *std::max_element(rises.begin(), rises.end());
        state.counters["peak_rise_MiB"] = *std::max_element(peaks.begin(), peaks.end());
    }
}

void BM_MemoryText100MBTurnedAway(benchmark::State &state)
{
    const int seed = int(steadyNow() % 100000);
    runCopyMemory(state, QStringLiteral("clipboard-owner"),
                  {QStringLiteral("--text-size"), QStringLiteral("100000000"), QStringLiteral("--seed"),
                   QString::number(seed)});
}

void BM_MemoryText100MBUnderannouncedTurnedAway(benchmark::State &state)
{
    runCopyMemory(state, QStringLiteral("incr-clipboard-owner"),
                  {QStringLiteral("--announce"), QStringLiteral("1000"), QStringLiteral("--send"),
                   QStringLiteral("100000000"), QStringLiteral("--chunk"), QStringLiteral("262144")});
}

void BM_MemoryText10MBStored(benchmark::State &state)
{
    const int seed = int(steadyNow() % 100000);
    runCopyMemory(state, QStringLiteral("clipboard-owner"),
                  {QStringLiteral("--text-size"), QStringLiteral("10000000"), QStringLiteral("--seed"),
                   QString::number(seed)});
}

struct ProcessCpu {
    qint64 ticks = 0;
    qint64 voluntarySwitches = 0;
    qint64 readerSwitches = 0; // the clipboard reader thread's, voluntary and not
};

// The context switches, voluntary and not, of the threads of `pid` named `name`.
qint64 threadSwitches(qint64 pid, const QByteArray &name)
{
    qint64 switches = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &entry : status.readAll().split('\n')) {
            if (entry.startsWith("voluntary_ctxt_switches:") || entry.startsWith("nonvoluntary_ctxt_switches:"))
                switches += entry.mid(entry.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return switches;
}

const QByteArray kReaderThread = "ClipboardReader";

std::optional<ProcessCpu> readProcessCpu(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Fields after the parenthesised command name; utime and stime are fields 14 and 15.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    ProcessCpu cpu;
    cpu.ticks = fields[11].toLongLong() + fields[12].toLongLong();
    for (const QByteArray &entry : status.readAll().split('\n')) {
        if (entry.startsWith("voluntary_ctxt_switches:"))
            cpu.voluntarySwitches = entry.mid(entry.indexOf(':') + 1).trimmed().toLongLong();
    }
    cpu.readerSwitches = threadSwitches(pid, kReaderThread);
    return cpu;
}

void BM_ProgramIdleCpu30s(benchmark::State &state)
{
    constexpr int kSeconds = 30;
    for (auto _ : state) {
        QTemporaryDir data;
        QTemporaryDir config;
        // Not the first launch: the panel is never shown.
        QDir(config.path()).mkpath(QStringLiteral("me.kelmor.quellbox"));
        QFile defaults(config.filePath(QStringLiteral("me.kelmor.quellbox/defaults.conf")));
        if (defaults.open(QIODevice::WriteOnly))
            defaults.write("[General]\nhasLaunchedBefore=true\n");
        defaults.close();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        program.setProcessEnvironment(environment);
        program.start(buildPath(QStringLiteral("quellbox")));
        if (!program.waitForStarted(5000)) {
            state.SkipWithError("cannot start the program");
            break;
        }
        QThread::sleep(3); // start-up done: store open, monitor polling
        const std::optional<ProcessCpu> before = readProcessCpu(program.processId());
        QThread::sleep(kSeconds);
        const std::optional<ProcessCpu> after = readProcessCpu(program.processId());
        program.terminate();
        program.waitForFinished(5000);
        if (!before || !after) {
            state.SkipWithError("cannot read the program's CPU time");
            break;
        }
        const double cpuSeconds = double(after->ticks - before->ticks) / double(sysconf(_SC_CLK_TCK));
        state.SetIterationTime(kSeconds);
        state.counters["cpu_ms"] = cpuSeconds * 1000.0;
        state.counters["cpu_percent"] = cpuSeconds / kSeconds * 100.0;
        state.counters["main_wakeups_per_s"] = double(after->voluntarySwitches - before->voluntarySwitches) / kSeconds;
        state.counters["reader_wakeups_per_s"] = double(after->readerSwitches - before->readerSwitches) / kSeconds;
    }
}

// The reader thread of this process while nothing changes the clipboard for 5 s.
void BM_ClipboardReaderIdle5s(benchmark::State &state)
{
    constexpr int kSeconds = 5;
    for (auto _ : state) {
        platform::X11ClipboardReader reader;
        if (!reader.isValid()) {
            state.SkipWithError("no X display");
            break;
        }
        QThread::sleep(1); // its start-up done
        const qint64 before = threadSwitches(getpid(), kReaderThread);
        QThread::sleep(kSeconds);
        const qint64 after = threadSwitches(getpid(), kReaderThread);
        state.SetIterationTime(kSeconds);
        state.counters["reader_wakeups"] = double(after - before);
    }
}

} // namespace

BENCHMARK(BM_CaptureShortText)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureImage4000x3000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureNoiseImage12MP)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureText50MiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyCopies100msApart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureShortTextAt100kClips)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryText100MBTurnedAway)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryText100MBUnderannouncedTurnedAway)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryText10MBStored)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramIdleCpu30s)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardReaderIdle5s)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does at its start.
    platform::ProcessMemory::returnLargeBlocksToTheSystem();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
