/*
 * Moves the touch engine's parameters as text between the catalogue, boards and designer files,
 * and turns two of them into generator codes. Loading and saving walk the key list that Keys()
 * builds for the engine chosen by Resistive, so one table settles names, order and fields.
 * TouchMode is filled for the capacitive engine too, because the mode code is taken from it.
 */
#include "designer/hardware/TPControllerFT800.h"

#include <initializer_list>

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using TFT800 = TQnTPController_FT800;

constexpr std::size_t ProjectInfoKeyWidth = 17;

// The code is the position of the name in the list, so the order of the names is part of the
// result. With off, oneshot, frame, continuous the text "frame" matches at position 2 and gives
// "2"; a text that matches none gives the fallback.
std::string Code(std::string_view text, std::initializer_list<std::string_view> names, int fallback) {
  int code = 0;
  for (std::string_view name : names) {
    if (SameText(text, name)) return std::to_string(code);
    ++code;
  }
  return std::to_string(fallback);
}

}  // namespace

// TOUCH_MODE leads to a different field for each engine, and the parameters of the other engine
// are left out, so they are neither loaded nor saved.
std::vector<TFT800::TKey> TFT800::Keys() const {
  std::vector<TKey> keys;
  if (Resistive)
    keys = {{"TOUCH_MODE", &TFT800::TouchMode},
            {"TOUCH_ADC_MODE", &TFT800::TOUCH_ADC_MODE},
            {"TOUCH_CHARGE", &TFT800::TOUCH_CHARGE},
            {"TOUCH_SETTLE", &TFT800::TOUCH_SETTLE},
            {"TOUCH_OVERSAMPLE", &TFT800::TOUCH_OVERSAMPLE},
            {"TOUCH_THRESHOLD", &TFT800::TOUCH_THRESHOLD}};
  else
    keys = {{"TOUCH_MODE", &TFT800::CapacitiveTouchMode},
            {"TOUCH_OPERATION_MODE", &TFT800::TOUCH_OPERATION_MODE}};
  keys.insert(keys.end(), {{"TRANSFORM_A", &TFT800::TRANSFORM_A},
                           {"TRANSFORM_B", &TFT800::TRANSFORM_B},
                           {"TRANSFORM_C", &TFT800::TRANSFORM_C},
                           {"TRANSFORM_D", &TFT800::TRANSFORM_D},
                           {"TRANSFORM_E", &TFT800::TRANSFORM_E},
                           {"TRANSFORM_F", &TFT800::TRANSFORM_F}});
  return keys;
}

void TFT800::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  TQnTPController::LoadDefinition(element);
  LoadFromBoard(element, true);
}

void TFT800::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node panel = AddTextChild(root, "TOUCH_PANEL", "");
  for (const TKey& key : Keys()) AddTextChild(panel, key.Key, this->*key.Field);
}

void TFT800::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TOUCH_PANEL_START");
  for (const TKey& key : Keys()) lines.Add(KeyLine(key.Key, ProjectInfoKeyWidth, this->*key.Field));
  lines.Add("TOUCH_PANEL_END");
}

void TFT800::LoadFromBoard(pugi::xml_node element, bool catalogueMode) {
  if (!element) return;
  const pugi::xml_node panel =
      element.child(catalogueMode ? "TOUCH_PANEL_MODULE_CONNECTIONS" : "TOUCH_PANEL");
  if (!panel) return;
  // For a capacitive engine the loop puts this key into CapacitiveTouchMode, so TouchMode needs a
  // read of its own.
  TouchMode = GetChildText(panel, "TOUCH_MODE");
  for (const TKey& key : Keys()) this->*key.Field = GetChildText(panel, key.Key);
}

void TFT800::ReadProjectInfo(const TStringList& lines) {
  TStringList values;
  GetSection(values, lines, "TOUCH_PANEL_START", true, false, "TOUCH_PANEL_END");
  for (const TKey& key : Keys()) this->*key.Field = GetSectionValue(values, key.Key);
  TouchMode = GetSectionValue(values, "TOUCH_MODE");
  if (TouchMode.empty()) TouchMode = "CONTINUOUS";
  if (!Resistive) {
    // Copied after the default is set, so an empty mode gives CONTINUOUS in both fields and
    // GetTouchModeCode returns 3.
    CapacitiveTouchMode = TouchMode;
    if (TOUCH_OPERATION_MODE.empty()) TOUCH_OPERATION_MODE = "COMPATIBILITY(SINGLE-TOUCH)";
  }
}

std::unique_ptr<TQnTPController> TFT800::Clone() const {
  return std::make_unique<TFT800>(*this);
}

std::string TFT800::GetTouchAdcModeCode() const {
  return Code(TOUCH_ADC_MODE, {"singleended", "differential"}, 0);
}

std::string TFT800::GetTouchModeCode() const {
  return Code(TouchMode, {"off", "oneshot", "frame", "continuous"}, 3);
}

}  // namespace vel::designer
