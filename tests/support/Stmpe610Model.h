// Test model of the STMPE610 touch screen controller on I2C.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "tests/support/I2cModel.h"

namespace vel::testing {

constexpr uint8_t kSysCtrl1 = 0x03, kSysCtrl2 = 0x04, kIntSta = 0x0B, kTscCtrl = 0x40, kFifoSta = 0x4B,
                  kFifoSize = 0x4C, kTscDataXyz = 0xD7;

// The chip at 0x41: its id, a soft reset, the touched flag of TSC_CTRL and a FIFO of samples
// read four bytes each (12-bit X, 12-bit Y, 8-bit Z) through TSC_DATA_XYZ. The panel's touches
// enter the FIFO when the touch screen controller is switched on.
class TStmpe610Model : public TI2cRegisterDevice {
 public:
  struct TSample {
    uint16_t X, Y;
    uint8_t Z;
  };
  uint16_t ChipId = 0x0811;
  bool Touched = false;
  std::deque<TSample> Touches, Fifo;

  TStmpe610Model() : TI2cRegisterDevice(0x41) { PowerOn(); }

 protected:
  void WriteRegister(uint8_t reg, uint8_t value) override {
    if (reg == kSysCtrl1 && (value & 0x02)) {
      PowerOn();
    } else if (reg == kFifoSta && (value & 0x01)) {
      Fifo.clear();
    } else if (reg == kIntSta) {
      Registers[reg] = static_cast<uint8_t>(Registers[reg] & ~value);
    } else if (reg > 0x02) {
      Registers[reg] = value;
    }
    if (reg == kTscCtrl && (value & 0x01)) Fifo.insert(Fifo.end(), Touches.begin(), Touches.end());
  }

  uint8_t ReadRegister(uint8_t reg) override {
    switch (reg) {
      case 0x00:
        return static_cast<uint8_t>(ChipId >> 8);
      case 0x01:
        return static_cast<uint8_t>(ChipId);
      case kTscCtrl:
        return static_cast<uint8_t>(Registers[reg] | (Touched ? 0x80 : 0));
      case kFifoSta:
        return Fifo.empty() ? 0x20 : 0x00;
      case kFifoSize:
        return static_cast<uint8_t>(Fifo.size());
      case kTscDataXyz:
        return NextSampleByte();
      default:
        return Registers[reg];
    }
  }

  bool HoldsPointer(uint8_t reg) const override { return reg == kTscDataXyz; }

 private:
  void PowerOn() {
    Registers.fill(0);
    Registers[0x02] = 0x03;  // ID_VER
    Registers[kSysCtrl2] = 0x0F;
  }

  uint8_t NextSampleByte() {
    if (Fifo.empty()) return 0;
    const TSample& s = Fifo.front();
    const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(s.X >> 4),
                                          static_cast<uint8_t>((s.X & 0x0F) << 4 | s.Y >> 8),
                                          static_cast<uint8_t>(s.Y), s.Z};
    const uint8_t byte = bytes[FSampleByte++];
    if (FSampleByte == 4) {
      FSampleByte = 0;
      Fifo.pop_front();
    }
    return byte;
  }

  std::size_t FSampleByte = 0;
};

}  // namespace vel::testing
