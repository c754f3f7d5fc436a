/*
 * Finds a symbol's first place in a call list through a hash map that reads just the entries added
 * since the last look-up.
 */
#include "compiler/frontend/symbols/CallIndex.h"

namespace vel {

int32_t TCallIndex::Find(const std::vector<TCallItem>& calls, const TSymbol* symbol) {
  TakeIn(calls);
  auto found = FFirst.find(symbol);
  // TakeIn has already dropped the index if the list became shorter, so the stored position is
  // within range here.
  if (found != FFirst.end() && calls[static_cast<std::size_t>(found->second)].Symbol != symbol) {
    // The list changed under the index: read it again.
    Forget();
    TakeIn(calls);
    found = FFirst.find(symbol);
  }
  return found == FFirst.end() ? -1 : found->second;
}

void TCallIndex::Forget() {
  FFirst.clear();
  FIndexed = 0;
}

void TCallIndex::TakeIn(const std::vector<TCallItem>& calls) {
  if (FIndexed > calls.size()) Forget();
  for (; FIndexed < calls.size(); ++FIndexed)
    FFirst.try_emplace(calls[FIndexed].Symbol, static_cast<int32_t>(FIndexed));
}

}  // namespace vel
