// The widgets the tool palette offers: the registration table, the registry of palette rows
// that the palette is built from, and the cursor each palette caption shows while placed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::designer {

struct TDgrObjectRow {
  std::string_view ClassName;
  std::string_view Caption;  // the palette caption; also names the button's image and cursor
  std::string_view Category;
};

// In registration order; the first 15 rows are the EVE co-processor widgets.
inline constexpr std::size_t EveRowCount = 15;
inline constexpr std::array<TDgrObjectRow, 27> DgrObjectRows{{
    {"TDgrEveClock", "EveClock", "EVE"},
    {"TDgrEveGauge", "EveGauge", "EVE"},
    {"TDgrEveDial", "EveDial", "EVE"},
    {"TDgrEveButton", "EveButton", "EVE"},
    {"TDgrEveKeys", "EveKeys", "EVE"},
    {"TDgrEveText", "EveText", "EVE"},
    {"TDgrEveNumber", "EveNumber", "EVE"},
    {"TDgrEveToggle", "EveToggle", "EVE"},
    {"TDgrEveSlider", "EveSlider", "EVE"},
    {"TDgrEveScrollBar", "EveScrollBar", "EVE"},
    {"TDgrEveProgressBar", "EveProgressBar", "EVE"},
    {"TDgrEveGradient", "EveGradient", "EVE"},
    {"TDgrEveSketch", "EveSketch", "EVE"},
    {"TDgrEveSpinner", "EveSpinner", "EVE"},
    {"TDgrEveScreenSaver", "EveScreenSaver", "EVE"},
    {"TDgrBox", "Box", "Basic"},
    {"TDgrBoxRound", "Rounded Box", "Basic"},
    {"TDgrCircle", "Circle", "Basic"},
    {"TDgrLine", "Line", "Basic"},
    {"TDgrLabel", "Label", "Common"},
    {"TDgrButton", "Button", "Common"},
    {"TDgrButtonRound", "Rounded Button", "Common"},
    {"TDgrCircleButton", "Circle Button", "Common"},
    {"TDgrImage", "Image", "Common"},
    {"TDgrCheckBox", "CheckBox", "Common"},
    {"TDgrRadioButton", "Radio Button", "Common"},
    {"TDgrProgressBar", "ProgressBar", "Common"},
}};

// One row of the palette registry.
struct TDgrObject {
  std::string ClassName;
  std::string Caption;
  std::string Category;
};

// The palette registry: the rows registered, in registration order.
class TDgrObjectRegistry {
 public:
  void Clear() { FRows.clear(); }
  void Register(TDgrObject row) { FRows.push_back(std::move(row)); }
  // Without regard to case.
  bool HasClass(std::string_view className) const;
  const std::vector<TDgrObject>& Rows() const { return FRows; }

 private:
  std::vector<TDgrObject> FRows;
};

// The palette registry of the process.
TDgrObjectRegistry& DgrObjects();

// Empties the palette registry and takes the table's classes out of the component classes;
// then registers the EVE rows when the controller name holds "FT8" in any case, and always the
// others, in table order. A row's class becomes known to component text when the widgets
// provide it.
void RegisterDgrObjects(std::string_view controllerName);
// The same with every row, whatever the controller.
void RegisterAllDgrObjects();

}  // namespace vel::designer
