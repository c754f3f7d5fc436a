// Test utility: an enhanced PIC16 simulator loaded with a gpasm-assembled program or records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"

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

// The bits our simulator and gpsim model alike (0: the register is not compared): the
// general-purpose and common RAM of every bank, the core registers FSR0, FSR1, BSR, WREG, PCLATH
// and INTCON (in all banks) and the shadows; gpsim numbers STKPTR its own way. gpsim leaves GIE
// clear when RETFIE returns from a routine entered by CALL; the chip sets it.
inline uint8_t EnhancedComparedBits(int32_t a) {
  using E = TPIC16_Enh_Simulator;
  const int32_t offset = a & 0x7F;
  if (a >= E::kStatusShad && a < E::kStatusShad + 8) return 0xFF;
  if (a >= 0xF80) return 0;
  // gpsim's dump shows TMR0IF only from the step after TMR0 overflows (its tmr0 command at once).
  if (offset == E::kIntcon) return 0x7B;
  if (a == E::kTmr0 || a == 0x16 || a == 0x17) return 0xFF;  // TMR0, TMR1L, TMR1H
  return offset >= 0x20 || (offset >= E::kFsr0L && offset <= E::kPclath) ? 0xFF : 0;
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
