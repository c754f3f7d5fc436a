/*
 * Turns the character records of one TDiff into runs: InlineDiff passes each record to Extend for
 * the sides it belongs to, in index order.
 */
#include "designer/merge/InlineDiff.h"

namespace vel::designer {

namespace {

void Extend(std::vector<TCharRun>& runs, int index, TChangeKind kind) {
  if (kind == TChangeKind::ckNone) return;
  // Touching changes of different kinds stay separate runs, as a modify at 3 and an add at 4 do.
  if (!runs.empty() && runs.back().Kind == kind && runs.back().Start + runs.back().Length == index)
    ++runs.back().Length;
  else
    runs.push_back({index, 1, kind});
}

}  // namespace

TInlineRuns InlineDiff(std::string_view left, std::string_view right) {
  TDiff diff;
  diff.Compare(left, right);
  TInlineRuns runs;
  for (int i = 0; i < diff.Count(); ++i) {
    const TCompareRec& r = diff.Record(i);
    if (r.Kind != TChangeKind::ckAdd) Extend(runs.Left, r.Index1, r.Kind);
    if (r.Kind != TChangeKind::ckDelete) Extend(runs.Right, r.Index2, r.Kind);
  }
  return runs;
}

}  // namespace vel::designer
