/*
 * Decides which operations of an expression may be computed in the effective size of their
 * destination. Frames arrive in the order of compilation, with markers around groups, and a push
 * either settles the new frame against earlier ones or withdraws permission from those it
 * consumes. The last frame gets its MIR range through the start and end setters, and ranges are
 * shifted when code is inserted. Two closing passes withdraw more permissions; what is left is
 * written into the MIR and the list is emptied. After the push a permission can be lost but not
 * regained.
 */
#include "compiler/core/CodeFrame.h"

#include <algorithm>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel {

namespace {

// For or, xor, and, left shift, addition and multiplication, the low bits of the result depend on
// the low bits of the operands alone. Right shift, division and comparison need the high bits too,
// so they are left out.
bool IsNarrowableClass(int32_t c) {
  return c == FrameOr || c == FrameXor || c == FrameAnd || c == FrameShl || c == FrameAdditive ||
         c == FrameMultiply || c == FrameLoad;
}

// Index of the open marker of the group whose close marker is at `close`; -1 when unmatched.
int32_t GroupOpen(const TOptimiztionLst& list, int32_t close) {
  int32_t depth = 0;
  // The scan starts on the close marker itself, which makes depth 1, so inner pairs cancel out.
  // With open, open, close, close and `close` 3, depth goes 1, 2, 1, 0 and the answer is 0.
  for (int32_t i = close; i >= 0; --i) {
    if (list[i].FrameClass == FrameCloseMarker) ++depth;
    if (list[i].FrameClass == FrameOpenMarker && --depth == 0) return i;
  }
  return -1;
}

// A narrowable operator takes its permission from the frames of lower precedence before it.
void SettleNarrowable(const TOptimiztionLst& list, TCodeFrame& frame) {
  const int32_t w = frame.FrameClass == FrameMultiply ? FrameDivide : frame.FrameClass;
  // The new frame is not in the list yet, so the walk starts at its left neighbour. Open markers
  // are stepped over and a finished group is skipped whole, as its inner operators do not compete
  // with the new one.
  for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
    const TCodeFrame& f = list[i];
    if (f.FrameClass == FrameOpenMarker) continue;
    if (f.FrameClass == FrameCloseMarker) {
      i = GroupOpen(list, i);
      if (i < 0) return;
      continue;
    }
    // A shift or multiplication loses its permission when the nearest frame has lower precedence:
    // additive (2) before multiply (3) clears it, divide (3) before multiply keeps it.
    if (OperatorFramePrecedence(f.FrameClass) >= OperatorFramePrecedence(w)) return;
    if (w == FrameOr || w == FrameXor || w == FrameAnd || w == FrameAdditive) continue;
    frame.Narrowable = false;
    return;
  }
}

// Any other operator withdraws the permission from the frames that produce its operands.
void WithdrawOperands(TOptimiztionLst& list, int32_t frameClass) {
  int32_t depth = 0;
  int32_t w = frameClass;
  for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
    TCodeFrame& f = list[i];
    if (f.FrameClass == FrameOpenMarker) {
      if (depth == 0) return;
      --depth;
      w += 20;
    } else if (f.FrameClass == FrameCloseMarker) {
      ++depth;
      // Inside a closed group the class is lowered by 20, so that operators of low precedence
      // there do not stop the walk: compare, 9, becomes -11, which OperatorFramePrecedence returns
      // unchanged. The open marker adds the 20 back.
      w -= 20;
    } else {
      // Frames that bind less tightly are not operands of the new operator. A divide stops at an
      // earlier additive frame, while a compare goes on through it and clears it.
      if (OperatorFramePrecedence(f.FrameClass) < OperatorFramePrecedence(w)) return;
      f.Narrowable = false;
    }
  }
}

// From frame `i` to the one before the last: loads lose their permission. Returns the new i.
int32_t WithdrawLoadsAfter(TOptimiztionLst& list, int32_t i) {
  const auto count = static_cast<int32_t>(list.size());
  // The last frame is left out on purpose of the bound: for four frames and i = 1, frame 2 is
  // examined, frame 3 is not, and 2 is returned.
  while (i + 1 < count - 1) {
    if (list[i + 1].FrameClass == FrameLoad) list[i + 1].Narrowable = false;
    ++i;
  }
  return i;
}

