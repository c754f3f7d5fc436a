/*
 * Builds the table of shortcuts at compile time and moves the tool list between memory and an ini
 * file. Reading and writing share one section and the same numbered keys, so a key renamed in one
 * must be renamed in the other.
 */
#include "ide/projects/ToolsFile.h"

#include <algorithm>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr const char* ToolsSection = "Tools";

// The order is what callers see, and the groups must fill the array exactly: 26 + 26 + 4 * 12 + 8
// = 108.
constexpr std::array<uint16_t, ToolShortCutCount> MakeToolShortCuts() {
  std::array<uint16_t, ToolShortCutCount> keys{};
  std::size_t i = 0;
  for (uint16_t c = 'A'; c <= 'Z'; ++c) keys[i++] = scCtrl | c;
  for (uint16_t c = 'A'; c <= 'Z'; ++c) keys[i++] = scCtrl | scAlt | c;
  for (const uint16_t modifiers : {uint16_t{0}, scCtrl, scShift, uint16_t(scShift | scCtrl)})
    for (uint16_t f = 0; f < 12; ++f) keys[i++] = modifiers | uint16_t(vkF1 + f);
  for (const uint16_t key : {vkInsert, uint16_t(scShift | vkInsert), uint16_t(scCtrl | vkInsert), vkDelete,
                             uint16_t(scShift | vkDelete), uint16_t(scCtrl | vkDelete),
                             uint16_t(scAlt | vkBack), uint16_t(scShift | scAlt | vkBack)})
    keys[i++] = key;
  return keys;
}

constexpr std::array<uint16_t, ToolShortCutCount> ToolShortCutTable = MakeToolShortCuts();
// With an entry too few the last slot would stay 0 and fail here; one too many already fails as an
// out-of-range index in a constant expression.
static_assert(ToolShortCutTable[ToolShortCutCount - 1] == (scShift | scAlt | vkBack));

}  // namespace

const std::array<uint16_t, ToolShortCutCount>& ToolShortCuts() {
  return ToolShortCutTable;
}

// Only the blank test trims; a name with outer spaces is returned with them.
std::string ToolCaption(const TTool& tool, int index) {
  return Trim(tool.Name).empty() ? "Tool" + std::to_string(index) : tool.Name;
}

TTools TToolsFile::Read() const {
  TTools tools;
  if (!FileExists(FFileName)) return tools;
  const TIniFile ini(ResolvePathCase(FFileName));
  // The clamp keeps the index inside the array: a Count of 25 reads ten tools, -3 reads none.
  const int32_t count = std::clamp(ini.ReadInteger(ToolsSection, "Count", 0), 0, ToolCount);
  for (int32_t n = 0; n < count; ++n) {
    const std::string index = std::to_string(n);
    TTool& tool = tools[static_cast<std::size_t>(n)];
    tool.FileName = ini.ReadString(ToolsSection, "File" + index, "");
    tool.Parameters = ini.ReadString(ToolsSection, "Parameters" + index, "");
    tool.ShortCut = static_cast<uint16_t>(ini.ReadInteger(ToolsSection, "ShortCut" + index, 0));
    tool.Name = ini.ReadString(ToolsSection, "Name" + index, "");
  }
  return tools;
}

bool TToolsFile::Write(const TTools& tools) const {
  TIniFile ini(FileExists(FFileName) ? ResolvePathCase(FFileName) : FFileName);
  // Count is the full ten even when tools are blank, so Read visits each slot again.
  ini.WriteInteger(ToolsSection, "Count", ToolCount);
  for (int n = 0; n < ToolCount; ++n) {
    const std::string index = std::to_string(n);
    const TTool& tool = tools[static_cast<std::size_t>(n)];
    ini.WriteString(ToolsSection, "File" + index, tool.FileName);
    ini.WriteString(ToolsSection, "Parameters" + index, tool.Parameters);
    ini.WriteInteger(ToolsSection, "ShortCut" + index, tool.ShortCut);
    ini.WriteString(ToolsSection, "Name" + index, tool.Name);
  }
  return ini.UpdateFile();
}

}  // namespace vel::ide
