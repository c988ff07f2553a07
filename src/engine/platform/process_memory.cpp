#include "engine/platform/process_memory.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// Blocks from this size up are mapped on their own; below it the heap reuses them.
constexpr int kLargeBlockBytes = 256 * 1024;
// Free memory the heap keeps at its top rather than handing back.
constexpr int kKeepFreeBytes = 8 * 1024 * 1024;
}  // namespace

size_t PeakResidentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%zu", &kib) == 1)
            break;
    std::fclose(status);
    return kib * 1024;
}

void ReturnLargeFreedBlocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // Setting the threshold also stops the library raising the trim threshold with it; kept
    // at its small default, the heap would shrink and grow back by a frame's worth of the
    // driver's binning blocks every frame.
    mallopt(M_TRIM_THRESHOLD, kKeepFreeBytes);
#endif
}

}  // namespace engine
