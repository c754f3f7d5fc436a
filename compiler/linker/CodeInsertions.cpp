#include "compiler/linker/CodeInsertions.h"

#include <algorithm>

namespace vel {

void TCodeInsertions::Add(std::size_t position, std::unique_ptr<TCodeStruct> record) {
  const auto after = std::upper_bound(FItems.begin(), FItems.end(), position,
                                      [](std::size_t p, const TItem& item) { return p < item.Position; });
  FItems.insert(after, TItem{.Position = position, .Record = std::move(record)});
}

void TCodeInsertions::InsertInto(std::vector<TCodeStruct*>& list,
                                 std::vector<std::unique_ptr<TCodeStruct>>& owner) {
  for (auto item = FItems.rbegin(); item != FItems.rend(); ++item) {
    const std::size_t at = std::min(item->Position, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item->Record.get());
    owner.push_back(std::move(item->Record));
  }
  FItems.clear();
}

}  // namespace vel
