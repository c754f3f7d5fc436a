// TDgrDragButton: a palette item dropped on a screen, and the drag format that carries it from
// the tool palette to the display view.
#pragma once

#include <cstdint>
#include <string>

namespace vel::designer {

// The drag's data in this format is the palette caption, in UTF-8.
inline constexpr const char* PaletteDragFormat = "application/x-velloran-palette-item";

struct TDgrDragButton {
  std::string Caption;  // the palette caption
  int32_t X = 0;        // the drop point in diagram client pixels
  int32_t Y = 0;
};

}  // namespace vel::designer
