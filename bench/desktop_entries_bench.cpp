// What 20,000 installed desktop entries cost: reading them all (done on a pool thread at start
// and whenever a folder changes) and naming a window's application from the index (what the
// main thread does when an unknown window comes to the front).
#include "platform/DesktopEntries.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kEntries = 20000;

// A folder of `kEntries` ordinary entries, made once.
const QTemporaryDir &entriesFolder()
{
    static const QTemporaryDir *const folder = [] {
        auto *made = new QTemporaryDir;
        for (int i = 0; i < kEntries; ++i) {
            QFile entry(made->filePath(QStringLiteral("org.example.App%1.desktop").arg(i)));
            if (entry.open(QIODevice::WriteOnly))
                entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nName[de]=Anwendung %1\n"
                                           "StartupWMClass=App%1\nIcon=app-%1\nExec=app%1\n")
                                .arg(i)
                                .toUtf8());
        }
        return made;
    }();
    return *folder;
}

void BM_ReadAllEntries(benchmark::State &state)
{
    const QStringList folders{entriesFolder().path()};
    for (auto _ : state) {
        const platform::DesktopEntries entries(folders);
        benchmark::DoNotOptimize(entries.applications().size());
    }
    state.counters["entries"] = kEntries;
}

void BM_NameAnUnknownWindow(benchmark::State &state)
{
    const platform::DesktopEntries entries({entriesFolder().path()});
    for (auto _ : state)
        benchmark::DoNotOptimize(entries.find(QStringLiteral("unknown"), QStringLiteral("UnknownEditor")));
}

} // namespace

BENCHMARK(BM_ReadAllEntries)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NameAnUnknownWindow)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
