#pragma once

#include <QFile>
#include <QScopeGuard>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs `work` on a thread of its own and waits up to `timeout` for it, so that a call the
// test expects to end (a read of a pipe or of /dev/zero, say) makes the test fail instead of
// hanging the suite when it does not. Past the time-out `unblock` (when given) frees the call
// where that is possible, such as opening the pipe's other end; a call still running then is
// left behind and the process must not count on what it touches.
inline bool finishesWithin(std::chrono::milliseconds timeout, std::function<void()> work,
                           const std::function<void()> &unblock = {})
{
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread thread([work = std::move(work), finished] {
        work();
        finished->set_value();
    });
    if (done.wait_for(timeout) == std::future_status::ready) {
        thread.join();
        return true;
    }
    if (unblock) {
        unblock();
        if (done.wait_for(timeout) == std::future_status::ready) {
            thread.join();
            return false;
        }
    }
    thread.detach();
    return false;
}

// Makes a pipe (FIFO) at `path`; false when it cannot.
inline bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Frees a reader waiting to open the pipe at `path`: its other end opens and closes at once,
// so the reader finds it empty.
inline std::function<void()> openingTheOtherEndOf(const QString &path)
{
    return [path] {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0)
            ::close(descriptor);
    };
}
