/*
 * Makes code labels from the routine's prefix, adds them to the string list and returns their
 * index, while marked indexes are kept in a list of their own.
 */
#include "compiler/frontend/library/LabelList.h"

#include <algorithm>

namespace vel {

int TLabelList::AddCounted(std::string label) {
  const int index = Add(std::move(label));
  ++Counter;
  return index;
}

int TLabelList::NewLabel() {
  // Prefix "main" and Counter 4 give "L_main4"; the counter moves on afterwards.
  return AddCounted("L_" + Prefix + std::to_string(Counter));
}

int TLabelList::NewNamedLabel(std::string_view name) {
  return AddCounted("L_" + Prefix + "_" + std::string(name));
}

int TLabelList::NewEndLabel() {
  return AddCounted("L_end_" + Prefix);
}

void TLabelList::Mark(int index) {
  if (index < Count()) FMarked.push_back(index);
}

bool TLabelList::IsMarked(int index) const {
  return std::find(FMarked.begin(), FMarked.end(), index) != FMarked.end();
}

}  // namespace vel
