#pragma once
// What the process holds in memory.
#include <cstddef>

namespace engine {

// The most resident memory the process has had so far (Linux: VmHWM), 0 where the system does
// not say.
size_t PeakResidentBytes();

}  // namespace engine
