// A PIC compiler for inline-assembler tests: it keeps what each assembly line produced and
// renders the instructions as text ("28 MOVLW #5": index, mnemonic, operands).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/mir/Mir.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel::testing {

// One inline-assembly instruction with its continuation merged in.
struct TAsmInstr {
  int32_t Index = -1;
  int32_t RecordKind = 0;
  int32_t OperandCount = 0;  // 3 when a continuation carried a third operand
  std::array<TAsmOpnd, 3> Ops{};
};

// One step of a stretch of inline assembly: a placed label or an instruction.
struct TAsmStep {
  int32_t Label = -1;  // the label placed, or -1 for an instruction
  TAsmInstr Instr;
};

// Inline-assembly instructions and label placements of MIR from `from` on, in order.
inline std::vector<TAsmStep> CollectAsm(const TMirList& items, std::size_t from) {
  std::vector<TAsmStep> steps;
  for (std::size_t i = from; i < items.size(); ++i) {
    const TinstMIR& m = *items[i];
    if (m.Kind == TMirInstKind::_mkLabel) steps.push_back({.Label = m.Target, .Instr = {}});
    if (m.Kind != TMirInstKind::_mkAsm || !m.AsmOpnds) continue;
    if (m.Midx == 5 && !steps.empty() && steps.back().Label < 0) {
      steps.back().Instr.Ops[2] = m.AsmOpnds->First;
      steps.back().Instr.OperandCount = 3;
      continue;
    }
    steps.push_back({.Label = -1,
                     .Instr = {.Index = m.Value,
                               .RecordKind = m.Midx,
                               .OperandCount = 2,
                               .Ops = {m.AsmOpnds->First, m.AsmOpnds->Second, TAsmOpnd{}}}});
  }
  return steps;
}

struct TAssembledLine {
  std::string Text;
  int32_t Line = 0;
  std::vector<TAsmStep> Steps;

  std::vector<TAsmInstr> Instructions() const {
    std::vector<TAsmInstr> list;
    for (const TAsmStep& step : Steps)
      if (step.Label < 0) list.push_back(step.Instr);
    return list;
  }
  std::vector<int32_t> Labels() const {
    std::vector<int32_t> list;
    for (const TAsmStep& step : Steps)
      if (step.Label >= 0) list.push_back(step.Label);
    return list;
  }
};

class TAsmTestCompiler : public TPascalCompilerPIC {
 public:
  // Takes the unit's assembly before code generation releases the operands.
  int32_t FinishUnit() override {
    Program = CollectAsm(FMir->Items, 0);
    return TPascalCompilerPIC::FinishUnit();
  }
  int32_t EmitAsmInstruction(std::string_view text, int32_t recordKind, int32_t line, bool keep) override {
    const std::size_t before = FMir->Items.size();
    const int32_t errors = TPascalCompilerPIC::EmitAsmInstruction(text, recordKind, line, keep);
    TAssembledLine assembled;
    assembled.Text = text;
    assembled.Line = line;
    assembled.Steps = CollectAsm(FMir->Items, before);
    Lines.push_back(assembled);
    return errors;
  }
  TMIRmachine& Mir() { return *FMir; }
  TLabelList& Labels() { return *FLabels; }
  TSymbol* CurrentRoutine() { return FCurrentRoutine; }
  // Lines assembled from now on belong to the routine's body.
  void EnterRoutine(TSymbol* routine) {
    FCurrentRoutine = routine;
    FBodyStartLabelCount = FLabels->Count();
  }
  TSymbol* Routine(std::string_view name) { return FindGlobalSymbol(name, false); }
  TPicFamily PicFamily() const { return static_cast<TPicFamily>(Family()); }

  const TStringList& BuiltinNames() const { return FBuiltinNames; }

  std::vector<TAssembledLine> Lines;
  std::vector<TAsmStep> Program;
};

inline std::string RenderOperand(const TAsmOpnd& op, const TLabelList& labels) {
  const std::string offset = (op.Offset < 0 ? "" : "+") + std::to_string(op.Offset);
  const std::string symbol = op.Symbol ? op.Symbol->AsmName + offset : "?";
  const std::string label =
      "L:" + (op.Value >= 0 && op.Value < labels.Count() ? labels[op.Value] : std::to_string(op.Value));
  const std::string here = "$" + std::string(op.Value < 0 ? "" : "+") + std::to_string(op.Value);
  switch (op.Form) {
    case 1:
      return symbol;
    case 2:
      return "ext " + symbol;
    case 3:
      return "higher " + here;
    case 4:
      return "@" + std::to_string(op.Value);
    case 6:
      return "hi " + symbol;
    case 7:
      return "higher " + symbol;
    case 8:
      return label;
    case 9:
      return "hi " + label;
    case 10:
      return "#" + std::to_string(op.Value);
    case 11:
      return here;
    case 12:
      return "bitPos " + symbol;
    case 13:
      return "bitMask " + symbol;
    case 14:
      return "higher " + label;
    case 15:
      return "hi " + here;
    default:
      return "kind" + std::to_string(op.Form);
  }
}

// "index MNEMONIC op, op": as many operands as the instruction form has.
inline std::string RenderInstr(TPicFamily family, const TAsmInstr& instr, const TLabelList& labels,
                               std::size_t operandCount) {
  const TInstrDef& row = InstructionTable(family)[static_cast<std::size_t>(instr.Index)];
  std::string text = std::to_string(instr.Index) + " " + std::string(row.Mnemonic);
  for (std::size_t i = 0; i < operandCount; ++i)
    text += (i == 0 ? " " : ", ") + RenderOperand(instr.Ops[i], labels);
  return text;
}

}  // namespace vel::testing
