// Test model of the TSC2006 touch screen controller on SPI.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/SpiModel.h"

namespace vel::testing {

constexpr int kTsc2006X = 0, kTsc2006Y = 1, kTsc2006Z1 = 2;

// The chip's frames: control byte 1 (bit 7) alone; control byte 0 with a register (bits 6..3)
// written or read (bit 0) as 16 bits, high byte first.
class TTsc2006Model : public TSpiDevice {
 public:
  std::array<uint16_t, 16> Registers{};
  std::vector<int> ControlBytes1;
  std::vector<std::pair<int, uint16_t>> Writes;  // register, value

  void Select() override { FCount = 0; }
  uint8_t Transfer(uint8_t sent) override {
    const int n = FCount++;
    if (n == 0) {
      if (sent & 0x80) {
        ControlBytes1.push_back(sent);
        FRegister = -1;
        return 0;
      }
      FRegister = (sent >> 3) & 0x0F;
      FRead = sent & 1;
      return 0;
    }
    if (FRegister < 0 || n > 2) return 0;
    if (FRead) {
      if (n == 1) FValue = ReadRegister(FRegister);
      return static_cast<uint8_t>(n == 1 ? FValue >> 8 : FValue);
    }
    FValue = n == 1 ? static_cast<uint16_t>(sent << 8) : static_cast<uint16_t>(FValue | sent);
    if (n == 2) Writes.emplace_back(FRegister, FValue);
    return 0;
  }

 protected:
  // A register's value as a read of it begins.
  virtual uint16_t ReadRegister(int reg) { return Registers[static_cast<std::size_t>(reg)]; }

 private:
  int FCount = 0, FRegister = -1;
  bool FRead = false;
  uint16_t FValue = 0;
};

}  // namespace vel::testing
