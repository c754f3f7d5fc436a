// Where each data address of a simulated chip lives: its home byte in the RAM image, the
// special register it is, and the bytes that copy a register shared by several banks.
#pragma once

#include <cstdint>
#include <vector>

namespace vel {

class TMcuInfoPIC16;

// A route per data address: bits 0-15 the home byte, kShared when the home has copies in other
// banks, bits 24-31 a family code for registers with behaviour of their own (0: plain memory).
// Instructions keep the shared registers in their home only; SyncCopies brings the copies of the
// image up to date before anyone outside the simulator looks at them.
class TDataMap {
 public:
  static constexpr uint32_t kShared = 0x10000;
  static constexpr int kCodeShift = 24;
  static constexpr uint32_t kFirstSpecial = 1u << kCodeShift;

  // Every address below `size` plain and its own home.
  explicit TDataMap(int32_t size = 0);

  int32_t Size() const { return static_cast<int32_t>(FRoutes.size()); }
  const uint32_t* Routes() const { return FRoutes.data(); }
  uint32_t Route(int32_t address) const { return FRoutes[static_cast<std::size_t>(address)]; }
  static int32_t Home(uint32_t route) { return static_cast<int32_t>(route & 0xFFFF); }
  static uint8_t Code(uint32_t route) { return static_cast<uint8_t>(route >> kCodeShift); }

  // Two addresses hold one register; FinishSharing makes the lowest of each group its home.
  void Share(int32_t a, int32_t b);
  // The addresses of the first `banks` banks that a PIC16 description maps into each other (an
  // address and its image in another bank lie in one mapped-memory group).
  void ShareMappedBanks(const TMcuInfoPIC16& mcu, int32_t banks);
  void FinishSharing();
  // The register at the address (in all the addresses that share it) is a special register of
  // the family; its home stays.
  void SetCode(int32_t address, uint8_t code);
  // The address reaches the register at `target` (same home and code).
  void Alias(int32_t address, int32_t target) { FRoutes[address] = FRoutes[target]; }

  // Stores a byte at the route's home, keeping the previous value, and brings its copies along.
  void Store(uint8_t* ram, uint8_t* previous, uint32_t route, uint8_t value);
  // Every copy whose home changed (value or previous value) since the last call takes it over.
  void SyncCopies(uint8_t* ram, uint8_t* previous);

 private:
  int32_t Root(int32_t a);

  struct TShared {
    uint16_t Home = 0;
    uint8_t Value = 0;     // home value at the last sync
    uint8_t Previous = 0;  // home previous value at the last sync
    uint32_t First = 0;    // its copies in FCopies
    uint32_t Count = 0;
  };
  // Eight to sixteen shared registers with consecutive homes and copies at the same distances
  // (the core registers and common RAM of every bank): synced as a whole, eight bytes at a time.
  struct TBlock {
    uint16_t Home = 0;
    uint16_t Length = 0;
    uint32_t First = 0;  // the copies of its first register in FCopies
    uint32_t Count = 0;
    uint32_t Stride = 0;  // the copies lie this far apart in rising order (one per bank); 0 when not
    uint64_t Value[2] = {};     // the first and the last eight bytes at the last sync
    uint64_t Previous[2] = {};  // the same of the previous image
  };
  void BuildBlocks();
  // The even distance of the block's copies; 0 when they are not evenly spaced.
  uint32_t BlockStride(const TBlock& b) const;

  std::vector<uint32_t> FRoutes;
  std::vector<int32_t> FParent;  // groups while they are built
  std::vector<TShared> FShared;
  std::vector<TShared> FSingles;  // the shared registers in no block
  std::vector<TBlock> FBlocks;
  std::vector<uint16_t> FCopies;
};

}  // namespace vel
