// Test utility: a PIC16F877A simulator loaded with a gpasm-assembled program or with records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {

// The part of the PIC16F877A's description the simulator reads: registers 0x70-0x7F appear
// in every bank.
inline std::unique_ptr<TMcuInfoPIC16> MakeP16F877A() {
  auto mcu = std::make_unique<TMcuInfoPIC16>();
  TMappedMemorys shared;
  for (int64_t bank = 0; bank < 4; ++bank) {
    TMappedMemory m;
    m.Range.SetRange(bank * 128 + 0x70, bank * 128 + 0x7F);
    shared.Items.push_back(m);
  }
  mcu->MappedGroups.push_back(shared);
  return mcu;
}

// Register names for the test programs, so that listing lines are source lines.
inline constexpr std::string_view kP16Header =
    "INDF equ 0\nPCL equ 2\nSTATUS equ 3\nFSR equ 4\nPCLATH equ 0x0A\nINTCON equ 0x0B\n"
    "C equ 0\nDC equ 1\nZ equ 2\nRP0 equ 5\nRP1 equ 6\nIRP equ 7\nW equ 0\nF equ 1\n";

struct TSimulatorSession : TFamilySession<TPic16Simulator, TMcuInfoPIC16> {
  TSimulatorSession() : TFamilySession(MakeP16F877A()) {}

  // Assembles the body after kP16Header and loads it; PC 0, running.
  void Load(std::string_view body) {
    LoadProgram(AssembleP16(std::string(kP16Header) + std::string(body) + " end\n"));
  }

  void Load(const std::vector<TDebugCodeStruct>& records, std::vector<std::string> units = {"main.vrsc"}) {
    Start(MakeDebugFile(records), units);
  }

  // Stands at an address as if a step had just arrived there.
  void At(int64_t pc) {
    Sim->SetPC(pc);
    Sim->CurrentRecord = Sim->AddressMap[static_cast<std::size_t>(pc * 2)];
    Sim->CurrentFile = Sim->UnitNames[Sim->CurrentRecord->FileIndex];
    Sim->CurrentLine = Sim->CurrentRecord->Line;
  }

  // Source line of the header's end, so tests can name lines of their body (first body line = 1).
  static int32_t BodyLine(int32_t line) {
    int32_t header = 0;
    for (char c : kP16Header) header += c == '\n';
    return header + line;
  }
};

}  // namespace vel::testing
