// Control-flow clean-ups of one routine: unreachable blocks, gotos to the next label and the
// logical-end rewrite of materialised boolean results.
#include <unordered_map>
#include <unordered_set>

#include "compiler/frontend/library/LabelList.h"
#include "compiler/mir/Optimizer.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {

namespace {

constexpr int32_t KeptPopIndex = 251;  // a block holding such a pop is never unreachable
constexpr int32_t LogicalEndGotoLimit = 130;

bool IsJump(TMirInstKind kind) {
  return kind == TMirInstKind::_mkGoto || kind == TMirInstKind::_mkCondGoto ||
         kind == TMirInstKind::_mkBlockEnd;
}

}  // namespace

// Shared by successive WalkFrom calls, which add to it. Referenced holds the labels that reached
// jumps name and decides which labels may go; Pending holds those still to be walked.
struct Toptimizer::TReachState {
  const TOptimRoutine* Routine = nullptr;
  std::vector<bool> Reached;
  std::unordered_map<std::string, size_t> BlockOfLabel;
  std::unordered_set<std::string> Visited;
  std::unordered_set<std::string> Referenced;
  std::vector<std::string> Pending;
};

// Follows fall-through from `start`, then resumes at the labels queued on the way, oldest first.
// Just the first and last instruction of a block are looked at, so labels must open blocks and
// jumps must close them.
void Toptimizer::WalkFrom(TReachState& state, size_t start) {
  const auto& blocks = state.Routine->Blocks;
  size_t b = start;
  while (true) {
    while (b < blocks.size() && !state.Reached[b]) {
      state.Reached[b] = true;
      const TinstMIR& first = At(blocks[b].FirstIndex);
      if (first.Kind == TMirInstKind::_mkLabel) state.Visited.insert(LabelName(first.Target));
      const TinstMIR& last = At(blocks[b].LastIndex);
      if (IsJump(last.Kind)) {
        const std::string name = LabelName(last.Target);
        if (state.Referenced.insert(name).second) state.Pending.push_back(name);
      }
      // A conditional goto or block end also runs on into the next block.
      if (last.Kind == TMirInstKind::_mkGoto || last.Kind == TMirInstKind::_mkReturn) break;
      ++b;
    }
    // Names without a block in this routine are dropped, so the lookup below finds an entry.
    std::erase_if(state.Pending, [&](const std::string& name) {
      return state.Visited.count(name) > 0 || state.BlockOfLabel.count(name) == 0;
    });
    if (state.Pending.empty()) return;
    b = state.BlockOfLabel[state.Pending.front()];
    state.Pending.erase(state.Pending.begin());
  }
}

void Toptimizer::RemoveUnreachable(TOptimRoutine& routine) {
  const auto& blocks = routine.Blocks;
  if (blocks.empty()) return;
  TReachState state;
  state.Routine = &routine;
  state.Reached.assign(blocks.size(), false);
  for (size_t b = 0; b < blocks.size(); ++b) {
    const TinstMIR& first = At(blocks[b].FirstIndex);
    if (first.Kind == TMirInstKind::_mkLabel) state.BlockOfLabel.emplace(LabelName(first.Target), b);
  }
  WalkFrom(state, 0);

  std::vector<int32_t> labelDeletes;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const TinstMIR& first = At(blocks[b].FirstIndex);
    if (first.Kind != TMirInstKind::_mkLabel || state.Referenced.count(LabelName(first.Target))) continue;
    const bool marked = Labels && Labels->IsMarked(first.Target);
    if (!marked) {
      labelDeletes.push_back(blocks[b].FirstIndex);
    } else if (!state.Reached[b]) {
      // Reached from outside the MIR: what follows it is live after all.
      WalkFrom(state, b);
      // The new walk may have referenced labels already listed, so the check starts over; -1 wraps
      // to 0 on the increment. Each restart reaches at least one more block, so this ends.
      labelDeletes.clear();
      b = static_cast<size_t>(-1);
    }
  }

  // The list may end up out of order and name an index twice, as for the label of an unreached
  // block.
  DeleteIndexes = std::move(labelDeletes);
  for (size_t b = 0; b < blocks.size(); ++b) {
    if (state.Reached[b]) continue;
    bool keep = false;
    for (int32_t i = blocks[b].FirstIndex; i <= blocks[b].LastIndex; ++i)
      keep |= At(i).Kind == TMirInstKind::_mkPop && At(i).GetMidx() == KeptPopIndex;
    if (keep) continue;
    for (int32_t i = blocks[b].FirstIndex; i <= blocks[b].LastIndex; ++i) DeleteIndexes.push_back(i);
  }
  DeleteNoted();
  Refresh(routine);
}

void Toptimizer::RemoveGotosToNext(TOptimRoutine& routine) {
  for (int32_t i = routine.BeginIndex + 1; i < routine.EndIndex; ++i)
    if (At(i).Kind == TMirInstKind::_mkGoto && At(i + 1).Target == At(i).Target) DeleteIndexes.push_back(i);
  DeleteNoted();
  Refresh(routine);
}

// Turns a boolean that is built and then tested into direct jumps. It relies on a fixed layout: a
// goto at i-4, label p at i-3, the assignment of the tested value at i-2 and the test at i+1.
void Toptimizer::RunLogicalEnds(TOptimRoutine& routine) {
  const int32_t first = routine.BeginIndex + 1;
  for (int32_t i = routine.EndIndex - 1; i >= first; --i) {
    if (At(i).Kind != TMirInstKind::_mkLogicalEnd || i + 1 >= routine.EndIndex || i - 5 < first) continue;
    TinstMIR& test = At(i + 1);
    const TinstMIR& value = At(i - 2);
    if (!IsCondGoto(test) || test.Src1 != value.Dest ||
        (test.Op != TMirOperator::_moNot && test.Op != TMirOperator::_moCopy))
      continue;
    const int32_t fresh = NewLabel();
    // r is where jumps to p will go, s where the goto at i-4 will go. For a _moNot test with 0
    // assigned at i-2, r is the test's target and s the new label; with 1 there the two are
    // swapped.
    int32_t r = test.Op == TMirOperator::_moNot ? test.Target : fresh;
    int32_t s = test.Op == TMirOperator::_moNot ? fresh : test.Target;
    test.Kind = TMirInstKind::_mkLabel;
    test.Op = TMirOperator::_moNone;
    test.Src1 = nullptr;
    test.Target = fresh;
    if (IsOneConstant(value.Src1)) std::swap(r, s);
    const int32_t p = At(i - 3).Target;
    At(i - 4).Target = s;
    int32_t depth = 2;
    int32_t counted = 0;
    // Depth starts at 2 for the construct's own two labels, and a nested logical end adds two
    // more. Below zero, conditional gotos to other labels count towards the limit that ends the
    // walk; those to p are redirected at any depth.
    for (int32_t k = i - 1; k > routine.BeginIndex && counted < LogicalEndGotoLimit; --k) {
      TinstMIR& instr = At(k);
      if (instr.Kind == TMirInstKind::_mkLogicalEnd) depth += 2;
      if (instr.Kind == TMirInstKind::_mkLabel) --depth;
      if (!IsCondGoto(instr)) continue;
      if (instr.Target == p)
        instr.Target = r;
      else if (depth < 0)
        ++counted;
    }
    DeleteIndexes = {i, i - 1, i - 2, i - 3, i - 5};
    DeleteNoted();
    // Refresh comes after the loop, so EndIndex must follow the five deletions here. The loop goes
    // on at the old i-6, just before the surviving goto.
    routine.EndIndex -= 5;
    i -= 5;
  }
  Refresh(routine);
}

}  // namespace vel
