// The selectable libraries of a family: the unit sources its run-time folders ship, found by
// scanning them, so that a unit added there appears in the device definitions.
#pragma once

#include <array>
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

// The libraries every program loads; on disk "__Lib_" + alias.
inline constexpr std::array<std::string_view, 3> kSystemLibraryAliases{"System", "Math", "MathDouble"};

// The name a unit is chosen by: its name without a "__Lib_" prefix (a unit whose name is a reserved
// word, such as String, lives in "__Lib_String").
std::string LibraryAlias(std::string_view unit);

// The names of the ".vrsc" units in the folders, without extension, sorted by alias without regard
// to case and each once; the system libraries are left out.
std::vector<std::string> SelectableUnits(const std::vector<std::string>& folders);

}  // namespace vel
