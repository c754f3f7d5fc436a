// Watch entries of a debug session: one per watchable variable, keyed by its second name.
#pragma once

#include <cstdint>

#include "platform/StringList.h"

namespace vel {

class TSymbol;

class TWatchClass : public TObject {
 public:
  explicit TWatchClass(TSymbol* symbol) : Symbol(symbol) {}

  TSymbol* Symbol = nullptr;  // not owned
  int32_t DisplayValue = 0;
  uint8_t Flag = 0;
  uint8_t DisplayFormat = 1;
  int64_t ScopeStart = -1;  // first program address where a parameter or local is valid
  int64_t ScopeEnd = -1;    // last program address where it is valid
  int32_t Spare = 0;
  uint8_t ViewFlag = 0;
  int32_t OffsetInParent = 0;  // byte offset of a child entry inside its parent's value
  uint8_t Expandable = 1;
  int32_t ListIndex = -1;  // position in the watch window
  TWatchClass* Parent = nullptr;
};

// Symbol names -> owned TWatchClass entries; names compared without regard to case.
class TVarStringList final : public TStringList {
 public:
  TVarStringList() : TStringList(true) {}

  TWatchClass* Watch(int index) const { return static_cast<TWatchClass*>(Objects(index)); }
  // The entry stored under the name, nil when there is none.
  TWatchClass* FindEntry(std::string_view name) const;
};

}  // namespace vel
