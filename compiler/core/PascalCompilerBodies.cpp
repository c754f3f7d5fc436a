// Routine bodies and the main program, function results, unresolved gotos, asm blocks and
// the cycle-exact delays.
#include <cmath>
#include <exception>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "compiler/mir/MirMachine.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

// ---- Bodies ----

TSymbol* TPascalCompiler::FindResultVariable(TSymbol* routine) {
  // The old flag is saved and put back, so a caller that was already in a quiet lookup stays in
  // one.
  const bool quiet = FQuietLookup;
  FQuietLookup = true;
  TSymbol* result = FindLocalSymbol("result");
  FQuietLookup = quiet;
  // Finding the name is not enough: the symbol must be in local scope and accepted by
  // IsResultVariable. Otherwise the body is compiled as having no result variable.
  if (result && result->ScopeClass == TScopeClass::_scpLocal && IsResultVariable(*result, *routine))
    return result;
  return nullptr;
}

// Compiles a routine body or the main program. It returns early, before consuming `begin`, when a
// unit has no main body or the next token starts something else; an exception yields 1.
int32_t TPascalCompiler::ParseMainBlock() {
  try {
    int32_t result = ParseImplementationKeyword();
    TSymbol* routine = FCurrentRoutine;
    const bool moduleBody = routine == FModuleRoutine;
    if (FUnitMode && moduleBody) return result;
    if (moduleBody && FParser->Tokens(2).LowerText == "org")
      Error(73, NextPosition(), "Org for main procedure must be placed after main label");
    if (FParser->Tokens(2).LowerText != "begin") return result;
    routine->WorkValue2 = 0;
    ResolveForward(routine);
    // Must precede the first label of the body, so that labels made from here on carry this
    // routine's name. The module's prefix is put back at the end.
    FLabels->Prefix = routine->AsmName;
    NextToken();
    Expect("begin");
    if (moduleBody) {
      FInsideRoutine = true;
      if (FParser->Tokens(2).LowerText == "org") {
        NextToken();
        const int64_t address = ParseAddressValue(routine->Alignment, true);
        // A negative value means no usable address was parsed, and the routine keeps the one it
        // had.
        if (address >= 0) routine->Address = static_cast<int32_t>(address);
        NextToken();
        Expect(";");
      }
    }
    // Marks where this body's labels begin; CheckRoutineLabels scans from this index, so it has to
    // be taken before the body creates any.
    FBodyStartLabelCount = FLabels->Count();
    FMir->EmitRoutineBegin(routine);
    if (moduleBody) {
      routine->DeclLine = CurrentLine();
      routine->DeclColumn = CurrentColumn();
    }
    // Reserved before the statements so they can jump to it, but emitted after them and ahead of
    // the return sequence. An early exit therefore still delivers the result.
    routine->ExitLabel = FCodeGen->CurrentLabel();
    TSymbol* resultVariable = FindResultVariable(routine);
    if (resultVariable) {
      // For a by-reference result the kind that matters is that of the type it refers to.
      // Aggregates need their address stored before the first statement can write to them.
      const TSymbolTypeKind kind = resultVariable->ByReference && resultVariable->TypeLink
                                       ? resultVariable->TypeLink->TypeKind
                                       : resultVariable->TypeKind;
      if (IsAggregateKind(kind)) SetupComplexResult(routine);
    }
    result = ParseStatementList(NoLabel, NoLabel);
    NextToken();
    Expect("end");
    FMir->EmitLabel(routine->ExitLabel);
    if (resultVariable) {
      // The return sequence reads the variable even if the source never does, so it counts as
      // referenced.
      resultVariable->Referenced = true;
      TSymbol* value = NewReturnValue(routine);
      if (!routine->ResultUsed) Error(48, CurrentPosition(), routine->Name);
      // A by-reference result has already been written through its address, so the return carries
      // no value.
      if (resultVariable->ByReference)
        value = nullptr;
      else
        FMir->EmitCopy(value, resultVariable);
      FMir->EmitReturn(value);
    }
    FMir->EmitRoutineEnd(routine);
    routine->ScopeEndLine = CurrentLine();
    routine->ScopeEndColumn = CurrentColumn();
    for (TSymbol* local : *routine->FuncPart->Locals) {
      local->ScopeEndLine = routine->ScopeEndLine;
      local->ScopeEndColumn = routine->ScopeEndColumn;
    }
    // Has to run before FCurrentRoutine goes back to the module, because it reads the declared
    // labels of the current routine.
    CheckRoutineLabels();
    FCurrentRoutine = FModuleRoutine;
    FLabels->Prefix = FModuleRoutine->AsmName;
    FGlobalLevel = true;
    FInsideRoutine = false;
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

// Stores the incoming result address in the `result` variable: a temporary pointer symbol is bound
// to the result location and then copied. EmitCopy takes the destination first.
void TPascalCompiler::SetupComplexResult(TSymbol* routine) {
  TSymbol* result = FindLocalSymbol("result");
  if (!result) {
    Error(73, CurrentPosition(), "result var missing: " + routine->Name);
    return;
  }
  if (!result->ByReference) {
    Error(73, CurrentPosition(), "complex result must be by reference");
    return;
  }
  TSymbol* address = NewOwnedSymbol();
  address->IsPointer = true;
  address->TypeLink = result->TypeLink;
  ResolveSymbolType(address);
  SetupResultLocation(address);
  // Applies to this one copy only and must be cleared straight after it.
  FMir->NoSplit = true;
  FMir->EmitCopy(result, address);
  FMir->NoSplit = false;
}

// Reports labels still pending at the end of a body. The first pass covers labels created since
// the body began, the second the declared ones, which can have lower indexes.
void TPascalCompiler::CheckRoutineLabels() {
  const TStringList& declared = *FCurrentRoutine->FuncPart->Labels;
  auto declaredName = [&](int32_t label) -> std::string {
    for (int i = 0; i < declared.Count(); ++i)
      if (ObjectToInt(declared.Objects(i)) == label) return declared[i];
    return (*FLabels)[label];
  };
  auto report = [&](int32_t label, const std::string& name) {
    // 0 and -1 need no report. Other values hold a position plus one, so 121 is reported at 120
    // and position 0 stays distinct from "nothing pending".
    const auto state = static_cast<int32_t>(ObjectToInt(FLabels->Objects(label)));
    if (state == 0 || state == -1) return;
    Error(3, PackPosition(state - 1, 0), name);
    // Clearing the state keeps the second pass from reporting the same label again.
    FLabels->PutObject(label, IntToObject(0));
  };
  for (int32_t label = FBodyStartLabelCount; label < FLabels->Count(); ++label)
    report(label, declaredName(label));
  for (int i = 0; i < declared.Count(); ++i) {
    const auto label = static_cast<int32_t>(ObjectToInt(declared.Objects(i)));
    if (label >= 0 && label < FLabels->Count()) report(label, declared[i]);
  }
}

// ---- Assembly blocks ----

int32_t TPascalCompiler::ParseAsmBlock() {
  try {
    NextToken();
    int32_t line = CurrentLine();
    const int32_t start = FParser->Tokens(1).Position;
    while (FParser->Tokens(2).LowerText != "end") {
      // Without this test a block lacking `end` would keep the loop running at the end of input.
      if (FParser->Tokens(2).Kind == TTokenKind::tkNull) {
        Error(4, CurrentPosition(), "end", FParser->Tokens(1).Text);
        return 1;
      }
      NextToken();
    }
    const int32_t finish = FParser->Tokens(2).Position;
    NextToken();
    Expect("end");
    TStringList lines;
    // The block is cut from the raw source, not rebuilt from tokens, so its line breaks survive.
    // With start 10 and finish 40, 26 characters are taken from offset 13.
    const int32_t length = finish - start - 4;
    if (length > 0 && static_cast<size_t>(start + 3) <= FSourceText.size())
      lines.SetText(
          std::string_view(FSourceText).substr(static_cast<size_t>(start + 3), static_cast<size_t>(length)));
    FAsmBlock = true;
    CompileAsmLines(lines, 1, false, line);
    FAsmBlock = false;
    FFixedLine = -1;
    return 0;
  } catch (const std::exception&) {
    // Both fields are reset here too, so a failed block does not leave later code in assembly mode
    // or tied to a fixed line.
    FAsmBlock = false;
    FFixedLine = -1;
    return 1;
  }
}

void TPascalCompiler::CompileAsmLines(const TStringList& lines, int32_t recordKind, bool keepLineNumber,
                                      int32_t& line) {
  // Labels of the whole block are gathered first, so a line can refer to one defined further down.
  CollectAsmLabels(lines);
  for (int i = 0; i < lines.Count(); ++i) {
    FFixedLine = line;
    const std::string text = Trim(lines[i]);
    if (!text.empty()) EmitAsmInstruction(text, recordKind, line, true);
    // Blank lines advance the number as well, which keeps it in step with the source. With
    // keepLineNumber, all lines share one number.
    if (!keepLineNumber) ++line;
  }
  FAsmBlockLabels.Clear();
}

void TPascalCompiler::CollectAsmLabels(const TStringList& lines) {
  FAsmBlockLabels.Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    std::string_view text = lines[i];
    text = text.substr(0, text.find(';'));
    for (;;) {
      const size_t start = text.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      text = text.substr(start);
      const size_t gap = text.find_first_of(" \t");
      const std::string_view mnemonic = text.substr(0, gap);
      // Several labels may lead a line: `a: b: nop` adds a and b, then stops at nop. A lone colon
      // is not a label.
      if (mnemonic.size() < 2 || mnemonic.back() != ':') break;
      FAsmBlockLabels.Add(Trim(mnemonic.substr(0, mnemonic.size() - 1)));
      if (gap == std::string_view::npos) break;
      text = text.substr(gap);
    }
  }
}

// Always yields n + 1 operand slots, with unused ones empty and surplus pieces dropped. For n = 2,
// `ldi r16, 5` gives `ldi` and {"r16", "5", ""}. The line must not begin with a blank, or the
// mnemonic comes out empty.
void TPascalCompiler::SplitAsmLine(std::string_view line, std::string& mnemonic,
                                   std::vector<std::string>& operands, int32_t n) {
  mnemonic.clear();
  operands.assign(static_cast<size_t>(n + 1), std::string());
  if (line.empty()) return;
  const size_t gap = line.find_first_of(" \t");
  mnemonic = std::string(line.substr(0, gap));
  if (gap == std::string_view::npos) return;
  std::string rest;
  for (char c : line.substr(gap, 255))
    if (c != ' ' && c != '\t') rest += c;
  size_t slot = 0;
  std::string piece;
  for (char c : rest) {
    if (c != ',') {
      piece += c;
      continue;
    }
    if (slot >= operands.size()) return;
    operands[slot++] = piece;
    piece.clear();
  }
  if (slot < operands.size()) operands[slot] = piece;
}

// ---- Delays ----

TSymbol* TPascalCompiler::CompileNop() {
  EmitAsmInstruction("nop", 0, CurrentLine(), true);
  return nullptr;
}

// The argument of a delay built-in: an integral constant from 0 to 4294967295.
bool TPascalCompiler::ParseDelayArgument(int64_t& value) {
  FClockUsed = true;
  // Success is judged by comparing error counts, so errors raised while parsing the expression
  // also fail the argument. The value is set even then, and callers must check the return.
  const int32_t errors = ErrorCount;
  TSymbol* argument = ParseExpression(nullptr);
  if (!argument) return false;
  if (argument->Kind == TSymbolKind::_skVariable) {
    Error(4, CurrentPosition(), "constant expression", "complex expression");
  } else if (!IsIntegerKind(ResolveSymbolType(argument))) {
    Error(4, CurrentPosition(), "integral type", TypeKindName(argument->TypeKind));
  } else if (argument->GetValue() < 0) {
    Error(5, CurrentPosition(), argument->Name + ". Argument must be greater than or equal to 0.");
  } else if (argument->GetValue() >= 4294967296LL) {
    Error(5, CurrentPosition(), argument->Name);
  }
  value = argument->GetValue();
  return ErrorCount == errors;
}

TSymbol* TPascalCompiler::CompileDelayMs() {
  int64_t value = 0;
  if (ParseDelayArgument(value)) CompileDelay(static_cast<long double>(value) * 1000);
  return nullptr;
}

TSymbol* TPascalCompiler::CompileDelayUs() {
  NextToken();
  if (Expect("(")) return nullptr;
  int64_t value = 0;
  // The outcome is held until the closing bracket has been consumed, so a bad argument does not
  // leave the token stream out of step.
  const bool valid = ParseDelayArgument(value);
  NextToken();
  if (Expect(")")) return nullptr;
  if (valid) CompileDelay(static_cast<long double>(value));
  return nullptr;
}

// Emits a delay as nested loops plus nops, calling itself for whatever one loop nest cannot cover.
// Zero, negative and NaN input emits nothing.
void TPascalCompiler::CompileDelay(long double microseconds) {
  if (!FProject || !(microseconds > 0)) return;
  std::array<int64_t, 12> timing{};
  GetDelayLoopTimings(timing);
  // The timing table runs from level 4 down to 1; it is reversed here so that the index equals the
  // nesting level.
  const int64_t thresholds[5] = {0, timing[3], timing[2], timing[1], timing[0]};  // by level
  const int64_t maximum = timing[4];
  const int64_t pass[5] = {0, timing[8], timing[7], timing[6], timing[5]};  // by level
  const int64_t perLevel = timing[9];
  const int64_t denominator = timing[10];
  const int64_t numerator = timing[11];
  const long double clock = FProject->Clock;
  // Rounds to whole cycles: with a clock of 16 and a ratio of 1, 100 microseconds become 1600. A
  // result of 0 gives only a hint.
  int64_t cycles = static_cast<int64_t>(std::nearbyint(microseconds * clock * numerator / denominator));
  if (cycles == 0) {
    HintIfEnabled(22, CurrentPosition());
    return;
  }
  int64_t rest = 0;
  if (cycles > maximum) {
    rest = cycles - maximum;
    cycles = maximum;
  }
  int32_t levels = 0;
  // Picks the deepest nest whose threshold is reached; 0 means the delay is too short for a loop.
  for (int32_t k = 4; k >= 1 && levels == 0; --k)
    if (cycles >= thresholds[k]) levels = k;
  cycles -= levels * perLevel;
  int64_t counts[5] = {0, 0, 0, 0, 0};
  for (int32_t k = 4; k >= 1; --k) {
    if (k > levels) continue;
    // A count of 1 adds no extra pass, hence the + 1 here and n - 1 below. With 1600 cycles left
    // and a pass of 770, n is 3, 1540 are used and 60 go to the next level down.
    int64_t n = cycles / pass[k] + 1;
    if (n > 256) n = 256;
    cycles -= (n - 1) * pass[k];
    // A full 256 passes is encoded as 0; levels tells EmitDelayLoop which zeros are unused.
    counts[k] = n == 256 ? 0 : n;
  }
  if (levels > 0) EmitDelayLoop(levels, counts[1], counts[2], counts[3], counts[4]);
  const long double cyclesPerMicrosecond = static_cast<long double>(numerator) * clock / denominator;
  if (rest > 0) CompileDelay(static_cast<long double>(rest) / cyclesPerMicrosecond);
  // A remainder large enough for another loop is converted back to microseconds and compiled
  // again; a smaller one becomes nops. With no loop emitted, cycles is below this threshold, so
  // the recursion cannot repeat itself.
  if (cycles >= thresholds[1])
    CompileDelay(static_cast<long double>(cycles) / cyclesPerMicrosecond);
  else if (cycles > 0)
    EmitNops(cycles);
}

}  // namespace vel
