#pragma once

namespace platform {

// How the process's allocator deals with large blocks. A clip of tens of megabytes passes
// through several threads as it is read (in pieces of a few hundred kilobytes), decoded and
// saved; left to itself, glibc raises its thresholds after the first large block and keeps
// every later piece in the threads' heaps, so a single large copy would stay in memory.
class ProcessMemory {
public:
    // Blocks from this size on come straight from the system and go back to it when freed.
    // At glibc's starting value (128 KiB) the renderer had memory mapped and unmapped anew on
    // every frame, which more than doubled the processor time of a showing of the panel; at
    // 1 MiB it reuses its heap, while a clip of tens of megabytes still goes back whole
    // (bench/shell_bench measures both).
    static constexpr int kLargeBlockBytes = 1024 * 1024;

    // Fixes the thresholds at kLargeBlockBytes; call once, before any thread starts.
    static void returnLargeBlocksToTheSystem();

    // Hands the memory the allocator holds free (after a large view was taken down, say) back
    // to the system. Takes a few milliseconds; any thread.
    static void releaseFreeMemory();
};

} // namespace platform
