/*
 * Hashes the entries added since the previous lookup, then answers from the hash; entries without
 * a symbol add no name but still count in FIndexed, so they are passed just once.
 */
#include "compiler/core/AsmNameIndex.h"

namespace vel {

TSymbol* TAsmNameIndex::Find(const TStringList& list, std::string_view asmName) {
  if (list.Count() < FIndexed) Clear();
  for (; FIndexed < list.Count(); ++FIndexed)
    if (const auto* symbol = static_cast<const TSymbol*>(list.Objects(FIndexed)))
      FLatest.Add(symbol->AsmName, FIndexed);
  const int index = FLatest.ValueOf(asmName);
  return index >= 0 ? static_cast<TSymbol*>(list.Objects(index)) : nullptr;
}

void TAsmNameIndex::Clear() {
  FLatest.Clear();
  FIndexed = 0;
}

}  // namespace vel
