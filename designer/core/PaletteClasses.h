// The widget class placed by each caption of the tool palette.
#pragma once

#include <string_view>

namespace vel::designer {

struct TPaletteClass {
  std::string_view Caption;
  std::string_view ClassName;
};

inline constexpr TPaletteClass PaletteClasses[] = {
    {.Caption = "Button", .ClassName = "TDgrButton"},
    {.Caption = "Rounded Button", .ClassName = "TDgrButtonRound"},
    {.Caption = "Circle Button", .ClassName = "TDgrCircleButton"},
    {.Caption = "Box", .ClassName = "TDgrBox"},
    {.Caption = "Rounded Box", .ClassName = "TDgrBoxRound"},
    {.Caption = "Circle", .ClassName = "TDgrCircle"},
    {.Caption = "Line", .ClassName = "TDgrLine"},
    {.Caption = "Image", .ClassName = "TDgrImage"},
    {.Caption = "Label", .ClassName = "TDgrLabel"},
    {.Caption = "CheckBox", .ClassName = "TDgrCheckBox"},
    {.Caption = "Radio Button", .ClassName = "TDgrRadioButton"},
    {.Caption = "ProgressBar", .ClassName = "TDgrProgressBar"},
    {.Caption = "Audio", .ClassName = "TDgrAudio"},
    {.Caption = "EveScreenSaver", .ClassName = "TDgrEveScreenSaver"},
    {.Caption = "EveClock", .ClassName = "TDgrEveClock"},
    {.Caption = "EveGauge", .ClassName = "TDgrEveGauge"},
    {.Caption = "EveKeys", .ClassName = "TDgrEveKeys"},
    {.Caption = "EveProgressBar", .ClassName = "TDgrEveProgressBar"},
    {.Caption = "EveButton", .ClassName = "TDgrEveButton"},
    {.Caption = "EveGradient", .ClassName = "TDgrEveGradient"},
    {.Caption = "EveSlider", .ClassName = "TDgrEveSlider"},
    {.Caption = "EveScrollBar", .ClassName = "TDgrEveScrollBar"},
    {.Caption = "EveDial", .ClassName = "TDgrEveDial"},
    {.Caption = "EveToggle", .ClassName = "TDgrEveToggle"},
    {.Caption = "EveText", .ClassName = "TDgrEveText"},
    {.Caption = "EveNumber", .ClassName = "TDgrEveNumber"},
    {.Caption = "EveSpinner", .ClassName = "TDgrEveSpinner"},
    {.Caption = "EveSketch", .ClassName = "TDgrEveSketch"},
};

}  // namespace vel::designer