void SettleDereferences(TOptimiztionLst& list) {
  const auto count = static_cast<int32_t>(list.size());
  int32_t depth = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (list[i].FrameClass != FrameDeref) continue;
    if (++i >= count) return;
    TCodeFrame* f = &list[i];
    if (f->FrameClass == FrameOpenMarker) {
      ++depth;
      // A group right after a dereference loses its permissions up to the matching close marker.
      // At a close marker the later loads are handled as well, and the scan continues from the
      // index that WithdrawLoadsAfter returns.
      while (depth != 0) {
        if (++i >= count) break;
        f = &list[i];
        f->Narrowable = false;
        if (f->FrameClass == FrameOpenMarker) {
          ++depth;
        } else if (f->FrameClass == FrameCloseMarker) {
          --depth;
          i = WithdrawLoadsAfter(list, i);
        }
      }
      if (i >= count) return;
    }
    if (f->FrameClass == FrameDeref) {
      f->Narrowable = false;
      i = WithdrawLoadsAfter(list, i);
    }
  }
}

// Everything before a call through a pointer or a conversion, back to its group's start.
void SettleCallsAndConversions(TOptimiztionLst& list) {
  int32_t depth = 0;
  bool clearing = false;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TCodeFrame& f = *it;
    if (!clearing) {
      clearing = f.FrameClass == FrameIndirectCall || f.FrameClass == FrameConversion;
      continue;
    }
    f.Narrowable = false;
    if (f.FrameClass == FrameCloseMarker) --depth;
    // Depth falls at close markers and rises at open ones, so it exceeds 0 just at the open marker
    // of the group that holds the call or conversion. Groups that lie wholly before it return to 0
    // and clearing goes on.
    if (f.FrameClass == FrameOpenMarker && ++depth > 0) {
      clearing = false;
      depth = 0;
    }
  }
}

}  // namespace

// Higher numbers bind tighter. Classes not listed return their own number, which the lowered
// classes in WithdrawOperands depend on.
int32_t OperatorFramePrecedence(int32_t frameClass) {
  switch (frameClass) {
    case FrameCompare:
      return 1;
    case FrameOr:
    case FrameXor:
    case FrameAdditive:
      return 2;
    case FrameAnd:
    case FrameShr:
    case FrameShl:
    case FrameDivide:
    case FrameMultiply:
      return 3;
    case FrameLoad:
    case FrameDeref:
    case FrameConversion:
      return 4;
    default:
      return frameClass;
  }
}

void PushOperatorFrame(TOptimiztionLst& list, int32_t frameClass) {
  TCodeFrame frame;
  frame.FrameClass = frameClass;
  frame.Narrowable = IsNarrowableClass(frameClass);
  const bool plain = frameClass < 0 || (frameClass >= 0 && frameClass <= 3) || frameClass == FrameLoad ||
                     frameClass == FrameDeref || frameClass == FrameConversion;
  if (!plain) {
    if (frame.Narrowable)
      SettleNarrowable(list, frame);
    else
      WithdrawOperands(list, frameClass);
  }
  // The append comes last because both walks above begin at the end of the list and would
  // otherwise meet the new frame itself.
  list.push_back(frame);
}

void SetFrameStart(TOptimiztionLst& list, int32_t mirCount) {
  if (!list.empty()) list.back().Start = mirCount;
}

void SetFrameEnd(TOptimiztionLst& list, int32_t mirCount) {
  if (!list.empty()) list.back().End = mirCount;
}

void ShiftFrames(TOptimiztionLst& list, int32_t at, int32_t count) {
  for (auto& frame : list) {
    if (frame.End < 0) continue;
    // Ranges are half open. For start 4 and end 8, two instructions inserted at 4 give 6 and 10,
    // at 5 they give 4 and 10, and at 8 they change nothing.
    if (frame.Start >= at) frame.Start += count;
    if (frame.End > at) frame.End += count;
  }
}

void SettleFrameFlags(TOptimiztionLst& list) {
  SettleDereferences(list);
  SettleCallsAndConversions(list);
}

void NarrowFrameResults(TOptimiztionLst& list, TMirList& code) {
  SettleFrameFlags(list);
  const auto mirCount = static_cast<int32_t>(code.size());
  for (auto& frame : list) {
    if (!frame.Narrowable) continue;
    // A frame without a range has end -1 and passes no instruction; the bound on mirCount keeps
    // the index inside the code.
    for (int32_t i = std::max(frame.Start, 0); i < frame.End && i < mirCount; ++i) {
      TinstMIR& instr = *code[i];
      if (instr.Dest && instr.Dest->EffectiveSize < instr.Dest->Size) instr.OwnResult = false;
    }
    frame.Narrowable = false;
  }
  ClearFrameList(list);
}

void ClearFrameList(TOptimiztionLst& list) {
  list.clear();
}

}  // namespace vel
