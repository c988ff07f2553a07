/*
 * Works out physical memory afresh on each call, and holds one process-wide graphics memory figure
 * and one shared, changeable set of frame settings.
 */
#include "engine/platform/device_info.h"

#include <unistd.h>

namespace engine {

namespace {
int graphicsMegabytes = 0;
}

int DeviceInfo::SystemMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying, since the byte count can overflow 32 bits: 2097152 pages of 4096
    // bytes give 8192.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int DeviceInfo::GraphicsMemoryMegabytes() { return graphicsMegabytes; }

void DeviceInfo::SetGraphicsMemoryMegabytes(int megabytes) {
    graphicsMegabytes = megabytes > 0 ? megabytes : 0;
}

FrameSettings& FrameSettings::Current() {
    static FrameSettings settings;
    return settings;
}

}  // namespace engine
