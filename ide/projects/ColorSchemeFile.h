// The editor colour schemes: one INI file per scheme beside the program, named by the scheme
// with ".col". One section per attribute of the source highlighter (Background, Foreground,
// Style), then the active-line and gutter colours, each under the key Value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {
class TSynCustomHighlighter;
}

namespace vel::ide {

// Colours are the platform's colour numbers: red in the low byte, then green and blue.
struct TSchemeColours {
  int32_t ActiveLineColor = 0;
  bool ActiveLineVisible = true;
  int32_t GutterFromColor = 16777215;
  int32_t GutterToColor = 16777215;
  int32_t GutterFontColor = 0;
};

class TColorSchemeFile {
 public:
  static constexpr std::string_view Extension = ".col";

  // `folder` with its trailing "/".
  TColorSchemeFile(std::string folder, std::string_view scheme);

  const std::string& FileName() const { return FFileName; }
  bool Exists() const;
  // Applies the keys present to the highlighter's attributes and reads the colours (defaults
  // for missing keys). False, with nothing changed, when the file is missing.
  bool Read(TSynCustomHighlighter& highlighter, TSchemeColours& colours) const;
  // Writes every attribute, then the five colour sections, into the file (created when missing).
  bool Write(const TSynCustomHighlighter& highlighter, const TSchemeColours& colours) const;

  // The names of the "*.col" files directly in the folder, each once, in name order.
  static std::vector<std::string> SchemeNames(const std::string& folder);
  // The built-in schemes ("Duskfall", "Zedar"), compared without regard to case.
  static bool IsSystemScheme(std::string_view name);
  // A name that stays a file in the settings folder: not empty, no "/", no "..".
  static bool IsValidName(std::string_view name);
  // "Scheme" with the first number 1..99 not in `names`; empty when all are taken.
  static std::string NewSchemeName(const std::vector<std::string>& names);

 private:
  std::string FFileName;
};

}  // namespace vel::ide
