// The settings of an editor's text control that the options window edits on its sample editor
// and the main window gives every editor: font, tabs, right edge, gutter, caret and behaviour.
#pragma once

#include <string>

namespace vel::ide {

// The caret's shape. In overwrite mode a line caret lies under the character.
enum class TCaretShape { Line, Block };

struct TEditorControlOptions {
  std::string FontName = "Courier New";
  int FontSize = 10;  // points
  int TabWidth = 8;
  int RightEdge = 80;  // column of the edge line; 0 shows none
  bool GutterVisible = true;
  bool ShowLineNumbers = true;
  TCaretShape InsertCaret = TCaretShape::Line;
  TCaretShape OverwriteCaret = TCaretShape::Line;
  bool InsertMode = true;
  bool WordWrap = false;
  // Behaviour.
  bool AutoIndent = true;
  bool TabsToSpaces = false;
  bool SmartTabDelete = false;  // Backspace in the indentation removes one indentation level
  bool ScrollPastEol = false;   // the caret moves on past the end of a line
  bool ScrollPastEof = false;   // the last line scrolls up to the top
  bool ShowSpecialChars = false;

  static constexpr int MinTabWidth = 1, MaxTabWidth = 32;
  static constexpr int MaxRightEdge = 1024;
  static constexpr int MinFontSize = 4, MaxFontSize = 72;

  bool operator==(const TEditorControlOptions&) const = default;
};

}  // namespace vel::ide
