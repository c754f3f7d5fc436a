// The widget class placed by each caption of the tool palette, and the screen cursor shown while
// it is placed.
#pragma once

#include <cstdint>
#include <string_view>

namespace vel::designer {

// Ties a palette caption to a class name and a cursor number as constant data. The views refer to
// string literals, so they stay valid for the whole run and nothing has to be copied or freed.
// Both names are plain text that the compiler cannot compare with a real class or caption, so a
// rename elsewhere has to be repeated in the table.
struct TPaletteClass {
  std::string_view Caption;
  std::string_view ClassName;
  int32_t Cursor;
};

// Each number from 100 to 127 occurs exactly once, so the rows fill the range that
// WidgetCursorPixmap accepts; a row with a new number also needs a higher LastWidgetCursor. The
// numbers do not follow the row order: "Circle Button" has 103, while "Circle", three rows further
// down, has 102. Read the number from the row and do not compute it from the index.
inline constexpr TPaletteClass PaletteClasses[] = {
    {.Caption = "Button", .ClassName = "TDgrButton", .Cursor = 100},
    {.Caption = "Rounded Button", .ClassName = "TDgrButtonRound", .Cursor = 101},
    {.Caption = "Circle Button", .ClassName = "TDgrCircleButton", .Cursor = 103},
    {.Caption = "Box", .ClassName = "TDgrBox", .Cursor = 106},
    {.Caption = "Rounded Box", .ClassName = "TDgrBoxRound", .Cursor = 107},
    {.Caption = "Circle", .ClassName = "TDgrCircle", .Cursor = 102},
    {.Caption = "Line", .ClassName = "TDgrLine", .Cursor = 108},
    {.Caption = "Image", .ClassName = "TDgrImage", .Cursor = 104},
    {.Caption = "Label", .ClassName = "TDgrLabel", .Cursor = 105},
    {.Caption = "CheckBox", .ClassName = "TDgrCheckBox", .Cursor = 109},
    {.Caption = "Radio Button", .ClassName = "TDgrRadioButton", .Cursor = 110},
    {.Caption = "ProgressBar", .ClassName = "TDgrProgressBar", .Cursor = 111},
    {.Caption = "Audio", .ClassName = "TDgrAudio", .Cursor = 112},
    {.Caption = "EveScreenSaver", .ClassName = "TDgrEveScreenSaver", .Cursor = 122},
    {.Caption = "EveClock", .ClassName = "TDgrEveClock", .Cursor = 113},
    {.Caption = "EveGauge", .ClassName = "TDgrEveGauge", .Cursor = 114},
    {.Caption = "EveKeys", .ClassName = "TDgrEveKeys", .Cursor = 120},
    {.Caption = "EveProgressBar", .ClassName = "TDgrEveProgressBar", .Cursor = 117},
    {.Caption = "EveButton", .ClassName = "TDgrEveButton", .Cursor = 124},
    {.Caption = "EveGradient", .ClassName = "TDgrEveGradient", .Cursor = 125},
    {.Caption = "EveSlider", .ClassName = "TDgrEveSlider", .Cursor = 118},
    {.Caption = "EveScrollBar", .ClassName = "TDgrEveScrollBar", .Cursor = 119},
    {.Caption = "EveDial", .ClassName = "TDgrEveDial", .Cursor = 115},
    {.Caption = "EveToggle", .ClassName = "TDgrEveToggle", .Cursor = 116},
    {.Caption = "EveText", .ClassName = "TDgrEveText", .Cursor = 126},
    {.Caption = "EveNumber", .ClassName = "TDgrEveNumber", .Cursor = 127},
    {.Caption = "EveSpinner", .ClassName = "TDgrEveSpinner", .Cursor = 121},
    {.Caption = "EveSketch", .ClassName = "TDgrEveSketch", .Cursor = 123},
};

}  // namespace vel::designer
