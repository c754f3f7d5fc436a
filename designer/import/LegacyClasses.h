// The widget classes of old designer files, reached by name. Whoever provides a legacy class
// adds it to LegacyClasses(); the import registers those that exist under their palette names.
#pragma once

#include <array>
#include <string_view>

#include "designer/componenttext/ClassRegistry.h"

namespace vel::designer {

struct TOldDgrObject {
  std::string_view ClassName, Caption, Category;
};

// Every legacy class, in the order the import registers them.
inline constexpr std::array<TOldDgrObject, 27> OldDgrObjects{{
    {"TDgrEveClockOld", "EveClockOld", "EVE"},
    {"TDgrEveGaugeOld", "EveGaugeOld", "EVE"},
    {"TDgrEveDialOld", "EveDialOld", "EVE"},
    {"TDgrEveButtonOld", "EveButtonOld", "EVE"},
    {"TDgrEveKeysOld", "EveKeysOld", "EVE"},
    {"TDgrEveTextOld", "EveTextOld", "EVE"},
    {"TDgrEveNumberOld", "EveNumberOld", "EVE"},
    {"TDgrEveToggleOld", "EveToggleOld", "EVE"},
    {"TDgrEveSliderOld", "EveSliderOld", "EVE"},
    {"TDgrEveScrollBarOld", "EveScrollBarOld", "EVE"},
    {"TDgrEveProgressBarOld", "EveProgressBarOld", "EVE"},
    {"TDgrEveGradientOld", "EveGradientOld", "EVE"},
    {"TDgrEveSketchOld", "EveSketchOld", "EVE"},
    {"TDgrEveSpinnerOld", "EveSpinnerOld", "EVE"},
    {"TDgrEveScreenSaverOld", "EveScreenSaverOld", "EVE"},
    {"TDgrBoxOld", "BoxOld", "Basic"},
    {"TDgrBoxRoundOld", "Rounded BoxOld", "Basic"},
    {"TDgrCircleOld", "CircleOld", "Basic"},
    {"TDgrLineOld", "Line", "Basic"},
    {"TDgrLabelOld", "LabelOld", "Common"},
    {"TDgrButtonOld", "ButtonOld", "Common"},
    {"TDgrButtonRoundOld", "Rounded ButtonOld", "Common"},
    {"TDgrCircleButtonOld", "Circle ButtonOld", "Common"},
    {"TDgrImageOld", "ImageOld", "Common"},
    {"TDgrCheckBoxOld", "CheckBoxOld", "Common"},
    {"TDgrRadioButtonOld", "Radio ButtonOld", "Common"},
    {"TDgrProgressBarOld", "ProgressBarOld", "Common"},
}};

// The legacy classes this program has, by class name (their captions are not read).
TClassRegistry& LegacyClasses();

// Registers, in order, every legacy class of OldDgrObjects that LegacyClasses() holds, with its
// palette name and category.
void RegisterOldDgrObjects(TClassRegistry& classes);
// Registers the diagram kit's classes, the screen canvas and every current widget class.
void RegisterAllDgrObjects(TClassRegistry& classes);

}  // namespace vel::designer
