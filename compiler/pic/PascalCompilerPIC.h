// The PIC compiler layer: family choice, type sizes, memory spaces, real constants and the
// target-dependent operations of the compiler core. The only compiler class the programs create.
#pragma once

#include "compiler/core/PascalCompiler.h"

namespace vel {

class TPascalCompilerPIC : public TPascalCompiler {
 public:
  TPascalCompilerPIC();
  ~TPascalCompilerPIC() override;

  void SetupResultLocation(TSymbol* result) override;
  // Stores the project and creates the MIR machine and code generator of the device's family.
  void SetProjectInfo(TProjectInfo* project) override;
  void ApplyMemoryModel(TSymbol* routine) override;
  void MergeMemorySpace(TMemorySpace space, TQualifierRecord& specifiers, bool force) override;
  double GetRealConstantValue(TSymbol* constant) override;
  TSymbol* NewRealConstant(long double value) override;
  int32_t SizeOfSymbol(TSymbol* symbol, TSymbolTypeKind kind) override;
  TSymbol* ParseIndirectCall(TSymbol* routineVariable) override;
  int32_t EmitArgumentPassing(const TSymbolList& params) override;
  int32_t ParseRoutineDirectives(TSymbol* routine) override;
  int32_t ParseMemorySpecifier(TSpecifiers& specifiers, uint16_t allowed, std::string& stopWord,
                               int32_t mode) override;
  int32_t EmitAsmInstruction(std::string_view text, int32_t recordKind, int32_t line, bool keep) override;
  TSymbol* CompileReturn() override;
  int32_t ParseGotoStatement() override;
  TSymbol* ParseGosubStatement() override;
  TSymbol* CompileSleep() override;
  std::unique_ptr<TPascalCompiler> CreateCompiler() override;
  void WriteLibraryHeader() override;
  int32_t FinishUnit() override;
  void RegisterBuiltins() override;
  void AssignBlock(TSymbol* dest, TSymbol* source) override;
  void AssignConstArray(TSymbol* dest, TSymbol* literal) override;
  void AssignConstArrayIndirect(TSymbol* dest, TSymbol* literal) override;
  TSymbol* MakeAddressOf(TSymbol* operand, TSymbol* expectedPointer, bool flag) override;
  void EmitStringJoin(TSymbol* dest, TSymbol* first, int32_t piece, TSymbol* second) override;
  int32_t ComparePointerSpaces(TSymbol* first, TSymbol* second) override;
  void GetDelayLoopTimings(std::array<int64_t, 12>& timings) override;
  void EmitDelayLoop(int32_t levels, int64_t c1, int64_t c2, int64_t c3, int64_t c4) override;
  void EmitNops(int64_t count) override;
  void ResolveExtraCallEdges() override;
  int32_t Compile(bool isUnit) override;
  void Reset() override;
  void SetMemoryModel(uint8_t model) override;

  bool ReentrancyCheckOff = false;  // built-in ReentrancyCheckOff; written into the library header

 protected:
  // Register addresses the inline assembler needs, set on the device library's symbols.
  void SetupRegisterAddresses();
  // Family code of the MCU description: 0 PIC16, 1 enhanced PIC16, 2 PIC18; 0 without one.
  int32_t Family() const;
};

}  // namespace vel
