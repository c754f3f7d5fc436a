// The PIC18 code generator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "compiler/codegen/VirtualCodeGen.h"

namespace vel {

// Registers and run-time symbols looked up by name at the start of every run.
enum class TP18Reg : uint8_t {
  // The values run from 0 to 24 without a gap because they index both FRegs and
  // P18CodeGenRegisterNames.
  Z = 0,
  C = 1,
  STATUS = 2,
  FSR1L = 3,
  FSR1H = 4,
  FSR0L = 5,
  FSR0H = 6,
  FSR2L = 7,
  FSR2H = 8,
  POSTINC0 = 9,
  POSTINC1 = 10,
  POSTINC2 = 11,
  // R0, R1 and R2 must stay consecutive: WorkRegister adds its number to R0.
  R0 = 12,
  R1 = 13,
  R2 = 14,
  TBLPTRL = 15,
  TBLPTRH = 16,
  TBLPTRU = 17,
  TABLAT = 18,
  PRODL = 19,
  PRODH = 20,
  WREG = 21,
  PREINC1 = 22,
  INDF1 = 23,
  BSR = 24,
};

// Names stand in the order of the enumerators. A new register needs its enumerator, its name at
// the same position, and a larger size both here and in FRegs; a name left out at the end would
// compile as an empty string.
inline constexpr std::array<std::string_view, 25> P18CodeGenRegisterNames{
    "Z",        "C",        "STATUS",   "FSR1L", "FSR1H",   "FSR0L", "FSR0H",   "FSR2L",   "FSR2H",
    "POSTINC0", "POSTINC1", "POSTINC2", "R0",    "R1",      "R2",    "TBLPTRL", "TBLPTRH", "TBLPTRU",
    "TABLAT",   "PRODL",    "PRODH",    "WREG",  "PREINC1", "INDF1", "BSR",
};

// Replaces hooks of the base generator with PIC18 sequences. Several overrides take only the case
// that PIC18 does better and hand the rest back, as EmitShiftStep does for right shifts and
// StoreBitNot for two different locations.
class TP18CodeGen final : public TVirtualCodeGen {
 public:
  TP18CodeGen();

  // The register, reported by name when the device definitions lack it.
  TSymbol* Reg(TP18Reg reg);
  void ResetUnit() override;  // also empties the label list

 protected:
  void LookupRegisters() override;
  void EmitGotoLabel(int32_t label) override;
  void EmitGotoSelf() override;
  void EmitReturnInstr() override;
  void EmitCallInstr(const TOperandDesc& target) override;
  void SaveInterruptContext(TSymbol* routine) override;
  void RestoreInterruptContext(TSymbol* routine) override;
  int32_t InterruptRestoreLabel(TSymbol* routine) const override;
  bool SkipUnitReference(const TSymbol* symbol) const override;
  void GenIndirectCall(TSymbol* pointer) override;
  TSymbol* PointerRegister(int32_t slot) override;
  TSymbol* IndirectRegister(int32_t slot) override;
  void LoadPointer(int32_t slot, TSymbol* pointer) override;
  void StepIndirect(int32_t slot, int32_t delta) override;
  int32_t WorkAreaPosition(TSymbol* symbol) override;
  TSymbol* WorkRegister(int32_t n) override;
  void EmitNotZeroFlagResult(TinstMIR& instr) override;
  void TestLiteralBit0(TSymbol* constant) override;
  bool OmitsSelfCopy(const TSymbol* dest) const override;
  void SetupIndirectOperands(TinstMIR& instr) override;
  void GenCopyWord(TinstMIR& instr) override;
  void GenCopyDWord(TinstMIR& instr) override;
  bool DerefReadsProgramMemory(const TinstMIR& instr) override;
  bool AddressByteIsZero(TSymbol* dest, const TSymbol* address, int32_t k) override;
  void DerefRam(const TinstMIR& instr, TSymbol* dest) override;
  void DerefRom(const TinstMIR& instr, TSymbol* dest) override;
  bool UsesBlockCopy(int32_t total, int32_t zeros) const override;
  void InitBlockCopy(TSymbol* first, int32_t total) override;
  void GenMulByte(TinstMIR& instr) override;
  void GenMulWord(TinstMIR& instr) override;
  void GenMulInteger(TinstMIR& instr) override;
  void EmitCarrySetResult(TinstMIR& instr) override;
  void StoreResultW(TSymbol* dest) override;
  void StoreBitNot(TinstMIR& instr) override;
  void GenTestZeroByte(TSymbol* symbol) override;
  void EmitShiftStep(TSymbol* dest, int32_t width, int32_t bytes, TShiftKind kind, bool inLoop) override;
  void EmitJumpIfZero(int32_t label) override;

 private:
  static bool IsHighPriority(const TSymbol* routine);
  bool SavesContext(const TSymbol* routine) const;
  // W := the byte that widens source after a copy into dest.
  void LoadCopyFillByte(TSymbol* source, TSymbol* dest);
  // Copies min(source, dest) bytes, then fills the rest of dest (at most five bytes).
  void CopyWidening(TSymbol* dest, TSymbol* source);
  // A true result ends the copy: GenCopyWord and GenCopyDWord return at once and emit nothing
  // more.
  bool StoresConstantBytes(const TinstMIR& instr);
  bool SetOnes(TSymbol* dest, int32_t k) override;

  // An operand at position 0 passes as the first factor (readAfterR1 false) but not as the second,
  // and one at position 1 fails in both roles.
  bool ReadsWordInPlace(TSymbol* operand, bool readAfterR1);
  void MulWordInline(TinstMIR& instr);
  // Returns false before emitting anything, which lets the caller try again with the operands
  // exchanged.
  bool MulByByteInPlace(TSymbol* a, TSymbol* b);
  // The multiply by the high byte is left out when that byte is zero: 10 takes two MULLW, 300
  // (0x012C) takes three.
  void MulWordByConstant(TSymbol* a, uint16_t k);
  void StoreProduct(int32_t half, int32_t n, bool add);

  // Null until LookupRegisters has run; read through Reg, which reports a missing entry.
  std::array<TSymbol*, 25> FRegs{};
  // Kept apart from FRestoreLabel so that a low-priority and a high-priority routine each have
  // their own exit label.
  int32_t FLowRestoreLabel = 0;
};

}  // namespace vel
