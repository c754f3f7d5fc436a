// "tools.ini": the ten external tools, section Tools with Count and, for each tool n, the keys
// "File<n>", "Parameters<n>", "ShortCut<n>" and "Name<n>"; the shortcuts and macros a tool may
// use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel::ide {

struct TTool {
  std::string FileName;
  std::string Parameters;
  uint16_t ShortCut = 0;  // key code + 8192 Shift + 16384 Ctrl + 32768 Alt; 0 none
  std::string Name;
  bool operator==(const TTool&) const = default;
};

inline constexpr int ToolCount = 10;
using TTools = std::array<TTool, ToolCount>;

// The caption of tool `index` (0 to 9): its name, or "Tool" and the index when the name is blank.
std::string ToolCaption(const TTool& tool, int index);

class TToolsFile {
 public:
  static constexpr const char* Name = "tools.ini";

  explicit TToolsFile(std::string fileName) : FFileName(std::move(fileName)) {}

  // Tools 0 to Count-1 (at most ten); the others, and all without the file, blank.
  TTools Read() const;
  // Count 10 and all four keys of every tool.
  bool Write(const TTools& tools) const;

 private:
  std::string FFileName;
};

// Shortcut numbers: key code plus modifier bits.
inline constexpr uint16_t scShift = 0x2000;
inline constexpr uint16_t scCtrl = 0x4000;
inline constexpr uint16_t scAlt = 0x8000;
inline constexpr uint16_t vkBack = 0x08, vkInsert = 0x2D, vkDelete = 0x2E, vkF1 = 0x70;

// The 108 shortcuts a tool may take, in the order the list shows them: Ctrl+A..Z,
// Ctrl+Alt+A..Z, F1..F12, Ctrl+F1..F12, Shift+F1..F12, Shift+Ctrl+F1..F12, Ins, Shift+Ins,
// Ctrl+Ins, Del, Shift+Del, Ctrl+Del, Alt+BkSp, Shift+Alt+BkSp.
inline constexpr int ToolShortCutCount = 108;
const std::array<uint16_t, ToolShortCutCount>& ToolShortCuts();

struct TToolMacro {
  std::string_view Macro;
  std::string_view Description;
};
inline constexpr std::array<TToolMacro, 10> ToolMacros{{
    {.Macro = "%HEX_FILE_NAME", .Description = "Full path and name of the output HEX file"},
    {.Macro = "%UNIT_FILE_NAME", .Description = "Full path and name of the current source file"},
    {.Macro = "%PROJECT_FILE_NAME", .Description = "Full path and name of the current project"},
    {.Macro = "%ASM_FILE_NAME", .Description = "Full path and name of the output ASM file"},
    {.Macro = "%LIST_FILE_NAME", .Description = "Full path and name of the output LST file"},
    {.Macro = "%CHIP_NAME", .Description = "Full name of the selected device"},
    {.Macro = "%CLOCK", .Description = "Value of the currently selected clock"},
    {.Macro = "%ROW", .Description = "Value of the current line number in editor"},
    {.Macro = "%COLUMN", .Description = "Value of the current cursor column in editor"},
    {.Macro = "%WORD_AT_CURSOR", .Description = "Value of the word at cursor in editor"},
}};

}  // namespace vel::ide
