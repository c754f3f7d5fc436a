/*
 * Keeps the component classes in one flat list, searched from the front without regard to case, so
 * a name occurs once at most.
 */
#include "designer/componenttext/ClassRegistry.h"

#include <utility>

#include "platform/Text.h"

namespace vel::designer {

void TClassRegistry::Register(TClassEntry entry) {
  for (TClassEntry& e : FEntries)
    if (SameText(e.ClassName, entry.ClassName)) {
      e = std::move(entry);
      return;
    }
  FEntries.push_back(std::move(entry));
}

void TClassRegistry::Unregister(std::string_view className) {
  std::erase_if(FEntries, [className](const TClassEntry& e) { return SameText(e.ClassName, className); });
}

// The pointer leads into FEntries, so do not keep it across a Register or Unregister call.
const TClassEntry* TClassRegistry::Find(std::string_view className) const {
  for (const TClassEntry& e : FEntries)
    if (SameText(e.ClassName, className)) return &e;
  return nullptr;
}

TClassRegistry& ComponentClasses() {
  static TClassRegistry registry;
  return registry;
}

}  // namespace vel::designer
