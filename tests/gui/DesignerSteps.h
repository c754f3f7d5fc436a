// Steps of the designer scenarios: a new Vistel project from the wizard, the designer's docked
// windows and the object inspector's rows.
#pragma once

#include <string>

#include "tests/gui/Scenario.h"

// The palette's rows: a category bar of 22 pixels, then items of 30.
inline constexpr int PaletteCategoryBar = 22;
inline constexpr int PaletteItemHeight = 30;

// Shift+Ctrl+N and the wizard's pages for a Vistel project `name` in `folder` on the pattern at
// `pattern` of the wizard's sorted list (FT800 0, FT812 1, HX8347D 2, ...), which lists `board`;
// the message of the first generation on a TFT board closed; false, and the failure reported,
// when the project's dictionary is not written.
bool CreateVistelProject(TVelloranRun& run, const TXSession& x, const fs::path& folder,
                         const std::string& name, const std::string& board, int pattern);

// Build > "Generate Vistel Code" with the mouse; false, and the failure reported, when it is missing.
bool ChooseGenerate(TVelloranRun& run);

// The designer's docked windows.
struct TDesignerDocks {
  TAccessible Tools, Display, Inspector;

  // Waits until the designer shows the three; false, and the failure reported, when it does not.
  bool Find(TVelloranRun& run);
  // The palette's form inside its dock.
  TAccessible Palette() const;
  // The display's view of the screen.
  TAccessible View() const;
  // The inspector beside the display is narrow: the user widens it over the display.
  void WidenInspector(const TXSession& x) const;
};

// The object inspector's rows of the selected object, read from its tree, which is found once.
class TInspectorRows {
 public:
  explicit TInspectorRows(const TAccessible& inspector);
  explicit operator bool() const { return static_cast<bool>(FTree); }
  // The value cell beside the row caption.
  TAccessible Cell(const std::string& caption) const;
  bool WaitFor(const std::string& caption, const std::string& value) const;
  // Types a value into the row, as a user double-clicks its value and types over it; false, and
  // the failure reported, when the row does not take it.
  bool Set(const TXSession& x, const std::string& caption, const std::string& value) const;

 private:
  TAccessible FTree;
};
