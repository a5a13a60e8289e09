// The AI client against replies far past its bound: a 1 GB body (answer and error, with and
// without a Content-Length) from a loopback server. Reports the time until the request ends
// and how far the process's peak memory rose above where it stood before the request (the
// server streams its body from a small pattern, so that rise is the client's). The target: the
// rise stays under 64 MiB. Also how soon a request to a server that never answers ends on its
// time-out.
#include "common/LoopbackHttpServer.h"

#include "core/AI/AIService.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QThread>

#include <optional>

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
std::optional<qint64> statusKib(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

// Sets the peak back to the present, so the next reading shows this request's peak.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void runHugeReply(benchmark::State &state, int status, bool announceLength)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response response{status, R"({"choices":[{"message":{"content":"a)", {}, false};
    response.streamedBytes = 1024LL * 1024 * 1024;
    response.announceLength = announceLength;
    server.respondWith(response);
    AIActionConfig action;
    action.id = AIActionConfig::newId();
    action.prompt = QStringLiteral("Summarize:");
    action.replaceContent = true;
    const AIRequestSettings settings{QStringLiteral("custom"), QStringLiteral("model"),
                                     server.origin() + QStringLiteral("/v1"), QStringLiteral("sk-bench")};

    for (auto _ : state) {
        const std::optional<qint64> before = statusKib("VmRSS");
        if (!before || !resetPeak()) {
            state.SkipWithError("cannot read or reset the peak memory");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        std::optional<AIResult> result;
        QObject context;
        AIService::send(settings, action, QStringLiteral("text"), QString(), &context,
                        [&result](const AIResult &done) { result = done; });
        while (!result && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const std::optional<qint64> peak = statusKib("VmHWM");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!result || result->error.code != AIService::ReplyTooLarge || !peak) {
            state.SkipWithError("the request did not end with \"The reply was too large.\"");
            break;
        }
        state.counters["peak_rise_MiB"] = double(*peak - *before) / 1024.0;
        state.counters["server_sent_MiB"] = double(server.bodyBytesSent()) / (1024.0 * 1024.0);
    }
}

// A server that never answers, and a request with a 300 ms time-out: the time until the request
// ends with "The request timed out." (the target: within 100 ms of the time-out).
void BM_SilentServerTimesOut(benchmark::State &state)
{
    LoopbackHttpServer server;
    server.respondWith(LoopbackHttpServer::Response{200, {}, {}, true});
    AIActionConfig action;
    action.id = AIActionConfig::newId();
    action.prompt = QStringLiteral("Summarize:");
    const AIRequestSettings settings{QStringLiteral("custom"), QStringLiteral("model"),
                                     server.origin() + QStringLiteral("/v1"), QStringLiteral("sk-bench")};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::optional<AIResult> result;
        QObject context;
        AIService::send(
            settings, action, QStringLiteral("text"), QString(), &context,
            [&result](const AIResult &done) { result = done; }, 300);
        while (!result && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!result || result->error.code != int(QNetworkReply::TimeoutError)) {
            state.SkipWithError("the request did not end with its time-out");
            break;
        }
    }
}

void BM_HugeAnswerWithLength(benchmark::State &state)
{
    runHugeReply(state, 200, true);
}
void BM_HugeAnswerWithoutLength(benchmark::State &state)
{
    runHugeReply(state, 200, false);
}
void BM_HugeErrorWithLength(benchmark::State &state)
{
    runHugeReply(state, 500, true);
}
void BM_HugeErrorWithoutLength(benchmark::State &state)
{
    runHugeReply(state, 500, false);
}

} // namespace

BENCHMARK(BM_SilentServerTimesOut)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeAnswerWithLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeAnswerWithoutLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeErrorWithLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeErrorWithoutLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
