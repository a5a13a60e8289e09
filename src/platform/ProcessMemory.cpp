#include "platform/ProcessMemory.h"

#include <cstddef> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ProcessMemory::returnLargeBlocksToTheSystem()
{
#if defined(__GLIBC__)
    // Setting them also turns off glibc's own raising of both thresholds.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlockBytes);
#endif
}

void ProcessMemory::releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
