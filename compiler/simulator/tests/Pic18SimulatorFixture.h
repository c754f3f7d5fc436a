// Test utility: a PIC18 simulator loaded with a gpasm-assembled program or with records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {

// The part of a PIC18 description the simulator reads: the access bank's upper part at 0xF80.
inline std::unique_ptr<TMcuInfoPIC18> MakeP18Description() {
  auto mcu = std::make_unique<TMcuInfoPIC18>();
  mcu->AccessLow.SetRange(0, 0x7F);
  mcu->AccessHigh.SetRange(0xF80, 0xFFF);
  return mcu;
}

// gputils' register names; the bank messages of the access-bank registers are off.
inline constexpr std::string_view kP18Header = " #include <p18f4520.inc>\n errorlevel -302\n";

struct TPic18Session : TFamilySession<TPic18Simulator, TMcuInfoPIC18> {
  std::vector<std::string> Notes;

  TPic18Session() : TFamilySession(MakeP18Description()) {
    Sim->OnInformation = [this](const std::string& e) { Notes.push_back(e); };
  }

  // Assembles the body after kP18Header for the processor and loads it; PC 0, running.
  void Load(std::string_view body, const std::string& processor = "p18f4520") {
    std::string header(kP18Header);
    if (processor != "p18f4520") header.replace(header.find("p18f4520"), 8, processor);
    LoadProgram(AssembleFor(TPicFamily::PIC18, processor, header + std::string(body) + " end\n"));
  }

  void Load(const std::vector<TDebugCodeStruct>& records) {
    Start(MakeDebugFile(records, "main.vrsc", {}, "P18F4520"), {"main.vrsc"});
  }

  uint8_t Sfr(int32_t offset) { return Sim->ReadRamForInstruction(offset); }
};

// Instruction record of PIC18 words, the kind given.
inline TDebugCodeStruct MakeP18Record(std::initializer_list<uint16_t> words, TP18Op kind, uint16_t line = 1) {
  TDebugCodeStruct r;
  std::size_t i = 0;
  for (uint16_t w : words) {
    r.Bytes[i++] = static_cast<uint8_t>(w & 0xFF);
    r.Bytes[i++] = static_cast<uint8_t>(w >> 8);
  }
  r.Count = static_cast<uint8_t>(i);
  r.Opcode = Opc(kind);
  r.Line = line;
  r.Flags = 256;
  return r;
}

}  // namespace vel::testing
