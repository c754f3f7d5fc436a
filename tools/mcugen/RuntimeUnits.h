// The selectable libraries of a family: the unit sources its run-time folders ship, found by
// scanning them, so that a unit added there appears in the device definitions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mcugen/DeviceModel.h"

namespace vel {

struct TFamilyFolders {
  TDeviceFamily Family;
  std::vector<std::string> Folders;
};

// "P16=<folder>,<folder>" (families "P16", "P16_Enh", "P18"); nullopt for any other form.
std::optional<TFamilyFolders> ParseFamilyFolders(std::string_view argument);

// The names of the ".vrsc" units in the folders, without extension, sorted without regard to case
// and each once; the system libraries ("__Lib_" names) are left out.
std::vector<std::string> SelectableUnits(const std::vector<std::string>& folders);

}  // namespace vel
