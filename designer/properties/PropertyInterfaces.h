// The widget property interfaces by name and GUID: their operations in slot order and the widget
// classes that implement them. Callers that hold only a GUID ask a widget through it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "designer/properties/Interface.h"

namespace vel::designer {

struct TPropertyInterfaceInfo {
  std::string_view Name;
  std::string_view Guid;
  // Operation names in slot order, separated by spaces.
  std::string_view Operations;
  // Widget class names without "TDgr", separated by spaces: the classes that implement the
  // interface, or with AllBut the only current widgets that do not. The audio object implements
  // none.
  bool AllBut = false;
  std::string_view Classes;
  bool (*Answers)(IInterface* widget) = nullptr;
};

inline constexpr std::size_t PropertyInterfaceCount = 39;

const std::array<TPropertyInterfaceInfo, PropertyInterfaceCount>& PropertyInterfaces();

// The row of the interface with this GUID (compared without regard to case), or nullptr.
const TPropertyInterfaceInfo* FindPropertyInterface(std::string_view guid);

// Whether the widget implements the interface with this GUID; no for an unknown GUID or no widget.
bool SupportsGuid(IInterface* widget, std::string_view guid);

// Whether the widget class (name without "TDgr") implements the interface.
bool ImplementedBy(const TPropertyInterfaceInfo& info, std::string_view className);

}  // namespace vel::designer
