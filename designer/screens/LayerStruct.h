// TLayerStruct: a layer reference carried by the layer commands.
#pragma once

#include <cstdint>
#include <string>

namespace vel::designer {

class TatDiagram;

struct TLayerStruct {
  std::string Name;               // the new name for an accepted edit, else empty
  int32_t Layer = 0;              // the layer index, which is the grid row
  TatDiagram* Diagram = nullptr;  // the screen's diagram; not owned
  int32_t Column = 0;             // the grid column: 0 visible, 1 name, 2 lock
  bool FromGrid = false;          // true for a click in the grid, false from the display
};

}  // namespace vel::designer
