// The public data names of loaded libraries, some of whose symbols are made when first asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/library/VlbLateLibrary.h"
#include "compiler/frontend/library/VlbNameIndex.h"
#include "platform/StringList.h"

namespace vel {

// Entries are only appended. A deferred entry holds no object until Symbol makes it; from then
// on the entry holds that symbol. Once hashing is on, IndexOf finds the latest of equal names
// through an index over the entries' own strings, which catches up with appends when asked.
class TVlbDataNames : public TStringList {
 public:
  int AddObject(std::string s, TObject* obj) override;
  void AddDeferred(const std::shared_ptr<TVlbLateLibrary>& library, std::size_t symbolIndex,
                   const std::string& name);
  // The entry's symbol, made the first time a deferred entry is asked for.
  TSymbol* Symbol(int index);
  // The entry's assembler name, without making its symbol; empty for an entry without one.
  const std::string& AsmName(int index) const;
  // The entry's address, without making its symbol; -1 for an entry without one.
  int32_t Address(int index) const;
  void Reserve(int count) override;
  void Clear() override;
  int IndexOf(std::string_view s) const override;

  bool Hashed() const { return FHashed; }
  void SetHashed(bool flag) { FHashed = flag; }

 protected:
  // Any change other than an append reorders entries: the index is rebuilt on the next lookup.
  void Changed() override;

 private:
  struct TLate {
    int32_t Library = -1;  // none: the entry was added with its symbol
    uint32_t Symbol = 0;
  };
  const TLate* LateAt(int index) const;

  std::vector<std::shared_ptr<TVlbLateLibrary>> FLibraries;
  std::vector<TLate> FLate;  // by entry, up to the last deferred one
  bool FHashed = false;
  mutable bool FStale = false;
  mutable TVlbNameIndex FIndex;
};

}  // namespace vel
