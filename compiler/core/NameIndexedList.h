// A string list that finds names through a hash: IndexOf answers as the linear search of an
// unsorted list that ignores ASCII case, with the first entry of a name.
#pragma once

#include <string>
#include <string_view>

#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/StringList.h"

namespace vel {

class TNameIndexedList final : public TStringList {
 public:
  int AddObject(std::string s, TObject* obj) override;
  int IndexOf(std::string_view s) const override;

 protected:
  // Appends keep a built index; any other change rebuilds it at the next lookup.
  void Changed() override;

 private:
  static constexpr int MaxChains = 1 << 20;
  bool Indexable() const { return !Sorted() && !CaseSensitive(); }
  void Rebuild() const;

  mutable TStringHash FFirst{MaxChains, true};  // each name with its first index
  mutable bool FStale = true;                  // built at the first lookup
  bool FAppending = false;
};

}  // namespace vel
