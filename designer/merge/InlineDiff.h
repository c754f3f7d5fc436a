// The character difference of a modified line, kept as runs of differing characters on each side.
#pragma once

#include <string_view>
#include <vector>

#include "designer/merge/Diff.h"

namespace vel::designer {

struct TCharRun {
  int Start = 0;  // 0-based character index in its side's text
  int Length = 0;
  TChangeKind Kind = TChangeKind::ckNone;  // never ckNone in a result

  bool operator==(const TCharRun&) const = default;
};

struct TInlineRuns {
  std::vector<TCharRun> Left;   // deleted and changed characters
  std::vector<TCharRun> Right;  // added and changed characters
};

TInlineRuns InlineDiff(std::string_view left, std::string_view right);

}  // namespace vel::designer
