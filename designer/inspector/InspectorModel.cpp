#include "designer/inspector/InspectorModel.h"

#include <algorithm>
#include <array>

namespace vel::designer {

namespace {

template <std::size_t N>
bool Accepts(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 3> IntegerNames{"set active screen", "update contrls style and colors",
                                                       "set componentsCB itemIndex"};
constexpr std::array<std::string_view, 6> StringNames{"Text cell editor closed",
                                                      "clear object inspector",
                                                      "image loaded",
                                                      "update eve number value item",
                                                      "remove event from inspector not saved in editor",
                                                      "clear screen inspector"};
constexpr std::array<std::string_view, 12> ObjectNames{"selection has changed on screen",
                                                       "object moved on screen",
                                                       "refresh screen in inspector",
                                                       "control has inserted to diagram",
                                                       "get inspector components combo list",
                                                       "get inspector screen combo list",
                                                       "on form show event",
                                                       "inspector edit dbl click event",
                                                       "update inspector font size",
                                                       "diagram control rotated",
                                                       "update width item",
                                                       "object resized on screen"};

}  // namespace

void TInspectorModel::NotifyIntegerCommand(std::string_view name, int32_t value) const {
  if (Accepts(IntegerNames, name)) Notify(TCommand(std::string(name), value));
}

void TInspectorModel::NotifyStringCommand(std::string_view name, const std::string& text) const {
  if (Accepts(StringNames, name)) Notify(TCommand(std::string(name), 0, {}, text));
}

void TInspectorModel::NotifyObjectCommand(std::string_view name, const TObjParam& object) const {
  if (Accepts(ObjectNames, name)) Notify(TCommand(std::string(name), 0, object));
}

}  // namespace vel::designer
