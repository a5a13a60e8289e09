#pragma once

#include <functional>

namespace platform {

// Runs work nobody waits for (saving captured clips, folder writes, soft deletes, the image
// sweep) on threads of its own whose OS priority is lowered for good: such work then never
// competes with the interface or with work the user waits for, which runs on Qt's global pool
// at the normal priority. Linux gives every thread its own nice value, and an unprivileged
// thread cannot raise it back, so these threads run nothing else.
class BackgroundTasks {
public:
    // How far below the process's own priority the background threads run (nice steps).
    static constexpr int kNiceIncrement = 10;

    // Starts `task` on a background thread. Callable from any thread.
    static void start(std::function<void()> task);
    // Lowers the calling thread as the background threads are lowered, once; for a thread of
    // its own that runs only such work.
    static void lowerCurrentThreadPriority();
    // Waits until every task started so far has finished; false when `msecs` ran out first.
    static bool waitForDone(int msecs = -1);
    // Whether no task started so far is waiting or running. Callable from any thread.
    static bool isIdle();

    // The calling thread's nice value (higher is lower priority).
    static int currentThreadNiceness();
    // The nice value of the process's main thread.
    static int processNiceness();
};

} // namespace platform
