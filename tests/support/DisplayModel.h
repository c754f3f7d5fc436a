// Test helper: what a display controller makes of a recorded bus. A MIPI-DCS controller (ILI9341,
// SSD1963): column address 0x2A and page address 0x2B set the window, memory write 0x2C fills it
// row by row with the pixels that follow: on an 8-bit bus a 5-6-5 word in two bytes (high first)
// or, on an SSD1963 set to 8-bit pixels, three bytes of red, green and blue (each in its high
// bits); on a 16-bit bus one transfer a pixel. A register controller (HX8347-D): registers 0x02..0x09 hold
// the window's bytes (x1, x2, y1, y2, high first), index 0x22 is the memory write.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/DisplayBus.h"

namespace vel::testing {

struct TMemoryWrite {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::vector<uint16_t> Pixels;
  bool Covers(int x1, int y1, int x2, int y2) const { return X1 == x1 && Y1 == y1 && X2 == x2 && Y2 == y2; }
};

// How the pixels of a memory write cross the bus.
enum class TPixelBus : uint8_t { TwoBytes, ThreeBytes, Wide };

// The memory writes of the records, in order, each pixel as a 5-6-5 word.
inline std::vector<TMemoryWrite> MemoryWrites(const std::vector<TBusRecord>& records, TPixelBus bus,
                                              bool registers = false) {
  const int memoryWrite = registers ? 0x22 : 0x2C;
  std::vector<TMemoryWrite> writes;
  int command = -1;
  std::vector<uint16_t> params;
  int window[4] = {0, 0, 0, 0};
  int byteAt = 0;  // of the pixel under way
  uint16_t pending = 0;
  for (const TBusRecord& r : records) {
    if (r.Kind == TBusKind::Command) {
      command = r.Value & 0xFF;
      params.clear();
      byteAt = 0;
      if (command == memoryWrite) writes.push_back({window[0], window[2], window[1], window[3], {}});
      continue;
    }
    if (r.Kind != TBusKind::Data) continue;
    if (command == memoryWrite) {
      const uint16_t byte = r.Value & 0xFF;
      if (bus == TPixelBus::Wide) {
        writes.back().Pixels.push_back(r.Value);
      } else if (bus == TPixelBus::TwoBytes) {
        if (byteAt++ == 0) {
          pending = static_cast<uint16_t>(byte << 8);
        } else {
          writes.back().Pixels.push_back(static_cast<uint16_t>(pending | byte));
          byteAt = 0;
        }
      } else if (byteAt == 0) {
        pending = static_cast<uint16_t>((byte & 0xF8) << 8);
        byteAt = 1;
      } else if (byteAt == 1) {
        pending = static_cast<uint16_t>(pending | (byte & 0xFC) << 3);
        byteAt = 2;
      } else {
        writes.back().Pixels.push_back(static_cast<uint16_t>(pending | byte >> 3));
        byteAt = 0;
      }
      continue;
    }
    params.push_back(r.Value & 0xFF);
    if (registers && command >= 0x02 && command <= 0x09) {
      const int at = (command - 0x02) / 2;
      const int shift = command % 2 == 0 ? 8 : 0;
      window[at] = (window[at] & ~(0xFF << shift)) | (r.Value & 0xFF) << shift;
    } else if (!registers && (command == 0x2A || command == 0x2B) && params.size() == 4) {
      const int at = command == 0x2A ? 0 : 2;
      window[at] = params[0] << 8 | params[1];
      window[at + 1] = params[2] << 8 | params[3];
    }
  }
  return writes;
}

// The screen after the writes, each pixel -1 until written.
class TFrame {
 public:
  TFrame(int width, int height) : FWidth(width), FPixels(static_cast<std::size_t>(width * height), -1) {}

  void Apply(const TMemoryWrite& w) {
    std::size_t k = 0;
    for (int y = w.Y1; y <= w.Y2; ++y)
      for (int x = w.X1; x <= w.X2 && k < w.Pixels.size(); ++x) Set(x, y, w.Pixels[k++]);
  }
  int At(int x, int y) const { return FPixels[static_cast<std::size_t>(y * FWidth + x)]; }

 private:
  void Set(int x, int y, uint16_t value) {
    if (x >= 0 && x < FWidth && y >= 0 && static_cast<std::size_t>(y * FWidth + x) < FPixels.size())
      FPixels[static_cast<std::size_t>(y * FWidth + x)] = value;
  }
  int FWidth;
  std::vector<int> FPixels;
};

}  // namespace vel::testing
