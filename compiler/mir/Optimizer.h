// The unit optimiser as far as the MIR machine drives it: the routines of a unit and their blocks.
#pragma once

#include <memory>
#include <vector>

#include "compiler/mir/Mir.h"

namespace vel {

class Toptimizer {
 public:
  virtual ~Toptimizer() = default;

  void ClearRoutines() { Routines.clear(); }
  // Cuts the list into routines (routine begin to routine end) and builds their basic blocks.
  void SplitRoutines(TMirList& code);

  std::vector<std::unique_ptr<TOptimRoutine>> Routines;  // in MIR order
};

class ToptimizerPIC final : public Toptimizer {
 public:
  // The unit entry of the family MIR machines' Optimize.
  void OptimizeUnit(TMirList& code);
};

}  // namespace vel
