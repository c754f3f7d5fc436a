/*
 * Finds a watch entry by name, giving null for unknown names.
 */
#include "compiler/simulator/WatchClass.h"

namespace vel {

TWatchClass* TVarStringList::FindEntry(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : Watch(i);
}

}  // namespace vel
