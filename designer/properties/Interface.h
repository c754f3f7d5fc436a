// The root of the widget property interfaces. A widget implements the interfaces of the groups
// of properties it has; callers ask it for one with Supports and skip a widget that answers no.
// An interface pointer does not own the widget.
#pragma once

#include <string_view>

namespace vel::designer {

class IInterface {
 public:
  virtual ~IInterface() = default;
};

// The widget's implementation of interface I, or nullptr when it has none.
template <class I>
I* Supports(IInterface* widget) {
  return dynamic_cast<I*>(widget);
}

}  // namespace vel::designer
