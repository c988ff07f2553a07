#pragma once
// What the process holds in memory, and how its heap gives memory back.
#include <cstddef>

namespace engine {

// The most resident memory the process has had so far (Linux: VmHWM), 0 where the system does
// not say.
size_t PeakResidentBytes();

// Large freed blocks go straight back to the system instead of staying in the heap. The C
// library otherwise raises its own threshold after the first big free, and from then on the
// big short-lived blocks of a frame's first draws (a software GL driver compiling shaders,
// mesh uploads) stay resident for the rest of the run.
void ReturnLargeFreedBlocks();

}  // namespace engine
