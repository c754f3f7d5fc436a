// The PIC compiler layer: family choice, type sizes, memory spaces, real constants and the
// target-dependent operations of the compiler core. The only compiler class the programs create.
#pragma once

#include <string_view>
#include <vector>

#include "compiler/core/PascalCompiler.h"

namespace vel {

class TMcuInfoPIC;

class TPascalCompilerPIC : public TPascalCompiler {
  friend class TPicInlineAssembler;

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

  // One interrupt priority of a family: its handler's name, vector and save variables.
  struct TInterruptPriority;
  // A pointer register of the copies: its name and the register-usage marks it sets.
  struct TRegisterUse;
  enum class TCopyRole : uint8_t { Destination, CodeSource, DataSource };

 protected:
  // Fixes the vector and level of the unit's interrupt handlers and pulls in the variables
  // their context saving needs.
  void RegisterInterruptHandlers();
  // False after a second handler for the priority's vector was reported.
  bool RegisterPriorityHandler(const TInterruptPriority& priority);
  void RegisterVectorTableHandlers();
  void ReferenceSaveVariables(const TSymbol& handler, const TInterruptPriority& priority);
  TMcuInfoPIC* GeneratorMcu() const;

  // Addresses and pointer registers.
  bool RejectsAddress(TSymbol* operand);
  TSymbol* ArrayAddressTarget(TSymbol* operand, TSymbol* arrayType, TSymbol* expected, bool flag);
  void EmitAddress(TSymbol* pointer, TSymbol* operand);
  void NoteRoutineAddress(TSymbol* routine, TSymbol* destination);
  const TRegisterUse& CopyRegister(TCopyRole role) const;
  static TCopyRole SourceRole(TMemorySpace space);
  // Gives the symbol the register's names, memory space and address, and marks its use.
  void BindRegister(TSymbol* symbol, const TRegisterUse& reg);
  // The operand's address, computed into the register.
  TSymbol* BoundAddress(TSymbol* operand, const TRegisterUse& reg);
  void StoreThrough(TSymbol* pointer, TSymbol* value, bool advance);
  void AdvancePointer(TSymbol* pointer, TSymbol* store);
  TSymbol* WorkingRegister(int32_t n, TSymbolTypeKind kind);
  void LoadRegister(int32_t n, TSymbolTypeKind kind, int64_t value);

  // Block copies and string joins.
  std::string_view CopyRoutineName(bool text, TMemorySpace sourceSpace) const;
  // Calls a routine of the run-time library; error 3 when it is not declared.
  void CallRuntimeRoutine(std::string_view name);
  void LoadByteCount(int32_t count);
  TSymbol* BlockObject(TSymbol* symbol) const;
  TSymbol* ResultTemporary(TSymbol* placeholder);
  TSymbolList FittedValues(TSymbol* dest, const TSymbolList& values);
  void StoreElements(TSymbol* dest, const TSymbolList& values);
  TSymbol* JoinPointer(TSymbol* dest);
  void CloseJoinText(TSymbol* dest);
  void StoreJoinPiece(TSymbol* pointer, TSymbol* dest, TSymbol* piece, bool more);
  void StoreLiteralText(TSymbol* pointer, const TSymbolList& values, bool more);

  // Calls through routine variables.
  bool ParseIndirectArguments(TSymbol* routine, const TSymbolList& params);
  bool ReadIndirectArguments(const TSymbolList& params, std::vector<TSymbol*>& arguments);
  TSymbol* ArgumentPointer(TSymbol* routine);
  void StoreIndirectArguments(TSymbol* pointer, const TSymbolList& params,
                              const std::vector<TSymbol*>& arguments);
  void RegisterRoutineVariable(TSymbol* variable);
  int32_t CompareTargets(TSymbol* a, TSymbol* b, int32_t pending);

  int32_t FDummyPointerCount = 0;  // placeholders made for routine variables called through
  std::size_t FJoinEnd = 0;        // the MIR's length when the last string join was emitted
  bool FJoinClosed = false;        // that join's text ends in a 0 under the destination register
  int64_t EncodePicReal(long double value);
  // Register addresses the inline assembler needs, set on the device library's symbols.
  void SetupRegisterAddresses();
  // Family code of the MCU description: 0 PIC16, 1 enhanced PIC16, 2 PIC18; 0 without one.
  int32_t Family() const;

  // Built-ins of the PIC layer: machine instructions, switches and peripheral set-up.
  TSymbol* BuiltinReset();
  TSymbol* BuiltinClrwdt();
  TSymbol* BuiltinDisableContextSaving();
  TSymbol* BuiltinReentrancyCheckOff();
  TSymbol* BuiltinPwmInit();
  TSymbol* BuiltinI2cInit();
  TSymbol* BuiltinUartInit();
  void RegisterPeripheralBuiltins();
  enum class TRateArgument : uint8_t { Pwm, I2c, Uart };
  // The "(" rate ")" of a peripheral set-up: a positive integral constant; false after an error.
  bool ReadRateArgument(TRateArgument kind, int32_t& rate);
  void SkipCallArguments(int32_t depth);
  void EmitSetupLine(const std::string& text, int32_t line);
};

}  // namespace vel
