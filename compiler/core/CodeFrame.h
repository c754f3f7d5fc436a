// Operator frames of one expression context: which MIR operations may be computed only in the
// width their destination needs.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/mir/Mir.h"

namespace vel {

// Frame classes.
inline constexpr int32_t FrameOpenMarker = -10;    // start of a relation
inline constexpr int32_t FrameCloseMarker = -100;  // end of a relation with a result
inline constexpr int32_t FrameIndirectCall = 3;
inline constexpr int32_t FrameOr = 6;
inline constexpr int32_t FrameXor = 7;
inline constexpr int32_t FrameAnd = 8;
inline constexpr int32_t FrameCompare = 9;
inline constexpr int32_t FrameShr = 10;
inline constexpr int32_t FrameShl = 11;
inline constexpr int32_t FrameAdditive = 12;  // + and -
inline constexpr int32_t FrameDivide = 14;    // div, mod and /
inline constexpr int32_t FrameMultiply = 15;
inline constexpr int32_t FrameLoad = 16;   // not, and a load through a pointer
inline constexpr int32_t FrameDeref = 17;  // the "^" selector
inline constexpr int32_t FrameConversion = 18;

// One compiled operation; start and end delimit its MIR (0 and -1: no range).
class TCodeFrame {
 public:
  int32_t FrameClass = -1;
  int32_t Start = 0;
  int32_t End = -1;
  bool Narrowable = false;
};

// Owns its frames, in the order of compilation.
using TOptimiztionLst = std::vector<TCodeFrame>;

int32_t OperatorFramePrecedence(int32_t frameClass);
// Appends a frame of the class and withdraws the permission from the frames it consumes.
void PushOperatorFrame(TOptimiztionLst& list, int32_t frameClass);
void SetFrameStart(TOptimiztionLst& list, int32_t mirCount);
void SetFrameEnd(TOptimiztionLst& list, int32_t mirCount);
// Moves the ranges behind `count` instructions inserted into the MIR at index `at`.
void ShiftFrames(TOptimiztionLst& list, int32_t at, int32_t count);
// The end-of-expression passes over dereferences, calls through pointers and conversions.
void SettleFrameFlags(TOptimiztionLst& list);
// Marks the MIR of every narrowable frame to be computed in its destination's effective size.
void NarrowFrameResults(TOptimiztionLst& list, TMirList& code);
void ClearFrameList(TOptimiztionLst& list);

}  // namespace vel
