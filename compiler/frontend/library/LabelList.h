// Code labels of one compile; the finished list becomes the library's string table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

class TLabelList : public TStringList {
 public:
  // "L_" + prefix + counter; returns the label's index.
  int NewLabel();
  // "L_" + prefix + "_" + name.
  int NewNamedLabel(std::string_view name);
  // "L_end_" + prefix.
  int NewEndLabel();
  // Records the index when it names a label.
  void Mark(int index);
  bool IsMarked(int index) const;

  std::string Prefix;   // assembler name of the routine being compiled
  int32_t Counter = 0;  // grows with every label made here; never reset

 private:
  int AddCounted(std::string label);

  std::vector<int32_t> FMarked;
};

}  // namespace vel
