// The PIC layer's argument passing, goto statement and delay loops.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Instruction-table index of GOTO per family.
constexpr int32_t GotoIndex[3] = {26, 38, 48};

}  // namespace

// Returns how many arguments were parsed; a failed one raises ErrorCount and returns early, before
// any deferred assignment is emitted. An argument whose expression contains a call is moved ahead
// of the code already emitted, so its call runs before the formals are filled. For a, f(x), g(y)
// the final order is g's code, f's code with its assignment, a's assignment, then g's assignment.
int32_t TPascalCompilerPIC::EmitArgumentPassing(const TSymbolList& params) {
  const int32_t start = FMir->Count();
  int32_t read = 0;
  bool callSeen = false;
  std::vector<std::pair<TSymbol*, TSymbol*>> deferred;  // formal, actual
  // The instructions from `from` on run before those of the arguments passed so far.
  auto moveToStart = [&](int32_t from) {
    std::rotate(FMir->Items.begin() + start, FMir->Items.begin() + from, FMir->Items.end());
  };
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) {
      NextToken();
      Expect(",");
    }
    TSymbol* param = params[i];
    PushExpressionContext(param);
    const int32_t from = FMir->Count();
    TSymbol* value = ParseRelation(param);
    if (!value) {
      ++ErrorCount;
      PopExpressionContext();
      return read;
    }
    ++read;
    if (FCallSeen) {
      if (!callSeen) {
        AssignValue(param, value);
      } else {
        // This load must be emitted before moveToStart, so that it moves together with the
        // instructions that compute the value.
        if (value->IsSimpleType() || value->TypeKind == TSymbolTypeKind::_tkPointer)
          value = LoadThroughPointer(value);
        deferred.emplace_back(param, value);
      }
      callSeen = true;
      moveToStart(from);
      // Cleared so that the test for the next argument sees only the calls of that argument.
      FCallSeen = false;
    } else {
      AssignValue(param, value);
    }
    PopExpressionContext();
  }
  for (const auto& [param, value] : deferred) AssignValue(param, value);
  return read;
}

int32_t TPascalCompilerPIC::ParseGotoStatement() {
  NextToken();
  const std::string name = FParser->Tokens(1).Text;
  const TStringList& labels = *FCurrentRoutine->FuncPart->Labels;
  const int index = labels.IndexOf(name);
  if (index < 0) {
    // A name that is no label may still be the current routine itself: the goto then jumps to the
    // routine's own start.
    TSymbol* routine = FindGlobalSymbol(name, false);
    if (routine && routine->Kind == TSymbolKind::_skFunction &&
        SameText(routine->Name, FCurrentRoutine->Name)) {
      // Form 1 is AsmSymbol and form 4 AsmAddress in the inline assembler's operand kinds: the
      // target symbol and an unused number.
      TAsmOpnd target;
      target.Symbol = routine;
      target.Form = 1;
      TAsmOpnd none;
      none.Form = 4;
      FMir->EmitAsm(GotoIndex[Family()], target, none, 0);
      return 0;
    }
    Error(3, CurrentPosition(), name);
    return 1;
  }
  const auto label = static_cast<int32_t>(ObjectToInt(labels.Objects(index)));
  // -1 marks a declared label that is neither used nor placed. The first use stores its line plus
  // one, which stays distinct from the 0 that stands for a placed label.
  if (ObjectToInt(FLabels->Objects(label)) == -1) FLabels->PutObject(label, IntToObject(CurrentLine() + 1));
  FMir->EmitGoto(label);
  return 0;
}

void TPascalCompilerPIC::GetDelayLoopTimings(std::array<int64_t, 12>& timings) {
  timings = {50463250, 197134, 778, 7, 12918587911LL, 50463234, 197122, 770, 3, 4, 4, 1};
}

// Loads counter k into R(14-k), so level 1 uses R13 and level 4 uses R10; counts has room for four
// levels at most. All levels jump back to the same label and no counter is reloaded, so a counter
// that reached 0 wraps and takes 256 more decrements. With two levels, c1 = 3 and c2 = 2, R13 is
// decremented 3 + 256 = 259 times.
void TPascalCompilerPIC::EmitDelayLoop(int32_t levels, int64_t c1, int64_t c2, int64_t c3, int64_t c4) {
  const int64_t counts[5] = {0, c1, c2, c3, c4};
  const int32_t line = CurrentLine();
  for (int32_t k = levels; k >= 1; --k) {
    EmitAsmInstruction("MOVLW\t" + std::to_string(counts[k]), 0, line, true);
    EmitAsmInstruction("MOVWF\tR" + std::to_string(14 - k), 0, line, true);
  }
  // On PIC18 BRA is one word and GOTO two, so swapping them would change the loop's size and the
  // cost of the skip.
  const std::string jump = Family() == 2 ? "BRA  " : "GOTO ";
  const int32_t label = FLabels->NewLabel();
  FMir->EmitLabel(label);
  for (int32_t k = 1; k <= levels; ++k) {
    EmitAsmInstruction("DECFSZ R" + std::to_string(14 - k) + ", F", 1, line, true);
    EmitAsmInstruction(jump + (*FLabels)[label], 1, line, true);
  }
}

void TPascalCompilerPIC::EmitNops(int64_t count) {
  const int32_t line = CurrentLine();
  for (int64_t i = 0; i < count; ++i) EmitAsmInstruction("NOP", 1, line, true);
}

}  // namespace vel
