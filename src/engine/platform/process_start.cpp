#include "engine/platform/device_info.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

// The kernel's start time of this process (field 22 of /proc/self/stat, in clock ticks since
// boot) against the boot clock now.
double DeviceInfo::SecondsSinceProcessStart() {
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1.0;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    if (!read)
        return -1.0;
    // The command name (field 2) may hold spaces and parentheses: count from the last ')'.
    const char* p = std::strrchr(line, ')');
    if (!p)
        return -1.0;
    unsigned long long startTicks = 0;
    int field = 2;
    for (const char* c = p + 1; *c; ++c) {
        if (*c == ' ' && ++field == 22) {
            if (std::sscanf(c + 1, "%llu", &startTicks) != 1)
                return -1.0;
            break;
        }
    }
    if (field != 22)
        return -1.0;
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    const double sinceBoot = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    return sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticks);
}

}  // namespace engine
