/*
 * Drives the optimiser's passes over one routine at a time and holds the services they share:
 * messages, temporaries, labels and deletion. SplitRoutines cuts Code into routines, RunRounds
 * repeats the block passes until they settle and then removes dead code. Passes note unwanted
 * instructions in DeleteIndexes, and DeleteNoted takes them out together. That shifts the later
 * indexes, so Refresh has to find the routine's bounds and blocks again before another pass uses
 * them.
 */
#include "compiler/mir/Optimizer.h"

#include <algorithm>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/mir/OptimizerSymbols.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

namespace {

struct TMessageEntry {
  int32_t Number;
  std::string_view Text;
};

// The entries of the linker's message table that the optimiser reports.
constexpr TMessageEntry OptimizerMessages[] = {
    {.Number = OptimizerRangeMessage, .Text = "Argument is out of range %s"},
};

// A number missing from the table gives an empty text, not an error.
std::string_view MessageText(int32_t number) {
  for (const TMessageEntry& entry : OptimizerMessages)
    if (entry.Number == number) return entry.Text;
  return {};
}

}  // namespace

// Constructor and destructor are defined here because the header only declares TSymbol, and
// destroying the unique_ptrs in Owned needs the full type.
Toptimizer::Toptimizer() = default;
Toptimizer::~Toptimizer() = default;

// Without a handler nothing is built or counted, so MessageCount stays as it was.
void Toptimizer::Message(int32_t number, const TinstMIR& at, std::string_view arg1, std::string_view arg2,
                         TMessageKind kind) {
  if (!OnMessage) return;
  try {
    auto record = std::make_unique<TErrorStructure>();
    record->Number = number;
    record->Line = at.Line;
    if (SourceFiles && at.FileIndex >= 0 && at.FileIndex < SourceFiles->Count())
      record->FileName = ExtractFileName((*SourceFiles)[at.FileIndex]);
    record->Kind = kind;
    record->Text = Format(MessageText(number), {std::string(arg1), std::string(arg2)});
    // Counted before the handler runs, so a handler that throws still leaves the message counted
    // for RunRounds.
    ++MessageCount;
    OnMessage(std::move(record));
  } catch (...) {
    // A failing printer must not stop the optimisation.
  }
}

// The returned pointer survives growth of Owned, since only the unique_ptrs move.
TSymbol* Toptimizer::Own(std::unique_ptr<TSymbol> symbol) {
  Owned.push_back(std::move(symbol));
  return Owned.back().get();
}

TSymbol* Toptimizer::NewTemp() {
  auto temp = std::make_unique<TSymbol>();
  temp->Name = "TI" + std::to_string(TempCount++);
  temp->AsmName = temp->Name;
  temp->ScopeClass = TScopeClass::_scpTemporary;
  temp->SetKind(TSymbolKind::_skVariable);
  return Own(std::move(temp));
}

// A target outside the label list, or any target when there is no list, is shown by number, such
// as "#7".
std::string Toptimizer::LabelName(int32_t target) const {
  if (Labels && target >= 0 && target < Labels->Count()) return (*Labels)[target];
  return Joined("#", std::to_string(target));
}

// Without a label list the result is one above the highest Target in the whole of Code: 8 for
// targets 3 and 7, 1 for none. Until the new label is stored in an instruction, another call
// returns the same number.
int32_t Toptimizer::NewLabel() {
  if (Labels) return Labels->NewLabel();
  int32_t highest = 0;
  for (const auto& instr : *Code) highest = std::max(highest, instr->Target);
  return highest + 1;
}

// Dest and the operand type fields stay as they are; a caller that needs them changed must do so
// itself.
void Toptimizer::MakeCopy(TinstMIR& instr, TSymbol* source) {
  instr.Op = TMirOperator::_moCopy;
  instr.Src1 = source;
  instr.Src2 = nullptr;
}

void Toptimizer::SplitRoutines() {
  Routines = SplitIntoRoutines(*Code);
}

// Walks back to the routine's begin marker, then forward to its end. If the end is missing, Blocks
// stays empty, so the block passes have nothing to work on. FKnown is dropped because its facts
// belong to a block that no longer exists.
void Toptimizer::Refresh(TOptimRoutine& routine) {
  FKnown.clear();
  routine.Blocks.clear();
  while (routine.BeginIndex > 0 && At(routine.BeginIndex).Kind != TMirInstKind::_mkRoutineBegin)
    --routine.BeginIndex;
  routine.EndIndex = routine.BeginIndex;
  while (routine.EndIndex < CodeCount() && At(routine.EndIndex).Kind != TMirInstKind::_mkRoutineEnd)
    ++routine.EndIndex;
  if (routine.EndIndex >= CodeCount()) {
    ++InternalErrors;  // a routine without its end
    routine.EndIndex = CodeCount() - 1;
    return;
  }
  BuildBasicBlocks(routine);
}

