#include "SanitizerRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {

// Mesa's own load of the driver later finds it already in, and its unload then keeps it mapped.
[[maybe_unused]] const bool kRendererPinned = dlopen(kSoftwareRendererPath, RTLD_LAZY | RTLD_NODELETE) != nullptr;

} // namespace
#endif
