/*
 * Scans the kernel's status text for the peak and trims glibc's heap; with another C library the
 * trim does nothing.
 */
#include "engine/platform/process_memory.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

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
    // The line counts in kB: 2048 gives 2097152, and no match leaves 0.
    return kib * 1024;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
