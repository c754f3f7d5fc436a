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

  // The register, reported by name when the device definitions lack it.
  TSymbol* Reg(TP16EnhReg reg);

 protected:
  void LookupRegisters() override;
  void EmitGotoLabel(int32_t label) override;
  void EmitGotoSelf() override;
  void EmitReturnInstr() override;
  void EmitCallInstr(const TOperandDesc& target) override;
  void SaveInterruptContext(TSymbol* routine) override;
  void RestoreInterruptContext(TSymbol* routine) override;
  void GenIndirectCall(TSymbol* pointer) override;
  TSymbol* PointerRegister(int32_t slot) override;
  TSymbol* IndirectRegister(int32_t slot) override;
  void LoadPointer(int32_t slot, TSymbol* pointer) override;
  void StepIndirect(int32_t slot, int32_t delta) override;
  int32_t WorkAreaPosition(TSymbol* symbol) override;
  TSymbol* WorkRegister(int32_t n) override;
  void StoreW(TSymbol* dest, int32_t k) override;
  void ClearBytes(TSymbol* dest, int32_t first, int32_t last) override;
  void GenCopyByte(TinstMIR& instr) override;
  void DerefRam(const TinstMIR& instr, TSymbol* dest) override;
  void DerefRom(const TinstMIR& instr, TSymbol* dest) override;
  bool UsesBlockCopy(int32_t total, int32_t zeros) const override;
  void InitBlockCopy(TSymbol* first, int32_t total) override;
  void EmitShiftStep(TSymbol* dest, int32_t width, int32_t bytes, TShiftKind kind, bool inLoop) override;

 private:
  // A destination filled byte after byte through FSRn++ (the compiler core's post-increment mark).
  static bool IsPostIncrementDest(const TSymbol* dest);
  // The FSR number of a pointer register symbol (FSR0L 0, FSR1L 1).
  static int32_t FsrNumber(const TSymbol* pointer, int32_t otherwise);
  // MOVWI FSRn++ (or MOVIW FSRn++ when reading): one byte, then the pointer moves past it.
  void EmitPostIncrement(bool read, int32_t fsr);

  std::array<TSymbol*, 27> FRegs{};
  std::array<TSymbol*, 16> FWorkRegs{};  // R0..R15 by index
};

}  // namespace vel
