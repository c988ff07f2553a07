#pragma once
// What the process holds in memory, and giving back what it freed.
#include <cstddef>

namespace engine {

// The most resident memory the process has had so far (Linux: VmHWM), 0 where the system does
// not say.
size_t PeakResidentBytes();

// Hands the pages of memory freed so far back to the system (glibc keeps freed pages in the
// middle of its heap resident otherwise). Walks the heap: for after a large free, not for
// every frame.
void ReturnFreedMemory();

}  // namespace engine
