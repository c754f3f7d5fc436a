// The symbol fields the linker reuses for its own data, under the names the link steps give them.
#pragma once

#include <cstdint>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

// Length of the longest call chain from the thread's entry routine.
inline int32_t& CallDepth(TSymbol& routine) {
  return routine.MemberOffset;
}
// The depth a routine had in an earlier thread when a later one reached it less deep.
inline int32_t& EarlierCallDepth(TSymbol& routine) {
  return routine.SavedCallDepth;
}
// First and last code record of a routine in its library; once the code is loaded, the start and
// end of the routine's parameter block (0 and -1: no block).
inline int32_t& CodeFirst(TSymbol& routine) {
  return routine.WorkValue1;
}
inline int32_t& CodeLast(TSymbol& routine) {
  return routine.WorkValue2;
}
inline int32_t& ParamBlockStart(TSymbol& routine) {
  return routine.WorkValue1;
}
inline int32_t& ParamBlockEnd(TSymbol& routine) {
  return routine.WorkValue2;
}
// After the per-routine passes: for an interrupt routine the vector it serves, for a routine
// moved behind a handler-table entry its real code address; and the real code address of an
// interrupt routine whose address became a handler-table entry. -1 when not set.
inline int32_t& EntryAddress(TSymbol& routine) {
  return routine.WorkValue1;
}
inline int32_t& IsrCodeAddress(TSymbol& routine) {
  return routine.WorkValue2;
}
// A constant's first constant-value record in its library.
inline int32_t FirstConstRecord(const TSymbol& constant) {
  return constant.WorkValue1;
}
// An init image heading a block of images copied together; its own size is kept as mark - 100001.
inline constexpr int32_t BlockHeadMark = 100001;
inline bool IsBlockHead(const TSymbol& image) {
  return image.SavedCallDepth >= BlockHeadMark;
}
}  // namespace vel
