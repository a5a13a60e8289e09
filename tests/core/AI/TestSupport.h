#pragma once

#include <QObject>
#include <QTest>

#include <functional>
#include <optional>

// Starts an asynchronous call that reports through `done` on a context object and waits (at
// most `timeoutMs`, running the event loop) for its one result.
template <typename T>
std::optional<T> awaitResult(const std::function<void(QObject *, std::function<void(T)>)> &start,
                             int timeoutMs = kQuellboxTryTimeoutMs)
{
    QObject context;
    auto result = std::make_shared<std::optional<T>>();
    start(&context, [result](T value) { *result = std::move(value); });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, timeoutMs);
    return *result;
}

int runKeychainTests(int argc, char **argv);
int runAIServiceTests(int argc, char **argv);
// The child process of the "no Secret Service" test: reports what the key store does on the
// D-Bus session it was given.
int runKeychainProbe(int argc, char **argv);
// The child process of the quitting test: starts a request to the base URL in argv[2] and
// quits when a line arrives on its standard input.
int runQuitProbe(int argc, char **argv);
