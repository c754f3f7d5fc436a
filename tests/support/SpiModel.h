// Test model of the PIC18 MSSP as SPI master with one device on it: each byte the program writes
// to SSPBUF is handed to the device while its chip select is low, the device's answer comes back
// in SSPBUF and BF is set, as at the end of a transfer.
#pragma once

#include <cstdint>

#include "tests/support/DisplayBus.h"

namespace vel::testing {

constexpr int32_t kSspBuf = 0xFC9, kSspStat = 0xFC7;

class TSpiDevice {
 public:
  virtual ~TSpiDevice() = default;
  virtual void Select() = 0;  // chip select went low: a new frame
  virtual uint8_t Transfer(uint8_t sent) = 0;
};

class TSpiModel : public TPeripheralModel {
 public:
  TSpiModel(TSpiDevice& device, TBusPin cs) : FDevice(device), FCs(cs) {}

  void AfterInstruction(TPicSimulator& sim) override {
    const bool selected = ((sim.Ram.ReadByte(FCs.Latch) >> FCs.Bit) & 1) == 0;
    if (selected && !FSelected) FDevice.Select();
    FSelected = selected;
    // A write stores the register's old value as its previous one; the mark left after each
    // instruction differs from that old value, so a write of any value shows.
    const uint8_t now = sim.Ram.ReadByte(kSspBuf);
    if (sim.PreviousRam.ReadByte(kSspBuf) != FMark) {
      const uint8_t answer = selected ? FDevice.Transfer(now) : 0xFF;
      sim.Ram.WriteByte(kSspBuf, answer);
      sim.Ram.WriteByte(kSspStat, static_cast<uint8_t>(sim.Ram.ReadByte(kSspStat) | 1));
    }
    FMark = static_cast<uint8_t>(sim.Ram.ReadByte(kSspBuf) ^ 0xFF);
    sim.PreviousRam.WriteByte(kSspBuf, FMark);
  }

 private:
  TSpiDevice& FDevice;
  TBusPin FCs;
  bool FSelected = false;
  uint8_t FMark = 0;
};

}  // namespace vel::testing
