// Test utility: an enhanced PIC16 simulator loaded with a gpasm-assembled program or records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "ide/debugger/Pic16EnhSimulator.h"

namespace vel::testing {

// The part of the PIC16F1825's description the simulator reads: the core registers 0x00-0x0B
// and the common RAM 0x70-0x7F appear in all 32 banks.
inline std::unique_ptr<TMcuInfoPIC16> MakeP16F1825() {
  auto mcu = std::make_unique<TMcuInfoPIC16>();
  for (const auto& [first, last] : {std::pair{0x00, 0x0B}, std::pair{0x70, 0x7F}}) {
    TMappedMemorys group;
    for (int64_t bank = 0; bank < 32; ++bank) {
      TMappedMemory m;
      m.Range.SetRange(bank * 128 + first, bank * 128 + last);
      group.Items.push_back(m);
    }
    mcu->MappedGroups.push_back(group);
  }
  for (int64_t bank = 0; bank < 32; ++bank) {
    TRamRange b;
    b.SetRange(bank * 128, bank * 128 + 127);
    mcu->Banks.push_back(b);
  }
  return mcu;
}

// gputils' register names; the bank messages are off.
inline constexpr std::string_view kEnhHeader = " #include <p16f1825.inc>\n errorlevel -302\n";

struct TEnhSession : TFamilySession<TPIC16_Enh_Simulator, TMcuInfoPIC16> {
  TEnhSession() : TFamilySession(MakeP16F1825()) {}

  // Assembles the body after kEnhHeader and loads it; PC 0, STKPTR empty, running.
  void Load(std::string_view body) {
    LoadProgram(AssembleFor(TPicFamily::PIC16_Enh, "p16f1825",
                            std::string(kEnhHeader) + std::string(body) + " end\n"));
    Sim->Ram.WriteByte(TPIC16_Enh_Simulator::kStkptr, TPIC16_Enh_Simulator::kStackEmpty);
  }

  // A byte variable of the debug file, as the watch list holds it.
  void AddVariable(const std::string& name, int32_t address) {
    Sim->Symbols.push_back(std::make_unique<TSymbol>());
    TSymbol* s = Sim->Symbols.back().get();
    s->AsmName = name;
    s->Kind = TSymbolKind::_skVariable;
    s->TypeKind = TSymbolTypeKind::_tkByte;
    s->Address = address;
    Sim->Variables.push_back(s);
  }
};

}  // namespace vel::testing
