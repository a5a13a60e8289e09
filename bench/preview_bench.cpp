// The preview window's memory: the resident size after the preview of a long text (300,000
// characters) was opened and closed once, and after it was opened and closed 30 times, each
// opening drawn on screen before it closes as the strip's Space key would close it. A closed
// preview keeps nothing of the text, so the two stay within a few megabytes. Also the time
// from an opening to the frame that draws the text (the median of the 30). The text in lines
// of words, and on one line (the layout that takes the most); a short text as a reference.
// And the time a file preview takes to refuse a file it must not read.
// Needs a display: run it through tests/tools/desktop-session --desktop.
#include "app/QuellboxApp.h"
#include "core/Database/ClipRecord.h"
#include "features/ClipPreview/SingleImageFilePreviewModel.h"
#include "windows/ClipPreviewPanel.h"

#include "BenchSupport.h"
#include "windows/WindowFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace {

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    return bench::waitFor(condition, timeoutMs);
}

using bench::residentMegabytes;

// Words, with a line break after every `wordsPerLine` of them (0: one line).
ClipRecord wordsClip(qsizetype characters, int wordsPerLine)
{
    static const QStringList words{QStringLiteral("meeting"), QStringLiteral("invoice"), QStringLiteral("draft"),
                                   QStringLiteral("lorem"),   QStringLiteral("ipsum"),   QStringLiteral("deploy"),
                                   QStringLiteral("report"),  QStringLiteral("coffee"),  QStringLiteral("Thursday")};
    QString text;
    text.reserve(characters + 16);
    for (int i = 0; text.size() < characters; ++i) {
        text += words.at(i % words.size());
        text += wordsPerLine > 0 && i % wordsPerLine == wordsPerLine - 1 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text.truncate(characters);
    return textClip(text);
}

// Opens the preview on `clip`, waits until the text and its counts are drawn, then closes it
// the way the strip's Space key does. The time to the drawn text in ms; -1 when it never came.
double openAndClose(const ClipRecord &clip)
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    std::atomic<int> frames{0};
    const QMetaObject::Connection counting = QObject::connect(
        &preview, &QQuickWindow::frameSwapped, &preview, [&frames] { frames.fetch_add(1); }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    preview.show(clip);
    bool drawn = waitFor([&] {
        QQuickItem *root = preview.rootObject();
        auto *body = root ? root->findChild<QQuickItem *>(QStringLiteral("previewBody")) : nullptr;
        auto *count = root ? root->findChild<QQuickItem *>(QStringLiteral("previewCharacters")) : nullptr;
        return preview.isExposed() && body && body->property("text").toString().size() > 1 && count &&
               !count->property("text").toString().isEmpty();
    });
    // The next frame has all of it.
    const int laidOutAt = frames.load();
    preview.requestUpdate();
    drawn = drawn && waitFor([&] { return frames.load() > laidOutAt; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(counting);
    preview.hide();
    preview.setShowing(false);
    QThreadPool::globalInstance()->waitForDone();
    // The closed preview lets go of its content and graphics in the turns that follow.
    waitFor([] { return false; }, 300);
    return drawn ? ms : -1;
}

void runOpenings(benchmark::State &state, qsizetype characters, int wordsPerLine)
{
    const ClipRecord clip = wordsClip(characters, wordsPerLine);
    for (auto _ : state) {
        std::vector<double> times;
        double afterOne = 0;
        for (int i = 0; i < 30; ++i) {
            const double ms = openAndClose(clip);
            if (ms < 0) {
                state.SkipWithError("the preview did not show the text");
                return;
            }
            times.push_back(ms);
            if (i == 0)
                afterOne = residentMegabytes();
        }
        const double afterThirty = residentMegabytes();
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2] / 1000.0);
        state.counters["open_to_drawn_text_ms"] = times[times.size() / 2];
        state.counters["rss_after_1_MB"] = afterOne;
        state.counters["rss_after_30_MB"] = afterThirty;
        state.counters["added_by_29_more_MB"] = afterThirty - afterOne;
    }
}

void BM_PreviewOf300000CharactersInLines(benchmark::State &state)
{
    runOpenings(state, 300000, 12);
}
BENCHMARK(BM_PreviewOf300000CharactersInLines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PreviewOf300000CharactersOnOneLine(benchmark::State &state)
{
    runOpenings(state, 300000, 0);
}
BENCHMARK(BM_PreviewOf300000CharactersOnOneLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PreviewOf300Characters(benchmark::State &state)
{
    runOpenings(state, 300, 12);
}
BENCHMARK(BM_PreviewOf300Characters)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The time a file preview takes to refuse a file it must not read: a sparse file past the size
// bound, and /dev/zero (the target: a few milliseconds each, whatever their size).
void refuseImage(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        if (SingleImageFilePreviewModel::loadImage(path, QSize(600, 400))) {
            state.SkipWithError("the file was not refused");
            break;
        }
    }
}

void BM_RefuseFilePastTheSizeBound(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("large.png")));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(SingleImageFilePreviewModel::kMaxFileBytes + 1)) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    file.close();
    refuseImage(state, file.fileName());
}
BENCHMARK(BM_RefuseFilePastTheSizeBound)->Unit(benchmark::kMillisecond);

void BM_RefuseDevice(benchmark::State &state)
{
    refuseImage(state, QStringLiteral("/dev/zero"));
}
BENCHMARK(BM_RefuseDevice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
