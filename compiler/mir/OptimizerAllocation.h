// State of one routine's allocation of temporaries, shared by the placement of temporaries, bits
// and locals.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "compiler/mir/OptimizerPIC.h"

namespace vel {

// Live range and placement of one temporary (or bit temporary).
struct TLiveTemp {
  TTempRecord* Record = nullptr;
  int32_t Start = 0;               // first definition or use
  int32_t End = 0;                 // last use or definition
  std::vector<size_t> Later;       // later temporaries it interferes with
  std::vector<size_t> Interferes;  // every temporary it interferes with
  int32_t Slot = -1;
  int32_t Address = -1;   // placed start in the working registers
  int32_t Hint = 0;       // 3 or 4: keep clear of the run-time routines' operand registers
  int32_t ReloadAt = -1;  // position of the copy from R0 after its definition
  bool NoSlotZero = false;
  TSymbol* Sym() const { return Record->Sym; }
  int32_t Size() const;
};

std::vector<TLiveTemp> MakeLiveTemps(const TDefUseTable& table);
// Connects the temporaries whose live ranges overlap; where one range ends at the instruction
// that starts the other, `mayShare` (given that instruction's index and the ending temporary)
// decides.
using TMayShare = std::function<bool(int32_t, const TSymbol*)>;
void ConnectInterference(std::vector<TLiveTemp>& temps, const TMayShare& mayShare);

struct ToptimizerPIC::TAllocation {
  TOptimRoutine* Routine = nullptr;
  std::vector<TLiveTemp> Temps;
  std::vector<TLiveTemp> Bits;
  TSortedInsertList Reloads;
  int32_t LocalsSize = 0;    // the routine's frame before its temporaries
  int32_t FrameGrowth = 0;   // bytes the temporaries added
  TSymbol* Frame = nullptr;  // the frame array, made when the frame grows
  // Made for the placement: the temporaries of each symbol in list order, and the longest list
  // of later interfering temporaries (no temporary further back than that can interfere).
  std::unordered_map<const TSymbol*, std::vector<size_t>> TempsBySymbol;
  size_t MaxLater = 0;
};

}  // namespace vel
