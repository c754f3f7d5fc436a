// The classes component text may name: each class name maps to its constructor, and to the
// caption and category under which the tool palette offers it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/componenttext/Streamable.h"

namespace vel::designer {

struct TClassEntry {
  std::string ClassName;
  std::function<std::unique_ptr<TStreamable>()> Create;
  std::string Caption;
  std::string Category;
};

class TClassRegistry {
 public:
  // A class registered again replaces its entry.
  void Register(TClassEntry entry);
  // Without regard to case; a class not registered is ignored.
  void Unregister(std::string_view className);
  // Without regard to case; nullptr when the class is not registered.
  const TClassEntry* Find(std::string_view className) const;
  const std::vector<TClassEntry>& Entries() const { return FEntries; }

 private:
  std::vector<TClassEntry> FEntries;
};

// The registry of the process.
TClassRegistry& ComponentClasses();

}  // namespace vel::designer
