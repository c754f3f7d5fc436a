// Steps of the designer scenarios: a new Vistel project from the wizard, the designer's docked
// windows and the object inspector's rows.
#pragma once

#include <string>

#include "tests/gui/Scenario.h"

// The palette's rows: a category bar of 22 pixels, then items of 30.
inline constexpr int PaletteCategoryBar = 22;
inline constexpr int PaletteItemHeight = 30;
// The middles of palette items below the palette's top: "Button" is the second item of "Common",
// the category after the four items of "Basic"; "Label" is the first.
inline constexpr int PaletteButtonY = 2 * PaletteCategoryBar + 5 * PaletteItemHeight + PaletteItemHeight / 2;
inline constexpr int PaletteLabelY = PaletteButtonY - PaletteItemHeight;
// The middle of "Box", the first item of "Basic", the first category of a board without EVE
// widgets.
inline constexpr int PaletteBoxY = PaletteCategoryBar + PaletteItemHeight / 2;

// Shift+Ctrl+N and the wizard's pages for a Vistel project `name` in `folder` on the pattern at
// `pattern` of the wizard's sorted list (FT800 0, FT812 1, HX8347D 2, ...), which lists `board`;
// the message of the first generation closed; false, and the failure reported, when the project's
// dictionary is not written.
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

// Drags the palette item whose middle lies `itemY` below the palette's top onto the display,
// `left` and `top` pixels into it, and waits for the inspector to name the new object `name`;
// false, and the failure reported, when the designer shows no palette, display or rows or the
// object does not arrive.
bool DropFromPalette(const TXSession& x, const TDesignerDocks& docks, const TInspectorRows& rows, int itemY,
                     int left, int top, const std::string& name);
