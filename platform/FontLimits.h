// The fonts a display design may ask for, checked where a design is read and again where the
// font converter is called: every glyph is drawn, so the size and the range bound its work.
#pragma once

namespace vel {

inline constexpr int MinFontPoints = 1;
inline constexpr int MaxFontPoints = 200;
// Character codes are bytes in both font layouts.
inline constexpr int MaxFontCharacter = 255;

}  // namespace vel
