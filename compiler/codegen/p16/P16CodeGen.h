// The PIC16 code generator.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/codegen/VirtualCodeGen.h"

namespace vel {

// Registers and run-time symbols looked up by name at the start of every run.
enum class TP16Reg : uint8_t {
  Z = 0,
  C = 1,
  STATUS = 2,
  FSR = 3,
  INDF = 4,
  R0 = 5,
  R1 = 6,
  R2 = 7,
  R3 = 8,
  R4 = 9,
  R5 = 10,
  R6 = 11,
  R7 = 12,
  R8 = 13,
  R9 = 14,
  R10 = 15,
  R11 = 16,
  R12 = 17,
  R13 = 18,
  R14 = 19,
  R15 = 20,
  PCLATH = 21,
  DoICPAddr = 22,
  DoIFC = 23,
  DoICP = 24,
};

inline constexpr std::array<std::string_view, 25> P16CodeGenRegisterNames{
    "Z",   "C",   "STATUS", "FSR",    "INDF",        "R0",        "R1",        "R2",  "R3",
    "R4",  "R5",  "R6",     "R7",     "R8",          "R9",        "R10",       "R11", "R12",
    "R13", "R14", "R15",    "PCLATH", "__DoICPAddr", "____DoIFC", "____DoICP",
};

class TP16CodeGen final : public TVirtualCodeGen {
 public:
  TP16CodeGen();

  // The register, reported by name when the device definitions lack it.
  TSymbol* Reg(TP16Reg reg);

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
  void DerefRam(const TinstMIR& instr, TSymbol* dest) override;
  void DerefRom(const TinstMIR& instr, TSymbol* dest) override;
  bool UsesBlockCopy(int32_t total, int32_t zeros) const override;
  void InitBlockCopy(TSymbol* first, int32_t total) override;
  void EmitAddWord(TinstMIR& instr) override;
  void EmitSubWord(TinstMIR& instr) override;
  void GenAddDWord(TinstMIR& instr) override;
  void GenSubDWord(TinstMIR& instr) override;
  void BeforeInstruction(const TinstMIR& instr) override;
  void AfterInstruction(const TinstMIR& instr, std::size_t index, std::size_t firstRecord) override;
  void SelectIndirectBank(TSymbol* pointer) override;

 private:
  // Where the value of a location may come from: the variables whose address literal it was
  // built from, and anything else (a parameter, a value read from memory, a call).
  struct TAddressOrigin {
    std::vector<TSymbol*> Bases;
    bool Other = false;
    bool Join(const TAddressOrigin& other);
  };
  using TLocationKey = std::pair<int32_t, int64_t>;  // {0, data address} or {1, library index}
  using TOrigins = std::map<TLocationKey, TAddressOrigin>;

  // IRP (P16IndirectBank.cpp): every access through FSR to a variable the linker may place at
  // 0x100 or above selects that bank and clears it again at the end of the MIR instruction.
  // The keys of a temporary, working register or FSR; none for anything else.
  std::vector<TLocationKey> LocationKeys(TSymbol* s);
  TAddressOrigin OriginOf(TSymbol* s, const TOrigins& origins);
  // The origin of the value an operation writes into its destination.
  TAddressOrigin ResultOrigin(const TinstMIR& instr, const TOrigins& origins);
  // Applies the instruction's writes to `origins`; `join` adds to what a location held.
  void TransferOrigins(const TinstMIR& instr, TOrigins& origins, bool join);
  void PlanAddressOrigins(std::size_t begin);
  // The instruction's reads and writes that let an address reach code that does not select IRP.
  void NoteEscapes(const TinstMIR& instr);
  void Escape(const TAddressOrigin& origin);
  bool SelectsBank(const TAddressOrigin& origin) const;
  void EmitBankSelect(TSymbol* base, bool set);
  // FSR without reporting it missing: the tracking is quiet about registers.
  TSymbol* Fsr() const { return FRegs[static_cast<std::size_t>(TP16Reg::FSR)]; }
  void ClearSelectedBank();

  TOrigins FRoutineOrigins;        // every value each location takes in the routine
  TOrigins FOrigins;               // before the current instruction
  std::set<TLocationKey> FDefined;  // locations the routine writes
  TSymbol* FSelectedBank = nullptr;  // the variable IRP is selected for
  bool FInJump = false;              // a conditional jump is being generated
  std::set<int32_t> FTracked;        // library indexes of this instruction's tracked addresses
  std::set<int32_t> FEscaped;        // library indexes of addresses that escape tracking
  std::set<int32_t> FLiterals;       // library indexes of the routine's address literals

  // The register that holds W during an interrupt: R15, or R14 in an in-circuit-debugger build.
  TSymbol* WSave();
  bool SavesContext(const TSymbol* routine) const;
  bool IcdBuild() const;
  // dest += e and dest -= e over bytes 0..3 of dest with the carry tested and carried along.
  void AddChain(TSymbol* dest, TSymbol* e);
  void SubChain(TSymbol* dest, TSymbol* e);
  // Byte k of dest += W + carry, for a W that a variable's INCFSZ cannot form.
  void AddWithCarryOf(TSymbol* dest, int32_t k);
  // Byte k of dest += carry.
  void AddCarryTo(TSymbol* dest, int32_t k);
  bool AddNumberToNarrow(TinstMIR& instr);

  std::array<TSymbol*, 25> FRegs{};
  std::array<TSymbol*, 16> FWorkRegs{};  // R0..R15 by index
};

}  // namespace vel
