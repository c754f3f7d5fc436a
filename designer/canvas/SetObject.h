// TSetObject: the selection the inspector shows: the selected control, the properties the
// selection has in common as name=value lines ("_opLeft=12"; "nil" no value, empty when the
// selected widgets disagree) and the number of selected objects outside groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::designer {

class TDiagramControl;

struct TSetObject {
  TDiagramControl* Control = nullptr;  // not owned; nullptr when none or several are selected
  std::vector<std::string> Properties;
  int32_t SelectedCount = 0;
};

}  // namespace vel::designer
