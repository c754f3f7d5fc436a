#include "compiler/frontend/symbols/RecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace vel;

namespace {

struct TPoolBlock {
  void* Block = nullptr;
  std::size_t Size = 0;
  unsigned char Fill = 0;
};

void FillPoolBlock(TPoolBlock& b, unsigned char fill) {
  b.Fill = fill;
  std::memset(b.Block, fill, b.Size);
}

bool PoolBlockIntact(const TPoolBlock& b) {
  const auto* bytes = static_cast<const unsigned char*>(b.Block);
  for (std::size_t i = 0; i < b.Size; ++i)
    if (bytes[i] != b.Fill) return false;
  return true;
}

// Takes blocks of several sizes, marks each with the thread's own bytes, gives every other one
// back and takes more; false when a block kept lost its marks.
bool MarksSurviveReuse(unsigned char thread) {
  std::vector<TPoolBlock> blocks;
  bool intact = true;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 100; ++i) {
      const auto size = static_cast<std::size_t>(16 + (i % 12) * 24);
      TPoolBlock b{PoolAllocate(size), size};
      FillPoolBlock(b, static_cast<unsigned char>(thread * 16 + i % 16));
      blocks.push_back(b);
    }
    std::vector<TPoolBlock> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i % 2 == 0) {
        intact = intact && PoolBlockIntact(blocks[i]);
        PoolRelease(blocks[i].Block, blocks[i].Size);
      } else {
        kept.push_back(blocks[i]);
      }
    }
    blocks = kept;
  }
  for (const TPoolBlock& b : blocks) {
    intact = intact && PoolBlockIntact(b);
    PoolRelease(b.Block, b.Size);
  }
  return intact;
}

}  // namespace

// Threads taking and giving back blocks at once never get a block another one holds.
TEST(RecordPool, ThreadsNeverShareABlock) {
  std::vector<char> intact(4, 0);
  std::vector<std::thread> threads;
  for (unsigned char t = 0; t < intact.size(); ++t)
    threads.emplace_back([&intact, t] { intact[t] = MarksSurviveReuse(t) ? 1 : 0; });
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < intact.size(); ++t) EXPECT_TRUE(intact[t]) << t;
}

// Live blocks of every size (pooled and not) are aligned and never share a byte, also when
// released blocks are handed out again.
TEST(RecordPool, LiveBlocksStayApartAcrossReuse) {
  std::vector<TPoolBlock> blocks;
  const auto allocate = [&](std::size_t size) {
    TPoolBlock b{PoolAllocate(size), size};
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Block) % alignof(std::max_align_t), 0u) << size;
    FillPoolBlock(b, static_cast<unsigned char>(blocks.size() * 7 + 1));
    blocks.push_back(b);
  };
  for (int round = 0; round < 3; ++round)
    for (std::size_t size : {1, 15, 16, 17, 88, 440, 511, 512, 513, 4000}) allocate(size);
  for (std::size_t i = 0; i < blocks.size(); i += 2) PoolRelease(blocks[i].Block, blocks[i].Size);
  std::vector<TPoolBlock> kept;
  for (std::size_t i = 1; i < blocks.size(); i += 2) kept.push_back(blocks[i]);
  blocks = kept;
  // Thousands more: the freed blocks are taken again and new chunks begin.
  for (int i = 0; i < 3000; ++i) allocate(static_cast<std::size_t>(8 + (i % 60) * 8));
  for (const TPoolBlock& b : blocks) EXPECT_TRUE(PoolBlockIntact(b)) << b.Size;
  for (const TPoolBlock& b : blocks) PoolRelease(b.Block, b.Size);
  PoolRelease(nullptr, 16);
}
