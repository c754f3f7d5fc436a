// Blocks for the many small objects a build makes (symbols, library records): carved from large
// chunks and kept on a free list per size once released, so that one costs a few instructions
// instead of a heap call. Chunks are never returned. Under the address sanitizer every block is
// an ordinary heap block, so that its checks see each object.
#pragma once

#include <cstddef>

namespace vel {

void* PoolAllocate(std::size_t size);
void PoolRelease(void* block, std::size_t size) noexcept;

}  // namespace vel

// Declares the class's own operators new and delete on the pool; a derived class inherits them
// with its own size.
#define VEL_POOL_ALLOCATED                                              \
  static void* operator new(std::size_t size) {                         \
    return ::vel::PoolAllocate(size);                                   \
  }                                                                     \
  static void operator delete(void* block, std::size_t size) noexcept { \
    ::vel::PoolRelease(block, size);                                    \
  }
