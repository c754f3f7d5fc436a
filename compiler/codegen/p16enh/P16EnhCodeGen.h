// The enhanced PIC16 code generator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "compiler/codegen/VirtualCodeGen.h"

namespace vel {

// Registers and run-time symbols looked up by name at the start of every run.
enum class TP16EnhReg : uint8_t {
  Z = 0,
  C = 1,
  STATUS = 2,
  FSR0L = 3,
  FSR0H = 4,
  FSR1L = 5,
  FSR1H = 6,
  INDF0 = 7,
  INDF1 = 8,
  R0 = 9,
  R1 = 10,
  R2 = 11,
  R3 = 12,
  R4 = 13,
  R5 = 14,
  R6 = 15,
  R7 = 16,
  R8 = 17,
  R9 = 18,
  R10 = 19,
  R11 = 20,
  R12 = 21,
  R13 = 22,
  R14 = 23,
  R15 = 24,
  PCLATH = 25,
  DoIFC = 26,
};

inline constexpr std::array<std::string_view, 27> P16EnhCodeGenRegisterNames{
    "Z",  "C",   "STATUS", "FSR0L", "FSR0H", "FSR1L", "FSR1H", "INDF0",  "INDF1",
    "R0", "R1",  "R2",     "R3",    "R4",    "R5",    "R6",    "R7",     "R8",
    "R9", "R10", "R11",    "R12",   "R13",   "R14",   "R15",   "PCLATH", "____DoIFC",
};

class TP16EnhCodeGen final : public TVirtualCodeGen {
 public:
  TP16EnhCodeGen();

  TSymbol* Reg(TP16EnhReg reg) const { return FRegs[static_cast<size_t>(reg)]; }

 protected:
  void LookupRegisters() override;
  void EmitGotoLabel(int32_t label) override;
  void EmitGotoSelf() override;
  void EmitReturnInstr() override;

 private:
  std::array<TSymbol*, 27> FRegs{};
  std::array<TSymbol*, 16> FWorkRegs{};  // R0..R15 by index
};

}  // namespace vel
