// The C library's heap of a tallix process: one build, then the process ends.
#pragma once

#include <cstddef>

namespace vel {

// Sets the heap up for a short process that frees little: blocks of any size up to the reserve come
// from the heap, memory once taken is never given back (it would be faulted in again), and the
// heap's next `reserve` bytes, from a huge-page boundary on, are advised for huge pages, so that a
// build that grows to a few megabytes takes a few page faults instead of one per 4 KB page.
// Returns the start of the advised part; nullptr where the C library or the kernel offers none
// (then the heap works as before). Call it once, before the build.
void* ReserveHugePageHeap(std::size_t reserve);

}  // namespace vel