void Toptimizer::DeleteNoted() {
  // One pass from the first noted instruction closes every gap.
  std::sort(DeleteIndexes.begin(), DeleteIndexes.end());
  // Skips negative notes. With notes 4, 2, 2 on six instructions, the survivors are 0, 1, 3 and 5,
  // moved into slots 0 to 3; the duplicate does no harm.
  auto next = std::lower_bound(DeleteIndexes.begin(), DeleteIndexes.end(), 0);
  if (next != DeleteIndexes.end() && *next < CodeCount()) {
    std::size_t kept = static_cast<std::size_t>(*next);
    for (std::size_t i = kept; i < Code->size(); ++i) {
      while (next != DeleteIndexes.end() && static_cast<std::size_t>(*next) < i) ++next;
      // The first index visited is a noted one, so from then on `kept` trails `i` and no
      // instruction is moved onto itself.
      if (next != DeleteIndexes.end() && static_cast<std::size_t>(*next) == i) continue;
      (*Code)[kept++] = std::move((*Code)[i]);
    }
    Code->resize(kept);
  }
  // The notes refer to positions before the gaps closed and would hit other instructions if used
  // again.
  DeleteIndexes.clear();
}

// A level of 0 makes Level1 -1 and skips dead code removal as well as the rounds.
void Toptimizer::RunRounds(TOptimRoutine& routine) {
  if (Level1 < 0) return;
  // Must come before the rounds, which use these notes to decide what a call may change.
  NoteAddressTaken(routine);
  // A round that changes nothing and reports nothing leaves the next one the same input: the
  // remaining rounds would repeat it.
  std::vector<TRoundState> before = RoundStates(routine);
  // The bound is inclusive: Level1 of 3 allows four rounds, 0 allows one.
  for (int32_t round = 0; round <= Level1; ++round) {
    const int32_t messages = MessageCount;
    for (const TBasicBlock& block : routine.Blocks) PropagateConstants(block);
    for (const TBasicBlock& block : routine.Blocks) PropagateCopies(block);
    for (const TBasicBlock& block : routine.Blocks) ShareSubexpressions(block);
    // No round follows, so comparing states would be wasted work.
    if (round == Level1) break;
    std::vector<TRoundState> after = RoundStates(routine);
    if (after == before && MessageCount == messages) break;
    before = std::move(after);
  }
  RemoveDeadCode(routine);
}

// Symbols are compared by address, so a change inside an operand counts only through the links and
// the destination's scope recorded here. A block pass that edits something else needs a field for
// it, or the rounds may stop early.
std::vector<Toptimizer::TRoundState> Toptimizer::RoundStates(const TOptimRoutine& routine) const {
  std::vector<TRoundState> states;
  states.reserve(static_cast<size_t>(std::max(0, routine.EndIndex - routine.BeginIndex + 1)));
  auto field = [](const TSymbol* s, TSymbol* TSymbol::*member) { return s ? s->*member : nullptr; };
  for (int32_t i = routine.BeginIndex; i <= routine.EndIndex && i < CodeCount(); ++i) {
    const TinstMIR& instr = At(i);
    states.push_back({.Kind = instr.Kind,
                      .Op = instr.Op,
                      .Target = instr.Target,
                      .Value = instr.Value,
                      .Midx = instr.Midx,
                      .OwnResult = instr.OwnResult,
                      .Operands = {instr.Dest, instr.Src1, instr.Src2, instr.PtrSym, instr.Src1Type,
                                   instr.Src2Type},
                      .Links = {field(instr.Dest, &TSymbol::Owner), field(instr.Dest, &TSymbol::PointerBase),
                                field(instr.Src1, &TSymbol::Owner), field(instr.Src2, &TSymbol::Owner),
                                field(instr.PtrSym, &TSymbol::PointerBase)},
                      .DestScope = instr.Dest ? instr.Dest->ScopeClass : TScopeClass{}});
  }
  return states;
}

// The base knows no such operation; a target class overrides this for its own.
bool Toptimizer::RunsCode(const TinstMIR&) const {
  return false;
}

bool Toptimizer::ClobbersAll(const TinstMIR&) const {
  return false;
}

// Only sources count, not Dest. Src2 is tested only if the instruction reads it, and an operand
// also matches as an alias or a part of the symbol.
bool Toptimizer::UsesSymbol(const TinstMIR& instr, TSymbol* symbol) const {
  auto uses = [symbol](TSymbol* operand) {
    return operand && (operand == symbol || SameAlias(operand, symbol) || HasOwner(operand, symbol));
  };
  return uses(instr.Src1) || (ReadsSrc2(instr) && uses(instr.Src2));
}

}  // namespace vel
