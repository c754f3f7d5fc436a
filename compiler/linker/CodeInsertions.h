// Code records queued for insertion into a routine's code list at positions of the list as it
// was before any of them is inserted.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"

namespace vel {

class TCodeInsertions {
 public:
  // Records queued for one position keep the order in which they were queued.
  void Add(std::size_t position, std::unique_ptr<TCodeStruct> record);
  // Inserts every record, the last position first, and empties the queue; `owner` takes the
  // records.
  void InsertInto(std::vector<TCodeStruct*>& list, std::vector<std::unique_ptr<TCodeStruct>>& owner);
  bool Empty() const { return FItems.empty(); }
  std::size_t Count() const { return FItems.size(); }
  void Clear() { FItems.clear(); }

 private:
  struct TItem {
    std::size_t Position = 0;
    std::unique_ptr<TCodeStruct> Record;
  };
  std::vector<TItem> FItems;  // ascending position
};

}  // namespace vel
