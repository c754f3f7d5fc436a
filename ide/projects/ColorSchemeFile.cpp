/*
 * Stores an editor colour scheme as an ini file and manages the names of schemes. Each highlighter
 * attribute has a section named after it, and the editor's own colours have one section each with
 * the key Value. Read and Write go through the same sections, so a name changed in one has to
 * change in the other. Scheme names are compared without regard to case throughout.
 */
#include "ide/projects/ColorSchemeFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/source/SynHighlighter.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view SystemSchemes[] = {"Duskfall", "Zedar"};
// The highest number NewSchemeName tries.
constexpr int MaxSchemeNumber = 99;

// Style bits: 1 bold, 2 italic, 4 underline, 8 strikeout (the bit of each TFontStyle).
void ReadAttribute(const TIniFile& ini, TSynHighlighterAttributes& attribute) {
  const std::string& section = attribute.Name();
  // A missing key leaves the attribute as the highlighter has it, so a scheme may set only some of
  // them.
  if (ini.ValueExists(section, "Background"))
    attribute.SetBackground(ini.ReadInteger(section, "Background", attribute.Background()));
  if (ini.ValueExists(section, "Foreground"))
    attribute.SetForeground(ini.ReadInteger(section, "Foreground", attribute.Foreground()));
  if (ini.ValueExists(section, "Style")) {
    // Only the four known bits are kept: 19 becomes 3, bold and italic.
    const auto bits = static_cast<uint32_t>(ini.ReadInteger(section, "Style", 0)) & 0x0Fu;
    attribute.SetStyle(TFontStyles::FromBits(bits));
  }
}

void WriteAttribute(TIniFile& ini, const TSynHighlighterAttributes& attribute) {
  const std::string& section = attribute.Name();
  ini.WriteInteger(section, "Background", attribute.Background());
  ini.WriteInteger(section, "Foreground", attribute.Foreground());
  ini.WriteInteger(section, "Style", static_cast<int32_t>(attribute.Style().Bits()));
}

}  // namespace

// The parts are joined without a separator, so the folder must end with one.
TColorSchemeFile::TColorSchemeFile(std::string folder, std::string_view scheme)
    : FFileName(std::move(folder) + std::string(scheme) + std::string(Extension)) {}

bool TColorSchemeFile::Exists() const {
  return FileExists(FFileName);
}

bool TColorSchemeFile::Read(TSynCustomHighlighter& highlighter, TSchemeColours& colours) const {
  // Without the file neither the highlighter nor the colours are touched.
  if (!Exists()) return false;
  const TIniFile ini(ResolvePathCase(FFileName));
  for (int i = 0; i < highlighter.AttrCount(); ++i) ReadAttribute(ini, highlighter.Attribute(i));
  // Unlike the attributes, a missing value here is replaced by a fixed default and not by what
  // colours held before.
  colours.ActiveLineColor = ini.ReadInteger("ActiveLineColor", "Value", 0);
  colours.ActiveLineVisible = ini.ReadBool("ActiveLineVisible", "Value", true);
  colours.GutterFromColor = ini.ReadInteger("GutterFromColor", "Value", 16777215);
  colours.GutterToColor = ini.ReadInteger("GutterToColor", "Value", 16777215);
  colours.GutterFontColor = ini.ReadInteger("GutterFontColor", "Value", 0);
  return true;
}

bool TColorSchemeFile::Write(const TSynCustomHighlighter& highlighter, const TSchemeColours& colours) const {
  TIniFile ini(Exists() ? ResolvePathCase(FFileName) : FFileName);
  for (int i = 0; i < highlighter.AttrCount(); ++i) WriteAttribute(ini, highlighter.Attribute(i));
  ini.WriteInteger("ActiveLineColor", "Value", colours.ActiveLineColor);
  ini.WriteBool("ActiveLineVisible", "Value", colours.ActiveLineVisible);
  ini.WriteInteger("GutterFromColor", "Value", colours.GutterFromColor);
  ini.WriteInteger("GutterToColor", "Value", colours.GutterToColor);
  ini.WriteInteger("GutterFontColor", "Value", colours.GutterFontColor);
  return ini.UpdateFile();
}

std::vector<std::string> TColorSchemeFile::SchemeNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error code keeps a missing folder from throwing; the list is then empty. An empty folder
  // name means the current one.
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string fileName = entry.path().filename().string();
    if (!entry.is_regular_file(error) || !SameText(ExtractFileExt(fileName), Extension)) continue;
    const std::string name = ChangeFileExt(fileName, "");
    // On a file system that tells case apart, "Dark" and "dark" can both exist. Only the one met
    // first is listed.
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); }))
      names.push_back(name);
  }
  // Directory order is unspecified, so the names are sorted for a stable list.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  return names;
}

bool TColorSchemeFile::IsSystemScheme(std::string_view name) {
  return std::any_of(std::begin(SystemSchemes), std::end(SystemSchemes),
                     [&](std::string_view s) { return SameText(s, name); });
}

// The name becomes part of a file path, so a slash, a zero byte or ".." is refused, the last even
// inside a name such as "a..b". Blank names are refused too.
bool TColorSchemeFile::IsValidName(std::string_view name) {
  return !Trim(name).empty() && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Gives the lowest free number: with Scheme1 and Scheme3 taken it returns Scheme2. The result is
// empty when all 99 are taken, which the caller has to check.
std::string TColorSchemeFile::NewSchemeName(const std::vector<std::string>& names) {
  for (int n = 1; n <= MaxSchemeNumber; ++n) {
    const std::string name = "Scheme" + std::to_string(n);
    if (std::none_of(names.begin(), names.end(), [&](const std::string& s) { return SameText(s, name); }))
      return name;
  }
  return "";
}

}  // namespace vel::ide
