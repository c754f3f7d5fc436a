// The inline assembler: one line of assembly text becomes one inline-assembly MIR instruction of
// the compiler's family, with its operands resolved to literals, addresses, symbols or code
// labels, its labels placed, and the registers and routines it uses recorded in the routine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/mir/Mir.h"
#include "compiler/pic/AsmOperandText.h"

namespace vel {

class TPascalCompilerPIC;
class TSymbol;
struct TOperandLimits;

class TPicInlineAssembler {
 public:
  // `recordKind` (0 compiler-made, 1 assembly block) goes into the instruction; `line` is where
  // messages point (column 0).
  TPicInlineAssembler(TPascalCompilerPIC& compiler, int32_t recordKind, int32_t line);

  // Compiles one line; when `keep` is false the instructions it appended are taken off again
  // (its checks and registrations stay). Result: the compiler's error count.
  int32_t CompileLine(std::string_view text, bool keep);

 private:
  using TOperands = std::array<TAsmOpnd, 3>;

  void DefineLabel(std::string_view line, const std::string& mnemonic, bool keep);
  void ParseOperands(int32_t& index, const std::vector<std::string>& texts, TOperands& ops);
  void ParseFsrAccess(int32_t& index, const std::vector<std::string>& texts, TOperands& ops);
  TAsmOpnd ParseOrdinary(const std::string& text, bool labelFallback);
  TAsmOpnd ParseCodeLabel(const std::string& text);
  TAsmOpnd ParseFsr(const std::string& text);
  TAsmOpnd SymbolOperand(TSymbol* symbol, TAsmSelector selector, int32_t offset, const std::string& name);
  TAsmOpnd LabelOperand(int32_t label, TAsmSelectors selectors, int32_t offset, const std::string& name);
  void CheckRanges(int32_t index, const TOperands& ops, const std::vector<std::string>& texts);
  void MarkRegisterVariable(const TSymbol* symbol);
  void MarkWorkingRegister(const TAsmOpnd& op);
  void MarkOperands(int32_t index, const TOperands& ops);
  void AddCallEdge(int32_t index, const TAsmOpnd& first);
  // The routine's label of that name: a declared one, else one of its own label-list entries.
  int32_t FindUserLabel(std::string_view name) const;
  // A label of the routine, placed or used already or defined by the lines being compiled.
  bool IsRoutineLabel(std::string_view name) const;
  void Report(int32_t number, std::string_view text1 = {}, std::string_view text2 = {});
  static TAsmOpnd FreshOperand();

  TPascalCompilerPIC& FCompiler;
  TPicFamily FFamily = TPicFamily::PIC16;
  int32_t FRecordKind = 0;
  int32_t FLine = 0;
  std::string FText;  // the line without its comment, for messages
};

}  // namespace vel
