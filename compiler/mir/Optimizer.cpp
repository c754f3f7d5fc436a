#include "compiler/mir/Optimizer.h"

namespace vel {

void Toptimizer::SplitRoutines(TMirList& code) {
  Routines.clear();
  std::unique_ptr<TOptimRoutine> open;
  for (size_t i = 0; i < code.size(); ++i) {
    const TinstMIR& instr = *code[i];
    if (instr.Kind == TMirInstKind::_mkRoutineBegin) {
      open = std::make_unique<TOptimRoutine>();
      open->RoutineSym = instr.Src1;
      open->Code = &code;
      open->BeginIndex = static_cast<int32_t>(i);
    } else if (instr.Kind == TMirInstKind::_mkRoutineEnd && open) {
      open->EndIndex = static_cast<int32_t>(i);
      BuildBasicBlocks(*open);
      Routines.push_back(std::move(open));
    }
  }
}

void ToptimizerPIC::OptimizeUnit(TMirList& code) {
  SplitRoutines(code);
}

}  // namespace vel
