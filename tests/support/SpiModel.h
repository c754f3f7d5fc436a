// Test model of the PIC18 MSSP as SPI master with one device on it: each byte the program writes
// to SSPBUF is handed to the device while its chip select is low, the device's answer comes back
// in SSPBUF and BF is set, as at the end of a transfer.
#pragma once

#include <cstdint>

#include "tests/support/DisplayBus.h"
#include "tests/support/SspBuffer.h"

namespace vel::testing {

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
    if (FBuffer.Written(sim)) {
      const uint8_t answer = selected ? FDevice.Transfer(sim.Ram.ReadByte(kSspBuf)) : 0xFF;
      sim.Ram.WriteByte(kSspBuf, answer);
      sim.Ram.WriteByte(kSspStat, static_cast<uint8_t>(sim.Ram.ReadByte(kSspStat) | 1));
    }
    FBuffer.Rearm(sim);
  }

 private:
  TSpiDevice& FDevice;
  TBusPin FCs;
  bool FSelected = false;
  TSspBufferWatch FBuffer;
};

}  // namespace vel::testing
