/*
 * Carries the controller's pins, ADC settings and calibration limits as text between the
 * catalogue, boards and designer files. One table of keys and fields drives loading and saving, so
 * both use the same names and order. A definition is read by the base class first and then by
 * LoadFromBoard.
 */
#include "designer/hardware/TPControllerTSC2006.h"

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"

namespace vel::designer {

namespace {

using TTSC2006 = TQnTPController_TSC2006;

struct TParameter {
  std::string_view Key;
  std::string TTSC2006::*Field;
};

// The keys are the names found in the files, so changing one, even its spelling, stops existing
// boards from being read.
constexpr TParameter Parameters[] = {
    {"TSC2006_CS", &TTSC2006::TSC2006_CS},
    {"TSC2006_CS_DIRECTION", &TTSC2006::TSC2006_CS_DIRECTION},
    {"TSC2006_RST", &TTSC2006::TSC2006_RST},
    {"TSC2006_RST_DIRECTION", &TTSC2006::TSC2006_RST_DIRECTION},
    {"ADC_RESOLUTION", &TTSC2006::ADC_RESOLUTION},
    {"ADC_CONVERSION_CLOCK", &TTSC2006::ADC_CONVERSION_CLOCK},
    {"STABILIZATION_TIME", &TTSC2006::STABILIZATION_TIME},
    {"PRECHARGE_TIME", &TTSC2006::PRECHARGE_TIME},
    {"SENSE_TIME", &TTSC2006::SENSE_TIME},
    {"LONGER_SAMPLING_MODE", &TTSC2006::LONGER_SAMPLING_MODE},
    {"TOUCH_TRESHOLD", &TTSC2006::TOUCH_TRESHOLD},
    {"X_MIN", &TTSC2006::X_MIN},
    {"X_MAX", &TTSC2006::X_MAX},
    {"Y_MIN", &TTSC2006::Y_MIN},
    {"Y_MAX", &TTSC2006::Y_MAX},
};

constexpr const char* ModuleElement = "TOUCH_PANEL_MODULE_TSC2006";
// One more than the longest key, TSC2006_RST_DIRECTION, which has 21 characters.
constexpr std::size_t ProjectInfoKeyWidth = 22;

}  // namespace

void TTSC2006::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  TQnTPController::LoadDefinition(element);
  LoadFromBoard(element, true);
}

void TTSC2006::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node module = AddTextChild(root, ModuleElement, "");
  for (const TParameter& p : Parameters) AddTextChild(module, p.Key, this->*p.Field);
}

void TTSC2006::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TP_TSC2006_START");
  for (const TParameter& p : Parameters) lines.Add(KeyLine(p.Key, ProjectInfoKeyWidth, this->*p.Field));
  lines.Add("TP_TSC2006_END");
}

// The flag is not needed here, since the catalogue and a board are read from the same element. If
// that is missing, the fields stay as they were.
void TTSC2006::LoadFromBoard(pugi::xml_node element, bool) {
  if (!element) return;
  const pugi::xml_node module = element.child(ModuleElement);
  if (!module) return;
  for (const TParameter& p : Parameters) this->*p.Field = GetChildText(module, p.Key);
}

void TTSC2006::ReadProjectInfo(const TStringList& lines) {
  TStringList values;
  GetSection(values, lines, "TP_TSC2006_START", true, false, "TP_TSC2006_END");
  for (const TParameter& p : Parameters) this->*p.Field = GetSectionValue(values, p.Key);
}

std::unique_ptr<TQnTPController> TTSC2006::Clone() const {
  return std::make_unique<TTSC2006>(*this);
}

}  // namespace vel::designer
