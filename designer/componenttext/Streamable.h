// Objects that component text describes: each names its class's property table; components
// also have a name and may own nested objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vel::designer {

class TClassInfo;

class TStreamable {
 public:
  TStreamable() = default;
  TStreamable(const TStreamable&) = delete;
  TStreamable& operator=(const TStreamable&) = delete;
  virtual ~TStreamable() = default;

  virtual const TClassInfo& ClassInfo() const = 0;

  // Components have a name; sub-objects and collection items have none.
  virtual std::string GetName() const { return {}; }
  virtual void SetName(const std::string& name);

  // The nested objects written after the properties, in order.
  virtual std::vector<TStreamable*> StreamChildren() { return {}; }
  // Takes a nested object read from text; false when this object cannot own one of its class
  // (the object then stays with the caller).
  virtual bool AddStreamChild(std::unique_ptr<TStreamable>& child);
  // Called once the whole text has been read, on every object in text order.
  virtual void Loaded() {}
};

}  // namespace vel::designer
