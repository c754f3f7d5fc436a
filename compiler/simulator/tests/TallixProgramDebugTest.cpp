// What the debugger does on programs built by tallix: the disassembly address file against the
// listing, and the jump into the interrupt routine of each family.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/DisAssmList.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "tests/support/ProgramBuild.h"

namespace vel {
namespace {

const char* const kJumpDevices[] = {"P16F887", "P16F1825", "P18F4520"};

using testing::TProgramBuild;

std::vector<std::string> ListingLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(testing::ReadFileText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The address of an instruction's listing line ("0x0013\t0x1D0B ..."), -1 for other lines.
int64_t ListedAddress(const std::string& line) {
  const std::size_t tab = line.find('\t');
  if (!line.starts_with("0x") || tab == std::string::npos || line.compare(tab + 1, 2, "0x") != 0) return -1;
  return std::stoll(line.substr(2, tab - 2), nullptr, 16);
}

// Each pair names the listing line of the instruction at its address (PIC16: word addresses;
// PIC18: every byte address of the instruction), and every instruction of the listing has one.
TEST(TallixProgramDebug, DisassemblyAddressesNameTheListingLines) {
  for (const char* device : kJumpDevices) {
    SCOPED_TRACE(device);
    TProgramBuild build("Interrupts", device);
    ASSERT_EQ(build.Error, "");
    const std::vector<std::string> listing = ListingLines(build.File(".lst"));
    TDisAssmList list;
    for (const TRange& rom : build.Mcu->RomRanges)
      list.AddChunk(static_cast<int32_t>(rom.RangeStart), static_cast<int32_t>(rom.RangeEnd + 1));
    list.LoadFromFile(build.File(".dlt"));
    list.BuildIndex();
    ASSERT_GT(list.Count(), 0);
    const bool bytes = build.Mcu->Family == 2;
    for (int i = 0; i < list.Count(); ++i) {
      const TDisAssmItem& pair = list.Pair(i);
      SCOPED_TRACE("address " + std::to_string(pair.Address));
      ASSERT_GE(pair.Line, 1);
      ASSERT_LE(pair.Line, static_cast<int32_t>(listing.size()));
      const int64_t listed = ListedAddress(listing[static_cast<std::size_t>(pair.Line - 1)]);
      if (bytes) {
        EXPECT_TRUE(listed <= pair.Address && pair.Address < listed + 4) << listed;
      } else {
        EXPECT_EQ(listed, pair.Address);
      }
      const TDisAssmItem* found = list.FindByAddress(pair.Address);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Line, pair.Line);
    }
    for (std::size_t n = 0; n < listing.size(); ++n) {
      const int64_t listed = ListedAddress(listing[n]);
      if (listed < 0) continue;
      const TDisAssmItem* found = list.FindByAddress(static_cast<int32_t>(listed));
      ASSERT_NE(found, nullptr) << listing[n];
      EXPECT_EQ(found->Line, static_cast<int32_t>(n + 1)) << listing[n];
    }
  }
}

std::unique_ptr<TPicSimulator> CreateJumpSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  const auto* p16 = static_cast<const TMcuInfoPIC16*>(&mcu);
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(p16);
  return std::make_unique<TPic16Simulator>(p16);
}

void Jump(TPicSimulator& sim) {
  if (auto* p18 = dynamic_cast<TPic18Simulator*>(&sim)) return p18->JumpToInterrupt(0x08);
  if (auto* enh = dynamic_cast<TPIC16_Enh_Simulator*>(&sim)) return enh->JumpToInterrupt();
  static_cast<TPic16Simulator&>(sim).JumpToInterrupt();
}

// The return address from the top of the stack.
int64_t PopReturn(TPicSimulator& sim) {
  if (auto* p18 = dynamic_cast<TPic18Simulator*>(&sim))
    p18->PopReturnAddress(true);
  else if (auto* enh = dynamic_cast<TPIC16_Enh_Simulator*>(&sim))
    enh->PopReturnAddress();
  else
    static_cast<TPic16Simulator&>(sim).PopReturnAddress();
  return sim.PC;
}

// W, STATUS, BSR (the PIC16 has none) and INTCON of the family.
struct TCoreRegisters {
  int32_t W, Status, Bsr, Intcon;
};

TCoreRegisters CoreRegisters(const TPicSimulator& sim) {
  if (auto* p18 = dynamic_cast<const TPic18Simulator*>(&sim)) {
    using S = TPic18Simulator;
    return {p18->SfrBase + S::kWreg, p18->SfrBase + S::kStatus, p18->SfrBase + S::kBsr,
            p18->SfrBase + S::kIntcon};
  }
  using E = TPIC16_Enh_Simulator;
  if (dynamic_cast<const E*>(&sim) != nullptr) return {E::kWreg, E::kStatus, E::kBsr, E::kIntcon};
  using P = TPic16Simulator;
  return {P::kW, P::kStatus, -1, P::kIntcon};
}

// From main's loop with interrupts on, the jump ends on the interrupt routine's first source
// line with the return address pushed, interrupts off as on an interrupt, and W, STATUS and
// BSR kept in the shadows of the families that have them.
TEST(TallixProgramDebug, JumpToInterruptEntersTheRoutine) {
  for (const char* device : kJumpDevices) {
    SCOPED_TRACE(device);
    TProgramBuild build("Interrupts", device);
    ASSERT_EQ(build.Error, "");
    std::unique_ptr<TPicSimulator> sim = CreateJumpSimulator(*build.Mcu);
    std::vector<std::string> errors;
    sim->OnError = [&errors](const std::string& e) { errors.push_back(e); };
    sim->LoadDebugInfo(build.File(".dbg"));
    sim->Reset();
    const TCoreRegisters regs = CoreRegisters(*sim);
    const int loopLine = build.SourceLine("Inc(mainloops)");
    for (int i = 0; i < 40 && sim->CurrentLine != loopLine; ++i) {
      sim->Running = true;
      while (sim->StepOver() != 0) {
      }
      sim->Running = false;
    }
    ASSERT_EQ(sim->CurrentLine, loopLine);
    ASSERT_NE(sim->ReadRam(regs.Intcon) & 0x80, 0) << "GIE";
    const int64_t pc = sim->PC, cycles = sim->CycleTotal;
    const int32_t depth = sim->GetCallDepth();
    const uint8_t w = sim->ReadRam(regs.W), status = sim->ReadRam(regs.Status);
    const uint8_t bsr = regs.Bsr < 0 ? 0 : sim->ReadRam(regs.Bsr);

    Jump(*sim);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_FALSE(sim->Running);
    EXPECT_EQ(sim->CurrentFile, "Interrupts.vrsc");
    EXPECT_EQ(sim->CurrentLine, build.SourceLine("if INTCON.2 = 1 then"));
    EXPECT_GE(sim->CycleTotal, cycles + 2);
    EXPECT_EQ(sim->ReadRam(regs.Intcon) & 0x80, 0) << "GIE";
    const TSymbol* routine = sim->FindRoutineAt(sim->PC);
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(routine->Name, "interrupt");
    if (auto* p18 = dynamic_cast<TPic18Simulator*>(sim.get())) {
      EXPECT_EQ(p18->FastShadow[0], w);
      EXPECT_EQ(p18->FastShadow[1], status);
      EXPECT_EQ(p18->FastShadow[2], bsr);
    } else if (dynamic_cast<TPIC16_Enh_Simulator*>(sim.get()) != nullptr) {
      using E = TPIC16_Enh_Simulator;
      EXPECT_EQ(sim->ReadRam(E::kStatusShad), status);
      EXPECT_EQ(sim->ReadRam(E::kStatusShad + 1), w);
      EXPECT_EQ(sim->ReadRam(E::kStatusShad + 2), bsr);
    }
    EXPECT_EQ(sim->GetCallDepth(), depth + 1);
    EXPECT_EQ(PopReturn(*sim), pc);
  }
}

// A push onto the enhanced core's full stack resets the chip, yet the routine is entered.
TEST(TallixProgramDebug, EnhancedJumpWithFullStackEntersTheRoutineWithStackEmpty) {
  using E = TPIC16_Enh_Simulator;
  TProgramBuild build("Interrupts", "P16F1825");
  ASSERT_EQ(build.Error, "");
  E sim(static_cast<const TMcuInfoPIC16*>(build.Mcu.get()));
  sim.LoadDebugInfo(build.File(".dbg"));
  sim.Reset();
  for (int i = 0; i < E::kStackSize; ++i) sim.PushReturnAddress();
  ASSERT_EQ(sim.GetStackDepth(), E::kStackSize - 1);
  sim.JumpToInterrupt();
  EXPECT_EQ(sim.GetStackDepth(), -1);
  EXPECT_NE(sim.ReadRam(E::kPcon) & E::kStkovf, 0);
  EXPECT_EQ(sim.CurrentLine, build.SourceLine("if INTCON.2 = 1 then"));
}

// In vector-table mode the jump goes through the slot of the vector number to its handler.
TEST(TallixProgramDebug, VectorTableJumpReachesTheHandler) {
  TProgramBuild build("VectorTable", "P18F26K42", {"-IVB", "0x00000008"});
  ASSERT_EQ(build.Error, "");
  auto& mcu = static_cast<TMcuInfoPIC18&>(*build.Mcu);
  mcu.SetVectorMode(1);
  TPic18Simulator sim(&mcu);
  sim.LoadDebugInfo(build.File(".dbg"));
  sim.Reset();
  ASSERT_TRUE(sim.HasVectorTable());
  const int64_t pc = sim.PC;
  sim.Running = true;
  sim.JumpToInterrupt(31);
  EXPECT_FALSE(sim.Running);
  const TSymbol* routine = sim.FindRoutineAt(sim.PC);
  ASSERT_NE(routine, nullptr);
  EXPECT_EQ(routine->Name, "OnTimer0");
  EXPECT_EQ(sim.PC, routine->Address);
  EXPECT_EQ(sim.CurrentFile, "VectorTable.vrsc");
  EXPECT_EQ(sim.GetStackDepth(), 1);
  sim.PopReturnAddress(true);
  EXPECT_EQ(sim.PC, pc);
}

}  // namespace
}  // namespace vel
