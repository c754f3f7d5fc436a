// The code generator seen from the compiler core: the abstract frame that turns a unit's MIR
// into code records, and the one factory that picks the family's generator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/mir/Mir.h"

namespace vel {

class TLabelList;
class TMcuInfoPIC;
class TStringList;
class TVLBFile;
enum class TPicFamily : uint8_t;
enum class TCodeRecordKind : uint8_t;
enum class TOperandKind : uint8_t;

// An operand before it becomes part of a code record: a symbol (record index in the record)
// or a number, a byte offset and the operand kind.
struct TOperandDesc {
  TSymbol* Symbol = nullptr;
  int32_t Value = 0;
  int32_t Offset = 0;
  TOperandKind Kind{};  // _okNone
};

class TVirtualCodeGen {
 public:
  using TOperatorHandler = void (TVirtualCodeGen::*)(TinstMIR& instr);
  // Finds a routine by assembler name and records it in the calling routine's references.
  using TCallRoutineEvent = std::function<TSymbol*(TSymbol* caller, const std::string& asmName)>;
  using TFindSymbolEvent = std::function<TSymbol*(const std::string& name)>;
  // Reports the compiler's error 21 ("Internal error") with this text at the given position.
  using TInternalErrorEvent = std::function<void(const std::string& text, int32_t fileIndex, int32_t line)>;

  TVirtualCodeGen(const TVirtualCodeGen&) = delete;
  TVirtualCodeGen& operator=(const TVirtualCodeGen&) = delete;
  virtual ~TVirtualCodeGen();

  // Set by the compiler core.
  TCallRoutineEvent FOnCallRoutine;
  TFindSymbolEvent FFindLocal;
  TFindSymbolEvent FFindGlobal;
  TInternalErrorEvent FOnInternalError;
  TMcuInfoPIC* FMcu = nullptr;                       // not owned
  TLabelList* FLabels = nullptr;                     // not owned; becomes the unit's string table
  TStringList* FSourceFiles = nullptr;               // the MIR machine's source files; not owned
  const std::vector<TSymbol*>* FUnitRefs = nullptr;  // data used outside routines; not owned
  bool FNoContextSaving = false;
  bool FEmitSourcePos = true;
  std::string FIndirectRegName;     // "INDF" or "POSTINC0"
  std::unique_ptr<TVLBFile> FCode;  // the unit's compiled library

  // Translates the unit's whole MIR list into code records appended to FCode.
  virtual void GenerateRoutine(TMirList& list);
  // Returns the generator to its state after construction.
  virtual void ResetUnit();

  int32_t NewLabel();                            // "L_" + prefix + counter
  int32_t LabelByName(const std::string& name);  // "L_" + prefix + "_" + name
  int32_t CurrentLabel();                        // "L_end_" + prefix
  // Appends a label record; returns its index in the code list.
  int32_t PlaceLabel(int32_t label);

  TSymbol* FindSymbol(const std::string& name) const;

 protected:
  TVirtualCodeGen();

  // Kind-2 handlers by MIR operator; an empty entry has no code generator yet.
  std::array<TOperatorHandler, 26> FOpHandlers{};
  // Per-type handlers, indexed by the type index (logical not, shl: by size class).
  std::array<TOperatorHandler, 9> FAddHandlers{}, FSubHandlers{}, FGtHandlers{}, FGeHandlers{}, FLtHandlers{},
      FLeHandlers{}, FEqHandlers{}, FNeHandlers{};
  std::array<TOperatorHandler, 8> FMulHandlers{}, FDivHandlers{};
  std::array<TOperatorHandler, 6> FModHandlers{}, FBitNotHandlers{}, FAndHandlers{}, FOrHandlers{},
      FXorHandlers{}, FCopyHandlers{}, FShrHandlers{}, FTestZeroHandlers{}, FToRealHandlers{},
      FFromRealHandlers{};
  std::array<TOperatorHandler, 3> FNotHandlers{}, FShlHandlers{};

  // State of a run.
  std::vector<std::unique_ptr<TSymbol>> FTemps;  // temporaries and constants made by the generator
  TMirList* FInstrs = nullptr;
  int32_t FInstrIndex = 0;
  TinstMIR* FNextInstr = nullptr;
  int32_t FCurFile = 0;
  int32_t FCurLine = 0;
  int32_t FLastFile = -1;
  int32_t FLastLine = -1;
  bool FZeroValid = false;
  TSymbol* FCurRoutine = nullptr;
  int32_t FEndLabel = 0;
  int32_t FRestoreLabel = 0;
  std::unique_ptr<TSymbol> FImmConst;  // "imoConst", dword, size 4
  std::unique_ptr<TSymbol> FScratch1;
  std::unique_ptr<TSymbol> FScratch2;
  std::unique_ptr<TinstMIR> FScratchInstr;
  TSymbol* FDestW = nullptr;  // destination selectors 0 and 1, made per run
  TSymbol* FDestF = nullptr;
  TSymbol* FConstZero = nullptr;
  TSymbol* FConstOne = nullptr;
  TSymbol* FConstMinusOne = nullptr;

  // Family hooks.
  virtual void LookupRegisters() = 0;
  virtual void EmitGotoLabel(int32_t label) = 0;
  virtual void EmitGotoSelf() = 0;     // GOTO $
  virtual void EmitReturnInstr() = 0;  // RETURN
  virtual void SaveInterruptContext(TSymbol* routine);
  virtual void RestoreInterruptContext(TSymbol* routine);
  virtual bool SkipUnitReference(const TSymbol* symbol) const;

  // Handlers of the MIR kinds other than operations.
  virtual void GenConditionalJump(TinstMIR& instr);
  virtual void GenCall(TinstMIR& instr);
  virtual void GenReturn(TSymbol* routine);
  virtual void GenAsm(TinstMIR& instr);
  virtual void GenInitialise(TinstMIR& instr);
  virtual void GenRoutineBegin(TSymbol* routine);
  virtual void GenRoutineEnd(TSymbol* routine);
  void GenPush(TinstMIR& instr);

  // Record emitters.
  int32_t AppendRecord(TCodeRecordKind recordKind, uint8_t operandKinds, int32_t value1, int32_t value2);
  int32_t EmitInstr0(uint8_t opcode);
  int32_t EmitInstr1(uint8_t opcode, const TOperandDesc& op1);
  int32_t EmitInstr2(uint8_t opcode, const TOperandDesc& op1, const TOperandDesc& op2);
  static TOperandDesc LabelOperand(int32_t label);
  // Looks each name up with FindSymbol into the slot of the same index (nullptr when not found).
  void FindSymbols(std::span<const std::string_view> names, std::span<TSymbol*> symbols) const;
  TSymbol* NewConstSymbol(int64_t value);
  TSymbol* MakeConstSymbol(TSymbol* symbol, int64_t value);

  bool IsInterruptRoutine(const TSymbol* routine) const;
  // Reports an instruction that no handler translates as the compiler's internal error.
  void ReportMissingHandler(const TinstMIR& instr);
  void ReportInternalError(const std::string& text);

 private:
  void GenerateAll(TMirList& list);
  void Dispatch(TinstMIR& instr);
  void EmitSourcePosition(const TinstMIR& instr);
  void EmitUnitReferences();
  void EmitReference(const TSymbol* symbol);
  void MakeUnitConstants();
  TSymbol* NewTempSymbol();
};

// The generator of the family; it owns a new compiled-library model.
std::unique_ptr<TVirtualCodeGen> CreateCodeGen(TPicFamily family);

}  // namespace vel
