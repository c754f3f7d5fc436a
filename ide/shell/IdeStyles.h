// The visual styles of the IDE, in the order of the style box: each a palette for every window
// and the two colours of its tool bars.
#pragma once

#include <QColor>
#include <QPalette>
#include <span>
#include <string_view>

namespace vel::ide {

struct TIdeStyle {
  std::string_view Name;
  QColor Window;
  QColor WindowText;
  QColor Button;
  QColor Base;
  QColor Highlight;
  QColor ToolBarFirst;   // the tool bars' first colour
  QColor ToolBarSecond;  // and their second
};

// "Blue" .. "Light Silver"; the style used while the box has no selection is the last.
std::span<const TIdeStyle> IdeStyles();
inline constexpr int NoSelectionStyle = 8;
inline constexpr std::string_view FirstShowingStyle = "Whidbey";

// The style of an index; indices out of range take the style used without a selection.
const TIdeStyle& IdeStyle(int index);
QPalette StylePalette(const TIdeStyle& style);

}  // namespace vel::ide
