/*
 * Moves the controller's settings as plain text between the catalogue, boards and designer files.
 * The Parameters table pairs a key with a field, and loading and saving both loop over it, so the
 * two directions cannot drift apart. LoadDefinition lets the base class read its part first and
 * then uses LoadFromBoard in catalogue mode.
 */
#include "designer/hardware/TPControllerSTMPE610.h"

#include "designer/hardware/BoardXml.h"
#include "designer/hardware/SectionReader.h"

namespace vel::designer {

namespace {

using TSTMPE610 = TQnTPController_STMPE610;

struct TParameter {
  std::string_view Key;
  std::string TSTMPE610::*Field;
};

// The order here is the order of the elements in a board and of the lines in a designer file. A
// new setting needs a row here as well as its field, or it is silently lost on saving.
constexpr TParameter Parameters[] = {
    {"ADC_VOLT_REF", &TSTMPE610::ADC_VOLT_REF},
    {"ADC_RESOLUTION", &TSTMPE610::ADC_RESOLUTION},
    {"ADC_SAMPLE_TIME", &TSTMPE610::ADC_SAMPLE_TIME},
    {"AVERAGE_SAMPLE_CTRL", &TSTMPE610::AVERAGE_SAMPLE_CTRL},
    {"ADC_CLOCK", &TSTMPE610::ADC_CLOCK},
    {"TOUCH_DETECT_DELAY", &TSTMPE610::TOUCH_DETECT_DELAY},
    {"TP_SETTLING_TIME", &TSTMPE610::TP_SETTLING_TIME},
    {"TRACKING_INDEX", &TSTMPE610::TRACKING_INDEX},
    {"TP_I2C_ADDRESS", &TSTMPE610::TP_I2C_ADDRESS},
    {"FIFO_THRESHOLD_SIZE", &TSTMPE610::FIFO_THRESHOLD_SIZE},
    {"TP_IDRIVE", &TSTMPE610::TP_IDRIVE},
    {"TP_THRESHOLD", &TSTMPE610::TP_THRESHOLD},
    {"ENABLE_INTERRUPTS", &TSTMPE610::ENABLE_INTERRUPTS},
    {"INTERRUPT_TRIGGERS0", &TSTMPE610::INTERRUPT_TRIGGERS0},
    {"INTERRUPT_TRIGGERS1", &TSTMPE610::INTERRUPT_TRIGGERS1},
    {"INTERRUPT_TRIGGERS2", &TSTMPE610::INTERRUPT_TRIGGERS2},
    {"INTERRUPT_TRIGGERS3", &TSTMPE610::INTERRUPT_TRIGGERS3},
    {"INTERRUPT_TRIGGERS4", &TSTMPE610::INTERRUPT_TRIGGERS4},
    {"INTERRUPT_TRIGGERS5", &TSTMPE610::INTERRUPT_TRIGGERS5},
    {"INTERRUPT_TRIGGERS6", &TSTMPE610::INTERRUPT_TRIGGERS6},
    {"INTERRUPT_POLARITY", &TSTMPE610::INTERRUPT_POLARITY},
    {"INTERRUPT_TYPE", &TSTMPE610::INTERRUPT_TYPE},
    {"XMIN", &TSTMPE610::XMIN},
    {"XMAX", &TSTMPE610::XMAX},
    {"YMIN", &TSTMPE610::YMIN},
    {"YMAX", &TSTMPE610::YMAX},
    {"ROTATION", &TSTMPE610::ROTATION},
};

constexpr const char* BoardElement = "TOUCH_PANEL_MODULE_STMPE610";
// Wider than the longest keys, such as INTERRUPT_TRIGGERS0 with 19 characters.
constexpr std::size_t ProjectInfoKeyWidth = 21;

}  // namespace

void TSTMPE610::LoadDefinition(pugi::xml_node element) {
  if (!element) return;
  TQnTPController::LoadDefinition(element);
  LoadFromBoard(element, true);
}

void TSTMPE610::SaveToBoard(pugi::xml_node root) const {
  if (!root) return;
  pugi::xml_node module = AddTextChild(root, BoardElement, "");
  for (const TParameter& p : Parameters) AddTextChild(module, p.Key, this->*p.Field);
}

void TSTMPE610::WriteProjectInfo(TStringList& lines) const {
  lines.Add("");
  lines.Add("TP_STMPE610_START");
  for (const TParameter& p : Parameters) lines.Add(KeyLine(p.Key, ProjectInfoKeyWidth, this->*p.Field));
  lines.Add("TP_STMPE610_END");
}

void TSTMPE610::LoadFromBoard(pugi::xml_node element, bool catalogueMode) {
  if (!element) return;
  // The catalogue keeps the settings under a general element name, while a board uses the name
  // that SaveToBoard writes.
  const pugi::xml_node module =
      element.child(catalogueMode ? "TOUCH_PANEL_MODULE_CONNECTIONS" : BoardElement);
  // Without the element the fields keep what they had, for example the values from the catalogue.
  if (!module) return;
  for (const TParameter& p : Parameters) this->*p.Field = GetChildText(module, p.Key);
}

void TSTMPE610::ReadProjectInfo(const TStringList& lines) {
  TStringList values;
  GetSection(values, lines, "TP_STMPE610_START", true, false, "TP_STMPE610_END");
  // Unlike LoadFromBoard this has no early return, so the loop assigns every field whatever the
  // section held.
  for (const TParameter& p : Parameters) this->*p.Field = GetSectionValue(values, p.Key);
}

std::unique_ptr<TQnTPController> TSTMPE610::Clone() const {
  return std::make_unique<TSTMPE610>(*this);
}

}  // namespace vel::designer
