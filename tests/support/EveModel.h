// Test model of an FT8xx display controller on SPI: its memory (graphics RAM, registers, command
// FIFO) as the host reads and writes it, the host commands, and a co-processor that reads every
// command handed over by REG_CMD_WRITE at once. It answers the chip id, REG_ID, the FIFO's read
// pointer and the touch tag under the finger, or a touch panel's samples in turn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/SpiModel.h"

namespace vel::testing {

// Where the controllers keep what the model serves.
struct TEveMap {
  uint32_t RamCmd;
  uint32_t RegId;
  uint32_t RegCmdRead;
  uint32_t RegCmdWrite;
  uint32_t RegTouchTag;
  uint8_t ChipId;  // the byte after 0x08 at 0x0C0000
};

inline constexpr TEveMap kFt800Map{0x108000, 0x102400, 0x1024E4, 0x1024E8, 0x102518, 0x00};
inline constexpr TEveMap kFt812Map{0x308000, 0x302000, 0x3020F8, 0x3020FC, 0x30212C, 0x12};

class TEveModel : public TSpiDevice {
 public:
  struct TWrite {
    uint32_t Address;
    std::vector<uint8_t> Bytes;
  };

  explicit TEveModel(const TEveMap& map) : FMap(map), FMemory(0x400000, 0) {
    FMemory[0x0C0000] = 0x08;
    FMemory[0x0C0001] = map.ChipId;
    FMemory[map.RegId] = 0x7C;
  }

  uint8_t TouchTag = 0;               // the tag of the object under the finger
  std::vector<uint8_t> HostCommands;  // the first byte of each host command
  std::vector<TWrite> Writes;         // every memory write, one per transfer
  std::vector<uint8_t> Commands;      // the bytes the co-processor read from its FIFO, in order

  // What the touch engine sees at one poll: a finger at X, Y over the tag, or none.
  struct TTouchSample {
    bool Down;
    uint16_t X, Y;
    uint8_t Tag;
  };
  // One sample for each read of REG_TOUCH_TAG_XY, the last one held; REG_TOUCH_TAG then answers
  // the sample's tag. Without any, TouchTag answers and the position is the memory's.
  std::vector<TTouchSample> TouchSamples;

  uint8_t Memory(uint32_t address) const { return FMemory[address]; }
  void SetMemory(uint32_t address, uint8_t value) { FMemory[address] = value; }

  // The 32-bit words of Commands, little-endian.
  std::vector<uint32_t> CommandWords() const {
    std::vector<uint32_t> words;
    for (std::size_t i = 0; i + 3 < Commands.size(); i += 4)
      words.push_back(Commands[i] | Commands[i + 1] << 8 | Commands[i + 2] << 16 | uint32_t(Commands[i + 3]) << 24);
    return words;
  }

  void Select() override { FCount = 0; }

  uint8_t Transfer(uint8_t sent) override {
    const int n = FCount++;
    if (n == 0) {
      FFirst = sent;
      FAddress = uint32_t(sent & 0x3F) << 16;
      if ((sent & 0xC0) == 0x40) HostCommands.push_back(sent);
      return 0;
    }
    if ((FFirst & 0xC0) == 0x40) return 0;
    if (n < 3) {
      FAddress |= uint32_t(sent) << (n == 1 ? 8 : 0);
      if (n == 2 && FFirst == 0 && FAddress == 0) HostCommands.push_back(0);  // ACTIVE
      if (n == 2 && (FFirst & 0x80)) Writes.push_back({FAddress, {}});
      return 0;
    }
    if (FFirst & 0x80) {
      Write(FAddress + uint32_t(n - 3), sent);
      return 0;
    }
    if (n == 3) return 0;  // the dummy byte
    const uint32_t address = FAddress + uint32_t(n - 4);
    if (!TouchSamples.empty()) return TouchAnswer(address);
    if (address == FMap.RegTouchTag) return TouchTag;
    return address < FMemory.size() ? FMemory[address] : 0;
  }

 private:
  // REG_TOUCH_TAG_XY is the register before REG_TOUCH_TAG on every family: X in its high word,
  // Y in its low one, 0x8000 in both without a finger.
  uint8_t TouchAnswer(uint32_t address) {
    const uint32_t xy = FMap.RegTouchTag - 4;
    if (address == xy) FSample = std::min(FNextSample++, TouchSamples.size() - 1);
    const TTouchSample& sample = TouchSamples[FSample];
    if (address == FMap.RegTouchTag) return sample.Tag;
    if (address < xy || address >= xy + 4) return address < FMemory.size() ? FMemory[address] : 0;
    const uint32_t value = sample.Down ? uint32_t(sample.X) << 16 | sample.Y : 0x80008000;
    return uint8_t(value >> (8 * (address - xy)));
  }

  void Write(uint32_t address, uint8_t value) {
    Writes.back().Bytes.push_back(value);
    if (address >= FMemory.size()) return;
    FMemory[address] = value;
    if (address == FMap.RegCmdWrite + 1) Execute();
  }

  // The co-processor reads from its read pointer up to the new write pointer.
  void Execute() {
    const uint32_t end = (FMemory[FMap.RegCmdWrite] | FMemory[FMap.RegCmdWrite + 1] << 8) & 0xFFF;
    uint32_t read = (FMemory[FMap.RegCmdRead] | FMemory[FMap.RegCmdRead + 1] << 8) & 0xFFF;
    for (; read != end; read = (read + 1) & 0xFFF) Commands.push_back(FMemory[FMap.RamCmd + read]);
    FMemory[FMap.RegCmdRead] = uint8_t(read);
    FMemory[FMap.RegCmdRead + 1] = uint8_t(read >> 8);
  }

  TEveMap FMap;
  std::vector<uint8_t> FMemory;
  int FCount = 0;
  uint8_t FFirst = 0;
  uint32_t FAddress = 0;
  std::size_t FSample = 0, FNextSample = 0;
};

}  // namespace vel::testing
