// Test helper: runs a PIC18 program in our simulator and records the display's parallel bus.
// After every instruction the data port and control latches are sampled; each rising WR edge
// while CS is low becomes a record (command when RS is low, else data) with the port's value, and
// each change of the reset pin a record of its own. Peripheral models (ADC, I2C, SPI, ...) see
// the simulator after every instruction too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic18Simulator.h"

namespace vel::testing {

// PIC18 port registers and output latches (our simulator keeps each as a register of its own:
// a program's write to PORTD is seen at PORTD).
constexpr int32_t kPortB = 0xF81, kPortD = 0xF83;
constexpr int32_t kLatB = 0xF8A, kLatC = 0xF8B, kLatD = 0xF8C, kLatE = 0xF8D;

struct TBusPin {
  int32_t Latch = -1;
  int Bit = 0;
};

// Where the display hangs, as the board definitions bind it: the data port (one register, or a
// low and a high one for a 16-bit bus) and the control pins.
struct TBusPins {
  int32_t DataLo = kPortD;
  int32_t DataHi = -1;
  TBusPin Rs{kLatC, 0};
  TBusPin Reset{kLatC, 1};
  TBusPin Cs{kLatE, 2};
  TBusPin Wr{kLatE, 1};
};

enum class TBusKind : uint8_t { Command, Data, ResetLow, ResetHigh };

struct TBusRecord {
  TBusKind Kind;
  uint16_t Value = 0;
  bool operator==(const TBusRecord&) const = default;
};

// A model of a peripheral beside the display: it may read and write the simulator's registers
// after each instruction.
class TPeripheralModel {
 public:
  virtual ~TPeripheralModel() = default;
  virtual void AfterInstruction(TPicSimulator& sim) = 0;
};

struct TBusRun {
  std::string Error;  // the simulator's first error, or why the run did not end
  std::vector<TBusRecord> Records;
  int64_t Instructions = 0;
};

class TDisplayBusRecorder {
 public:
  TDisplayBusRecorder(const std::string& device, const TBusPins& pins)
      : FMcu(CreateMcuInfo(device)), FPins(pins) {
    FMcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
    FSim = std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(FMcu.get()));
    FSim->OnError = [this](const std::string& e) { FErrors.push_back(e); };
  }

  void AddPeripheral(TPeripheralModel* model) { FPeripherals.push_back(model); }

  // A RAM byte as the run left it.
  uint8_t Ram(int32_t address) const { return Latch(address); }
  // A RAM word as the run left it, low byte first.
  uint16_t RamWord(int32_t address) const {
    return static_cast<uint16_t>(Latch(address) | Latch(address + 1) << 8);
  }

  // Runs the program of the debug file from reset until it loops on one instruction (the end
  // of main) or `limit` instructions have passed.
  TBusRun Run(const std::string& debugFile, int64_t limit) {
    TBusRun run;
    FSim->LoadDebugInfo(debugFile);
    FSim->Reset();
    FSim->Running = true;
    uint8_t wr = Level(FPins.Wr);
    uint8_t reset = Level(FPins.Reset);
    for (; run.Instructions < limit; ++run.Instructions) {
      const int64_t pc = FSim->PC;
      FSim->Step();
      if (!FErrors.empty()) {
        run.Error = FErrors.front();
        return run;
      }
      for (TPeripheralModel* model : FPeripherals) model->AfterInstruction(*FSim);
      const uint8_t nowReset = Level(FPins.Reset);
      if (nowReset != reset)
        run.Records.push_back({nowReset ? TBusKind::ResetHigh : TBusKind::ResetLow, 0});
      reset = nowReset;
      const uint8_t nowWr = Level(FPins.Wr);
      if (nowWr && !wr && !Level(FPins.Cs)) run.Records.push_back(Sample());
      wr = nowWr;
      if (FSim->PC == pc) return run;
    }
    run.Error = "did not end within " + std::to_string(limit) + " instructions";
    return run;
  }

 private:
  uint8_t Latch(int32_t address) const { return FSim->Ram.ReadByte(address); }
  uint8_t Level(const TBusPin& pin) const { return pin.Latch < 0 ? 0 : (Latch(pin.Latch) >> pin.Bit) & 1; }
  TBusRecord Sample() const {
    uint16_t value = Latch(FPins.DataLo);
    if (FPins.DataHi >= 0) value = static_cast<uint16_t>(value | Latch(FPins.DataHi) << 8);
    return {Level(FPins.Rs) ? TBusKind::Data : TBusKind::Command, value};
  }

  std::unique_ptr<TMcuInfoPIC> FMcu;
  TBusPins FPins;
  std::unique_ptr<TPic18Simulator> FSim;
  std::vector<std::string> FErrors;
  std::vector<TPeripheralModel*> FPeripherals;
};

}  // namespace vel::testing
