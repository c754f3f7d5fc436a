/*
 * Queues code records by target position and merges them into the routine's list in a single walk,
 * so that no queued position is shifted by an earlier insertion.
 */
#include "compiler/linker/CodeInsertions.h"

#include <algorithm>

namespace vel {

void TCodeInsertions::Add(std::size_t position, std::unique_ptr<TCodeStruct> record) {
  const auto after = std::upper_bound(FItems.begin(), FItems.end(), position,
                                      [](std::size_t p, const TItem& item) { return p < item.Position; });
  FItems.insert(after, TItem{.Position = position, .Record = std::move(record)});
}

// One pass over the list: a long routine with a select before most instructions stays linear.
void TCodeInsertions::InsertInto(std::vector<TCodeStruct*>& list,
                                 std::vector<std::unique_ptr<TCodeStruct>>& owner) {
  if (FItems.empty()) return;
  std::vector<TCodeStruct*> merged;
  merged.reserve(list.size() + FItems.size());
  auto item = FItems.begin();
  for (std::size_t i = 0; i <= list.size(); ++i) {
    // Records go in ahead of old element i; at the end all that remain follow, even those past the
    // size: A B with x at 1 and y at 9 gives A x B y.
    for (; item != FItems.end() && (item->Position <= i || i == list.size()); ++item) {
      merged.push_back(item->Record.get());
      owner.push_back(std::move(item->Record));
    }
    if (i < list.size()) merged.push_back(list[i]);
  }
  list = std::move(merged);
  FItems.clear();
}

}  // namespace vel
