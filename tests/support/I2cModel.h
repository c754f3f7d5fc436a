// Test model of the PIC18 MSSP as I2C master with slave devices on its bus. Each bus event the
// program starts (SEN, RSEN, PEN, RCEN, ACKEN of SSPCON2, or a write of SSPBUF) is done at once:
// its bit clears and SSPIF is set, as when the module has finished it. The first byte after a
// start addresses a device (7-bit address, R/W in bit 0); ACKSTAT tells whether it answered.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/DisplayBus.h"
#include "tests/support/SspBuffer.h"

namespace vel::testing {

class TI2cDevice {
 public:
  explicit TI2cDevice(uint8_t address) : FAddress(address) {}
  virtual ~TI2cDevice() = default;
  uint8_t Address() const { return FAddress; }
  virtual void Begin(bool read) = 0;      // addressed after a start, for a read or a write
  virtual bool Write(uint8_t byte) = 0;   // true when the device acknowledges the byte
  virtual uint8_t Read() = 0;
  virtual void End() {}                   // a stop, or a start for another transfer

 private:
  uint8_t FAddress;
};

// A device of numbered 8-bit registers: the first byte written after the address sets the
// register pointer; each byte written or read after it goes to or comes from the pointed
// register, and the pointer moves on unless the register holds it.
class TI2cRegisterDevice : public TI2cDevice {
 public:
  using TI2cDevice::TI2cDevice;
  std::array<uint8_t, 256> Registers{};
  std::vector<std::pair<uint8_t, uint8_t>> Writes;  // register, value, in the order written

  void Begin(bool read) override { FPointerNext = !read; }
  bool Write(uint8_t byte) override {
    if (FPointerNext) {
      FPointer = byte;
      FPointerNext = false;
      return true;
    }
    Writes.emplace_back(FPointer, byte);
    WriteRegister(FPointer, byte);
    Advance();
    return true;
  }
  uint8_t Read() override {
    const uint8_t value = ReadRegister(FPointer);
    Advance();
    return value;
  }

 protected:
  virtual void WriteRegister(uint8_t reg, uint8_t value) { Registers[reg] = value; }
  virtual uint8_t ReadRegister(uint8_t reg) { return Registers[reg]; }
  virtual bool HoldsPointer(uint8_t) const { return false; }  // a register read or written again and again

 private:
  void Advance() {
    if (!HoldsPointer(FPointer)) FPointer = static_cast<uint8_t>(FPointer + 1);
  }

  uint8_t FPointer = 0;
  bool FPointerNext = false;
};

class TI2cModel : public TPeripheralModel {
 public:
  void Attach(TI2cDevice& device) { FDevices.push_back(&device); }
  int Starts() const { return FStarts; }
  int Stops() const { return FStops; }

  void AfterInstruction(TPicSimulator& sim) override {
    if ((sim.Ram.ReadByte(kSspCon1) & 0x2F) == 0x28) Serve(sim);  // SSPEN, I2C master
    FBuffer.Rearm(sim);
  }

 private:
  enum : uint8_t { SEN = 0x01, RSEN = 0x02, PEN = 0x04, RCEN = 0x08, ACKEN = 0x10, ACKDT = 0x20, ACKSTAT = 0x40 };

  void Serve(TPicSimulator& sim) {
    uint8_t con2 = sim.Ram.ReadByte(kSspCon2);
    if (con2 & (SEN | RSEN)) {
      Finish();
      ++FStarts;
      FAddressing = true;
      con2 &= static_cast<uint8_t>(~(SEN | RSEN));
    } else if (con2 & PEN) {
      Finish();
      ++FStops;
      con2 &= static_cast<uint8_t>(~PEN);
    } else if (con2 & RCEN) {
      sim.Ram.WriteByte(kSspBuf, FCurrent && FReading ? FCurrent->Read() : 0xFF);
      sim.Ram.WriteByte(kSspStat, static_cast<uint8_t>(sim.Ram.ReadByte(kSspStat) | 1));  // BF
      con2 &= static_cast<uint8_t>(~RCEN);
    } else if (con2 & ACKEN) {
      con2 &= static_cast<uint8_t>(~ACKEN);
    } else if (FBuffer.Written(sim)) {
      const bool acked = Transfer(sim.Ram.ReadByte(kSspBuf));
      con2 = static_cast<uint8_t>(acked ? con2 & ~ACKSTAT : con2 | ACKSTAT);
    } else {
      return;
    }
    sim.Ram.WriteByte(kSspCon2, con2);
    sim.Ram.WriteByte(kPir1, static_cast<uint8_t>(sim.Ram.ReadByte(kPir1) | 0x08));  // SSPIF
  }

  bool Transfer(uint8_t byte) {
    if (FAddressing) {
      FAddressing = false;
      FReading = byte & 1;
      for (TI2cDevice* device : FDevices)
        if (device->Address() == byte >> 1) FCurrent = device;
      if (FCurrent) FCurrent->Begin(FReading);
      return FCurrent != nullptr;
    }
    return FCurrent && !FReading && FCurrent->Write(byte);
  }

  void Finish() {
    if (FCurrent) FCurrent->End();
    FCurrent = nullptr;
  }

  std::vector<TI2cDevice*> FDevices;
  TI2cDevice* FCurrent = nullptr;
  bool FAddressing = false, FReading = false;
  int FStarts = 0, FStops = 0;
  TSspBufferWatch FBuffer;
};

}  // namespace vel::testing
