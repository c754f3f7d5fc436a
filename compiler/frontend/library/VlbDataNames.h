// The public data names of loaded libraries, some of whose symbols are made when first asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/library/VlbLateLibrary.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"

namespace vel {

// Entries are only appended. A deferred entry holds no object until Symbol makes it; from then
// on the entry holds that symbol.
class TVlbDataNames : public TMyHashedStringList {
 public:
  void AddDeferred(const std::shared_ptr<TVlbLateLibrary>& library, std::size_t symbolIndex,
                   const std::string& name);
  // The entry's symbol, made the first time a deferred entry is asked for.
  TSymbol* Symbol(int index);
  // The entry's assembler name, without making its symbol; empty for an entry without one.
  const std::string& AsmName(int index) const;
  void Reserve(int count) override;
  void Clear() override;

 private:
  struct TLate {
    int32_t Library = -1;  // none: the entry was added with its symbol
    uint32_t Symbol = 0;
  };
  const TLate* LateAt(int index) const;

  std::vector<std::shared_ptr<TVlbLateLibrary>> FLibraries;
  std::vector<TLate> FLate;  // by entry, up to the last deferred one
};

}  // namespace vel
